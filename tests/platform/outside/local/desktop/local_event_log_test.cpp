/*
 * Checks the local event log from three sides: what LocalAnalytics and LocalAttribution write,
 * what LocalEventLog::Read gives back, and what the spireleap events command prints. Reading goes
 * by the path of the database, not through the object that writes, so a test sees just what has
 * been committed. A log that is given the world holds the records of a running frame back until
 * the frame ends, which is why those tests write from a component's Update. A log without the
 * world is read straight after the calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/outside/local/local_analytics.h"
#include "platform/outside/local/local_attribution.h"
#include "support/succeeds.h"
#include "tests/platform/outside/local/local_fixture.h"

namespace AdsTest {
namespace {

using Engine::LocalEventLog;
using Engine::LoggedRecord;

// A tail of -1 asks for the whole log, a positive one for that many of the newest records. A
// failed read counts as a test failure but still returns an empty vector, so the caller can go on
// to its size checks.
std::vector<LoggedRecord> ReadAll(const std::string& path, int tail = -1) {
  const auto records = LocalEventLog::Read(path, tail);
  EXPECT_TRUE(Succeeds(records));
  return records ? *records : std::vector<LoggedRecord>{};
}

// Runs the spireleap binary and gives its standard output and exit status.
std::pair<std::string, int> RunSpireleap(const std::string& arguments) {
  // The command goes through a shell, which splits the arguments at spaces, so a data folder
  // passed in must have none in its path. Error output is dropped and only standard output is
  // compared.
  std::string command = std::string(SPIRELEAP_BINARY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  // fread gives 0 at the end of the output, which ends the loop. Appending exactly n bytes keeps a
  // partly filled last buffer from adding old bytes.
  std::array<char, 256> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // pclose waits for the command to end, so the status is read only after all of its output has
  // been taken.
  int status = pclose(pipe);
  return {out, WEXITSTATUS(status)};
}

TEST_F(LocalServicesFixture, AnalyticsEventsAndRevenueRecordsLandInTheLogInOrder) {
  // Both services get the same log object, so the order of the rows is the order of the three
  // calls whichever service made them.
  auto log = std::make_shared<LocalEventLog>(EventsPath());
  ASSERT_TRUE(log->isOpen());
  Engine::LocalAnalytics analytics(world, log);
  Engine::LocalAttribution attribution(world, log);
  analytics.LogEvent("LEVEL_WIN_0007");
  analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AdMob")}, {"value", 1.5}});
  attribution.TrackAdRevenue({"admob_sdk", 1.5, "EUR", "", "", ""});

  std::vector<LoggedRecord> records = ReadAll(EventsPath());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].source, "analytics");
  EXPECT_EQ(records[0].name, "LEVEL_WIN_0007");
  EXPECT_EQ(records[0].detail, "");
  // Parameters are stored as a JSON array of name and value pairs, which keeps their order. The
  // number stays a number: 1.5 has no quotes, while AdMob has.
  EXPECT_EQ(records[1].detail, R"([{"name":"ad_platform","value":"AdMob"},{"name":"value","value":1.5}])");
  EXPECT_EQ(records[2].source, "attribution");
  EXPECT_EQ(records[2].name, "ad_revenue");
  EXPECT_NE(records[2].detail.find(R"("currency":"EUR")"), std::string::npos);
  // The time is written in UTC with milliseconds, in the form 2025-05-01T09:00:00.123Z.
  EXPECT_TRUE(std::regex_match(records[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << records[0].time;
}

// Logs from inside a frame, as the game's code does, and looks at the log from another
// connection meanwhile.
class FrameLogger : public Engine::Component {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Whether or not its commits wait for the disk (a scratch folder's do not), the log commits alike.
class EventLogDurabilityTest : public LocalServicesFixture, public testing::WithParamInterface<Engine::Durability> {};

TEST_P(EventLogDurabilityTest, TheRecordsOfAFrameAreCommittedTogetherWhenItEnds) {
  // Passing the world is what ties the commits to its frames.
  auto log = std::make_shared<LocalEventLog>(EventsPath(), &world, GetParam());
  Engine::LocalAnalytics analytics(world, log);
  Engine::LocalAttribution attribution(world, log);
  // Starts at a count the log cannot have here, so the check for 0 fails if Update never ran.
  size_t seenInFrame = 99;
  auto* logger = world.CreateObject("logger")->AddComponent<FrameLogger>();
  logger->onUpdate = [&] {
    analytics.LogEvent("LEVEL_WIN_0007");
    attribution.TrackAdRevenue({"admob_sdk", 1.5, "EUR", "", "", ""});
    analytics.LogEvent("OPEN_HOME");
    // This read happens while the frame's records are still uncommitted. It must succeed without
    // waiting for the writer and must find nothing.
    seenInFrame = ReadAll(EventsPath()).size();
    // Keeps later frames from logging again. It has to be the last statement, because it drops the
    // very lambda that is running, with its captures.
    logger->onUpdate = nullptr;
  };
  runner.Step();  // Start
  runner.Step();
  EXPECT_EQ(seenInFrame, 0u);
  std::vector<LoggedRecord> records = ReadAll(EventsPath());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "LEVEL_WIN_0007");
  EXPECT_EQ(records[1].name, "ad_revenue");
  EXPECT_EQ(records[2].name, "OPEN_HOME");
  // Outside a frame a record is in the log at once.
  analytics.LogEvent("LEVEL_PLAY_0008");
  // Three records from the frame and this one make 4, with no further step in between.
  EXPECT_EQ(ReadAll(EventsPath()).size(), 4u);
}

// The name function gives the two runs the endings Synced and Unsynced instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Log, EventLogDurabilityTest,
                         testing::Values(Engine::Durability::Synced, Engine::Durability::Unsynced),
                         [](const testing::TestParamInfo<Engine::Durability>& test) {
                           return test.param == Engine::Durability::Synced ? "Synced" : "Unsynced";
                         });

TEST_F(LocalServicesFixture, ALogClosedMidFrameKeepsWhatTheFrameWrote) {
  size_t kept = 0;
  auto* logger = world.CreateObject("logger")->AddComponent<FrameLogger>();
  logger->onUpdate = [&] {
    {
      // The log's owners are gone at the end of this block, while the frame is still running.
      // Closing must therefore commit the waiting record itself, and the read after the block
      // finds it before the frame has ended.
      auto log = std::make_shared<LocalEventLog>(EventsPath(), &world);
      Engine::LocalAnalytics(world, log).LogEvent("LEVEL_LOSE_0003");
    }
    kept = ReadAll(EventsPath()).size();
    logger->onUpdate = nullptr;
  };
  runner.Step();
  runner.Step();
  EXPECT_EQ(kept, 1u);
}

TEST_F(LocalServicesFixture, TailKeepsTheNewestRecordsOldestFirst) {
  auto log = std::make_shared<LocalEventLog>(EventsPath());
  Engine::LocalAnalytics analytics(world, log);
  for (const char* name : {"A", "B", "C", "D"}) analytics.LogEvent(name);
  // Of A, B, C and D a tail of 2 picks the newest two, yet returns them in the order they were
  // written: C, then D.
  std::vector<LoggedRecord> records = ReadAll(EventsPath(), 2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "C");
  EXPECT_EQ(records[1].name, "D");
}

// No log was opened here, so there is no database yet. ReadAll also expects success, so a missing
// file must not count as an error.
TEST_F(LocalServicesFixture, MissingLogReadsAsEmpty) { EXPECT_TRUE(ReadAll(EventsPath()).empty()); }

TEST_F(LocalServicesFixture, DependencyCheckAnswersAvailableOnTheNextFrame) {
  Engine::LocalAnalytics analytics(world, std::make_shared<LocalEventLog>(EventsPath()));
  std::string status;
  analytics.CheckAndFixDependencies([&status](const std::string& s) { status = s; });
  // The answer must not come from inside the call, as callers may still be setting themselves up;
  // it arrives with the next step.
  EXPECT_EQ(status, "");
  runner.Step();
  EXPECT_EQ(status, Engine::Analytics::kDependenciesAvailable);
}

TEST_F(LocalServicesFixture, UnusableLogAnswersUnavailable) {
  // A folder with another folder in it takes the place of the database file, so it can neither be
  // opened as a file nor cleared away as an empty folder.
  std::filesystem::create_directories(dataDir / "events.db" / "in-the-way");
  auto log = std::make_shared<LocalEventLog>(EventsPath());
  EXPECT_FALSE(log->isOpen());
  Engine::LocalAnalytics analytics(world, log);
  std::string status;
  analytics.CheckAndFixDependencies([&status](const std::string& s) { status = s; });
  runner.Step();
  EXPECT_NE(status, Engine::Analytics::kDependenciesAvailable);
  analytics.LogEvent("LEVEL_PLAY_0001");  // dropped, and the game goes on
}

TEST_F(LocalServicesFixture, AttributionStartNeverRecordsTheToken) {
  auto log = std::make_shared<LocalEventLog>(EventsPath());
  Engine::LocalAttribution attribution(world, log);
  std::string sinkLines;
  bool launchTracked = false;
  Engine::AttributionConfig config;
  config.appToken = "secret-token-123";
  // Gathers what attribution reports about itself, the second place besides the log where the
  // token could turn up.
  config.logSink = [&sinkLines](std::string_view line) { sinkLines.append(line); };
  config.onLaunchTracked = [&launchTracked](const Engine::TrackingReport&) { launchTracked = true; };
  attribution.Start(config);
  runner.Step();
  EXPECT_TRUE(launchTracked);
  std::vector<LoggedRecord> records = ReadAll(EventsPath());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "start");
  EXPECT_EQ(records[0].detail.find("secret-token-123"), std::string::npos);
  EXPECT_EQ(sinkLines.find("secret-token-123"), std::string::npos);
  // The sink still says that a token was set, so a missing one can be noticed without showing its
  // value.
  EXPECT_NE(sinkLines.find("app token set"), std::string::npos);
}

TEST_F(LocalServicesFixture, EventsCommandPrintsOneRecordPerLine) {
  {
    // The inner block closes the log before another process opens the same database.
    auto log = std::make_shared<LocalEventLog>(EventsPath());
    Engine::LocalAnalytics analytics(world, log);
    for (const char* name : {"OPEN_HOME", "LEVEL_PLAY_0001", "LEVEL_WIN_0001"}) analytics.LogEvent(name);
  }
  auto [all, status] = RunSpireleap("events --data-dir " + dataDir.string());
  EXPECT_EQ(status, 0);
  // Each line is time, source and name with tabs between them. An empty detail adds no fourth
  // column, or the newline would not follow the name.
  EXPECT_TRUE(std::regex_match(all, std::regex(R"((\S+\tanalytics\t(OPEN_HOME|LEVEL_PLAY_0001|LEVEL_WIN_0001)\n){3})")))
      << all;
  auto [tail, tailStatus] = RunSpireleap("events --data-dir " + dataDir.string() + " --tail 1");
  EXPECT_EQ(tailStatus, 0);
  EXPECT_NE(tail.find("\tLEVEL_WIN_0001\n"), std::string::npos);
  EXPECT_EQ(tail.find("OPEN_HOME"), std::string::npos);
}

// The name ends up in the test's name, so it must be unique and made of letters, digits or
// underscores.
struct UsageCase {
  const char* name;
  const char* arguments;
};

class EventsCommandUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(EventsCommandUsageTest, ExitsWithAUsageError) { EXPECT_EQ(RunSpireleap(GetParam().arguments).second, 2); }

// A negative tail is refused on the command line, although LocalEventLog::Read itself takes -1 for
// the whole log.
INSTANTIATE_TEST_SUITE_P(Arguments, EventsCommandUsageTest,
                         testing::Values(UsageCase{"UnknownOption", "events --since yesterday"},
                                         UsageCase{"TailWithoutNumber", "events --tail"},
                                         UsageCase{"TailNotANumber", "events --tail many"},
                                         UsageCase{"NegativeTail", "events --tail -3"},
                                         UsageCase{"DataDirWithoutFolder", "events --data-dir"}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace AdsTest
