// Every number on the board reads on its own: no two labels of board objects overlap, in the
// opening layout of every shipped level, after every drop of the solver's plan for a sample
// of them, and on a crowded board of big numbers. The rectangles come from the layout (each
// label's world position and the estimated extent of its text and badge), not from pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/simulator.h"
#include "board/base_item.h"
#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "board/stat_popup.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/level_solver.h"
#include "platform/engine/render.h"
#include "platform/engine/shape.h"
#include "platform/engine/tween_component.h"
#include "screens/tutorial.h"
#include "support/level_fixture.h"
#include "support/shipped_levels.h"
#include "support/succeeds.h"

namespace {

struct Shown {
  std::string who;
  Engine::Rect rect;
};

// The labels of every board object on screen now.
std::vector<Shown> BoardLabels(Engine::World& world) {
  std::vector<Shown> out;
  for (Item::BaseItem* item : world.FindObjectsOfType<Item::BaseItem>()) {
    Engine::WorldLabel* label = item->statText.get();
    if (!label || label->text.empty() || !label->gameObject().activeInHierarchy() || !label->isActiveAndEnabled())
      continue;
    out.push_back({item->gameObject().name() + " \"" + label->text + "\"", label->WorldRect()});
  }
  return out;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One line per pair of labels that overlap; empty when none do.
std::string Overlaps(Engine::World& world) {
  std::vector<Shown> labels = BoardLabels(world);
  std::string out;
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (Overlap(labels[i].rect, labels[j].rect)) {
        const Engine::Rect &a = labels[i].rect, &b = labels[j].rect;
        out += labels[i].who + " at (" + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) +
               "x" + std::to_string(a.h) + ") overlaps " + labels[j].who + " at (" + std::to_string(b.x) + "," +
               std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) + ")\n";
      }
  return out;
}

// One line per label that reaches above its floor into the room of the floor above (where
// that floor's objects and numbers stand) while the level is played; empty when none does.
std::string OutOfRoom(Engine::World& world) {
  std::string out;
  // Once the level is over the hero may have grown for the boss; the result panel is up.
  if (auto* manager = Character::GameManager::In(world); manager && manager->LevelOver()) return out;
  for (Item::BaseItem* item : world.FindObjectsOfType<Item::BaseItem>()) {
    Engine::WorldLabel* label = item->statText.get();
    if (!label || label->text.empty() || !label->isActiveAndEnabled() || item->kind == Data::ItemKind::Boss) continue;
    const Engine::Object* parent = item->gameObject().parent();
    const Item::Floor* floor = parent ? parent->GetComponent<Item::Floor>() : nullptr;
    if (!floor || (item->kind == Data::ItemKind::Player && floor->StandingHero() != item)) continue;
    // The boss's floor is drawn without a room and has nothing above it.
    if (!floor->floorSprite || !floor->floorSprite->enabled()) continue;
    const Engine::Rect r = label->WorldRect();
    const float ceiling = floor->Position().y + Item::BoardMetrics::kFloorPitch;
    if (r.y + r.h > ceiling)
      out += item->gameObject().name() + " \"" + label->text + "\" reaches " + std::to_string(r.y + r.h) +
             ", above its floor's ceiling " + std::to_string(ceiling) + "\n";
  }
  return out;
}

class ShippedLevels : public TestSupport::ShippedLevelsFixture {
 protected:
  ShippedLevels() : ShippedLevelsFixture("spireleap-labels") {}
};

TEST_F(ShippedLevels, NoTwoLabelsOverlapInAnyOpeningLayout) {
  const int count = static_cast<int>(session_->levels().level.size());
  ASSERT_GE(count, 200);
  int checked = 0;
  for (int n = 1; n <= count; ++n) {
    ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
    EXPECT_EQ(Overlaps(session_->world()), "") << "level " << n;
    checked += !BoardLabels(session_->world()).empty();
  }
  EXPECT_EQ(checked, count);
}

TEST_F(ShippedLevels, NoTwoLabelsOverlapAfterAnyDropOfTheSolversPlan) {
  for (int n = 1; n <= 200; n += 3) {
    Rules::Solution solution = Rules::Solve(session_->levels().level[static_cast<size_t>(n - 1)]);
    ASSERT_TRUE(solution.winnable) << "level " << n;
    ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
    for (const Rules::Move& m : solution.moves) {
      ASSERT_TRUE(PlayMove(m, n).has_value());
      EXPECT_EQ(Overlaps(session_->world()) + OutOfRoom(session_->world()), "")
          << "level " << n << " after " << m.ToString();
    }
  }
}

// Wherever the hero stands, its number and every other stay apart: the hero dropped on each
// floor of the first tower it attacks, in every shipped level, from the opening board (a
// fight won, an item taken, a floor it stands on beside an enemy it has not fought yet).
TEST_F(ShippedLevels, TheHerosNumberCoversNoOtherOnAnyFloorItIsDroppedOn) {
  const int count = static_cast<int>(session_->levels().level.size());
  int stood = 0;
  for (int n = 1; n <= count; ++n) {
    ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
    auto* manager = Character::GameManager::In(session_->world());
    ASSERT_TRUE(manager && manager->lvController && manager->lvController->targetTower) << "level " << n;
    const Item::Tower& target = *manager->lvController->targetTower;
    const int tower = target.towerId;
    std::vector<int> floors;
    for (const auto& floor : target.floorList)
      if (floor) floors.push_back(floor->floorId);
    for (size_t k = 0; k < floors.size(); ++k) {
      if (k > 0) {
        ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
      }
      App::Drop drop;
      ASSERT_TRUE(App::Drop::Parse(std::to_string(tower) + ":" + std::to_string(floors[k]), false, drop));
      App::MoveOutcome out;
      std::string error;
      auto dropped = sim_->Play(drop);
      ASSERT_TRUE(Succeeds(dropped)) << "level " << n;
      out = *dropped;
      if (out.state == "lost") continue;
      ++stood;
      EXPECT_EQ(Overlaps(session_->world()) + OutOfRoom(session_->world()), "")
          << "level " << n << " after " << drop.text << " (" << out.state << ")";
    }
  }
  EXPECT_GT(stood, count);
}

// The tutorial hand of the first two levels hides no number anywhere along its sweep, from
// the start and after each drop of the solver's plan. The hand hangs below its fingertip (the
// drawing's pivot) within the drawing's box.
TEST_F(ShippedLevels, TheTutorialHandCoversNoNumberAlongItsSweep) {
  auto handFaults = [this](const std::string& when) {
    auto* tutorial = session_->world().FindObjectOfType<Controller::Tutorial>(true);
    if (!tutorial || !tutorial->tween || !tutorial->hand || !tutorial->tween->gameObject().activeInHierarchy())
      return std::string();
    const Engine::Drawing* d = tutorial->hand->drawing();
    if (!d) return when + ": the hand has no drawing\n";
    const Engine::Vec3 scale = tutorial->hand->transform().lossyScale();
    const float w = d->nativeSize.x * scale.x, h = d->nativeSize.y * scale.y;
    std::string out;
    constexpr int kPoints = 20;
    for (int i = 0; i <= kPoints; ++i) {
      const float t = static_cast<float>(i) / kPoints;
      const Engine::Vec3 at = tutorial->tween->from + (tutorial->tween->to - tutorial->tween->from) * t;
      const Engine::Rect hand{at.x - w / 2, at.y - h, w, h};
      for (const Shown& label : BoardLabels(session_->world()))
        if (Overlap(hand, label.rect)) out += when + ": the hand at " + std::to_string(t) + " covers " + label.who + "\n";
    }
    return out;
  };
  int shown = 0;
  for (int n = 1; n <= 2; ++n) {
    Rules::Solution solution = Rules::Solve(session_->levels().level[static_cast<size_t>(n - 1)]);
    ASSERT_TRUE(solution.winnable) << "level " << n;
    ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
    sim_->Wait(4);  // the camera's look over the level, which the second level's hand waits for
    const std::string opening = handFaults("level " + std::to_string(n) + " at the start");
    EXPECT_EQ(opening, "");
    for (const Rules::Move& m : solution.moves) {
      auto* tutorial = session_->world().FindObjectOfType<Controller::Tutorial>(true);
      shown += tutorial && tutorial->tween && tutorial->tween->gameObject().activeInHierarchy();
      ASSERT_TRUE(PlayMove(m, n).has_value());
      EXPECT_EQ(handFaults("level " + std::to_string(n) + " after " + m.ToString()), "");
    }
  }
  EXPECT_GE(shown, 2);
}

class CrowdedBoard : public LevelTest::LevelFixture {};

// Two characters a floor with four- and seven-digit powers, items beside them, and a hero
// that grows into the millions.
TEST_F(CrowdedBoard, BigNumbersSideBySideStayApart) {
  LevelTest::LevelSpec spec;
  spec.player = "+2500000";
  spec.enemies = {{0, 1, 0, "+4130"},    {3, 1, 0, "+1250000"}, {1, 1, 1, "+9999"},
                  {2, 1, 1, "+2420180"}, {6, 2, 0, "+5110"},    {4, 2, 0, "+1100000"}};
  spec.items = {{2, 1, 2, "-8"}, {0, 1, 2, "\u00D72"}, {0, 1, 2, "+1000000"}};
  spec.weapons = {{1, 2, 1, "+120000000"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Overlaps(world()), "");
  EXPECT_GE(BoardLabels(world()).size(), 11u);
  Drop(1, 0);
  EXPECT_EQ(Overlaps(world()), "");
}

}  // namespace

namespace {

TEST(StatPopupText, ShowsTheChangeAsThePlayerReadsIt) {
  struct Case {
    long long before, after;
    const char* cause;
    const char* shown;
  } cases[] = {
      {119, 105, "-14", "-14"},
      {10, 13, "+3", "+3"},
      {12, 24, "\u00D72", "\u00D72"},
      {30, 10, "\u00F73", "\u00F73"},
      {12, 22, "10", "+10"},
      {5, 5, "+0", ""},
      {1, 1250001, "+1250000", "+1.25M"},
      {20000, 10000, "-10000", "-10K"},
  };
  for (const Case& c : cases) EXPECT_EQ(Item::StatPopup::ChangeText(c.before, c.after, c.cause), c.shown) << c.cause;
}

class ChangeOfPower : public LevelTest::LevelFixture {};

TEST_F(ChangeOfPower, FloatsFromItsCauseColouredByEffectAndGoesByItself) {
  LevelTest::LevelSpec spec;
  spec.enemies = {{0, 1, 0, "+5"}};
  spec.items = {{2, 1, 1, "-8"}, {2, 1, 2, "+3"}};
  ASSERT_EQ(Start(spec), "ready");
  auto* manager = Character::GameManager::In(world());
  ASSERT_NE(manager, nullptr);
  Item::BaseItem& hero = *manager->player;
  const Engine::Vec3 from{3, 1, 0};
  auto change = [](int before, int after, const char* text) {
    Rules::Event e;
    e.kind = Rules::Event::Kind::PickUp;
    e.before = before;
    e.after = after;
    e.text = text;
    return e;
  };
  hero.ShowChange(change(hero.stat, hero.stat - 4, "-4"), from);
  EXPECT_EQ(hero.stat, 6);
  std::vector<Item::StatPopup*> popups = world().FindObjectsOfType<Item::StatPopup>();
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_TRUE(popups[0]->label);
  EXPECT_EQ(popups[0]->label->text, "-4");
  EXPECT_EQ(popups[0]->label->style.color.r, popups[0]->loss.r);
  EXPECT_EQ(popups[0]->transform().position().x, from.x);
  hero.ShowChange(change(6, 11, "+5"), from);
  popups = world().FindObjectsOfType<Item::StatPopup>();
  ASSERT_EQ(popups.size(), 2u);
  RunFor(1.2f);
  EXPECT_TRUE(world().FindObjectsOfType<Item::StatPopup>().empty());
  EXPECT_EQ(hero.stat, 11);

  // The harmful gem is drawn and labelled apart from the good one.
  Item::BaseItem *harmful = nullptr, *good = nullptr;
  for (Item::BaseItem* item : world().FindObjectsOfType<Item::BaseItem>())
    if (item->kind == Data::ItemKind::Item) (item->Harmful() ? harmful : good) = item;
  ASSERT_TRUE(harmful && good);
  EXPECT_NE(harmful->anim->GetColor().g, good->anim->GetColor().g);
  EXPECT_NE(harmful->statText->badge.fill.r, good->statText->badge.fill.r);
  ASSERT_TRUE(harmful->harmfulMark && good->harmfulMark);
  EXPECT_TRUE(harmful->harmfulMark->activeInHierarchy());
  EXPECT_FALSE(good->harmfulMark->activeInHierarchy());
}

}  // namespace

namespace {

class RescueLabels : public LevelTest::LevelFixture {};

// A rescue worth nothing carries no "+0"; an item worth something shows what it does.
TEST_F(RescueLabels, AChestWorkerOrPrincessWorthNothingShowsNoNumber) {
  LevelTest::LevelSpec spec;
  spec.enemies = {{0, 1, 1, "+2"}};
  spec.items = {{5, 1, 0, "+0"}, {3, 2, 0, "+0"}, {2, 1, 1, "\u00F72"}};
  ASSERT_EQ(Start(spec), "ready");
  int rescues = 0;
  for (Item::BaseItem* item : world().FindObjectsOfType<Item::BaseItem>()) {
    if (item->kind != Data::ItemKind::Item || !item->statText) continue;
    if (Data::IsRescue(item->AsItem())) {
      ++rescues;
      EXPECT_EQ(item->statText->text, "") << item->gameObject().name();
    } else {
      EXPECT_EQ(item->statText->text, "\u00F72");
    }
  }
  EXPECT_EQ(rescues, 2);
}

}  // namespace
