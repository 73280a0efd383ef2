#include "content/board_content.h"

#include <unistd.h>

#include <array>
#include <utility>

#include "board/base_item.h"
#include "board/floor.h"
#include "board/stat_popup.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "content/board_sprites.h"
#include "feedback/weapon_sounds.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/rig_pack.h"
#include "platform/engine/tween_component.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec3;
using Feedback::SoundData;
using Rig = std::shared_ptr<const Engine::SkeletonData>;

const Color kLabelInk = Color::Hex(0x2A2238);
// Small enough that three seven-digit numbers fit side by side over one floor.
constexpr float kLabelSize = 0.42f;
constexpr float kHeroLabelSize = 0.46f;

// Every number on the board sits on a plate of its own; the hero's is rimmed in gold, an
// item that costs power is marked in red.
struct BadgeLook {
  Color fill, edge;
};
constexpr BadgeLook kEnemyBadge{{0.16f, 0.12f, 0.22f, 0.86f}, {1, 1, 1, 0.55f}};
constexpr BadgeLook kHeroBadge{{0.14f, 0.2f, 0.42f, 0.92f}, {1, 0.82f, 0.3f, 1}};
constexpr BadgeLook kItemBadge{{0.1f, 0.3f, 0.22f, 0.86f}, {0.75f, 1, 0.8f, 0.6f}};
constexpr BadgeLook kHarmBadge{{0.55f, 0.07f, 0.14f, 0.92f}, {1, 0.7f, 0.7f, 0.8f}};
// A potion or gem that costs power turns a poisonous violet and carries a skull.
constexpr Color kHarmfulTint{0.8f, 0.34f, 0.9f, 1};

// Highlight colours: the tower's other floors breathe a soft white, the drop candidate gold.
const std::array<Color, 4> kHighlight{Color{1, 1, 1, 0.12f}, Color{1, 1, 1, 0.38f}, Color{1, 0.8f, 0.25f, 0.5f},
                                      Color{1, 0.93f, 0.5f, 0.95f}};

// Looks of the hero by weapon (its attacks sound as the weapon does: Feedback::kWeaponSounds).
constexpr std::array<const char*, Data::kWeaponIds> kHeroRigs{"hero_fists", "hero_sword",  "hero_hammer",
                                                              "hero_mace",  "hero_dagger", "hero_axe"};
// An enemy carrying weapon w looks like the brute holding it.
constexpr std::array<const char*, Data::kWeaponIds> kArmedEnemyRigs{"enemy_brute",        "enemy_brute_sword",
                                                                    "enemy_brute_hammer", "enemy_brute_mace",
                                                                    "enemy_brute_dagger", "enemy_brute_axe"};

struct EnemyKind {
  const char* rig;
  std::vector<Character::AnimInfo> attacks;
  bool boss = false;
};

// By look (Data::EnemyId): the enemy kinds, then the bosses' looks. Every rig has "attack", "attack2" and
// "attack3"; the archer's plain "attack" only looses its arrow (a volley shot), so its list
// uses the two shots that also end the hero.
std::vector<EnemyKind> EnemyKinds() {
  return {
      {"enemy_brute", {{"attack", SoundData::Dam1}, {"attack2", SoundData::Dam2}, {"attack3", SoundData::Dam3}}},
      {"enemy_goblin",
       {{"attack", SoundData::Dagger1}, {"attack2", SoundData::Dagger2}, {"attack3", SoundData::DaggerDam}}},
      {"enemy_orc", {{"attack", SoundData::Riu1}, {"attack2", SoundData::Riu2}, {"attack3", SoundData::Riu3}}},
      {"enemy_skeleton", {{"attack", SoundData::Kiem1}, {"attack2", SoundData::Kiem2}, {"attack3", SoundData::Kiem3}}},
      {"enemy_wolf", {{"attack", SoundData::Dam2}, {"attack2", SoundData::QuaiGam1}, {"attack3", SoundData::Dam3}}},
      {"enemy_slime", {{"attack", SoundData::Chuy1}, {"attack2", SoundData::Chuy2}}},
      {"enemy_archer", {{"attack2", SoundData::BanCung}, {"attack3", SoundData::BanCung}}},
      {"boss_ogre_king",
       {{"attack", SoundData::Chuy1}, {"attack2", SoundData::Chuy3}, {"attack3", SoundData::QuaiGam2}},
       true},
      {"boss_dragon",
       {{"attack", SoundData::QuaiGam1}, {"attack2", SoundData::QuaiGam3}, {"attack3", SoundData::QuaiGam2}},
       true},
      {"boss_lich",
       {{"attack", SoundData::Mace1}, {"attack2", SoundData::Mace2}, {"attack3", SoundData::QuaiGam3}},
       true},
  };
}

struct PropKind {
  const char* rig;
  float labelY;
};

// Items by Data::ItemId: potion, bear trap, gem, worker, princess in her cage, chest, level-up
// star. The princess's number sits on her cage's bars, below the row the hero's number rides in.
constexpr std::array<PropKind, Data::kItemIds> kItems{{{"item_potion", 1.15f},
                                                       {"item_trap", 1.0f},
                                                       {"item_gem", 1.1f},
                                                       {"item_worker", 1.95f},
                                                       {"item_princess", 1.6f},
                                                       {"item_chest", 1.1f},
                                                       {"item_lvup", 1.2f}}};
// The weapons to pick up, from Data::WeaponId::Sword on: sword, hammer, mace, dagger, axe.
constexpr std::array<PropKind, Data::kWeaponIds - 1> kWeapons{{{"weapon_sword", 1.5f},
                                                               {"weapon_hammer", 1.5f},
                                                               {"weapon_mace", 1.5f},
                                                               {"weapon_dagger", 1.4f},
                                                               {"weapon_axe", 1.5f}}};

// The boss is shown larger than drawn (Item::BoardMetrics::kBossScale) and the board keeps its
// label's height in world units, so the label is placed over the grown head and drawn small.
constexpr float kBossLabelY = 5.4f;

class RigReader {
 public:
  RigReader(std::string folder, BoardContent& content)
      : folder_(std::move(folder)),
        content_(content),
        pack_(std::make_shared<Engine::RigPack>(folder_ + Engine::RigPack::kFileName)) {}

  // A rig is read when a board first shows it (a level shows a few of the 36); only whether
  // its file is there is asked now, so a missing one is reported at once. It is read from the
  // folder's rig pack while the pack holds the file's text, else from the file.
  Rig Get(const std::string& name) {
    if (auto it = content_.rigs.find(name); it != content_.rigs.end()) return it->second;
    const std::string path = folder_ + name + ".json";
    Rig rig;
    if (::access(path.c_str(), R_OK) != 0) {
      const std::string error = path + ": cannot be opened";
      Engine::Log::Error("Board rig " + name + " not loaded: " + error);
      content_.rigErrors.push_back(error);
      auto empty = std::make_shared<Engine::SkeletonData>(name);
      empty->AddBone(Engine::BoneData("root"));
      rig = empty;
    } else {
      rig = Engine::SkeletonData::WhenUsed(name, [name, path, pack = pack_](Engine::SkeletonData& self) {
        Engine::Result<> read = pack->ReadFileInto(path, self);
        if (!read) {
          // As for a missing file: the board still runs, with nothing drawn.
          Engine::Log::Error("Board rig " + name + " not loaded: " + read.reason());
          self.AddBone(Engine::BoneData("root"));
        }
        return read;
      });
    }
    content_.rigs.emplace(name, rig);
    return rig;
  }

 private:
  std::string folder_;
  BoardContent& content_;
  std::shared_ptr<const Engine::RigPack> pack_;
};

template <class T>
Engine::PrefabOf<T> Template(std::string name, Engine::Prefab::Build build) {
  return {std::make_shared<const Engine::Prefab>(std::move(name), std::move(build))};
}

Object* Child(Object& parent, const char* name, Vec3 at) {
  Object* o = parent.world().CreateObject(name, &parent);
  o->transform().setLocalPosition(at);
  return o;
}

Engine::SkeletonAnimation* AddRig(Object& o, const Rig& rig, int layer, int order = 0) {
  auto* anim = o.AddComponent<Engine::SkeletonAnimation>(rig);
  anim->startingAnimation = "idle";
  anim->sortingLayer = layer;
  anim->sortingOrder = order;
  return anim;
}

Engine::SpriteRenderer* AddSprite(Object& o, const char* sprite, int layer, int order) {
  auto* r = o.AddComponent<Engine::SpriteRenderer>();
  r->sprite = sprite;
  r->sortingLayer = layer;
  r->sortingOrder = order;
  return r;
}

Engine::LabelBadge Badge(const BadgeLook& look, float fontSize) {
  Engine::LabelBadge b;
  b.fill = look.fill;
  b.edge = look.edge;
  b.edgeWidth = fontSize * 0.07f;
  b.padding = {fontSize * 0.28f, fontSize * 0.02f};
  return b;
}

// The stat label: bold white with a thin dark rim on its badge, in its own sorting group
// above the board (`order` puts the hero's over everyone's).
Engine::WorldLabel* AddLabel(Object& root, float y, float fontSize, const BadgeLook& look, int order = 0) {
  Object* o = Child(root, "Stat", {0, y, 0});
  auto* group = o->AddComponent<Engine::SortingGroup>();
  group->sortingLayer = BoardLayers::kLabel;
  group->sortingOrder = order;
  auto* label = o->AddComponent<Engine::WorldLabel>();
  label->style.fontSize = fontSize;
  label->style.color = Color{1, 1, 1, 1};
  label->style.outlineColor = kLabelInk;
  label->style.outlineWidth = fontSize * 0.06f;
  label->badge = Badge(look, fontSize);
  return label;
}

// The change of the hero's power, floated from its cause; above every board label.
Engine::PrefabOf<Item::StatPopup> PopupTemplate() {
  return Template<Item::StatPopup>("StatPopup", [](Object& root) {
    auto* group = root.AddComponent<Engine::SortingGroup>();
    group->sortingLayer = BoardLayers::kLabel;
    group->sortingOrder = 100;
    auto* label = root.AddComponent<Engine::WorldLabel>();
    const float size = 0.5f;
    label->style.fontSize = size;
    label->style.outlineColor = kLabelInk;
    label->style.outlineWidth = size * 0.08f;
    label->badge = Badge(kEnemyBadge, size);
    label->badge.edge = Color{1, 1, 1, 0.7f};
    auto* popup = root.AddComponent<Item::StatPopup>();
    popup->label = label;
  });
}

Engine::ParticleEffect* AddHitFx(Object& root, float y) {
  Object* o = Child(root, "HitFx", {0.25f, y, 0});
  auto* fx = o->AddComponent<Engine::ParticleEffect>();
  fx->sortingLayer = BoardLayers::kEffect;
  Engine::ParticleBurst& b = fx->burst;
  b.count = 14;
  b.lifetime = 0.4f;
  b.speedMin = 2;
  b.speedMax = 5;
  b.startColor = Color::Hex(0xFFF3B0);
  b.endColor = Color{1, 0.45f, 0.2f, 0};
  b.startSize = 0.2f;
  b.endSize = 0.04f;
  b.gravity = 6;
  return fx;
}

Engine::ParticleEffect* AddCollectFx(Object& root, float y) {
  Object* o = Child(root, "CollectFx", {0, y, 0});
  auto* fx = o->AddComponent<Engine::ParticleEffect>();
  fx->sortingLayer = BoardLayers::kEffect;
  Engine::ParticleBurst& b = fx->burst;
  b.count = 18;
  b.lifetime = 0.8f;
  b.speedMin = 1;
  b.speedMax = 2.6f;
  b.angleMin = 20;
  b.angleMax = 160;
  b.startColor = Color::Hex(0xFFE066);
  b.endColor = Color{1, 0.85f, 0.3f, 0};
  b.startSize = 0.18f;
  b.endSize = 0.05f;
  b.gravity = -0.8f;
  return fx;
}

void SetUpCharacter(Character::BaseCharacter& c, Object& root, const Rig& rig, Data::ItemKind kind, int order,
                    float labelY, float labelSize) {
  c.kind = kind;
  c.anim = AddRig(root, rig, BoardLayers::kCharacter, order);
  const bool hero = kind == Data::ItemKind::Player;
  c.statText = AddLabel(root, labelY, labelSize, hero ? kHeroBadge : kEnemyBadge, hero ? 50 : 0);
  c.hitFx = AddHitFx(root, 0.8f);
}

Engine::PrefabOf<Item::BaseItem> PropTemplate(const std::string& name, const Rig& rig, Data::ItemKind kind,
                                              float labelY, bool tintWhenHarmful) {
  return Template<Item::BaseItem>(name, [rig, kind, labelY, tintWhenHarmful](Object& root) {
    auto* item = root.AddComponent<Item::BaseItem>();
    item->kind = kind;
    item->anim = AddRig(root, rig, BoardLayers::kItem);
    item->statText = AddLabel(root, labelY, kLabelSize, kind == Data::ItemKind::Weapon ? kEnemyBadge : kItemBadge);
    item->harmfulBadge = Badge(kHarmBadge, kLabelSize);
    if (tintWhenHarmful) {
      item->harmfulTint = kHarmfulTint;
      // The skull sits on the item's shoulder, under its number.
      Object* mark = Child(root, "HarmMark", {0.32f, labelY * 0.62f, 0});
      AddSprite(*mark, BoardSprites::HARM_MARK, BoardLayers::kItem, 5);
      mark->SetActive(false);
      item->harmfulMark = mark;
    }
  });
}

Engine::PrefabOf<Engine::SkeletonAnimation> TeleportTemplate(const std::string& name, const Rig& rig) {
  return Template<Engine::SkeletonAnimation>(name, [rig](Object& root) {
    // Behind the hero walking through it; "start" opens it when the level asks.
    auto* anim = AddRig(root, rig, BoardLayers::kCharacter, -10);
    anim->startingAnimation.clear();
    root.SetActive(false);
  });
}

std::shared_ptr<const Engine::Prefab> BackdropTemplate() {
  namespace S = BoardSprites;
  return std::make_shared<const Engine::Prefab>("Backdrop", [](Object& root) {
    AddSprite(*Child(root, "Sky", {0, 13, 0}), S::SKY, BoardLayers::kBackdrop, 0);
    const Vec3 clouds[] = {{-12, 9.5f, 0}, {-5, 12, 0}, {1, 8, 0}, {7, 11, 0}, {13, 7.5f, 0}, {19, 10.5f, 0},
                           {25, 8.5f, 0}};
    for (Vec3 at : clouds) AddSprite(*Child(root, "Cloud", at), S::CLOUD, BoardLayers::kBackdrop, 1);
    AddSprite(*Child(root, "HillsFar", {0, 0, 0}), S::HILLS_FAR, BoardLayers::kBackdrop, 2);
    AddSprite(*Child(root, "HillsNear", {0, 0, 0}), S::HILLS_NEAR, BoardLayers::kBackdrop, 3);
    AddSprite(*Child(root, "Ground", {0, 0, 0}), S::GROUND, BoardLayers::kBackdrop, 4);
  });
}

}  // namespace

Engine::Vec3 BackdropPosition(float rowCentreX, float towerBaseY) {
  return {rowCentreX, towerBaseY - BoardSprites::kGroundDepth, 0};
}

const std::vector<std::string>& BoardRigNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(std::begin(kHeroRigs), std::end(kHeroRigs));
    for (const char* r : kArmedEnemyRigs)
      if (std::string(r) != "enemy_brute") n.push_back(r);
    for (const EnemyKind& k : EnemyKinds()) n.push_back(k.rig);
    for (const PropKind& p : kItems) n.push_back(p.rig);
    for (const PropKind& p : kWeapons) n.push_back(p.rig);
    n.push_back("teleport_entry");
    n.push_back("teleport_exit");
    return n;
  }();
  return names;
}

BoardContent BuildBoardContent(Engine::World& world) {
  BoardSprites::Register(world);
  BoardContent c;
  RigReader rigs(world.app().contentPath + "/content/rigs/", c);

  Character::XalData& x = c.xalData;
  for (int w = 0; w < Data::kWeaponIds; ++w) {
    Character::AnimData d{rigs.Get(kHeroRigs[static_cast<size_t>(w)]), {}};
    const Feedback::WeaponSounds& sounds = Feedback::kWeaponSounds[static_cast<size_t>(w)];
    for (size_t k = 0; k < sounds.blows.size(); ++k)
      d.attackList.push_back({"attack" + std::to_string(k + 1), sounds.blows[k]});
    x.playerAnimInfos.push_back(std::move(d));
  }
  for (const EnemyKind& k : EnemyKinds()) {
    if (k.boss) c.bossLooks.push_back(static_cast<int>(x.ebAnimInfos.size()));
    x.ebAnimInfos.push_back({rigs.Get(k.rig), k.attacks});
  }
  for (const char* r : kArmedEnemyRigs) x.enemyAnimData.push_back(rigs.Get(r));
  for (const PropKind& p : kItems) {
    const bool potionOrGem = p.rig == std::string("item_potion") || p.rig == std::string("item_gem");
    x.itemPrefab.push_back(PropTemplate(p.rig, rigs.Get(p.rig), Data::ItemKind::Item, p.labelY, potionOrGem));
  }
  for (const PropKind& p : kWeapons)
    x.weaponPrefab.push_back(PropTemplate(p.rig, rigs.Get(p.rig), Data::ItemKind::Weapon, p.labelY, false));

  c.arrow = Template<Engine::Component>("Arrow", [](Object& root) {
    AddSprite(root, BoardSprites::ARROW, BoardLayers::kEffect, 0);
  });

  Rig heroRig = x.playerAnimInfos[0].data;
  c.popup = PopupTemplate();
  auto popup = c.popup;
  c.hero = Template<Character::Player>("Hero", [heroRig, popup](Object& root) {
    root.setLayer(kHeroLayer);
    auto* hero = root.AddComponent<Character::Player>();
    // Drawn over the enemies it lands next to and is dragged across; its number sits in the
    // row of theirs, kept apart from them by its floor's label layout (Item::Floor).
    SetUpCharacter(*hero, root, heroRig, Data::ItemKind::Player, 10, kHeroLabelY, kHeroLabelSize);
    hero->changePopup = popup;
    hero->collectFx = AddCollectFx(root, 0.9f);
    hero->radius = 0.7f;
    hero->cellMask = Engine::Physics::LayerBit(kCellLayer);
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->size = {1.2f, 1.6f};
    box->offset = {0, 0.8f};
    box->pointerPriority = 10;
  });

  Rig bruteRig = x.ebAnimInfos[Data::Index(Data::EnemyId::Brute)].data;
  Engine::PrefabOf<Engine::Component> arrow = c.arrow;
  c.enemy = Template<Character::Enemy>("Enemy", [bruteRig, arrow](Object& root) {
    auto* enemy = root.AddComponent<Character::Enemy>();
    SetUpCharacter(*enemy, root, bruteRig, Data::ItemKind::Enemy, 0, kCharacterLabelY, kLabelSize);
    enemy->arrowPrefab = arrow;
  });

  Rig ogreRig = x.ebAnimInfos[Data::Index(Data::EnemyId::OgreKing)].data;
  c.boss = Template<Character::Enemy>("Boss", [ogreRig, arrow](Object& root) {
    auto* boss = root.AddComponent<Character::Enemy>();
    SetUpCharacter(*boss, root, ogreRig, Data::ItemKind::Boss, 0, kBossLabelY, 0.75f / Item::BoardMetrics::kBossScale);
    boss->arrowPrefab = arrow;
  });

  auto hero = c.hero;
  auto enemy = c.enemy;
  auto boss = c.boss;
  c.floor = Template<Item::Floor>("Floor", [hero, enemy, boss](Object& root) {
    namespace S = BoardSprites;
    root.setLayer(kCellLayer);
    auto* floor = root.AddComponent<Item::Floor>();
    floor->playerPrefab = {hero.prefab};
    floor->enemyPrefab = {enemy.prefab};
    floor->bossPrefab = {boss.prefab};
    floor->floorSprite = AddSprite(*Child(root, "Room", {}), S::FLOOR, BoardLayers::kFloor, 0);
    floor->playerSpawnPoints = Child(root, "Spawn", kSpawnPoint);
    for (float ax : kAnchorX) floor->trans.emplace_back(Child(root, "Anchor", {ax, kStandY, 0}));

    Object* roof = Child(root, "Roof", {});
    AddSprite(*roof, S::ROOF, BoardLayers::kFloor, 1);
    roof->SetActive(false);
    floor->topTower = roof;

    // The drop target, switched on only while the hero is held.
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->size = {S::kFloorWidth, S::kFloorHeight};
    box->offset = {0, S::kWallTop - S::kFloorHeight / 2};
    box->setEnabled(false);
    floor->box = box;

    Object* glow = Child(root, "Highlight", {});
    auto* glowSprite = AddSprite(*glow, S::FLOOR_GLOW, BoardLayers::kFloor, 5);
    glowSprite->color = kHighlight[0];
    auto* tween = glow->AddComponent<Engine::ColorTween>();
    tween->from = kHighlight[0];
    tween->to = kHighlight[1];
    tween->duration = 0.6f;
    tween->style = Engine::LoopStyle::PingPong;
    glow->SetActive(false);
    floor->tColor = tween;
    floor->colors = kHighlight;
  });

  auto floorTemplate = c.floor;
  c.tower = Template<Item::Tower>("Tower", [floorTemplate](Object& root) {
    auto* tower = root.AddComponent<Item::Tower>();
    tower->floorPrefab = floorTemplate;
    AddSprite(*Child(root, "Foundation", {}), BoardSprites::FOUNDATION, BoardLayers::kFloor, -1);
  });

  c.entryTeleport = TeleportTemplate("EntryTeleport", rigs.Get("teleport_entry"));
  c.exitTeleport = TeleportTemplate("ExitTeleport", rigs.Get("teleport_exit"));
  c.backdrop = BackdropTemplate();
  return c;
}

}  // namespace Content
