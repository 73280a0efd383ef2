/*
 * Checks what workers and princesses do once they stand in a slot: when a trip pays and how much,
 * which animation goes with which leg, and where a dragged figure ends up. The fixture tests write
 * the saved state first, then call Boot and Open, then use RunTo to reach moments counted from
 * `opened`. RecordPay joins in after Open and turns coin events into a timed list, so a payment
 * can be checked by its second as well as by its amount.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mine_fixture.h"

namespace {

class MineItemTest : public MineFixture {
 protected:
  // Every payment, as (seconds after opening, coins), heard through the coin change event.
  void RecordPay() {
    last = GameData::Of(world).Coin();
    // The event handler works out a difference, so `last` must be refreshed each time. Without
    // that, two payments of 3 would be recorded as 3 and 6.
    GameData::Of(world).OnCoinChanged.Add(*home, [this] {
      pays.push_back({world.time().time - opened, GameData::Of(world).Coin() - last});
      last = GameData::Of(world).Coin();
    });
  }
  std::vector<std::pair<double, int>> pays;
  int last = 0;
};

// One worker's trip in one kind of mine. A princess halves `trip` from 10 to 5 seconds and leaves
// `pay` as it was.
struct PayCase {
  int slot;  // 1 gold, 4 diamond, 5 ruby
  bool princess;
  int pay;
  double trip;
};

class MinePayTest : public MineItemTest, public testing::WithParamInterface<PayCase> {};

TEST_P(MinePayTest, AWorkerPaysItsMinesCoinsOnEveryReturn) {
  const PayCase& c = GetParam();
  TutorialsDone();
  // Empty pools leave auto-fill nothing to add, so the log holds the saved worker's payments
  // alone.
  GameData::Of(world).SetWorker(0);
  GameData::Of(world).SetPrincess(0);
  // Slot 1 is locked first and the tested slot written second. With the order swapped, the gold
  // cases would end up with their own slot locked.
  SaveSlot(1, false);
  SaveSlot(c.slot, true, 1, c.princess);
  Boot();
  Open();
  RecordPay();
  // The extra half second lets the payment due at 20 s arrive, and the next is not due before 25
  // s.
  RunTo(opened, 20.5);
  // 20 / 10 gives 2 trips, and 20 / 5 gives 4 with a princess.
  const int trips = static_cast<int>(20 / c.trip);
  ASSERT_EQ(static_cast<int>(pays.size()), trips);
  for (int i = 0; i < trips; ++i) {
    EXPECT_NEAR(pays[i].first, c.trip * (i + 1), 0.02) << "trip " << i + 1;
    EXPECT_EQ(pays[i].second, c.pay);
  }
  EXPECT_EQ(Slot(c.slot).collectFx[static_cast<int>(Slot(c.slot).mineKind)]->playCount(), trips);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MinePayTest,
                         testing::Values(PayCase{1, false, 3, 10}, PayCase{4, false, 7, 10}, PayCase{5, false, 12, 10},
                                         PayCase{1, true, 3, 5}, PayCase{4, true, 7, 5}, PayCase{5, true, 12, 5}));

TEST(MinePay, AKindOutsideTheTableIsAnError) {
  // The value 3 has no entry among the priced kinds, so the lookup must throw instead of handing
  // back some number as pay.
  EXPECT_THROW(Mines::MineItem::CoinsPerDig(static_cast<Mines::MineKind>(3)), std::out_of_range);
}

TEST_F(MineItemTest, AWorkerWalksOutDigsAndWalksBackWithTheRigsAnimations) {
  TutorialsDone();
  SaveSlot(1, true, 1);
  Boot();
  Open();
  MineItem* worker = FirstItem(Slot(1), MineItem::MineItemKind::Worker);
  ASSERT_NE(worker, nullptr);
  auto animation = [&] { return worker->anim->state().GetCurrent(0)->animationName(); };
  EXPECT_EQ(animation(), "walk2");
  // The sign of the x scale tells the direction: negative on the way out, positive on the way
  // back.
  EXPECT_LT(worker->anim->transform().localScale().x, 0);
  // The samples at 2.6, 7.6 and 10.05 s fall in the dig, the walk home and the next trip's walk
  // out.
  RunTo(opened, 2.6);
  EXPECT_EQ(animation(), "daovang");
  EXPECT_FLOAT_EQ(worker->transform().localPosition().x, MineItem::kSlotPosition.x + MineItem::kWalkDistance);
  EXPECT_TRUE(worker->audioSource->enabled());
  EXPECT_TRUE(worker->audioSource->isPlaying());
  RunTo(opened, 4);
  EXPECT_GT(Slot(1).fx[0]->playCount(), 0);  // the digging clip's "effect" event
  RunTo(opened, 7.6);
  EXPECT_EQ(animation(), "walk");
  EXPECT_GT(worker->anim->transform().localScale().x, 0);
  EXPECT_FALSE(worker->audioSource->enabled());
  // Three frames past the 10 s trip the worker has already left its start, hence the tolerance of
  // 10 on x.
  RunTo(opened, 10.05);
  // Home again, and already on the next trip's walk out.
  EXPECT_NEAR(worker->transform().localPosition().x, MineItem::kSlotPosition.x, 10);
  EXPECT_EQ(animation(), "walk2");
}

TEST_F(MineItemTest, MovingAPrincessSlowsHerOldSlotAndSpeedsUpHerNewOneFromTheNextTrip) {
  TutorialsDone();
  GameData::Of(world).SetWorker(0);
  GameData::Of(world).SetPrincess(0);
  SaveSlot(1, true, 1, true);  // gold, 3 a trip
  SaveSlot(4, true, 1);        // diamond, 7 a trip
  Boot();
  Open();
  RecordPay();
  // At 2 s both slots have a trip under way. Its length was settled when it began, so the move
  // shows up in the following trip.
  RunTo(opened, 2);
  MineItem* princess = FirstItem(Slot(1), MineItem::MineItemKind::Princess);
  ASSERT_NE(princess, nullptr);
  DragTo(*princess, Slot(4));
  EXPECT_FALSE(Slot(1).HasPrincess());
  EXPECT_FALSE(Slot(1).buff);
  EXPECT_TRUE(Slot(4).HasPrincess());
  EXPECT_TRUE(Slot(4).buff);
  EXPECT_EQ(PrincessObjects(Slot(4)), 1);
  EXPECT_EQ(GameData::Of(world).Princess(), 0);  // a move between slots costs the pool nothing

  RunTo(opened, 15.5);
  // Gold: a 5 s trip begun with her, then 10 s. Diamond: a 10 s trip begun without her, then 5 s.
  const std::vector<std::pair<double, int>> expected = {{5, 3}, {10, 7}, {15, 3}, {15, 7}};
  ASSERT_EQ(pays.size(), expected.size());
  // Both slots pay at about 15 s, and the list expects gold's 3 before diamond's 7, so their order
  // within that moment is checked too.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(pays[i].first, expected[i].first, 0.02) << i;
    EXPECT_EQ(pays[i].second, expected[i].second) << i;
  }
}

TEST_F(MineItemTest, ADropOutsideEverySlotOrOnALockedOneGoesBackWhereItCameFrom) {
  TutorialsDone();
  GameData::Of(world).SetWorkerTutDone(1);  // no auto-fill: the pool worker stays in the pool
  SaveSlot(1, true, 1);
  Boot();
  Open();
  MineItem* poolWorker = Mine().worker.get();
  const Engine::Vec3 spot = poolWorker->transform().localPosition();
  const Engine::Vec2 nowhere = PanelPoint({0, 840});
  // Slot 2 is locked in this save, so the second target is a real slot that must still refuse the
  // worker.
  for (Engine::Vec2 target : {nowhere, Centre(Slot(2).gameObject())}) {
    DragTo(*poolWorker, target);
    EXPECT_EQ(poolWorker->gameObject().parent(), Mine().workerTr.get());
    EXPECT_EQ(poolWorker->transform().localPosition().x, spot.x);
    EXPECT_EQ(poolWorker->transform().localPosition().y, spot.y);
    EXPECT_TRUE(poolWorker->currentItem);
    EXPECT_EQ(GameData::Of(world).Worker(), 1);
    EXPECT_EQ(Workers(Slot(2)), 0);
  }

  RunTo(opened, 1);
  MineItem* placed = FirstItem(Slot(1), MineItem::MineItemKind::Worker);
  DragTo(*placed, nowhere);
  EXPECT_EQ(placed->gameObject().parent(), &Slot(1).gameObject());
  EXPECT_EQ(Workers(Slot(1)), 1);
  EXPECT_FALSE(placed->dragItem);
  EXPECT_EQ(placed->anim->state().GetCurrent(0)->animationName(), "walk2");  // back at work
  EXPECT_FLOAT_EQ(placed->transform().localPosition().y, MineItem::kSlotPosition.y);
}

TEST_F(MineItemTest, AWorkerDroppedBackOnItsFullSlotStaysAndWorksAgain) {
  TutorialsDone();
  GameData::Of(world).SetWorker(0);
  SaveSlot(1, true, 3);
  Boot();
  Open();
  RunTo(opened, 3);
  MineItem* worker = FirstItem(Slot(1), MineItem::MineItemKind::Worker);
  const int coins = GameData::Of(world).Coin();
  // The slot already holds three, but the dragged worker is one of them, so it must not be turned
  // away as a fourth.
  DragTo(*worker, Slot(1));
  EXPECT_EQ(worker->gameObject().parent(), &Slot(1).gameObject());
  EXPECT_EQ(Workers(Slot(1)), 3);
  EXPECT_EQ(WorkerObjects(Slot(1)), 3);
  EXPECT_EQ(GameData::Of(world).Worker(), 0);
  // Its interrupted trip paid nothing; the new one pays a full trip after it was dropped.
  const double dropped = world.time().time;
  // The other two workers, begun within a second of opening, are paid by about 11 s. The drop came
  // just after 3 s, so those payments fall before this point at roughly 13 s, and the 0.15 s that
  // follows holds the dropped worker's 3 coins alone.
  RunTo(dropped, 9.9);
  const int othersOnly = GameData::Of(world).Coin() - coins;
  RunTo(dropped, 10.05);
  EXPECT_EQ(GameData::Of(world).Coin() - coins - othersOnly, 3);
}

TEST_F(MineItemTest, TheSlotsTakeDropsOnlyWhileSomethingIsDragged) {
  TutorialsDone();
  GameData::Of(world).SetWorkerTutDone(1);  // no auto-fill: the pool worker stays in the pool
  Boot();
  Open();
  auto area = [this](int id) { return Slot(id).GetComponent<Engine::Widget>()->enabled(); };
  EXPECT_FALSE(area(1));
  MineItem* worker = Mine().worker.get();
  ASSERT_NE(worker, nullptr);
  const Engine::Vec2 from = Centre(worker->gameObject());
  Engine::PressAtScreen(world, from);
  runner.Step();
  Engine::MoveToScreen(world, from + Engine::Vec2{60, 60});
  runner.Step();
  EXPECT_TRUE(worker->dragItem);
  EXPECT_TRUE(area(1));
  // Slot 6 is locked here and its area still switches on, so refusing a locked slot is not done by
  // leaving its area off.
  EXPECT_TRUE(area(6));
  Engine::ReleaseAtScreen(world, Centre(Slot(1).gameObject()));
  runner.Step();
  EXPECT_FALSE(area(1));
  EXPECT_EQ(Workers(Slot(1)), 1);
}

}  // namespace
