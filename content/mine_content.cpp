#include "content/mine_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/mine_sprites.h"
#include "content/texts.h"
#include "content/ui_sprites.h"
#include "content/ui_widgets.h"
#include "core/game_data.h"
#include "mine/mine_item.h"
#include "mine/mine_slot.h"
#include "mine/panel_mine.h"
#include "platform/engine/log.h"
#include "platform/engine/skeleton_json.h"
#include "platform/engine/tween.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/drag_drop_item.h"
#include "platform/engine/ui/drop_container.h"
#include "platform/engine/ui/ui_particle_effect.h"
#include "platform/engine/ui/ui_skeleton.h"
#include "platform/engine/ui/widget.h"

namespace Content {
namespace {

namespace W = Widgets;
namespace S = UiSprites;
namespace M = MineSprites;
using Engine::Color;
using Engine::Vec2;
using Mines::Condition;
using Mines::MineItem;
using Mines::MineKind;
using Mines::MineSlot;
using Rig = std::shared_ptr<const Engine::SkeletonData>;

constexpr float kPi = 3.14159265358979f;
// Rigs are authored in world units; this many reference pixels make one.
constexpr float kFigureScale = 100;
constexpr float kHandScale = 190;
constexpr Vec2 kItemSize{130, 180};
constexpr float kFeet = -70;  // the figure's feet below the item's centre
constexpr Vec2 kSlotSize{520, 410};
constexpr float kSlotColumnX = 268;
// The run-wide header keeps the band above the top bar; the slots fill the screen below it.
constexpr float kTopBarY = 655;
constexpr float kSlotListY = -45;
constexpr float kRowY[] = {425, 0, -425};
constexpr float kPoolY = -810;
constexpr float kPlayBarY = -810;
// The dig strike of the digging animation, and its length.
constexpr double kDigLoop = 0.7, kDigStrike = 0.42;
// Every mine's first worker starts digging at the same moment when the mine opens, so up to
// six strikes land together: their sum over the music stays under -1 dBFS. One pick alone is
// a soft tap under the music's peak.
constexpr double kDigGain = 0.078;

Rig LoadRig(Engine::World& world, const std::string& name) { return W::LoadRig(world, "mine/" + name); }

using W::Figure;

Engine::PrefabOf<MineItem> ItemTemplate(const char* name, MineItem::MineItemKind kind, Rig rig, const char* rest,
                                        std::shared_ptr<Engine::AudioClip> dig) {
  auto prefab = std::make_shared<Engine::Prefab>(name, [kind, rig, rest, dig](Engine::Object& root) {
    root.AddComponent<Engine::Widget>()->size = kItemSize;
    Engine::DragDropItem* drag = root.AddComponent<Engine::DragDropItem>();
    MineItem* item = root.AddComponent<MineItem>();
    item->kind = kind;
    item->item = drag;
    item->anim = &Figure(root, "Figure", rig, {0, kFeet}, kFigureScale, rest);
    if (dig) {
      Engine::AudioSource* source = root.AddComponent<Engine::AudioSource>();
      source->clip = dig;
      source->loop = true;
      source->setEnabled(false);
      item->audioSource = source;
    }
  });
  return {prefab};
}

Engine::UiParticleEffect& Burst(Engine::Object& parent, const std::string& name, Vec2 at,
                                const Engine::ParticleBurst& burst) {
  Engine::Object& node = W::Node(parent, name, at, {10, 10});
  Engine::UiParticleEffect* effect = node.AddComponent<Engine::UiParticleEffect>();
  effect->burst = burst;
  return *effect;
}

// Chips of rock and sparkles of the treasure, flying off the face the pick hits.
Engine::ParticleBurst DigChips(Color treasure) {
  Engine::ParticleBurst b;
  b.count = 9;
  b.lifetime = 0.45f;
  b.speedMin = 160;
  b.speedMax = 360;
  b.angleMin = 30;
  b.angleMax = 150;
  b.startColor = treasure;
  b.endColor = {treasure.r, treasure.g, treasure.b, 0};
  b.startSize = 16;
  b.endSize = 5;
  b.gravity = 900;
  return b;
}

// Coins jumping out of the cart when a worker brings a load back.
Engine::ParticleBurst CoinPop() {
  Engine::ParticleBurst b;
  b.count = 8;
  b.lifetime = 0.7f;
  b.speedMin = 260;
  b.speedMax = 480;
  b.angleMin = 60;
  b.angleMax = 120;
  b.startColor = Color::Hex(0xFFD54A);
  b.endColor = Color::Hex(0xFFB300, 0);
  b.startSize = 26;
  b.endSize = 14;
  b.gravity = 1100;
  return b;
}

const Color kTreasure[] = {Color::Hex(0xFFD54A), Color::Hex(0x7FE3FF), Color::Hex(0xFF5C80)};

MineSlot& BuildSlot(Engine::Object& row, int index, const Engine::PrefabOf<MineItem>& worker,
                    const Engine::PrefabOf<MineItem>& princess) {
  const float x = index % 2 == 0 ? -kSlotColumnX : kSlotColumnX;
  Engine::Object& node = W::Node(row, "MineSlot" + std::to_string(index + 1), {x, 0}, kSlotSize);
  MineSlot* slot = node.AddComponent<MineSlot>();
  slot->container = node.AddComponent<Engine::DropContainer>();
  // The drop area is switched on only while something is dragged.
  node.GetComponent<Engine::Widget>()->setEnabled(false);
  slot->workerPrefab = worker;
  slot->princessPrefab = princess;

  W::ImageNode(node, "Card", M::SLOT, {0, 0}, kSlotSize);
  slot->mine = &W::AddImage(W::Node(node, "Mine", {125, -35}, {260, 240}), "");
  slot->box = &W::AddImage(W::Node(node, "Box", {-165, -100}, {200, 140}), "");
  Engine::Object& badge = W::ImageNode(node, "Badge", M::BADGE, {-205, 160}, {80, 80});
  W::TextLook number = W::CardText(44);
  slot->numText = &W::LabelNode(badge, "Num", "", {0, 2}, {80, 80}, number);

  for (int k = 0; k < Mines::kMineKindCount; ++k) {
    slot->fx[k] = &Burst(node, "DigFx" + std::to_string(k), {78, -110}, DigChips(kTreasure[k]));
    slot->collectFx[k] = &Burst(node, "CollectFx" + std::to_string(k), {-165, -70}, CoinPop());
  }

  Engine::Object& lock = W::ImageNode(node, "Lock", M::LOCK, {0, 0}, kSlotSize);
  lock.GetComponent<Engine::Widget>()->raycastTarget = true;
  slot->lockGo = &lock;
  Engine::Button& unlock = W::ButtonNode(lock, "UnlockButton", S::BUTTON_GREEN, {0, -95}, {300, 110});
  slot->unlockButton = &unlock;
  slot->icon = &W::AddImage(W::Node(unlock.gameObject(), "Icon", {-80, 4}, {70, 70}), "");
  slot->priceText = &W::LabelNode(unlock.gameObject(), "Price", "", {35, 4}, {180, 90}, W::Caption(54));
  W::TextLook refused = W::Caption(38);
  refused.color = Color::Hex(0xFF8A80);
  slot->refusedText = &W::TermNode(lock, "Refused", Texts::NEED_COINS, {0, -178}, {500, 52}, refused);
  slot->refusedText->gameObject().SetActive(false);

  W::TextLook pay = W::Caption(56);
  pay.color = Color::Hex(0xFFD54A);
  slot->payoutText = &W::TermNode(node, "Payout", Texts::REWARD_COIN, {-165, -20}, {200, 80}, pay);
  slot->payoutText->gameObject().SetActive(false);
  return *slot;
}

// The top bar: home on the left. The coins are the run-wide header's counter above it; a
// second counter of the same total here would only make the player compare them.
void BuildTopBar(Engine::Object& panel, Mines::PanelMine& mine) {
  Engine::Object& bar = W::KeepToEdge(W::Node(panel, "TopBar", {0, kTopBarY}, {1080, 100}), {0, 1});
  mine.homeButton = &W::ButtonNode(bar, "HomeButton", S::ROUND_BLUE, {-440, 0}, {110, 110}, S::ICON_HOME);
}

// What an empty place of the pool shows: the figure it would hold, faded.
Engine::Object& EmptyPlace(Engine::Object& pool, const std::string& name, Rig rig, Vec2 holder, const char* pose) {
  Engine::Object& node =
      Figure(pool, name, std::move(rig), {holder.x, holder.y + kFeet}, kFigureScale, pose).gameObject();
  node.AddComponent<Engine::CanvasGroup>()->alpha = 0.35f;
  return node;
}

// The one question before a mine is bought: modal over the whole panel.
void BuildConfirm(Engine::Object& panel, Mines::PanelMine& mine) {
  Engine::Object& node = W::Node(panel, "ConfirmBuy", {0, 0}, Engine::kReferenceResolution);
  W::Dimmer(node, "Dim", 0.55f);
  Engine::Object& card = W::ImageNode(node, "Card", S::PANEL_SHORT, {0, 40}, S::kPanelShortSize);
  mine.confirmText = &W::TermNode(card, "Question", Texts::BUY_MINE, {0, 110}, {780, 200}, W::CardText(54));
  mine.confirmNo = &W::ButtonNode(card, "NoButton", S::BUTTON_ORANGE, {-200, -150}, {340, 140}, "", Texts::CANCEL, 52);
  mine.confirmYes = &W::ButtonNode(card, "YesButton", S::BUTTON_GREEN, {200, -150}, {340, 140}, "coin", Texts::BUY, 52);
  mine.confirmPanel = &node;
  node.SetActive(false);
}

// The pool: the next worker and princess to place, each with how many wait behind it.
void BuildPool(Engine::Object& panel, Mines::PanelMine& mine, const Rig& workerRig, const Rig& princessRig) {
  Engine::Object& pool = W::Node(panel, "Pool", {0, kPoolY}, {560, 230});
  W::ImageNode(pool, "Shelf", M::POOL, {-250, 0}, {560, 230});
  mine.workerEmpty = &EmptyPlace(pool, "WorkerEmpty", workerRig, {-390, 10}, "idle");
  mine.princessEmpty = &EmptyPlace(pool, "PrincessEmpty", princessRig, {-140, 10}, "stand");
  Engine::Object& workerTr = W::Node(pool, "WorkerTr", {-390, 10}, {10, 10});
  Engine::Object& princessTr = W::Node(pool, "PrincessTr", {-140, 10}, {10, 10});
  mine.workerTr = &workerTr;
  mine.princessTr = &princessTr;
  W::TextLook count = W::Caption(50);
  mine.workerCountText = &W::LabelNode(pool, "WorkerCount", "0", {-310, -60}, {100, 70}, count);
  mine.princessCountText = &W::LabelNode(pool, "PrincessCount", "0", {-60, -60}, {100, 70}, count);
  W::LabelNode(pool, "WorkerX", "x", {-345, -60}, {40, 70}, W::Caption(36));
  W::LabelNode(pool, "PrincessX", "x", {-95, -60}, {40, 70}, W::Caption(36));
}

}  // namespace

std::vector<Mines::MineInfo> MineSlots() {
  return {{1, Condition::UnlockByCoin, MineKind::Gold, 0},    {2, Condition::UnlockByCoin, MineKind::Gold, 500},
          {3, Condition::UnlockByCoin, MineKind::Gold, 2000}, {4, Condition::UnlockByAds, MineKind::Diamond, 3},
          {5, Condition::UnlockByAds, MineKind::Ruby, 5},     {6, Condition::UnlockByAds, MineKind::Ruby, 8}};
}

std::shared_ptr<Engine::AudioClip> DiggingSound() {
  return std::make_shared<Engine::AudioClip>(
      "mine_dig", static_cast<float>(kDigLoop), 1, [](int frames, int channels, int rate) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
        // Inharmonic partials of struck steel ring out over a short, dull knock of rock.
        const double partials[][2] = {{2350, 0.5}, {3710, 0.3}, {5230, 0.2}};
        uint32_t noise = 22222;
        for (int i = 0; i < frames; ++i) {
          const double t = static_cast<double>(i) / rate - kDigStrike;
          double v = 0;
          if (t >= 0) {
            for (const auto& p : partials) v += p[1] * std::sin(2 * kPi * p[0] * t) * std::exp(-t * 28);
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / (1u << 24) * 2 - 1;
            v += 0.35 * white * std::exp(-t * 90) + 0.4 * std::sin(2 * kPi * 140 * t) * std::exp(-t * 40);
          }
          const auto sample = static_cast<int16_t>(std::lround(std::clamp(v * kDigGain, -1.0, 1.0) * 32767));
          for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = sample;
        }
        return out;
      });
}

Mines::PanelMine* BuildMinePanel(Engine::Object& parent, Engine::Object& home) {
  Engine::World& world = parent.world();
  S::EnsureRegistered(world);
  M::Register(world);
  Engine::Object& panel = W::Node(parent, "PanelMine", {0, 0}, Engine::kReferenceResolution);
  // The cave's colour reaches past the reference area into the bands of tall or wide screens,
  // and takes the presses the mine's widgets leave, so nothing of the home screen gets them.
  W::ImageNode(panel, "Cover", S::DIM, {0, 0}, W::kCoverSize, Color::Hex(0x2B1D16))
      .GetComponent<Engine::Widget>()
      ->raycastTarget = true;
  W::CoverScreen(W::ImageNode(panel, "Backdrop", M::BACKDROP, {0, 0}, {1080, 1920}));

  Mines::PanelMine* mine = panel.AddComponent<Mines::PanelMine>();
  mine->home = &home;
  mine->mineInfos = MineSlots();

  auto dig = DiggingSound();
  const Rig workerRig = LoadRig(world, "mine_worker");
  const Rig princessRig = LoadRig(world, "mine_princess");
  auto worker = ItemTemplate("Worker", MineItem::MineItemKind::Worker, workerRig, "idle", dig);
  auto princess = ItemTemplate("Princess", MineItem::MineItemKind::Princess, princessRig, "stand", nullptr);
  mine->workerPrefab = worker;
  mine->princessPrefab = princess;

  Engine::Object& list = W::Node(panel, "Slots", {0, kSlotListY}, {1080, 1400});
  for (size_t i = 0; i < mine->mineInfos.size(); ++i) {
    const size_t r = i / 2;
    Engine::Object* row = r < list.children().size() ? list.child(static_cast<int>(r)) : nullptr;
    if (!row) row = &W::Node(list, "Row" + std::to_string(r + 1), {0, kRowY[r]}, {1080, kSlotSize.y});
    mine->mineSlots.push_back(&BuildSlot(*row, static_cast<int>(i), worker, princess));
  }

  BuildTopBar(panel, *mine);
  BuildPool(panel, *mine, workerRig, princessRig);
  Engine::Object& bar = W::Node(panel, "PlayBar", {0, kPlayBarY}, {1080, 200});
  mine->nextLevelButton =
      &W::ButtonNode(bar, "PlayButton", S::BUTTON_GREEN, {290, 0}, S::kButtonSize, "", Texts::PLAY, 80);

  Engine::Object& handNode = Figure(panel, "Hand", LoadRig(world, "mine_hand"), {0, 0}, kHandScale, "tap").gameObject();
  Engine::PositionTween* sweep = handNode.AddComponent<Engine::PositionTween>();
  sweep->duration = 1.4f;
  sweep->easing = Engine::Ease::InOutSine;
  sweep->style = Engine::LoopStyle::Loop;
  mine->hand = sweep;
  handNode.SetActive(false);
  // After the hand, so the question's dimming covers it as it covers the rest of the mine.
  BuildConfirm(panel, *mine);
  panel.SetActive(false);
  return mine;
}

}  // namespace Content
