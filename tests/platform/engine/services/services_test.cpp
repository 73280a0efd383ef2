/*
 * Drives the fake platform services through a World that the tests step by hand, and checks when
 * their answers come back and in what order. A test scripts an answer on a fake, makes the call
 * and then steps frames; the callback is expected inside a later frame, not inside the call. The
 * dispatcher tests show this posting and delay on its own. After them one table of operations runs
 * through a shared set of answering paths, and the last tests look at what single fakes do and
 * record. The world and its installed fakes are shared state, built anew for each test.
 */
#include "platform/engine/services/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/outside/fakes/fake_services.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/world.h"

using namespace Engine;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

namespace {

// The order of the members matters: fakes is built by a call that takes world, so world has to be
// declared, and therefore constructed, first. They are destroyed in the reverse order.
class ServicesTest : public testing::Test {
 protected:
  ServicesTest() : fakes(InstallFakeServices(world)) {}
  // Callbacks run inside Step, so this is how a test lets time pass. The step length is fixed, and
  // the tests count frames rather than seconds.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  World world;
  FakeServices fakes;
};

// ---- the main-thread dispatcher ----

TEST_F(ServicesTest, PostedCallbacksRunInsideTheNextFrameOnTheMainThread) {
  auto& dispatcher = MainThreadDispatcher::Of(world);
  std::thread::id ranOn;
  bool inFrame = false;
  // -1 is a value no frame has here, so the check after the join can tell "has not run yet" from
  // "ran in some frame".
  long frame = -1;
  // Posting from a second thread gives ranOn something to prove: a dispatcher that ran the
  // callback at once would record the worker's id.
  std::thread worker([&] {
    dispatcher.Post([&] {
      ranOn = std::this_thread::get_id();
      inFrame = world.inFrame();
      frame = world.time().frameCount;
    });
  });
  // The join comes before the first read of frame. It ends the worker, so the plain locals can be
  // read without a lock.
  worker.join();
  EXPECT_EQ(frame, -1);
  Frames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(inFrame);
  // The first Step of a new world is frame 1, and the other frame numbers in these tests count
  // from there.
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(dispatcher.pending(), 0u);
}

TEST_F(ServicesTest, DueCallbacksRunInPostingOrderAndAFailingOneDoesNotStopTheRest) {
  auto& dispatcher = MainThreadDispatcher::Of(world);
  Texts order;
  // Posted before the others but due in frame 2, so the delay decides first and the posting order
  // only settles ties within a frame.
  dispatcher.PostAfterFrames(2, [&] { order.push_back("late"); });
  dispatcher.PostAfterFrames(1, [&] {
    order.push_back("first");
    // Posted while frame 1 is running, with a delay of 1, so it falls due in frame 1 + 1 = 2 and
    // not later in the same frame. There it follows "late", which was posted earlier for that
    // frame.
    dispatcher.PostAfterFrames(1, [&] { order.push_back("posted-by-first"); });
  });
  // Stands between "first" and "second" on purpose: if the exception escaped the dispatcher,
  // "second" would be lost and Step itself would throw.
  dispatcher.PostAfterFrames(1, [] { throw std::runtime_error("handler broke"); });
  dispatcher.PostAfterFrames(1, [&] { order.push_back("second"); });
  // The capture has to exist before the frame that throws, because the dispatcher reports the
  // exception to the log while that frame runs.
  LogCapture log;
  Frames(1);
  EXPECT_EQ(order, (Texts{"first", "second"}));
  EXPECT_TRUE(log.Contains("handler broke"));
  Frames(1);
  EXPECT_EQ(order, (Texts{"first", "second", "late", "posted-by-first"}));
}

// A service first used inside the tick of a system of its own phase joins that phase's
// list while the frame walks it.
struct FirstUser : System {
  // The phase has to be the dispatcher's own, or creating the dispatcher would not touch the list
  // that is being walked.
  static constexpr Phase kPhase = Phase::Input;
  explicit FirstUser(World&) {}
  void Tick(World& w) override {
    // Of makes the dispatcher on this first use, in the middle of the tick. The asked flag keeps
    // later ticks from posting again, so answered can come from this one post alone.
    if (!asked) MainThreadDispatcher::Of(w).PostAfterFrames(1, [this] { answered = true; });
    asked = true;
  }
  bool asked = false, answered = false;
};
// Counts its ticks to show whether the walk over the systems skipped or repeated an entry when the
// list grew under it.
struct Bystander : System {
  static constexpr Phase kPhase = Phase::Input;
  explicit Bystander(World&) {}
  void Tick(World&) override { ++ticks; }
  int ticks = 0;
};

TEST(DispatcherStartTest, ADispatcherCreatedDuringATickOfItsPhaseIsSafe) {
  World fresh;
  // Context makes the system on first use and hands back the same one later, which is why the
  // checks below can read the flags through it. FirstUser comes before Bystander, so a system is
  // still to be ticked when the dispatcher joins.
  fresh.Context<FirstUser>();
  fresh.Context<Bystander>();
  // The first step creates the dispatcher and posts with a delay of 1; the second one runs the
  // post. Two steps must also give Bystander exactly two ticks.
  fresh.Step(0.1f);
  fresh.Step(0.1f);
  EXPECT_TRUE(fresh.Context<FirstUser>().answered);
  EXPECT_EQ(fresh.Context<Bystander>().ticks, 2);
}

// ---- every asynchronous operation of every fake, on every answering path ----

struct Outcome {
  std::string what;
  bool inFrame;
  long frame;
};

// Lends the fixture's members to the table's functions, which are plain data outside the class. It
// holds references and is meant for the length of one call.
struct Env {
  World& world;
  FakeServices& fakes;
  // Owns objects that a call creates itself. A shared_ptr<void> can hold an object of any type and
  // still destroys it with the right destructor.
  std::vector<std::shared_ptr<void>>& keep;
};

using Done = std::function<void(std::string)>;

struct AsyncOp {
  // Also becomes the last part of the test's name, so it must be unique in the table and use only
  // characters that GoogleTest accepts there.
  const char* name;
  // Scripts the answer, makes the call (outcomes go to `done`) and returns the fake's Deliver.
  std::function<std::function<int()>(Env&, FakeAnswer, Done)> call;
  // The text that `done` must receive on this path. Where an operation cannot tell success from
  // failure, both fields hold the same text.
  const char* onSuccess;
  const char* onFailure;
};

// To add an operation, turn its callback into one text and return a function that calls Deliver.
// The functions capture the fake's shared_ptr by value, so the fake stays alive for as long as the
// test holds the returned function.
const AsyncOp kOps[] = {
    {"RemoteFetch",
     [](Env& e, FakeAnswer a, Done done) {
       auto rc = e.fakes.remoteConfig;
       rc->fetch.Set(a);
       // The fetch callback takes no argument, so the result is read from LastFetchSucceeded
       // inside it. The fake must therefore have set that result before it calls back.
       rc->FetchAsync(0s, [rc, done] { done(rc->LastFetchSucceeded() ? "fetched" : "not fetched"); });
       return [rc] { return rc->Deliver(); };
     },
     "fetched", "not fetched"},
    {"ConsentInfoUpdate",
     [](Env& e, FakeAnswer a, Done done) {
       auto c = e.fakes.consent;
       c->infoUpdate.Set(a);
       // An optional error that is empty means success; the form and the review launch below
       // follow the same convention.
       c->RequestInfoUpdate({}, [done](const std::optional<ServiceError>& err) { done(err ? "error" : "updated"); });
       return [c] { return c->Deliver(); };
     },
     "updated", "error"},
    {"ConsentForm",
     [](Env& e, FakeAnswer a, Done done) {
       auto c = e.fakes.consent;
       c->form.Set(a);
       c->LoadAndShowFormIfRequired(
           [done](const std::optional<ServiceError>& err) { done(err ? "error" : "dismissed"); });
       return [c] { return c->Deliver(); };
     },
     "dismissed", "error"},
    {"AnalyticsDependencies",
     [](Env& e, FakeAnswer a, Done done) {
       auto an = e.fakes.analytics;
       an->dependencies.Set(a);
       // The status text is passed on as it is, so the two expected texts of this entry are the
       // fake's own status names.
       an->CheckAndFixDependencies([done](const std::string& status) { done(status); });
       return [an] { return an->Deliver(); };
     },
     "Available", "UnavailableOther"},
    {"AppOpenInitialize",
     [](Env& e, FakeAnswer a, Done done) {
       auto ao = e.fakes.appOpenAds;
       ao->initialize.Set(a);
       // This callback carries no result, so a scripted failure looks the same as a success and
       // the entry checks the timing alone.
       ao->Initialize([done] { done("initialised"); });
       return [ao] { return ao->Deliver(); };
     },
     "initialised", "initialised"},
    {"AppOpenLoad",
     [](Env& e, FakeAnswer a, Done done) {
       auto ao = e.fakes.appOpenAds;
       ao->load.Set(a);
       ao->Load("unit", ScreenOrientation::Portrait, [done](const AppOpenLoad& r) {
         // The error is looked at first. A load with neither error nor ad is a third outcome, "no
         // ad", which the answering paths below do not script.
         done(r.error ? "error" : r.ad ? "ad" : "no ad");
       });
       return [ao] { return ao->Deliver(); };
     },
     "ad", "error"},
    {"AppOpenAdShow",
     [](Env& e, FakeAnswer a, Done done) {
       auto ad = std::make_shared<FakeAppOpenAd>(e.world, AnswerScript{});
       // Tests that ignore the returned function would otherwise drop the last owner at the end of
       // this call, before the frame that should bring the answer.
       e.keep.push_back(ad);
       // The script is set after construction but before Show, the call that it answers.
       ad->show.Set(a);
       ad->closed.Add([done] { done("closed"); });
       ad->failedToShow.Add([done](const ServiceError&) { done("failed"); });
       ad->Show();
       return [ad] { return ad->Deliver(); };
     },
     "closed", "failed"},
    {"RewardedVideoShow",
     [](Env& e, FakeAnswer a, Done done) {
       auto m = e.fakes.adMediation;
       m->show.Set(a);
       // Just the reward and the failure are listened to. A successful show also raises opened and
       // closed, and recording those would break the rule of one outcome per call.
       m->rewardedVideoRewarded.Add([done](const RewardPlacement&, const AdInfo&) { done("rewarded"); });
       m->rewardedVideoShowFailed.Add([done](const ServiceError&, const AdInfo&) { done("failed"); });
       m->ShowRewardedVideo("placement");
       return [m] { return m->Deliver(); };
     },
     "rewarded", "failed"},
    {"AttributionLaunch",
     [](Env& e, FakeAnswer a, Done done) {
       auto at = e.fakes.attribution;
       at->launch.Set(a);
       AttributionConfig config;
       config.appToken = "token";
       // Launch results come through the config rather than an event, so both handlers must be in
       // place before Start.
       config.onLaunchTracked = [done](const TrackingReport&) { done("tracked"); };
       config.onLaunchFailed = [done](const TrackingReport&) { done("failed"); };
       at->Start(config);
       return [at] { return at->Deliver(); };
     },
     "tracked", "failed"},
    {"AppStateReport",
     [](Env& e, FakeAnswer a, Done done) {
       auto n = e.fakes.appState;
       n->stateChanged.Add([done](AppState s) { done(s == AppState::Foreground ? "foreground" : "background"); });
       // The answer goes in with the report instead of into a script. The state reported is
       // Foreground on each path, so success and failure expect the same text.
       n->Report(AppState::Foreground, a);
       return [n] { return n->Deliver(); };
     },
     "foreground", "foreground"},
    {"ReviewRequest",
     [](Env& e, FakeAnswer a, Done done) {
       auto r = e.fakes.storeReview;
       r->request.Set(a);
       r->RequestReviewFlow([done](const ReviewFlowRequest& q) { done(q.info ? "info" : "error"); });
       return [r] { return r->Deliver(); };
     },
     "info", "error"},
    {"ReviewLaunch",
     [](Env& e, FakeAnswer a, Done done) {
       auto r = e.fakes.storeReview;
       r->launch.Set(a);
       // Passes a hand-made info instead of one from RequestReviewFlow, so this entry tests the
       // launch without depending on the request.
       r->LaunchReviewFlow({"info"},
                           [done](const std::optional<ServiceError>& err) { done(err ? "error" : "launched"); });
       return [r] { return r->Deliver(); };
     },
     "launched", "error"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AsyncOp.
// It puts the operation's name into messages in place of the bytes of the struct.
void PrintTo(const AsyncOp& op, std::ostream* os) { *os << op.name; }

// Runs one table entry per test and collects its outcomes. The members belong to the derived
// class, so they are destroyed before the fakes and the world.
class AnswerPaths : public ServicesTest, public testing::WithParamInterface<AsyncOp> {
 protected:
  std::function<int()> Call(FakeAnswer answer) {
    // A local, so the table's functions must copy out what they need and not keep the Env itself.
    // The callback below captures the fixture instead, which outlives the call.
    Env env{world, fakes, keep};
    return GetParam().call(env, answer, [this](std::string what) {
      outcomes.push_back({std::move(what), world.inFrame(), world.time().frameCount});
    });
  }
  // Comparing this whole list with a list of one text checks the answer and also that it came
  // exactly once.
  Texts Whats() const {
    Texts t;
    for (const Outcome& o : outcomes) t.push_back(o.what);
    return t;
  }
  std::vector<Outcome> outcomes;
  std::vector<std::shared_ptr<void>> keep;
};

TEST_P(AnswerPaths, SuccessArrivesInTheNextFrame) {
  // Two idle frames first, so that the expected frame, 2 + 1 = 3, is counted from the call and not
  // from the start of the world.
  Frames(2);
  Call(FakeAnswer::Succeed());
  EXPECT_TRUE(outcomes.empty());  // never inside the call itself
  Frames(1);
  // ASSERT rather than EXPECT, because outcomes[0] below would be out of range if nothing had
  // arrived.
  ASSERT_EQ(Whats(), Texts{GetParam().onSuccess});
  EXPECT_TRUE(outcomes[0].inFrame);
  EXPECT_EQ(outcomes[0].frame, 3);
}

TEST_P(AnswerPaths, FailureArrivesInTheNextFrame) {
  Call(FakeAnswer::Fail());
  EXPECT_TRUE(outcomes.empty());
  Frames(1);
  ASSERT_EQ(Whats(), Texts{GetParam().onFailure});
  EXPECT_TRUE(outcomes[0].inFrame);
}

TEST_P(AnswerPaths, LateAnswerArrivesAfterTheRequestedFrames) {
  Frames(1);
  // Called after frame 1 with a delay of 4, so the answer is due in frame 1 + 4 = 5. Three more
  // frames reach frame 4, where there must still be nothing.
  Call(FakeAnswer::Late(4, FakeAnswer::Result::Failure));
  Frames(3);
  EXPECT_TRUE(outcomes.empty());
  Frames(1);
  ASSERT_EQ(Whats(), Texts{GetParam().onFailure});
  EXPECT_EQ(outcomes[0].frame, 5);
  EXPECT_TRUE(outcomes[0].inFrame);
}

TEST_P(AnswerPaths, HeldAnswerArrivesInTheFrameAfterDeliver) {
  // A held answer waits for Deliver however many frames pass, and counts as a success when it
  // comes.
  auto deliver = Call(FakeAnswer::Held());
  Frames(30);
  EXPECT_TRUE(outcomes.empty());
  // Deliver returns how many answers it let go. It only posts them: called between frames 30 and
  // 31, it leaves the outcomes empty until frame 31.
  EXPECT_EQ(deliver(), 1);
  EXPECT_TRUE(outcomes.empty());
  Frames(1);
  ASSERT_EQ(Whats(), Texts{GetParam().onSuccess});
  EXPECT_EQ(outcomes[0].frame, 31);
  EXPECT_TRUE(outcomes[0].inFrame);
}

TEST_P(AnswerPaths, SilenceNeverAnswers) {
  auto deliver = Call(FakeAnswer::Silent());
  Frames(100);
  // Silence differs from a held answer here: nothing is waiting, so Deliver returns 0 and the
  // frames after it stay quiet too.
  EXPECT_EQ(deliver(), 0);
  Frames(10);
  EXPECT_TRUE(outcomes.empty());
}

// Twelve operations times the five tests above make 60 tests. A new table entry gets all five
// without further code.
INSTANTIATE_TEST_SUITE_P(EveryFake, AnswerPaths, testing::ValuesIn(kOps),
                         [](const testing::TestParamInfo<AsyncOp>& test) { return std::string(test.param.name); });

// ---- what particular fakes do and record ----

TEST_F(ServicesTest, InstalledFakesAreTheWorldsServices) {
  Services& s = ServicesOf(world);
  EXPECT_EQ(s.adMediation.get(), fakes.adMediation.get());
  EXPECT_EQ(s.remoteConfig.get(), fakes.remoteConfig.get());
  EXPECT_EQ(s.reachability.get(), fakes.reachability.get());
  // Written through the fake and read through the interface, which shows that both lead to one
  // object.
  fakes.reachability->current = Reachability::NotReachable;
  EXPECT_EQ(s.reachability->internetReachability(), Reachability::NotReachable);
  // A world without installed fakes has no analytics service, so the fakes belong to one world and
  // are not global.
  World other;
  EXPECT_EQ(ServicesOf(other).analytics, nullptr);
}

TEST_F(ServicesTest, AnalyticsKeepsEventsAndParametersInOrder) {
  Analytics& a = *ServicesOf(world).analytics;
  a.SetCollectionEnabled(true);
  a.SetUserProperty(Analytics::kUserPropertySignUpMethod, "Guest");
  a.LogEvent("LEVEL_START_0007");
  a.LogEvent("ad_impression", {{"ad_platform", std::string("AdMob")}, {"value", 1.5}});
  a.LogEvent("OPEN_HOME");
  EXPECT_EQ(fakes.analytics->EventNames(), (Texts{"LEVEL_START_0007", "ad_impression", "OPEN_HOME"}));
  // Stops the test before the indexing below if parameters were lost. An event logged without
  // parameters keeps an empty list.
  ASSERT_EQ(fakes.analytics->events[1].parameters.size(), 2u);
  EXPECT_EQ(fakes.analytics->events[1].parameters[0], (AnalyticsParameter{"ad_platform", std::string("AdMob")}));
  EXPECT_EQ(fakes.analytics->events[1].parameters[1], (AnalyticsParameter{"value", 1.5}));
  EXPECT_TRUE(fakes.analytics->events[0].parameters.empty());
  EXPECT_EQ(fakes.analytics->collectionEnabled, true);
  ASSERT_EQ(fakes.analytics->userProperties.size(), 1u);
  EXPECT_EQ(fakes.analytics->userProperties[0].second, "Guest");
}

TEST_F(ServicesTest, RemoteValuesReplaceDefaultsOnlyAfterASuccessfulFetchIsActivated) {
  RemoteConfig& rc = *ServicesOf(world).remoteConfig;
  // The whole number is set as an int64_t and read back below as the text "15", so GetString
  // converts it.
  rc.SetDefaults({{"Time_ResumeGame", int64_t{15}}, {"CMP_RESET_GAME", std::string("5,8")}});
  // Stands for what the server holds. One key overrides a default and one has no default, so the
  // latter reads as an empty string until it is activated.
  fakes.remoteConfig->remoteValues = {{"CMP_RESET_GAME", std::string("off")}, {"level_show_rate", std::string("4")}};
  EXPECT_EQ(rc.GetString("Time_ResumeGame"), "15");
  EXPECT_EQ(rc.GetString("level_show_rate"), "");

  fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
  rc.FetchAsync(0s, [] {});
  Frames(1);
  EXPECT_FALSE(rc.LastFetchSucceeded());
  // Activating after a failed fetch has nothing new to bring in, so the default "5,8" must survive
  // it.
  rc.Activate();
  EXPECT_EQ(rc.GetString("CMP_RESET_GAME"), "5,8");

  fakes.remoteConfig->fetch.Set(FakeAnswer::Succeed());
  rc.FetchAsync(0s, [] {});
  Frames(1);
  EXPECT_TRUE(rc.LastFetchSucceeded());
  EXPECT_EQ(rc.GetString("CMP_RESET_GAME"), "5,8");  // fetched, not yet active
  rc.Activate();
  EXPECT_EQ(rc.GetString("CMP_RESET_GAME"), "off");
  EXPECT_EQ(rc.GetString("level_show_rate"), "4");
  // Activation lays the remote values over the defaults: a key that the remote side does not have
  // keeps its default.
  EXPECT_EQ(rc.GetString("Time_ResumeGame"), "15");
  // The failed fetch is recorded as well as the good one, each with the interval it was asked
  // with.
  EXPECT_EQ(fakes.remoteConfig->fetches, (std::vector<std::chrono::seconds>{0s, 0s}));
}

TEST_F(ServicesTest, AppOpenLoadsFollowTheirQueuedAnswersThenTheStandingOne) {
  auto& ao = *fakes.appOpenAds;
  // Queued answers are used up one per call, in order; the standing answer serves once the queue
  // is empty. Three queued and four loads give "no ad" three times and then "ad".
  for (int i = 0; i < 3; ++i) ao.load.Queue(FakeAnswer::Empty());
  ao.load.always = FakeAnswer::Succeed();
  Texts results;
  for (int i = 0; i < 4; ++i)
    ao.Load("unit", ScreenOrientation::Portrait, [&](const AppOpenLoad& r) {
      results.push_back(r.error ? "error" : r.ad ? "ad" : "no ad");
    });
  Frames(1);
  EXPECT_EQ(results, (Texts{"no ad", "no ad", "no ad", "ad"}));
  // An ad object is made for the one load that succeeded, while each of the four requests is
  // recorded.
  ASSERT_EQ(ao.ads.size(), 1u);
  ASSERT_EQ(ao.loads.size(), 4u);
  EXPECT_EQ(ao.loads[0].adUnitId, "unit");
  EXPECT_EQ(ao.loads[0].orientation, ScreenOrientation::Portrait);
}

TEST_F(ServicesTest, AnAppOpenAdShowsOpensRecordsAndClosesThenReportsWhatItEarned) {
  auto& ao = *fakes.appOpenAds;
  // Set on the service before Load, since the ad that will be shown does not exist yet.
  ao.adShow.Set(FakeAnswer::Empty());  // stays on screen until closed
  std::shared_ptr<AppOpenAd> ad;
  ao.Load("unit", ScreenOrientation::Portrait, [&](const AppOpenLoad& r) { ad = r.ad; });
  Frames(1);
  ASSERT_NE(ad, nullptr);
  Texts events;
  ad->opened.Add([&] { events.push_back("opened"); });
  ad->impressionRecorded.Add([&] { events.push_back("impression"); });
  ad->closed.Add([&] { events.push_back("closed"); });
  AdValue earned;
  ad->paid.Add([&](const AdValue& v) { earned = v; });
  ad->Show();
  Frames(1);
  EXPECT_EQ(events, (Texts{"opened", "impression"}));
  ao.ads[0]->RaisePaid({1500000, "EUR"});
  // Show was answered in frame 2. The payment arrives in frame 3, and the close, late by 2, in
  // frame 2 + 2 = 4, so events still holds two entries after the next frame.
  ao.ads[0]->RaiseClosed(FakeAnswer::Late(2));
  Frames(1);
  EXPECT_EQ(earned, (AdValue{1500000, "EUR"}));
  EXPECT_EQ(events.size(), 2u);
  Frames(1);
  EXPECT_EQ(events, (Texts{"opened", "impression", "closed"}));
}

struct ShowCase {
  const char* name;
  FakeAnswer answer;
  // Chooses which side of "closed" the reward falls on. It makes no difference to the cases that
  // end without a reward.
  bool rewardBeforeClose;
  Texts events;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class RewardedShow : public ServicesTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(RewardedShow, RaisesTheScriptedEventsInOrder) {
  auto& m = *fakes.adMediation;
  m.show.Set(GetParam().answer);
  m.rewardBeforeClose = GetParam().rewardBeforeClose;
  Texts events;
  m.rewardedVideoOpened.Add([&](const AdInfo&) { events.push_back("opened"); });
  m.rewardedVideoClosed.Add([&](const AdInfo&) { events.push_back("closed"); });
  // The reward names its own placement, "DefaultRewardedVideo" in the cases below, not the
  // "skip_level" that was asked for.
  m.rewardedVideoRewarded.Add([&](const RewardPlacement& p, const AdInfo&) { events.push_back("rewarded:" + p.name); });
  m.rewardedVideoShowFailed.Add([&](const ServiceError&, const AdInfo&) { events.push_back("show failed"); });
  m.ShowRewardedVideo("skip_level");
  Frames(1);
  EXPECT_EQ(events, GetParam().events);
  EXPECT_EQ(m.shownPlacements, Texts{"skip_level"});
}

// An empty answer here means a video closed before the reward was earned, and a failure raises
// neither opened nor closed. The whole sequence is expected within a single frame.
INSTANTIATE_TEST_SUITE_P(
    Answers, RewardedShow,
    testing::Values(
        ShowCase{"Rewarded", FakeAnswer::Succeed(), true, {"opened", "rewarded:DefaultRewardedVideo", "closed"}},
        ShowCase{
            "RewardAfterClose", FakeAnswer::Succeed(), false, {"opened", "closed", "rewarded:DefaultRewardedVideo"}},
        ShowCase{"ClosedEarly", FakeAnswer::Empty(), true, {"opened", "closed"}},
        ShowCase{"Failed", FakeAnswer::Fail(), true, {"show failed"}}),
    [](const testing::TestParamInfo<ShowCase>& test) { return std::string(test.param.name); });

TEST_F(ServicesTest, MediationRecordsItsSetUpAndRaisesImpressions) {
  AdMediation& m = *ServicesOf(world).adMediation;
  m.SetMetaData("do_not_sell", "false");
  m.Init("app-key");
  m.SetConsent(true);
  m.SetConsent(false);
  EXPECT_FALSE(m.IsRewardedVideoAvailable());
  std::vector<std::optional<ImpressionData>> seen;
  m.impressionDataReady.Add([&](const std::optional<ImpressionData>& d) { seen.push_back(d); });
  fakes.adMediation->RaiseImpression(ImpressionData{0.02, "net", "unit", "place", "inst"});
  // An impression without data is passed on as an empty optional and not dropped, so listeners
  // must check before they read it.
  fakes.adMediation->RaiseImpression(std::nullopt);
  // Takes effect at once, without a frame, unlike the impressions raised just above.
  fakes.adMediation->SetAvailable(true);
  EXPECT_TRUE(m.IsRewardedVideoAvailable());
  Frames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]->revenue, 0.02);
  EXPECT_FALSE(seen[1].has_value());
  EXPECT_EQ(fakes.adMediation->appKeys, Texts{"app-key"});
  // Each consent call is kept in order, not just the last one, so a test can see a change of mind.
  EXPECT_EQ(fakes.adMediation->consents, (std::vector<bool>{true, false}));
  EXPECT_EQ(fakes.adMediation->metaData.at("do_not_sell"), "false");
}

TEST_F(ServicesTest, AnswersOfADestroyedFakeAreDropped) {
  // A fake of its own, not the installed one, so that the reset below gives up the test's only
  // reference while the answer is still outstanding.
  auto consent = std::make_shared<FakeConsentService>(world);
  bool called = false;
  consent->RequestInfoUpdate({}, [&](const std::optional<ServiceError>&) { called = true; });
  consent.reset();
  Frames(2);
  EXPECT_FALSE(called);
}

TEST_F(ServicesTest, NotificationsAreCreatedScheduledAndCancelled) {
  LocalNotifications& n = *ServicesOf(world).notifications;
  // Queues one failure, so just the first Create comes back empty and the two in the loop succeed.
  fakes.notifications->create.Queue(FakeAnswer::Fail());
  EXPECT_FALSE(n.Create().has_value());
  n.Initialize({{"channel", "Notification", "Game's Notifications"}});
  for (const char* title : {"a", "b"}) {
    auto made = n.Create();
    ASSERT_TRUE(made.has_value());
    made->title = title;
    // A local time without a zone: the start of a day plus 20 hours is eight in the evening on the
    // wall clock.
    made->deliveryTime = std::chrono::local_days{std::chrono::year{2025} / 3 / 14} + 20h;
    // Schedule returns a handle to the stored entry, so the flag set through it shows up in the
    // fake's list below.
    n.Schedule(*made)->reschedule = true;
  }
  ASSERT_EQ(fakes.notifications->scheduled.size(), 2u);
  EXPECT_EQ(fakes.notifications->scheduled[1]->notification.title, "b");
  EXPECT_TRUE(fakes.notifications->scheduled[1]->reschedule);
  EXPECT_NE(fakes.notifications->scheduled[0]->id, fakes.notifications->scheduled[1]->id);
  n.CancelAll();
  EXPECT_TRUE(fakes.notifications->scheduled.empty());
  EXPECT_EQ(fakes.notifications->initializations.at(0).at(0).id, "channel");
}

TEST_F(ServicesTest, AttributionRoutesItsLogAndRecordsRevenue) {
  Attribution& at = *ServicesOf(world).attribution;
  Texts lines;
  // Starts with a text so that an empty link at the end proves the handler ran; an optional that
  // began empty would prove nothing.
  std::optional<std::string> link = "unset";
  AttributionConfig config;
  config.appToken = "tok";
  // The line arrives as a view, so it is copied into a string that may outlive the call.
  config.logSink = [&](std::string_view line) { lines.emplace_back(line); };
  config.onDeferredDeepLink = [&](const std::optional<std::string>& l) { link = l; };
  at.Start(config);
  at.TrackAdRevenue({"admob_sdk", 1.5, "EUR", "", "", ""});
  fakes.attribution->ReportDeferredDeepLink(std::nullopt);
  Frames(1);
  EXPECT_FALSE(link.has_value());
  EXPECT_EQ(lines, Texts{"Attribution started for app token tok"});
  EXPECT_EQ(fakes.attribution->revenues, (std::vector<AdRevenueRecord>{{"admob_sdk", 1.5, "EUR", "", "", ""}}));
}

TEST_F(ServicesTest, NativeBridgeFakesRecordAndFallBack) {
  Services& s = ServicesOf(world);
  s.vibrator->Vibrate(30);
  EXPECT_EQ(fakes.vibrator->pulses, (std::vector<int64_t>{30}));
  fakes.nativePreferences->values["IABTCF_AddtlConsent"] = "1~2878";
  EXPECT_EQ(s.nativePreferences->GetString("IABTCF_AddtlConsent", "NO"), "1~2878");
  // The value is still stored, but an unreachable store must give the caller's fallback instead of
  // it.
  fakes.nativePreferences->reachable = false;
  EXPECT_EQ(s.nativePreferences->GetString("IABTCF_AddtlConsent", "NO"), "NO");
}

}  // namespace
