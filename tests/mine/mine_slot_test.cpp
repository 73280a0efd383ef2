/*
 * Checks how mine slots are unlocked, filled, restored and closed, and how the guide hand leads a
 * new player through them. Saved state is written before Boot, and opening the mine then restores
 * the slots and starts the auto-fill. Two counts are compared throughout: Workers is what a slot
 * is counted as holding, WorkerObjects is the figures standing in it, and the two differ while a
 * restore is still bringing figures in. Tests that look at the first half second call home->OnMine
 * themselves and take the time right after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "mine_fixture.h"

namespace {

class MineSlotTest : public MineFixture {};

// What a slot shows on a new save. For slots 1 to 3 `price` is in coins; for slots 4 to 6 it is
// videos watched out of videos needed.
struct FreshSlot {
  int id;
  bool unlocked;
  std::string price;
  std::string box, mine, icon;
};

TEST_F(MineSlotTest, AFreshSaveUnlocksOnlyTheFirstSlotAndShowsOneOfEachInThePool) {
  Boot();
  Open();
  const FreshSlot expected[] = {
      {1, true, "0", "xe_vang", "mine_vang", "coin"},       {2, false, "500", "xe_vang", "mine_vang", "coin"},
      {3, false, "2000", "xe_vang", "mine_vang", "coin"},   {4, false, "0/3", "xe_kimcuong", "mine_kimcuong", "ads"},
      {5, false, "0/5", "xe_lucbao", "mine_lucbao", "ads"}, {6, false, "0/8", "xe_lucbao", "mine_lucbao", "ads"}};
  for (const FreshSlot& e : expected) {
    // Names the slot in a failure message, since the same checks run for six of them.
    SCOPED_TRACE("slot " + std::to_string(e.id));
    MineSlot& slot = Slot(e.id);
    EXPECT_EQ(slot.IsUnlock(), e.unlocked);
    EXPECT_EQ(slot.lockGo->activeSelf(), !e.unlocked);
    EXPECT_EQ(slot.container->enabled(), e.unlocked);
    EXPECT_EQ(slot.numText->text, std::to_string(e.id));
    EXPECT_EQ(slot.priceText->text, e.price);
    EXPECT_EQ(slot.box->sprite, e.box);
    EXPECT_EQ(slot.mine->sprite, e.mine);
    EXPECT_EQ(slot.icon->sprite, e.icon);
    EXPECT_EQ(WorkerObjects(slot), 0);
  }
  // These stop the test early, because both pool figures are dereferenced just below.
  ASSERT_TRUE(Mine().worker);
  ASSERT_TRUE(Mine().princess);
  EXPECT_EQ(Mine().worker->gameObject().parent(), Mine().workerTr.get());
  EXPECT_EQ(Mine().princess->gameObject().parent(), Mine().princessTr.get());
  EXPECT_TRUE(Mine().worker->currentItem);
  EXPECT_EQ(Mine().workerCountText->text, "1");
  EXPECT_EQ(Mine().princessCountText->text, "1");
}

TEST_F(MineSlotTest, TheDiamondMineCountsVideosAndUnlocksOnTheThird) {
  Boot();
  Open();
  MineSlot& diamond = Slot(4);
  // The third video is left out of the loop because it unlocks the mine instead of only moving the
  // count.
  const char* progress[] = {"1/3", "2/3"};
  for (const char* shown : progress) {
    Tap(diamond.unlockButton->gameObject());
    // The result of the video is read after a few frames, not straight after the tap.
    runner.RunFrames(3);
    EXPECT_EQ(diamond.priceText->text, shown);
    EXPECT_FALSE(diamond.IsUnlock());
    EXPECT_TRUE(diamond.lockGo->activeSelf());
  }
  Tap(diamond.unlockButton->gameObject());
  runner.RunFrames(3);
  EXPECT_TRUE(diamond.IsUnlock());
  EXPECT_FALSE(diamond.lockGo->activeSelf());
  EXPECT_TRUE(diamond.container->enabled());
  EXPECT_EQ(diamond.priceText->text, "3/3");
  // Each video is logged when it is rewarded, including the two that did not unlock anything yet,
  // and under the diamond mine's own name.
  EXPECT_EQ(Logged("VIDEO_REWARD_diamond_mine"), 3);
  EXPECT_EQ(Logged("VIDEO_REWARD_ruby_mine"), 0);
}

TEST_F(MineSlotTest, AVideoClosedBeforeItsRewardChangesNothing) {
  Boot();
  Open();
  // An empty answer from the fake plays the part of a video that ended without its reward.
  fakes.adMediation->show.Set(Engine::FakeAnswer::Empty());
  MineSlot& ruby = Slot(5);
  Tap(ruby.unlockButton->gameObject());
  runner.RunFrames(3);
  EXPECT_EQ(ruby.WatchUnlockCount(), 0);
  EXPECT_EQ(ruby.priceText->text, "0/5");
  EXPECT_EQ(Logged("VIDEO_REWARD_ruby_mine"), 0);
}

enum class Answer { None, Yes, No };

// In the table below a tap is either put to the player as a question or refused with a reason, so
// `asked` and a filled `why` do not occur together.
struct GoldCase {
  int slot;
  int coins;
  Answer answer;    // to the question, when there is one
  bool asked;       // the purchase was put to the player
  std::string why;  // the reason a refused tap shows, or empty
  bool unlocks;
  int coinsAfter;
};

class GoldMineTest : public MineSlotTest, public testing::WithParamInterface<GoldCase> {};

TEST_P(GoldMineTest, ATapBuysOnlyWithEnoughCoinsAndAYes) {
  const GoldCase& c = GetParam();
  GameData::Of(world).SetCoin(c.coins);
  Boot();
  Open();
  MineSlot& gold = Slot(c.slot);
  Engine::Object& button = gold.unlockButton->gameObject();
  // Taken before the tap, because a refused tap starts moving the button at once.
  const float restX = button.transform().localPosition().x;
  Tap(button);
  EXPECT_EQ(Mine().confirmPanel->activeSelf(), c.asked);
  EXPECT_FALSE(gold.IsUnlock()) << "nothing is bought on the tap itself";
  EXPECT_EQ(gold.refusedText->gameObject().activeSelf(), !c.why.empty());
  if (!c.why.empty()) {
    EXPECT_EQ(gold.refusedText->Text(), c.why);
    runner.RunFor(0.1);
    EXPECT_NE(button.transform().localPosition().x, restX) << "a refused tap shakes the button";
    // The comparison with restX is exact, so the shake has to put the button back on its starting
    // point. A small leftover offset would add up over repeated taps.
    runner.RunFor(MineSlot::kRefusedSeconds);
    EXPECT_EQ(button.transform().localPosition().x, restX);
    EXPECT_FALSE(gold.refusedText->gameObject().activeSelf());
  }
  // With Answer::None neither button is tapped, and the panel must be closed all the same because
  // it was never opened.
  if (c.answer == Answer::Yes) Tap(Mine().confirmYes->gameObject());
  if (c.answer == Answer::No) Tap(Mine().confirmNo->gameObject());
  EXPECT_FALSE(Mine().confirmPanel->activeSelf());
  EXPECT_EQ(gold.IsUnlock(), c.unlocks);
  EXPECT_EQ(gold.lockGo->activeSelf(), !c.unlocks);
  EXPECT_EQ(GameData::Of(world).Coin(), c.coinsAfter);
  EXPECT_EQ(boot.theme->coinText->text, std::to_string(c.coinsAfter)) << "the one coin counter on screen";
}

// The cases sit on the edges of the price: 499 of 500 is refused one coin short, exactly 500 is
// enough and leaves 0, and 2500 less 2000 leaves 500. Saying no costs nothing.
INSTANTIATE_TEST_SUITE_P(Coins, GoldMineTest,
                         testing::Values(GoldCase{2, 499, Answer::None, false, "Need 1 more coins", false, 499},
                                         GoldCase{3, 0, Answer::None, false, "Need 2000 more coins", false, 0},
                                         GoldCase{2, 500, Answer::No, true, "", false, 500},
                                         GoldCase{2, 500, Answer::Yes, true, "", true, 0},
                                         GoldCase{3, 2500, Answer::Yes, true, "", true, 500}));

TEST_F(MineSlotTest, TheQuestionNamesThePriceAndIsGoneWhenTheMineCloses) {
  GameData::Of(world).SetCoin(600);
  Boot();
  Open();
  Tap(Slot(2).unlockButton->gameObject());
  ASSERT_TRUE(Mine().confirmPanel->activeSelf());
  EXPECT_EQ(Mine().confirmText->Text(), "Open this mine for\n500 coins?");
  // The tap on home must not get through while the question is up, so the mine stays open.
  Tap(Mine().homeButton->gameObject());
  EXPECT_TRUE(Mine().gameObject().activeSelf()) << "the question is modal";
  // Calling OnHome directly closes the mine with the question still showing. Reopening must not
  // bring back a purchase the player never answered.
  Mine().OnHome();
  Open();
  EXPECT_FALSE(Mine().confirmPanel->activeSelf());
  EXPECT_EQ(GameData::Of(world).Coin(), 600);
  EXPECT_FALSE(Slot(2).IsUnlock());
}

TEST_F(MineSlotTest, AnEmptyPoolShowsFadedFiguresAndEveryTripPopsItsPay) {
  GameData::Of(world).SetWorker(1);
  GameData::Of(world).SetPrincess(0);
  Boot();
  Open();
  EXPECT_FALSE(Mine().workerEmpty->activeSelf());
  EXPECT_TRUE(Mine().princessEmpty->activeSelf());
  // This takes the last worker out of the pool, which is what makes the faded figure appear.
  DragTo(*Mine().worker, Slot(1));
  ASSERT_EQ(GameData::Of(world).Worker(), 0);
  EXPECT_TRUE(Mine().workerEmpty->activeSelf());
  const int before = GameData::Of(world).Coin();
  // A gold trip takes 10 s, so 30 s is ample. The assertion ends the test if no payment comes,
  // before the pay label is read.
  ASSERT_TRUE(runner.RunUntil([&] { return GameData::Of(world).Coin() > before; }, 30));
  ASSERT_TRUE(Slot(1).payoutText->gameObject().activeSelf());
  EXPECT_EQ(Slot(1).payoutText->Text(), "+3");
}

TEST_F(MineSlotTest, AutoFillSpreadsFiveWorkersOverTwoEmptySlotsEveryHalfSecond) {
  TutorialsDone();
  GameData::Of(world).SetWorker(5);
  GameData::Of(world).SetPrincess(0);
  SaveSlot(2, true);
  Boot();
  home->OnMine();
  // No frame has been run yet, so the checks below show that the first worker for each slot is
  // placed during the opening itself.
  const double start = world.time().time;
  EXPECT_EQ(Workers(Slot(1)), 1);
  EXPECT_EQ(Workers(Slot(2)), 1);
  EXPECT_EQ(GameData::Of(world).Worker(), 3);
  // Just short of the second fill step, so the counts must not have moved.
  RunTo(start, 0.45);
  EXPECT_EQ(Workers(Slot(1)) + Workers(Slot(2)), 2);
  RunTo(start, 0.5);
  EXPECT_EQ(Workers(Slot(1)), 2);
  EXPECT_EQ(Workers(Slot(2)), 2);
  EXPECT_EQ(GameData::Of(world).Worker(), 1);
  // Of five workers, two go in at 0 s and two at 0.5 s. The one left at 1.0 s goes to slot 1,
  // which makes the split 3 and 2.
  RunTo(start, 1.0);
  EXPECT_EQ(Workers(Slot(1)), 3);
  EXPECT_EQ(Workers(Slot(2)), 2);
  EXPECT_EQ(GameData::Of(world).Worker(), 0);
  RunTo(start, 3);
  EXPECT_EQ(WorkerObjects(Slot(1)), 3);
  EXPECT_EQ(WorkerObjects(Slot(2)), 2);
  EXPECT_FALSE(Mine().worker);
  EXPECT_EQ(Mine().workerCountText->text, "0");
}

// The finger takes the pool worker while the slots are filling and keeps it for a second and a
// half, several fill steps, before letting go somewhere.
struct HeldCase {
  // Becomes the ending of the test's name, so it has to stay a plain identifier and differ between
  // cases.
  const char* name;
  int pool;         // workers in the pool before opening
  bool secondSlot;  // slot 2 unlocked and empty too
  int dropOn;       // 0: let go over nothing (back to the pool), else the slot's id
  // Expected once the fill has settled: workers in slot 1, workers in slot 2, and workers left in
  // the pool.
  int slot1, slot2, left;
};

class MineHeldFillTest : public MineSlotTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(MineHeldFillTest, AHeldPoolWorkerPausesTheFillWhichGoesOnAfterTheRelease) {
  const HeldCase& c = GetParam();
  TutorialsDone();
  GameData::Of(world).SetWorker(c.pool);
  GameData::Of(world).SetPrincess(0);
  if (c.secondSlot) SaveSlot(2, true);
  Boot();
  Open();
  // The raw pointer is kept so that the test can tell this very figure stayed in the pool while it
  // was held.
  MineItem* held = Mine().worker.get();
  ASSERT_NE(held, nullptr);
  const Engine::Vec2 from = Centre(held->gameObject());
  Engine::PressAtScreen(world, from);
  runner.Step();
  for (int i = 1; i <= 90; ++i) {  // 1.5 s of small moves
    // The x offset runs through 20 to 26 and starts over, so the finger's position changes on each
    // of the 90 frames.
    Engine::MoveToScreen(world, from + Engine::Vec2{20.0f + i % 7, 30});
    runner.Step();
  }
  ASSERT_TRUE(held->dragItem);
  EXPECT_EQ(held->gameObject().parent(), Mine().workerTr.get());  // the fill left it to the finger
  const Engine::Vec2 to = c.dropOn == 0 ? PanelPoint({0, 840}) : Centre(Slot(c.dropOn).gameObject());
  Engine::MoveToScreen(world, to);
  runner.Step();
  Engine::ReleaseAtScreen(world, to);
  runner.Step();
  // The release comes about 1.5 s after the press, which leaves several half-second steps for the
  // fill to finish.
  RunTo(opened, 5);
  EXPECT_EQ(Workers(Slot(1)), c.slot1);
  EXPECT_EQ(WorkerObjects(Slot(1)), c.slot1);
  EXPECT_EQ(Workers(Slot(2)), c.slot2);
  EXPECT_EQ(WorkerObjects(Slot(2)), c.slot2);
  EXPECT_EQ(GameData::Of(world).Worker(), c.left);
  EXPECT_EQ(Mine().workerCountText->text, std::to_string(c.left));
  // The pool shows a figure exactly when its count is above zero.
  EXPECT_EQ(Mine().worker.get() != nullptr, c.left > 0);
}

// No worker is lost or doubled: slot 1, slot 2 and the remainder add up to the pool in each row,
// as in 3 + 0 + 2 = 5. In the last row the worker placed by hand tips the split to 2 and 3, where
// the fill alone gives 3 and 2.
INSTANTIATE_TEST_SUITE_P(
    Drops, MineHeldFillTest,
    testing::Values(HeldCase{"BackToThePool", 3, false, 0, 3, 0, 0},        // the fill takes it after all
                    HeldCase{"IntoTheFillingSlot", 3, false, 1, 3, 0, 0},   // one by hand, the rest by the fill
                    HeldCase{"IntoAFullSlotsWorth", 5, false, 1, 3, 0, 2},  // never a fourth worker
                    HeldCase{"IntoTheOtherSlot", 5, true, 2, 2, 3, 0}),     // both fills go on to the last one
    [](const auto& test) { return test.param.name; });

TEST_F(MineSlotTest, ARestoreShowsSavedWorkersOneEveryHalfSecondAndAutoFillLeavesAFullSlot) {
  TutorialsDone();
  GameData::Of(world).SetWorker(4);
  SaveSlot(1, true, 3);
  Boot();
  home->OnMine();
  const double start = world.time().time;
  // One figure stands here while three are saved. Auto-fill has to go by the saved count; going by
  // figures, it would see two free places and spend pool workers on them.
  EXPECT_EQ(WorkerObjects(Slot(1)), 1);
  RunTo(start, 0.5);
  EXPECT_EQ(WorkerObjects(Slot(1)), 2);
  RunTo(start, 1.0);
  EXPECT_EQ(WorkerObjects(Slot(1)), 3);
  RunTo(start, 4);
  EXPECT_EQ(WorkerObjects(Slot(1)), 3);
  EXPECT_EQ(Workers(Slot(1)), 3);
  // The pool keeps all four, since the slot was full from the start.
  EXPECT_EQ(GameData::Of(world).Worker(), 4);
}

// A drag that starts while a slot is still being restored recounts the slots; the workers not
// yet shown must stay counted.
TEST_F(MineSlotTest, ADragDuringARestoreLosesNoSavedWorker) {
  TutorialsDone();
  SaveSlot(1, true, 3);
  Boot();
  home->OnMine();
  const double start = world.time().time;
  runner.Step();
  // The drop lands on no slot, so the drag itself changes no count and any loss comes from the
  // recount.
  DragTo(*Mine().worker, PanelPoint({0, 840}));
  // Guards the test's premise: the drag must be over before the second figure appears at 0.5 s, or
  // the count would not be tested in mid-restore.
  ASSERT_LT(world.time().time - start, 0.5);
  EXPECT_EQ(Workers(Slot(1)), 3);
  RunTo(start, 2);
  EXPECT_EQ(WorkerObjects(Slot(1)), 3);
  EXPECT_EQ(Workers(Slot(1)), 3);
}

TEST_F(MineSlotTest, AFullSlotRefusesAFourthWorkerButTakesAPrincess) {
  TutorialsDone();
  SaveSlot(1, true, 3);
  Boot();
  Open();
  // The third figure appears at 1.0 s, so by 2 s the slot is complete.
  RunTo(opened, 2);
  MineSlot& slot = Slot(1);
  ASSERT_EQ(WorkerObjects(slot), 3);
  EXPECT_TRUE(slot.container->enabled());  // three workers and no princess: a princess still fits

  MineItem* poolWorker = Mine().worker.get();
  const Engine::Vec3 poolSpot = poolWorker->transform().localPosition();
  // A refusal must undo the whole drag: parent, position, pool pointer and both counts are as they
  // were.
  DragTo(*poolWorker, slot);
  EXPECT_EQ(poolWorker->gameObject().parent(), Mine().workerTr.get());
  EXPECT_EQ(poolWorker->transform().localPosition().x, poolSpot.x);
  EXPECT_EQ(Mine().worker.get(), poolWorker);
  EXPECT_EQ(GameData::Of(world).Worker(), 1);
  EXPECT_EQ(Workers(slot), 3);

  // The princess has a place of her own beside the three workers, so a slot full of workers still
  // accepts her.
  DragTo(*Mine().princess, slot);
  EXPECT_TRUE(slot.HasPrincess());
  EXPECT_TRUE(slot.buff);
  EXPECT_EQ(PrincessObjects(slot), 1);
  EXPECT_EQ(GameData::Of(world).Princess(), 0);
  EXPECT_FALSE(Mine().princess);
  EXPECT_FALSE(slot.container->enabled());  // full now
}

TEST_F(MineSlotTest, APrincessDroppedOnASlotWithOneGoesBackToThePool) {
  TutorialsDone();
  // Unlocked, no workers, and a princess already in place.
  SaveSlot(1, true, 0, true);
  Boot();
  Open();
  MineItem* poolPrincess = Mine().princess.get();
  ASSERT_NE(poolPrincess, nullptr);
  DragTo(*poolPrincess, Slot(1));
  EXPECT_EQ(poolPrincess->gameObject().parent(), Mine().princessTr.get());
  EXPECT_EQ(GameData::Of(world).Princess(), 1);
  // One princess object means the saved one stayed and the dropped one was not added beside her.
  EXPECT_EQ(PrincessObjects(Slot(1)), 1);
}

TEST_F(MineSlotTest, ClosingAndReopeningRestoresTheArrangementAndPaysNothingMeanwhile) {
  TutorialsDone();
  GameData::Of(world).SetWorker(2);
  GameData::Of(world).SetCoin(50);
  Boot();
  Open();
  // The princess is placed by hand, while the two pool workers reach the slot through the
  // auto-fill.
  DragTo(*Mine().princess, Slot(1));
  RunTo(opened, 2);
  ASSERT_EQ(Workers(Slot(1)), 2);
  ASSERT_TRUE(Slot(1).HasPrincess());

  Tap(Mine().homeButton->gameObject());
  EXPECT_FALSE(Mine().gameObject().activeSelf());
  EXPECT_TRUE(home->homePanel->gameObject().activeSelf());
  EXPECT_EQ(Logged("BACK_HOME_MINE"), 1);
  // The figures are counted after one more frame, not right after the tap that closes the mine.
  runner.Step();
  EXPECT_EQ(WorkerObjects(Slot(1)), 0);
  const int coins = GameData::Of(world).Coin();
  // A minute would be twelve 5 s trips for each worker with the princess there, so any pay from a
  // closed mine would show.
  runner.RunFor(60);
  EXPECT_EQ(GameData::Of(world).Coin(), coins);

  Open();
  RunTo(opened, 1);
  EXPECT_EQ(WorkerObjects(Slot(1)), 2);
  EXPECT_EQ(PrincessObjects(Slot(1)), 1);
  EXPECT_TRUE(Slot(1).buff);
  // Both pools stay at zero: closing must not hand the figures back, and restoring must not take
  // them a second time.
  EXPECT_EQ(GameData::Of(world).Worker(), 0);
  EXPECT_EQ(GameData::Of(world).Princess(), 0);
}

TEST_F(MineSlotTest, TheHandGuidesTheFirstPlacementThenPointsAtPlay) {
  Boot();
  Open();
  Engine::Object& hand = Mine().hand->gameObject();
  // The hand comes with a delay: hidden right after opening, showing by 1 s.
  EXPECT_FALSE(hand.activeSelf());
  RunTo(opened, 1);
  ASSERT_TRUE(hand.activeSelf());
  // Both guides apply on a fresh save; the princess's is the one left showing.
  const Engine::Object& holder = *Mine().princessTr;
  EXPECT_EQ(Mine().hand->from.x, holder.transform().localPosition().x);
  EXPECT_EQ(Mine().hand->from.y, holder.parent()->transform().localPosition().y + Mines::PanelMine::kHandRaise);

  DragTo(*Mine().worker, Slot(1));
  // The step goes from 0 to 1 when the worker is placed, and to 2 when PLAY is tapped further
  // down.
  EXPECT_EQ(GameData::Of(world).WorkerTutDone(), 1);
  const Engine::Object& play = Mine().nextLevelButton->gameObject();
  // Mirrored, the fingertip on the button's left edge: the palm hangs outside the caption.
  const float leftEdge = play.transform().localPosition().x - play.GetComponent<Engine::Widget>()->size.x * 0.5f;
  // The target is worked out from the button's centre less half its width, so it follows the
  // button if that is moved or resized.
  EXPECT_EQ(Mine().hand->to.x, leftEdge + Mines::PanelMine::kHandInset);
  EXPECT_LT(Mine().hand->to.x, play.Find("Caption")->transform().localPosition().x +
                                   play.transform().localPosition().x -
                                   play.Find("Caption")->GetComponent<Engine::Widget>()->size.x * 0.5f);
  EXPECT_EQ(hand.transform().localScale().x, -1);
  EXPECT_EQ(Mine().hand->to.y, play.transform().localPosition().y + play.parent()->transform().localPosition().y);
  // Start and end share one height, so the hand moves sideways towards the button.
  EXPECT_EQ(Mine().hand->from.y, Mine().hand->to.y);

  // Leaving the mine puts the guide away; back in the mine the steps not done show again.
  Tap(Mine().homeButton->gameObject());
  EXPECT_FALSE(hand.activeSelf());
  Open();
  RunTo(opened, 1.1);
  ASSERT_TRUE(hand.activeSelf());
  EXPECT_EQ(hand.transform().localScale().x, 1) << "the princess's placement, not play";

  GameData::Of(world).SetLevel(7);
  Tap(Mine().nextLevelButton->gameObject());
  // Only a step standing at 1 is finished by PLAY. The worker's goes to 2, while the princess was
  // never placed and hers stays at 0.
  EXPECT_EQ(GameData::Of(world).WorkerTutDone(), 2);
  EXPECT_EQ(GameData::Of(world).PrincessTutDone(), 0);
  EXPECT_FALSE(hand.activeSelf());
  // The level is padded to four digits, so 7 is logged as 0007.
  EXPECT_EQ(Logged("LEVEL_MINE_PLAY_0007"), 1);
  EXPECT_TRUE(LoadingShown());
  EXPECT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
}

// For both steps 0 means not placed yet, 1 means placed with PLAY still to be tapped, and 2 means
// finished.
struct GuideCase {
  int workerTut, princessTut;
  bool shown;   // a hand shows a second after opening
  bool onPlay;  // and it points at play
};

class MineGuideTest : public MineSlotTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(MineGuideTest, TheHandShowsTheStepLeftAndEndsWhenPlayIsTapped) {
  const GuideCase& c = GetParam();
  GameData::Of(world).SetWorkerTutDone(c.workerTut);
  GameData::Of(world).SetPrincessTutDone(c.princessTut);
  Boot();
  Open();
  RunTo(opened, 1.1);
  Engine::Object& hand = Mine().hand->gameObject();
  ASSERT_EQ(hand.activeSelf(), c.shown);
  if (!c.shown) return;
  // A mirrored hand, with an x scale of -1, is how the test recognises the one that points at
  // PLAY.
  EXPECT_EQ(hand.transform().localScale().x == -1, c.onPlay);
  Tap(Mine().nextLevelButton->gameObject());
  EXPECT_FALSE(hand.activeSelf());
  // The check is for "not 1" because a step at 0 may stay at 0; what must not survive the tap is a
  // step still waiting for PLAY.
  EXPECT_NE(GameData::Of(world).WorkerTutDone(), 1);
  EXPECT_NE(GameData::Of(world).PrincessTutDone(), 1);
}

// Either step at 1 is enough to point the hand at PLAY, and with both at 2 no hand shows.
INSTANTIATE_TEST_SUITE_P(Steps, MineGuideTest,
                         testing::Values(GuideCase{0, 2, true, false}, GuideCase{1, 2, true, true},
                                         GuideCase{2, 1, true, true}, GuideCase{2, 2, false, false}));

}  // namespace

namespace {

// Once the hand has pointed at PLAY, the home screen's PLAY does that step as well as the
// mine's: the hand does not come back.
TEST_F(MineSlotTest, TheHandAtPlayGoesOnceThePlayerPlaysFromHome) {
  Boot();
  Open();
  RunTo(opened, 1);
  // Both figures are placed so that both steps wait for PLAY, and the one tap on the home screen
  // has to finish the two together.
  DragTo(*Mine().worker, Slot(1));
  DragTo(*Mine().princess, Slot(1));
  ASSERT_EQ(GameData::Of(world).WorkerTutDone(), 1);
  ASSERT_EQ(GameData::Of(world).PrincessTutDone(), 1);
  Tap(Mine().homeButton->gameObject());
  Tap(home->playButton->gameObject());
  EXPECT_EQ(GameData::Of(world).WorkerTutDone(), 2);
  EXPECT_EQ(GameData::Of(world).PrincessTutDone(), 2);
  EXPECT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
}

// The purchase question dims the whole mine, the hand included: the hand is drawn before it.
TEST_F(MineSlotTest, TheHandIsUnderTheQuestionsDimming) {
  Boot();
  Open();
  const Engine::Object& hand = Mine().hand->gameObject();
  const Engine::Object* question = Mine().gameObject().Find("ConfirmBuy");
  ASSERT_NE(question, nullptr);
  // Position among siblings can be compared only if the two share a parent, so this is settled
  // before the loop.
  ASSERT_EQ(hand.parent(), question->parent());
  int handAt = -1, questionAt = -1, i = 0;
  for (const Engine::Object* sibling : question->parent()->children()) {
    if (sibling == &hand) handAt = i;
    if (sibling == question) questionAt = i;
    ++i;
  }
  // A hand that was not found would leave -1, which is below any index and would pass the next
  // check by mistake.
  ASSERT_GE(handAt, 0);
  EXPECT_LT(handAt, questionAt);
}

// A princess at the cart and a worker making its trips never stand in each other's place.
TEST_F(MineSlotTest, APrincessAndAWorkerNeverOverlapAtTheCart) {
  TutorialsDone();
  SaveSlot(1, true, 1, true);
  Boot();
  Open();
  RunTo(opened, 1);
  MineItem *worker = nullptr, *princess = nullptr;
  // The slot's children come in no assumed order, so the figures are told apart by their kind.
  for (Engine::Object* child : Slot(1).gameObject().children())
    if (MineItem* item = child->GetComponent<MineItem>())
      (item->kind == MineItem::MineItemKind::Princess ? princess : worker) = item;
  ASSERT_TRUE(worker && princess);
  const auto rect = [](const MineItem& item) { return item.GetComponent<Engine::Widget>()->ScreenRect(); };
  // 1500 frames are 25 s. With the princess there a trip takes 5 s, so the worker passes the cart
  // several times.
  for (int frame = 0; frame < 60 * 25; ++frame) {  // more than a whole trip there and back
    runner.Step();
    const Engine::Rect a = rect(*worker), b = rect(*princess);
    // Only the horizontal ranges are compared, so a difference in height does not excuse an
    // overlap. Touching edges are allowed: a worker from 100 to 150 beside a princess starting at
    // 150 passes.
    ASSERT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w) << "frame " << frame << ": worker at " << a.x << ", princess at "
                                                     << b.x;
  }
}

}  // namespace
