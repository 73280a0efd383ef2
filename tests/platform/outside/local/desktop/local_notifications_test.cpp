// The comeback notifications on this machine: planned into the local stand-in's database
// across app starts, and listed by `spireleap notifications`.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "feedback/notification_manager.h"
#include "platform/outside/local/desktop/local_notifications.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/world.h"
#include "support/succeeds.h"
#include "support/temp_dir.h"

using Engine::LocalNotificationStore;
using Engine::LocalTime;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

using TestSupport::TempDir;

// Gives a wall-clock time without a time zone, so the tests do not depend on the zone of the
// machine. Seconds are zero unless the caller adds them.
LocalTime LocalAt(int y, unsigned m, unsigned d, int h, int min) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

// The outer numbers are days after the start: two notifications one day on, at 12:00 and 20:00,
// and one three days on, at 12:30. The tag goes into each title and shows which start planned it.
Feedback::NotificationData Plan(const std::string& tag) {
  return {{{1, {{12, 0, {{tag + " noon", "Come back at noon"}}}, {20, 0, {{tag + " evening", "Come back tonight"}}}}},
           {3, {{12, 30, {{tag + " later", "Still here"}}}}}}};
}

// A status of -1 means that the command could not be run or did not exit normally. No exit code
// can be mistaken for it, as those run from 0 to 255.
struct CommandRun {
  int status;
  std::string out;
};

CommandRun Spireleap(const std::string& arguments) {
  std::string command = std::string(SPIRELEAP_BINARY) + " " + arguments + " 2>/dev/null";
  CommandRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // A line longer than 511 characters arrives in pieces, which the loop joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class NotificationStoreTest : public testing::Test {
 protected:
  // One run of the app: a fresh world whose notification service is the local stand-in over
  // the data folder, started at `now`.
  void StartApp(const std::string& tag, LocalTime now) {
    // The world lives only as long as this call, like the app's process. What the next start finds
    // can come only from the database in the folder.
    Engine::World world;
    world.app().dataPath = dir.path();
    // The service has to be in place before the step below, in which the manager makes its plan.
    Engine::ServicesOf(world).notifications =
        std::make_shared<LocalNotificationStore>(LocalNotificationStore::PathIn(dir.path()));
    auto* m = world.CreateObject("NotificationManager")->AddComponent<Feedback::NotificationManager>();
    m->notificationData = Plan(tag);
    // A fixed clock makes the delivery times predictable, whatever the day the test runs.
    m->now = [now] { return now; };
    world.Step(1.0f / 60);
  }
  // Reads the file by its path, without a store object, so it sees what is really kept on disk.
  std::vector<Engine::ScheduledNotification> Kept() {
    auto kept = LocalNotificationStore::ReadScheduled(LocalNotificationStore::PathIn(dir.path()));
    EXPECT_TRUE(Succeeds(kept));
    return kept ? *kept : std::vector<Engine::ScheduledNotification>{};
  }

  TempDir dir{"spireleap-notifications"};
};

TEST_F(NotificationStoreTest, TheSecondStartLeavesOnlyItsOwnNotificationsInTheDatabase) {
  StartApp("first", LocalAt(2025, 5, 1, 9, 0));
  ASSERT_EQ(Kept().size(), 3u);
  // The second start must clear the first plan, or there would be six rows. Days count from the
  // date of the start and not from its hour: started on 2 May at 22:15, day 1 is 3 May and day 3
  // is 5 May.
  StartApp("second", LocalAt(2025, 5, 2, 22, 15));
  std::vector<Engine::ScheduledNotification> kept = Kept();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].notification.title, "second noon");
  EXPECT_EQ(kept[0].notification.deliveryTime, LocalAt(2025, 5, 3, 12, 0));
  EXPECT_EQ(kept[1].notification.title, "second evening");
  EXPECT_EQ(kept[1].notification.deliveryTime, LocalAt(2025, 5, 3, 20, 0));
  EXPECT_EQ(kept[2].notification.title, "second later");
  EXPECT_EQ(kept[2].notification.body, "Still here");
  EXPECT_EQ(kept[2].notification.deliveryTime, LocalAt(2025, 5, 5, 12, 30));
  EXPECT_EQ(kept[2].notification.smallIcon, "icon");
  EXPECT_EQ(kept[2].notification.largeIcon, "logo");
}

TEST_F(NotificationStoreTest, TheCommandListsThemOnePerLineByDeliveryTime) {
  // The plan crosses the end of the year: 30 December plus 1 day is the 31st, plus 3 days is 2
  // January 2026.
  StartApp("hero", LocalAt(2025, 12, 30, 18, 0));
  CommandRun run = Spireleap("notifications --data-dir " + dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "2025-12-31 12:00:00\thero noon\tCome back at noon\ticon\tlogo\n"
            "2025-12-31 20:00:00\thero evening\tCome back tonight\ticon\tlogo\n"
            "2026-01-02 12:30:00\thero later\tStill here\ticon\tlogo\n");
}

TEST(NotificationCommandTest, AnEmptyDataFolderListsNothing) {
  TempDir dir("spireleap-notifications");
  CommandRun run = Spireleap("notifications --data-dir " + dir.path());
  // A folder without a database is a normal state, that of a game not yet started, and so no
  // error.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(LocalNotificationStore::PathIn(dir.path())));  // looking creates nothing
}

class NotificationCommandUsage : public testing::TestWithParam<const char*> {};

TEST_P(NotificationCommandUsage, AMalformedCommandLineIsAUsageError) {
  CommandRun run = Spireleap(GetParam());
  // The arguments are printed because these cases have only numbers for names.
  EXPECT_EQ(run.status, 2) << GetParam();
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Options, NotificationCommandUsage,
                         testing::Values("notifications --verbose", "notifications --data-dir",
                                         "notifications --data-dir /tmp extra"));

TEST(LocalNotificationStoreTest, AFileThatIsNoDatabaseStillLetsTheGameScheduleAndTheListingFails) {
  TempDir dir("spireleap-notifications");
  std::string path = LocalNotificationStore::PathIn(dir.path());
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the store opens the file.
  std::ofstream(path) << "not a database, just some words that are long enough to look like a header of a file";
  // Must exist before the store, whose constructor writes the message looked for below.
  Engine::LogCapture log;
  LocalNotificationStore store(path);
  EXPECT_FALSE(store.kept());
  EXPECT_TRUE(log.Contains(path)) << log.Text();
  // Without a usable database the calls must still work for the game: cancelling does no harm, and
  // each scheduled notification gets an id of its own.
  store.CancelAll();
  auto first = store.Schedule({"a", "b", LocalAt(2025, 1, 1, 12, 0), "icon", "logo"});
  auto second = store.Schedule({"c", "d", LocalAt(2025, 1, 1, 20, 0), "icon", "logo"});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->id, second->id);

  auto kept = LocalNotificationStore::ReadScheduled(path);
  // A damaged file is told apart from a missing one: reading fails with a reason, where a missing
  // file gives an empty list. The command exits with 1, as 2 stands for a wrong command line.
  ASSERT_FALSE(kept);
  EXPECT_FALSE(kept.reason().empty());
  EXPECT_EQ(Spireleap("notifications --data-dir " + dir.path()).status, 1);
}

TEST(LocalNotificationStoreTest, CancelAllEmptiesTheTable) {
  TempDir dir("spireleap-notifications");
  // The nested folder does not exist yet, so the store has to create it to be kept.
  std::string path = dir.path() + "/nested/notifications.db";
  LocalNotificationStore store(path);
  ASSERT_TRUE(store.kept());
  store.Schedule({"a", "b", LocalAt(2025, 1, 1, 12, 0), "icon", "logo"});
  // The store is still open during this read, so a scheduled notification must be on disk as soon
  // as Schedule returns.
  auto kept = LocalNotificationStore::ReadScheduled(path);
  ASSERT_TRUE(Succeeds(kept));
  EXPECT_EQ(kept->size(), 1u);
  store.CancelAll();
  kept = LocalNotificationStore::ReadScheduled(path);
  ASSERT_TRUE(Succeeds(kept));
  EXPECT_TRUE(kept->empty());
}

struct TimeText {
  LocalTime time;
  const char* text;
};

class LocalTimeText : public testing::TestWithParam<TimeText> {};

// One pair checks both directions, so the format written and the format read cannot drift apart.
TEST_P(LocalTimeText, IsWrittenAndReadBack) {
  EXPECT_EQ(Engine::FormatLocalTime(GetParam().time), GetParam().text);
  EXPECT_EQ(Engine::ParseLocalTime(GetParam().text), GetParam().time);
}

// The cases cover padding with zeros, the last second of a year, and 29 February in a leap year at
// midnight.
INSTANTIATE_TEST_SUITE_P(Times, LocalTimeText,
                         testing::Values(TimeText{LocalAt(2025, 1, 2, 3, 4) + seconds{5}, "2025-01-02 03:04:05"},
                                         TimeText{LocalAt(1999, 12, 31, 23, 59) + seconds{59}, "1999-12-31 23:59:59"},
                                         TimeText{LocalAt(2024, 2, 29, 0, 0), "2024-02-29 00:00:00"}));

// Besides text of the wrong shape, this refuses a day the month does not have, hour 24, missing
// seconds and anything left over after a valid time.
TEST(LocalTimeTextTest, MalformedTextIsNoTime) {
  for (const char* text :
       {"", "2025-02-30 10:00:00", "2025-01-01 24:00:00", "2025-01-01 10:00", "tomorrow", "2025-01-01 10:00:00x"})
    EXPECT_FALSE(Engine::ParseLocalTime(text).has_value()) << text;
}

}  // namespace
