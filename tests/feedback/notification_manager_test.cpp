/*
 * Checks which local notifications the manager plans at an app start, and for what local time. The
 * fixture puts fake services into a World, gives the manager a plan and a fixed clock, and runs
 * one frame; in it the manager sets up its channel, cancels what was planned before and schedules
 * one notification for each time in the plan. The tests then read the fake's record of what was
 * scheduled. Each time draws its text from its own contents, so the tests accept any text that
 * belongs to it. GetNextEvent, which turns a day offset and a clock time into a date, is also
 * tested directly.
 */
#include "feedback/notification_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/notification_plan.h"
#include "core/root_manager.h"
#include "platform/outside/fakes/fake_services.h"
#include "platform/engine/world.h"

using Feedback::NotificationManager;
using Engine::LocalTime;
using namespace std::chrono;

namespace {

// The result carries no time zone, so expected times compare the same on any machine. The day is a
// plain number added to the month's start, as in 14 + n.day.
LocalTime At(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

// Makes texts that are unique to one time, so a scheduled notification can be traced back to it:
// the tag "only" with three texts gives "only title 0" to "only title 2".
Feedback::NotificationInfo Time(int hour, int minute, const std::string& tag, int texts) {
  Feedback::NotificationInfo info{hour, minute, {}};
  for (int i = 0; i < texts; ++i)
    info.contents.push_back({tag + " title " + std::to_string(i), tag + " body " + std::to_string(i)});
  return info;
}

// Two days, three times each; day 2 comes first in the plan so that plan order and time
// order differ.
Feedback::NotificationData TwoDayPlan(const std::string& tag = "") {
  // Days are offsets from the start date, not dates: from 14 March, day 2 is 16 March and day 1 is
  // 15 March.
  return {
      {{2, {Time(9, 30, tag + "d2 morning", 2), Time(13, 0, tag + "d2 noon", 3), Time(21, 45, tag + "d2 night", 1)}},
       {1, {Time(8, 0, tag + "d1 morning", 3), Time(12, 0, tag + "d1 noon", 2), Time(20, 0, tag + "d1 night", 3)}}}};
}

class NotificationManagerTest : public testing::Test {
 protected:
  NotificationManagerTest() : fakes(Engine::InstallFakeServices(world)) {}

  // An app start at `now`: the manager's first frame plans the notifications.
  NotificationManager* StartApp(const Feedback::NotificationData& plan, LocalTime now) {
    auto* m = world.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
    // The plan and the clock are set after the component is added but before the step, because the
    // manager reads them in its first frame.
    m->notificationData = plan;
    // Captures the time by value, since the manager keeps this function after StartApp has
    // returned.
    m->now = [now] { return now; };
    world.Step(1.0f / 60);
    return m;
  }
  const std::vector<std::shared_ptr<Engine::ScheduledNotification>>& Scheduled() const {
    return fakes.notifications->scheduled;
  }

  // Declared ahead of `fakes`, whose initializer takes this world; members are built in the order
  // they are declared.
  Engine::World world;
  Engine::FakeServices fakes;
  const LocalTime start = At(2025, 3, 14, 16, 20, 5);
};

TEST_F(NotificationManagerTest, StartSetsUpTheOneChannelAndCancelsWhatWasPlanned) {
  StartApp(TwoDayPlan(), start);
  ASSERT_EQ(fakes.notifications->initializations.size(), 1u);
  EXPECT_EQ(fakes.notifications->initializations[0],
            (std::vector<Engine::NotificationChannel>{{"channel", "Notification", "Game's Notifications"}}));
  // The cancel happens on a first start too, when nothing has been planned yet.
  EXPECT_EQ(fakes.notifications->cancelAllCalls, 1);
}

TEST_F(NotificationManagerTest, APlanOfTwoDaysWithThreeTimesSchedulesSixInPlanOrder) {
  const Feedback::NotificationData plan = TwoDayPlan();
  StartApp(plan, start);
  ASSERT_EQ(Scheduled().size(), 6u);
  size_t i = 0;
  for (const Feedback::Notification& n : plan.notifications)
    for (const Feedback::NotificationInfo& info : n.info) {
      const Engine::ScheduledNotification& s = *Scheduled()[i++];
      // The index was already advanced above, so a failure message counts notifications from one.
      EXPECT_EQ(s.notification.deliveryTime, At(2025, 3, 14 + n.day, info.hour, info.minute)) << i;
      bool ownText = false;
      // Title and body must come from the same entry; a title from one text with the body of
      // another does not count.
      for (const Feedback::NotificationContent& c : info.contents)
        ownText |= c.title == s.notification.title && c.body == s.notification.body;
      EXPECT_TRUE(ownText) << s.notification.title << " / " << s.notification.body;
      EXPECT_EQ(s.notification.smallIcon, "icon");
      EXPECT_EQ(s.notification.largeIcon, "logo");
      EXPECT_FALSE(s.reschedule);
    }
}

TEST_F(NotificationManagerTest, EveryTextOfATimeCanBeDrawn) {
  auto* m = StartApp({{{1, {Time(12, 0, "only", 3)}}}}, start);
  // With the draw made at the start this gives 61 draws. If they are even and independent, the
  // chance that one of the three texts never appears is about 3 * (2/3)^61, or 5 in 100 billion.
  for (int i = 0; i < 60; ++i) m->ScheduleCurrentNotifications();
  std::set<std::string> drawn;
  for (const auto& s : Scheduled()) drawn.insert(s->notification.title);
  EXPECT_EQ(drawn, (std::set<std::string>{"only title 0", "only title 1", "only title 2"}));
}

TEST_F(NotificationManagerTest, ASecondStartLeavesOnlyItsOwnNotifications) {
  auto* first = StartApp(TwoDayPlan("first "), start);
  world.Destroy(&first->gameObject());
  // Destruction is carried out at the end of a frame, so this step removes the first manager
  // before the second one starts.
  world.Step(1.0f / 60);
  StartApp(TwoDayPlan("second "), start + hours{30});
  EXPECT_EQ(fakes.notifications->cancelAllCalls, 2);
  ASSERT_EQ(Scheduled().size(), 6u);
  for (const auto& s : Scheduled()) EXPECT_EQ(s->notification.title.rfind("second ", 0), 0u) << s->notification.title;
  // 16:20:05 on 14 March plus 30 hours is 22:20:05 on 15 March, so day 2 now falls on 17 March.
  EXPECT_EQ(Scheduled()[0]->notification.deliveryTime, At(2025, 3, 17, 9, 30));
}

TEST_F(NotificationManagerTest, ANotificationTheServiceCannotMakeIsSkipped) {
  // Answers are used in the order of the create calls: the first succeeds, the second fails, and
  // the calls after the queue runs out succeed.
  fakes.notifications->create.Queue(Engine::FakeAnswer::Succeed());
  fakes.notifications->create.Queue(Engine::FakeAnswer::Fail());
  StartApp(TwoDayPlan(), start);
  ASSERT_EQ(Scheduled().size(), 5u);
  EXPECT_EQ(Scheduled()[0]->notification.deliveryTime, At(2025, 3, 16, 9, 30));
  // The 13:00 notification is the one that failed, so 21:45 follows 9:30 directly; a failure does
  // not stop the rest of the plan.
  EXPECT_EQ(Scheduled()[1]->notification.deliveryTime, At(2025, 3, 16, 21, 45));
}

TEST_F(NotificationManagerTest, TheTestSwitchAddsAComebackNoticeTenSecondsAhead) {
  auto* root = world.CreateObject("Root")->AddComponent<Core::RootManager>();
  // Has to be set before StartApp, whose single frame is when the manager does its planning.
  root->isTestNotification = true;
  StartApp(TwoDayPlan(), start);
  ASSERT_EQ(Scheduled().size(), 7u);
  // The test notice is scheduled ahead of the six from the plan, so it sits at index 0.
  const Engine::LocalNotification& test = Scheduled()[0]->notification;
  EXPECT_EQ(test.title, "Xal");
  EXPECT_EQ(test.body, "Comeback with us!");
  EXPECT_EQ(test.deliveryTime, start + seconds{10});
  EXPECT_EQ(test.smallIcon, "icon");
  EXPECT_EQ(test.largeIcon, "logo");
}

TEST_F(NotificationManagerTest, WithoutTheTestSwitchThereIsNoComebackNotice) {
  // A RootManager is present here with its switch left alone, unlike in the tests that have none
  // at all.
  world.CreateObject("Root")->AddComponent<Core::RootManager>();
  StartApp(TwoDayPlan(), start);
  ASSERT_EQ(Scheduled().size(), 6u);
  for (const auto& s : Scheduled()) EXPECT_NE(s->notification.title, "Xal");
}

TEST_F(NotificationManagerTest, AnExplicitServiceIsUsedInsteadOfTheWorlds) {
  auto own = std::make_shared<Engine::FakeLocalNotifications>();
  auto* m = world.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
  // Assigned before the first frame, so the manager keeps this service instead of taking the one
  // installed in the world.
  m->manager = own;
  m->notificationData = TwoDayPlan();
  world.Step(1.0f / 60);
  EXPECT_EQ(own->scheduled.size(), 6u);
  EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationManagerTest, TheShippedPlanComesBackAtNoonAndInTheEveningOnDaysOneTwoThreeAndSeven) {
  StartApp(Content::NotificationPlan(), start);
  std::vector<LocalTime> times;
  for (const auto& s : Scheduled()) {
    times.push_back(s->notification.deliveryTime);
    EXPECT_FALSE(s->notification.title.empty());
    EXPECT_FALSE(s->notification.body.empty());
  }
  std::vector<LocalTime> expected;
  // Offsets 1, 2, 3 and 7 from 14 March, each at 12:00 and 20:00: eight times, compared in the
  // order they were scheduled.
  for (unsigned day : {15u, 16u, 17u, 21u})
    for (int hour : {12, 20}) expected.push_back(At(2025, 3, day, hour, 0));
  EXPECT_EQ(times, expected);
  for (const Feedback::Notification& n : Content::NotificationPlan().notifications)
    for (const Feedback::NotificationInfo& info : n.info) EXPECT_EQ(info.contents.size(), 3u) << "day " << n.day;
}

struct NextEventCase {
  LocalTime now;
  int day, hour, minute;
  LocalTime expected;
};

// GoogleTest picks this up by overload to describe a failing case; the start is shown as a raw
// count since the epoch.
void PrintTo(const NextEventCase& c, std::ostream* os) {
  *os << "day " << c.day << " at " << c.hour << ":" << c.minute << " from " << c.now.time_since_epoch().count();
}

class NextEvent : public testing::TestWithParam<NextEventCase> {};

// No frame is run: GetNextEvent needs only the clock. The lambda may hold `c` by reference because
// `c` is declared before the world and so outlives the manager.
TEST_P(NextEvent, IsTheDayAheadAtTheGivenTimeWhateverTheTimeOfTheStart) {
  const NextEventCase c = GetParam();
  Engine::World world;
  auto* m = world.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
  m->now = [&c] { return c.now; };
  EXPECT_EQ(m->GetNextEvent(c.day, c.hour, c.minute), c.expected);
}

// Day 1 means the next calendar date, not 24 hours on: starts at 0:00 and at 23:59:59 on 10 June
// both give 11 June, 20:00. The later cases cross a year's end, a leap day and a month's end,
// where 29 March plus 7 is 5 April.
INSTANTIATE_TEST_SUITE_P(Starts, NextEvent,
                         testing::Values(NextEventCase{At(2025, 6, 10, 0, 0), 1, 20, 0, At(2025, 6, 11, 20, 0)},
                                         NextEventCase{At(2025, 6, 10, 8, 15, 42), 1, 20, 0, At(2025, 6, 11, 20, 0)},
                                         NextEventCase{At(2025, 6, 10, 20, 0), 1, 20, 0, At(2025, 6, 11, 20, 0)},
                                         NextEventCase{At(2025, 6, 10, 23, 59, 59), 1, 20, 0, At(2025, 6, 11, 20, 0)},
                                         NextEventCase{At(2025, 12, 31, 22, 30), 1, 20, 0, At(2026, 1, 1, 20, 0)},
                                         NextEventCase{At(2024, 2, 28, 9, 0), 1, 20, 0, At(2024, 2, 29, 20, 0)},
                                         NextEventCase{At(2025, 3, 29, 12, 0), 7, 12, 0, At(2025, 4, 5, 12, 0)},
                                         // Day 0 after the hour has passed lies in the past.
                                         NextEventCase{At(2025, 6, 10, 21, 0), 0, 20, 0, At(2025, 6, 10, 20, 0)}));

TEST(NotificationClockTest, TheLocalClockMatchesTheSystemsLocalTime) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  LocalTime now = NotificationManager::LocalNow();
  LocalTime expected =
      At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // The two clocks are read one after the other and the tm value holds whole seconds, so a small
  // gap is allowed.
  EXPECT_LE(abs(duration_cast<seconds>(now - expected).count()), 2);
}

}  // namespace
