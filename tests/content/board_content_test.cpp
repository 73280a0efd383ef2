/*
 * Builds the board's content from the project's own files and checks what a playable board relies
 * on: rigs, animations and their events, attack lists, and the templates that floors, characters
 * and items are made from. The fixture makes a fresh world and content before each test; a test
 * then reads the content directly, or instantiates a template in that world and measures the
 * result. Two tests use a second world pointed at a missing or damaged content folder. The
 * animation tests share the rig name lists and the event helpers, and what a rig must provide is
 * kept as a table of rows.
 */
#include "content/board_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/base_item.h"
#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "content/board_sprites.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/world.h"

namespace {

namespace fs = std::filesystem;
using Content::BoardContent;
using Engine::Object;
using Engine::SkeletonData;
using Feedback::SoundData;

// GoogleTest makes a new fixture object for each test, so what one test instantiates or switches
// on in the world is gone before the next.
class BoardContentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The path has to be set before the build, which looks for the rig files under it.
    world.app().contentPath = SPIRELEAP_SOURCE_DIR;
    content = Content::BuildBoardContent(world);
  }

  // Throws instead of returning null, so callers can chain calls on the result. GoogleTest reports
  // the exception as a failure of the running test. The reference points into content and is good
  // for as long as the fixture lives.
  const SkeletonData& Rig(const std::string& name) const {
    auto it = content.rigs.find(name);
    if (it == content.rigs.end() || !it->second) throw std::runtime_error("no rig " + name);
    return *it->second;
  }

  // Declared before content so that it is destroyed after it: members go in reverse order, and the
  // content was built against this world.
  Engine::World world;
  BoardContent content;
};

// Keeps the order and any repeats of the animation's own event list.
std::vector<std::string> EventNames(const Engine::Animation& a) {
  std::vector<std::string> out;
  for (const auto& e : a.events) out.push_back(e.name);
  return out;
}

// Compares whole names, so "attack" does not match a longer name that merely contains it.
bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Every animation that carries "attack" and "end" lands its blow before it ends the fight, and
// both fire inside the animation.
void ExpectBlowThenEnd(const Engine::Animation& a, const std::string& where) {
  // -1 stands for "not seen". The first "attack" and the last "end" are kept: events attack 0.2,
  // attack 0.5 and end 0.8 in an animation of 0.9 s compare 0.2 < 0.8, then 0.8 < 0.9.
  float firstAttack = -1, end = -1;
  for (const auto& e : a.events) {
    if (e.name == "attack" && firstAttack < 0) firstAttack = e.time;
    if (e.name == "end") end = e.time;
  }
  // An animation with only one of the two events, or neither, has no order to check. Whether it
  // should carry them is decided by the rows of Requirements().
  if (firstAttack < 0 || end < 0) return;
  EXPECT_LT(firstAttack, end) << where;
  EXPECT_LT(end, a.duration) << where;
}

TEST_F(BoardContentTest, EveryRigLoadsAndEveryShippedRigIsUsed) {
  // The message is only evaluated when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(content.rigErrors.empty()) << content.rigErrors.front();
  std::set<std::string> used(Content::BoardRigNames().begin(), Content::BoardRigNames().end());
  // The set drops repeats, so the sizes differ as soon as one name is listed twice: 30 names with
  // one repeat would leave 29.
  EXPECT_EQ(used.size(), Content::BoardRigNames().size()) << "a rig is listed twice";
  for (const std::string& name : used) {
    // Stops here for an unknown name, before Rig() would throw without saying which check was
    // running.
    ASSERT_TRUE(content.rigs.count(name)) << name;
    EXPECT_GE(Rig(name).slots().size(), 3u) << name << " draws almost nothing";
    // Asked after slots() has used the rig, because a rig is read on first use and its error is
    // known only from then on.
    EXPECT_EQ(Rig(name).lastError(), "") << name;
  }
  // Comparing whole sets works both ways: a rig file that nobody lists fails just like a listed
  // rig with no file. The set also sorts the names, as a directory is walked in no particular
  // order.
  std::set<std::string> shipped;
  for (const auto& f : fs::directory_iterator(fs::path(SPIRELEAP_SOURCE_DIR) / "content" / "rigs"))
    if (f.path().extension() == ".json") shipped.insert(f.path().stem().string());
  EXPECT_EQ(shipped, used);
}

TEST_F(BoardContentTest, AMissingRigIsReportedAndReplacedByAnEmptyOne) {
  Engine::World other;
  other.app().contentPath = (fs::temp_directory_path() / "no_such_content").string();
  // Has to exist before the build, since the missing rigs are reported while the content is being
  // built.
  Engine::LogCapture log;
  BoardContent missing = Content::BuildBoardContent(other);
  // One error per listed rig: a missing file does not stop the build from going on to the next
  // one.
  EXPECT_EQ(missing.rigErrors.size(), Content::BoardRigNames().size());
  EXPECT_TRUE(log.Contains("hero_fists"));
  ASSERT_EQ(missing.xalData.playerAnimInfos.size(), 6u);
  ASSERT_TRUE(missing.xalData.playerAnimInfos[0].data);
  // A single bone marks the empty replacement. The lists keep their full size, so code that
  // indexes them by weapon still finds an entry.
  EXPECT_EQ(missing.xalData.playerAnimInfos[0].data->bones().size(), 1u);
}

// Rigs are read when first shown: a broken file says nothing until a board uses the rig, then
// is reported and drawn as nothing, while the others read as ever.
TEST_F(BoardContentTest, ARigThatCannotBeReadIsReportedWhenFirstUsedAndReplacedByAnEmptyOne) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path root = fs::temp_directory_path() / ("spireleap-rigs-" + std::to_string(::getpid()));
  const fs::path rigs = root / "content" / "rigs";
  fs::create_directories(rigs);
  // All the rigs are copied, so the one damaged below is the only thing wrong with this content
  // folder.
  for (const std::string& name : Content::BoardRigNames())
    fs::copy_file(fs::path(SPIRELEAP_SOURCE_DIR) / "content" / "rigs" / (name + ".json"), rigs / (name + ".json"));
  // Replaces the good copy with JSON that breaks off inside an array. The stream is a temporary,
  // closed at the end of this statement, so the text is on disk before anything reads it.
  std::ofstream(rigs / "hero_sword.json", std::ios::trunc) << "{\"bones\": [";
  Engine::World other;
  other.app().contentPath = root.string();
  Engine::LogCapture log;
  BoardContent broken = Content::BuildBoardContent(other);
  // Unlike a missing file, which is found during the build, a damaged one goes unnoticed here
  // because nothing has parsed it yet.
  EXPECT_TRUE(broken.rigErrors.empty());
  EXPECT_FALSE(log.Contains("hero_sword")) << "read before it was used";
  // Entry 1 is the sword, in the order of kHeroes. Taking the reference alone is not yet the use
  // that matters; the bones() call that follows needs the rig read, so the log is checked after
  // it.
  const SkeletonData& sword = *broken.xalData.playerAnimInfos.at(1).data;
  EXPECT_EQ(sword.bones().size(), 1u);
  EXPECT_TRUE(log.Contains("Board rig hero_sword not loaded")) << log.Text();
  EXPECT_NE(sword.lastError().find("hero_sword.json: line 1"), std::string::npos) << sword.lastError();
  // The hero beside the broken one must match the fixture's intact copy, which shows that the
  // damage stays with its own rig.
  EXPECT_EQ(broken.xalData.playerAnimInfos.at(0).data->bones().size(), Rig("hero_fists").bones().size());
  EXPECT_EQ(broken.xalData.playerAnimInfos.at(0).data->lastError(), "");
  std::error_code ec;
  // The overload with an error code does not throw for a file system error, so a failed clean-up
  // does not fail the test.
  fs::remove_all(root, ec);
}

// One row of the table. It applies to every pairing of its rigs and animations, so two rigs and
// three animations make six checks, each with the same event rules.
struct AnimRequirement {
  std::vector<std::string> rigs;
  std::vector<std::string> animations;
  std::vector<std::string> events;     // each must be in every animation of the row
  std::vector<std::string> noEvents;  // none of these may be
};

// The order is the weapon index: entry w has to be the rig of playerAnimInfos[w], so a new hero
// goes in the same place in both.
const std::vector<std::string> kHeroes{"hero_fists", "hero_sword", "hero_hammer", "hero_mace", "hero_dagger", "hero_axe"};
// Rigs whose plain "attack" both strikes and ends the fight. The bosses belong here too; the
// archer does not, because its "attack" must not carry "end".
const std::vector<std::string> kMelee{"enemy_brute",        "enemy_brute_sword", "enemy_brute_hammer", "enemy_brute_mace",
                                      "enemy_brute_dagger", "enemy_brute_axe",   "enemy_goblin",       "enemy_orc",
                                      "enemy_skeleton",     "enemy_wolf",        "enemy_slime",        "boss_ogre_king",
                                      "boss_dragon",        "boss_lich"};
// Listed again apart from kMelee for the "up" and "run" animations that are asked of bosses alone
// among the enemies.
const std::vector<std::string> kBosses{"boss_ogre_king", "boss_dragon", "boss_lich"};

// Works on a copy, so adding the archer leaves kMelee as it is.
std::vector<std::string> AllEnemies() {
  std::vector<std::string> v = kMelee;
  v.push_back("enemy_archer");
  return v;
}

// A rig may appear in several rows and has to meet them all. An empty event list asks for nothing,
// while the last list forbids: a hero's "pickup" must fire "pick" but neither "attack" nor "end",
// or taking a weapon would send the events of a fight.
std::vector<AnimRequirement> Requirements() {
  return {
      {kHeroes, {"idle", "down", "up", "dash", "zoom", "dead", "run", "hit1", "dodge", "win", "open", "lvup"}, {}, {"end"}},
      {kHeroes, {"combo", "attack1", "attack2", "attack3"}, {"attack", "end"}, {}},
      {kHeroes, {"pickup"}, {"pick"}, {"attack", "end"}},
      {AllEnemies(), {"idle", "attack-to-hit", "hit1", "dead"}, {}, {"attack", "end"}},
      {kMelee, {"attack", "attack2", "attack3"}, {"attack", "end"}, {}},
      {{"enemy_archer"}, {"attack"}, {"attack"}, {"end"}},
      {{"enemy_archer"}, {"attack2", "attack3"}, {"attack", "end"}, {}},
      {kBosses, {"up", "run"}, {}, {"attack", "end"}},
      {{"item_potion", "item_gem", "item_lvup", "weapon_sword", "weapon_hammer", "weapon_mace", "weapon_dagger",
        "weapon_axe"},
       {"idle"},
       {},
       {}},
      {{"item_trap"}, {"idle"}, {}, {}},
      {{"item_trap"}, {"attack"}, {"attack"}, {"end"}},
      {{"item_worker"}, {"idle", "win"}, {}, {}},
      {{"item_princess"}, {"idle", "free", "win"}, {}, {}},
      {{"item_chest"}, {"idle", "open", "open-idle", "open2"}, {}, {}},
      {{"teleport_entry", "teleport_exit"}, {"start", "idle", "close"}, {}, {}},
  };
}

TEST_F(BoardContentTest, EveryAnimationTheBoardPlaysExistsWithItsEvents) {
  for (const AnimRequirement& row : Requirements())
    for (const std::string& rig : row.rigs)
      for (const std::string& name : row.animations) {
        const std::string where = rig + "." + name;
        const Engine::Animation* a = Rig(rig).FindAnimation(name);
        // Ends the test at the first missing animation, since the lines below read through the
        // pointer.
        ASSERT_NE(a, nullptr) << where;
        EXPECT_GT(a->duration, 0) << where;
        std::vector<std::string> events = EventNames(*a);
        for (const std::string& e : row.events) EXPECT_TRUE(Has(events, e)) << where << " lacks " << e;
        for (const std::string& e : row.noEvents) EXPECT_FALSE(Has(events, e)) << where << " must not carry " << e;
        // The row only says which events are present; this adds their order and that they fall
        // inside the animation.
        ExpectBlowThenEnd(*a, where);
      }
}

// Timing the level's pace depends on.
TEST_F(BoardContentTest, HeroTimingsAreSnappy) {
  // Bounds in seconds, both inclusive. They hold for every hero rig, so changing weapon does not
  // change the pace beyond these ranges.
  struct Timing {
    const char* animation;
    float min, max;
  };
  const Timing timings[] = {{"down", 0.2f, 0.3f},  {"pickup", 0.4f, 0.6f}, {"dodge", 0.3f, 0.4f},
                            {"zoom", 0.4f, 0.6f},  {"combo", 0.9f, 1.1f},  {"dead", 0.5f, 0.7f},
                            {"hit1", 0.25f, 0.35f}, {"attack1", 0.4f, 0.7f}, {"attack3", 0.4f, 0.7f}};
  for (const std::string& rig : kHeroes)
    for (const Timing& t : timings) {
      const Engine::Animation* a = Rig(rig).FindAnimation(t.animation);
      ASSERT_NE(a, nullptr) << rig << "." << t.animation;
      EXPECT_GE(a->duration, t.min) << rig << "." << t.animation;
      EXPECT_LE(a->duration, t.max) << rig << "." << t.animation;
    }
  // The weapon is taken halfway through the pick-up.
  const Engine::Animation* pickup = Rig("hero_sword").FindAnimation("pickup");
  // Exactly one event, which also makes events[0] below valid.
  ASSERT_EQ(pickup->events.size(), 1u);
  // For a pick-up of 0.5 s the event may lie between 0.20 and 0.30 s.
  EXPECT_NEAR(pickup->events[0].time, pickup->duration / 2, 0.05f);
}

TEST_F(BoardContentTest, CharacterAssetListsHaveTheirSizes) {
  // These lists are read by index, so their sizes are part of the content: a dropped entry would
  // shift those after it or leave an index without one.
  const Character::XalData& x = content.xalData;
  EXPECT_EQ(x.playerAnimInfos.size(), 6u);
  EXPECT_EQ(x.ebAnimInfos.size(), 10u);
  EXPECT_EQ(x.enemyAnimData.size(), 6u);
  EXPECT_EQ(x.itemPrefab.size(), 7u);
  EXPECT_EQ(x.weaponPrefab.size(), 5u);
  for (const auto& p : x.itemPrefab) EXPECT_TRUE(p);
  for (const auto& p : x.weaponPrefab) EXPECT_TRUE(p);
  for (const auto& d : x.enemyAnimData) EXPECT_TRUE(d);
}

TEST_F(BoardContentTest, HeroAttacksAreTheWeaponsOwnAndCarryTheirEvents) {
  // The sound of each weapon's first attack, in weapon order like kHeroes.
  const SoundData firstSound[] = {SoundData::Dam1, SoundData::Kiem1, SoundData::Chuy1,
                                  SoundData::Mace1, SoundData::Dagger1, SoundData::Riu1};
  for (int w = 0; w < 6; ++w) {
    const Character::AnimData& d = content.xalData.playerAnimInfos[w];
    ASSERT_TRUE(d.data);
    // Compares addresses: the weapon has to share the very rig held in content.rigs, not an equal
    // copy.
    EXPECT_EQ(d.data.get(), &Rig(kHeroes[w])) << "weapon " << w;
    ASSERT_GE(d.attackList.size(), 2u);
    ASSERT_LE(d.attackList.size(), 3u);
    for (size_t k = 0; k < d.attackList.size(); ++k) {
      const Character::AnimInfo& info = d.attackList[k];
      // Attack k uses the k-th sound after the weapon's first, so the enumerators of one weapon
      // must stay consecutive. For weapon 1, attack 2 has to be Kiem1 + 2.
      EXPECT_EQ(static_cast<int>(info.sound), static_cast<int>(firstSound[w]) + static_cast<int>(k))
          << "weapon " << w << " attack " << k;
      const Engine::Animation* a = d.data->FindAnimation(info.animName);
      ASSERT_NE(a, nullptr) << info.animName;
      EXPECT_TRUE(Has(EventNames(*a), "attack"));
      EXPECT_TRUE(Has(EventNames(*a), "end"));
    }
  }
}

// An enemy's attacks come from its kind's list while its look may be an armed brute's, so every
// attack of every kind must be playable on its own look and on every armed look.
TEST_F(BoardContentTest, EveryEnemyAttackPlaysOnEveryLookItCanHave) {
  const Character::XalData& x = content.xalData;
  for (size_t id = 0; id < x.ebAnimInfos.size(); ++id) {
    const Character::AnimData& kind = x.ebAnimInfos[id];
    ASSERT_TRUE(kind.data) << id;
    ASSERT_GE(kind.attackList.size(), 1u) << id;
    ASSERT_LE(kind.attackList.size(), 3u) << id;
    // The kind's own rig and all the armed ones. With six armed rigs that is seven looks, so a
    // kind with three attacks is checked 21 times.
    std::vector<const SkeletonData*> looks{kind.data.get()};
    for (const auto& armed : x.enemyAnimData) looks.push_back(armed.get());
    for (const Character::AnimInfo& info : kind.attackList)
      for (const SkeletonData* look : looks) {
        const Engine::Animation* a = look->FindAnimation(info.animName);
        ASSERT_NE(a, nullptr) << "kind " << id << " " << info.animName << " on " << look->name();
        EXPECT_TRUE(Has(EventNames(*a), "attack")) << look->name() << "." << info.animName;
        // Requirements() forbids "end" on the archer's plain "attack", so the archer's list cannot
        // name that animation and still pass here.
        EXPECT_TRUE(Has(EventNames(*a), "end")) << look->name() << "." << info.animName;
      }
  }
  // Pins a few positions by name, because a reordered list would still pass the checks above while
  // giving enemies the wrong look.
  EXPECT_EQ(x.ebAnimInfos[6].data->name(), "enemy_archer");
  EXPECT_EQ(x.ebAnimInfos[0].data->name(), "enemy_brute");
  EXPECT_EQ(x.enemyAnimData[0]->name(), "enemy_brute");
}

TEST_F(BoardContentTest, FloorTemplateHasAnchorsSpawnDropColliderHighlightAndRoof) {
  Item::Floor* floor = world.Instantiate(content.floor);
  ASSERT_NE(floor, nullptr);
  ASSERT_GE(floor->trans.size(), 4u);
  for (size_t k = 0; k < floor->trans.size(); ++k) {
    ASSERT_TRUE(floor->trans[k]);
    Engine::Vec3 p = floor->trans[k]->transform().localPosition();
    EXPECT_NEAR(p.y, Content::kStandY, 1e-6f);
    EXPECT_LT(std::abs(p.x), Content::BoardSprites::kFloorWidth / 2) << "anchor " << k;
    if (k > 0) {
      // Anchors run from left to right with more than 0.6 between neighbours; the first has no
      // neighbour to its left.
      EXPECT_GT(p.x - floor->trans[k - 1]->transform().localPosition().x, 0.6f) << "anchor " << k;
    }
  }
  ASSERT_TRUE(floor->playerSpawnPoints);
  Engine::Vec3 spawn = floor->playerSpawnPoints->transform().localPosition();
  EXPECT_NEAR(spawn.x, -1.6f, 1e-6f);
  EXPECT_NEAR(spawn.y, 0.05f, 1e-6f);
  // The hero stands one unit left of an enemy on the first anchor, clear of the spawn point.
  EXPECT_GT(floor->trans[0]->transform().localPosition().x - 1, spawn.x - 0.5f);

  ASSERT_TRUE(floor->box);
  EXPECT_FALSE(floor->box->enabled());
  // The hero's cellMask holds only the bit of this layer, so a box on another layer would not be
  // matched by it.
  EXPECT_EQ(floor->box->gameObject().layer(), Content::kCellLayer);
  EXPECT_EQ(floor->box->GetComponent<Item::Floor>(), floor) << "the hero's scan reads the floor off the hit";
  // Switched on only after the check that the template starts with it off; the reverse order would
  // make that check fail.
  floor->box->setEnabled(true);
  Engine::Rect bounds = floor->box->WorldBounds();
  for (auto& anchor : floor->trans) EXPECT_TRUE(bounds.Contains(anchor->transform().position().xy()));
  EXPECT_TRUE(bounds.Contains(floor->playerSpawnPoints->transform().position().xy()));
  EXPECT_NEAR(bounds.w, 4.6f, 0.2f);
  EXPECT_NEAR(bounds.h, 2.6f, 0.2f);

  ASSERT_TRUE(floor->tColor);
  EXPECT_FALSE(floor->tColor->gameObject().activeSelf());
  EXPECT_EQ(floor->tColor->style, Engine::LoopStyle::PingPong);
  EXPECT_NEAR(floor->tColor->duration, 0.6f, 0.2f);
  ASSERT_NE(floor->tColor->GetComponent<Engine::SpriteRenderer>(), nullptr);
  EXPECT_TRUE(floor->tColor->GetComponent<Engine::SpriteRenderer>()->HasContent());
  // A pulse that shows the next fight starts from colors[2], so that colour has to be distinct
  // from colors[0].
  EXPECT_NE(floor->colors[0], floor->colors[2]);
  EXPECT_GT(floor->colors[3].a, floor->colors[1].a) << "the candidate glows brighter";

  ASSERT_TRUE(floor->topTower);
  EXPECT_FALSE(floor->topTower->activeSelf());
  ASSERT_TRUE(floor->floorSprite);
  EXPECT_TRUE(floor->floorSprite->HasContent());
  // Only checks that the references are set; what the hero, enemy and boss templates hold is
  // checked in the tests below.
  EXPECT_TRUE(floor->playerPrefab);
  EXPECT_TRUE(floor->enemyPrefab);
  EXPECT_TRUE(floor->bossPrefab);
}

TEST_F(BoardContentTest, HeroTemplateIsThePointerTarget) {
  Character::Player* hero = world.Instantiate(content.hero);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->kind, Data::ItemKind::Player);
  EXPECT_EQ(hero->gameObject().layer(), Content::kHeroLayer);
  auto* box = hero->GetComponent<Engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->pointerPriority, 10);
  EXPECT_TRUE(box->enabled());
  EXPECT_NEAR(box->size.x, 1.2f, 0.3f);
  EXPECT_NEAR(box->size.y, 1.6f, 0.3f);
  // A mask with one bit set: for a layer numbered 3 it would be 8. It must name the layer that the
  // floor's box is on.
  EXPECT_EQ(hero->cellMask, 1u << Content::kCellLayer);
  EXPECT_NEAR(hero->radius, 0.7f, 1e-6f);
  ASSERT_TRUE(hero->statText);
  auto* group = hero->statText->GetComponent<Engine::SortingGroup>();
  ASSERT_NE(group, nullptr);
  // The hero's number sits in the enemies' row, inside its own floor (the floor's label layout
  // keeps the two apart), and draws over theirs.
  Character::Enemy* enemy = world.Instantiate(content.enemy);
  ASSERT_TRUE(enemy && enemy->statText);
  EXPECT_FLOAT_EQ(hero->statText->transform().localPosition().y, enemy->statText->transform().localPosition().y);
  // The label's top edge, measured from the hero's own position. A label that starts at 1.5 and is
  // 0.5 high over a hero at 0 reaches 2.0, which has to stay below the distance to the next floor.
  EXPECT_LT(hero->statText->WorldRect().y + hero->statText->WorldRect().h - hero->transform().position().y,
            Item::BoardMetrics::kFloorPitch);
  EXPECT_GT(group->sortingOrder, enemy->statText->GetComponent<Engine::SortingGroup>()->sortingOrder);
  EXPECT_GT(hero->statText->badge.fill.a, 0.5f);
  EXPECT_TRUE(hero->changePopup.prefab);
  ASSERT_TRUE(hero->anim);
  EXPECT_EQ(hero->anim->skeletonData->name(), "hero_fists");
  EXPECT_EQ(hero->anim.get(), hero->GetComponent<Engine::SkeletonAnimation>()) << "characters read it off their object";
  EXPECT_TRUE(hero->hitFx);
  EXPECT_TRUE(hero->collectFx);
}

TEST_F(BoardContentTest, EnemyAndBossTemplatesCarryLookLabelSparksAndArrow) {
  struct Case {
    Engine::PrefabOf<Character::Enemy> prefab;
    Data::ItemKind kind;
    const char* rig;
  };
  for (const Case& c : {Case{content.enemy, Data::ItemKind::Enemy, "enemy_brute"},
                        Case{content.boss, Data::ItemKind::Boss, "boss_ogre_king"}}) {
    Character::Enemy* e = world.Instantiate(c.prefab);
    ASSERT_NE(e, nullptr) << c.rig;
    EXPECT_EQ(e->kind, c.kind) << c.rig;
    ASSERT_TRUE(e->anim) << c.rig;
    EXPECT_EQ(e->anim->skeletonData->name(), c.rig);
    // The reference must lead to the animation on this instance, not to one on another object.
    EXPECT_EQ(e->anim.get(), e->GetComponent<Engine::SkeletonAnimation>());
    EXPECT_TRUE(e->statText) << c.rig;
    EXPECT_TRUE(e->hitFx) << c.rig;
    EXPECT_TRUE(e->arrowPrefab) << c.rig;
  }
}

TEST_F(BoardContentTest, ItemAndWeaponTemplatesAreLabelledAnimatedItems) {
  struct Case {
    // A reference, so the lists are not copied. They belong to content, which outlives the loop.
    const std::vector<Engine::PrefabOf<Item::BaseItem>>& list;
    Data::ItemKind kind;
  };
  for (const Case& c : {Case{content.xalData.itemPrefab, Data::ItemKind::Item},
                        Case{content.xalData.weaponPrefab, Data::ItemKind::Weapon}})
    for (size_t i = 0; i < c.list.size(); ++i) {
      Item::BaseItem* item = world.Instantiate(c.list[i]);
      ASSERT_NE(item, nullptr) << i;
      EXPECT_EQ(item->kind, c.kind) << i;
      ASSERT_TRUE(item->statText) << i;
      EXPECT_NE(item->statText->GetComponent<Engine::SortingGroup>(), nullptr);
      ASSERT_TRUE(item->anim) << i;
      EXPECT_NE(item->anim->skeletonData->FindAnimation("idle"), nullptr) << i;
    }
}

TEST_F(BoardContentTest, TowerArrowAndTeleportTemplates) {
  Item::Tower* tower = world.Instantiate(content.tower);
  ASSERT_NE(tower, nullptr);
  EXPECT_TRUE(tower->floorPrefab);
  std::vector<Engine::SpriteRenderer*> sprites;
  tower->gameObject().GetComponentsInChildren(sprites);
  // A new tower draws its foundation and nothing else. A floor left inside the template would add
  // its own sprites to this count.
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->sprite, Content::BoardSprites::FOUNDATION);

  Engine::Component* arrow = world.Instantiate(content.arrow);
  ASSERT_NE(arrow, nullptr);
  auto* arrowSprite = arrow->GetComponent<Engine::SpriteRenderer>();
  ASSERT_NE(arrowSprite, nullptr);
  const Engine::Drawing* d = arrowSprite->drawing();
  ASSERT_NE(d, nullptr);
  // The head is the far -x end, on the axis.
  Engine::Vec2 tip{1e9f, 0};
  // Both extremes start far outside the drawing, so the first point replaces them. A drawing
  // without points would keep them and fail the length check below.
  float maxX = -1e9f;
  for (const auto& s : d->shapes)
    for (Engine::Vec2 p : s.points) {
      if (p.x < tip.x) tip = p;
      maxX = std::max(maxX, p.x);
    }
  EXPECT_NEAR(tip.y, 0, 1e-6f);
  // Tip to tail is 0.8 to 1.0 long. With the tip left of -0.4, as the next line asks, the origin
  // lies inside the arrow: a tip at -0.45 puts the tail at about 0.45.
  EXPECT_NEAR(maxX - tip.x, 0.9f, 0.1f);
  EXPECT_LT(tip.x, -0.4f);

  for (auto prefab : {content.entryTeleport, content.exitTeleport}) {
    Engine::SkeletonAnimation* portal = world.Instantiate(prefab);
    ASSERT_NE(portal, nullptr);
    EXPECT_FALSE(portal->gameObject().activeSelf()) << "hidden until opened";
    // Shown for a frame before "start" poses it, the portal must not flash up fully open.
    portal->gameObject().SetActive(true);
    world.Step(0.016f);
    int visible = 0, slots = 0;
    portal->ForEachSlot([&](const Engine::SlotView& slot) {
      ++slots;
      visible += slot.tint.a > 0 ? 1 : 0;
    });
    // Without this, a portal that has no slots at all would pass the next check for being
    // invisible.
    EXPECT_GE(slots, 4);
    EXPECT_EQ(visible, 0) << portal->skeletonData->name();
    portal->state().SetAnimation(0, "idle", true);
    world.Step(0.016f);
    world.Step(0.016f);
    // Adds to the same counter, which is 0 at this point if the check before "idle" held.
    portal->ForEachSlot([&](const Engine::SlotView& slot) { visible += slot.tint.a > 0 ? 1 : 0; });
    EXPECT_GE(visible, 4) << "an opened portal shows";
  }
}

TEST_F(BoardContentTest, EverySpriteTheBoardDrawsIsRegistered) {
  auto& library = Engine::SpriteLibrary::Of(world);
  namespace S = Content::BoardSprites;
  for (const char* name : {S::FLOOR, S::FLOOR_GLOW, S::ROOF, S::FOUNDATION, S::ARROW, S::SKY, S::CLOUD, S::HILLS_FAR,
                           S::HILLS_NEAR, S::GROUND})
    EXPECT_TRUE(library.Has(name)) << name;
  // The names above cover the registered sprites; this covers the backdrop as built, where a
  // renderer naming an unknown sprite would have no content.
  Object* backdrop = world.Instantiate(*content.backdrop);
  std::vector<Engine::SpriteRenderer*> sprites;
  backdrop->GetComponentsInChildren(sprites);
  ASSERT_GE(sprites.size(), 4u);
  for (auto* s : sprites) {
    EXPECT_TRUE(s->HasContent()) << s->sprite;
    EXPECT_EQ(s->sortingLayer, Content::BoardLayers::kBackdrop);
  }
}

// Floors draw first, then items, then characters, then every label, whatever the tree order.
TEST_F(BoardContentTest, BoardDrawsFloorsThenItemsThenCharactersThenLabels) {
  // The order of creation goes against the drawing order on purpose of the check: the enemy comes
  // before the potion and a second floor comes last. Drawing in tree order would put the character
  // ahead of the item and fail.
  Item::Floor* floor = world.Instantiate(content.floor);
  Character::Enemy* enemy = world.Instantiate(content.enemy, &floor->gameObject());
  Item::BaseItem* potion = world.Instantiate(content.xalData.itemPrefab[0], &floor->gameObject());
  Item::Floor* upper = world.Instantiate(content.floor);
  enemy->statText->text = "12";
  potion->statText->text = "+5";
  std::vector<Engine::DrawEntry> order = Engine::CollectWorldDrawables(world);
  // Gives a component's place in the drawing order, or -1 when it is not drawn.
  auto at = [&](const Engine::Component* c) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i].component == c) return static_cast<int>(i);
    return -1;
  };
  int floorRoom = at(floor->floorSprite.get()), upperRoom = at(upper->floorSprite.get());
  int item = at(potion->anim.get()), character = at(enemy->anim.get());
  int itemLabel = at(potion->statText.get()), characterLabel = at(enemy->statText.get());
  // Both floors must be drawn. From there each comparison asks for a higher place than the last,
  // so an item, character or label that is not drawn, at -1, fails as well.
  ASSERT_GE(floorRoom, 0);
  ASSERT_GE(upperRoom, 0);
  EXPECT_LT(upperRoom, item);
  EXPECT_LT(floorRoom, item);
  EXPECT_LT(item, character);
  // Both labels are compared with the character only; their order between themselves is left open.
  EXPECT_LT(character, itemLabel);
  EXPECT_LT(character, characterLabel);
}

}  // namespace
