// Files that are not ours: what the commands write is whole or not there, what they read is
// found the same way by every command, and nothing outside what a command was told to use is
// touched. A refusal is one line on standard error with a non-zero exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/level_command_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using LevelCommandTest::DataFile;
using LevelCommandTest::Slurp;
using LevelCommandTest::Spireleap;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Replaces every "{dir}" with the case's own folder.
std::string InDir(std::string text, const std::string& dir) {
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size()))
    text.replace(at, 5, dir);
  return text;
}

// Names of what a folder holds, sorted, for "nothing else was left there".
std::string Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) joined += n + " ";
  return joined;
}

struct FileCase {
  const char* name;
  std::function<void(const fs::path&)> setup;  // makes the fixture in the case's folder
  std::string arguments;                       // "{dir}" is the case's folder
  int status;
  std::string err;    // a part of standard error ("{dir}" as above); empty: none expected
  bool runInDir;      // run from the case's folder rather than from the source folder
  std::string shell;  // run in the shell just before the command
  // What must hold afterwards; gives a description of what went wrong, empty when all is well.
  std::function<std::string(const fs::path&, const LevelCommandTest::Run&)> after;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FilesTest : public testing::TestWithParam<FileCase> {};

TEST_P(FilesTest, TouchesOnlyWhatItWasGiven) {
  const FileCase& c = GetParam();
  TestSupport::TempDir dir("spireleap-files");
  ASSERT_FALSE(dir.path().empty());
  if (c.setup) c.setup(dir.path());
  LevelCommandTest::Run run = Spireleap(InDir(c.arguments, dir.path()), c.runInDir ? dir.path() : SPIRELEAP_SOURCE_DIR,
                                        InDir(c.shell, dir.path()));
  EXPECT_EQ(run.status, c.status) << run.err;
  if (!c.err.empty()) {
    EXPECT_NE(run.err.find(InDir(c.err, dir.path())), std::string::npos) << run.err;
  }
  if (c.status != 0) {
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line for one failure:\n" << run.err;
    EXPECT_EQ(run.out, "");
  }
  if (c.after) {
    EXPECT_EQ(c.after(dir.path(), run), "");
  }
}

const std::string kOld = "the designer's own file\n";

// A name longer than any one the file system takes.
const std::string kTooLong(300, 'x');

// A temporary folder of a run that has ended: its marker is there, and no process holds it.
void EndedRun(const fs::path& folder) {
  Write(folder / ".run", "");
  Write(folder / "save.db", kOld);
}

std::string Unchanged(const fs::path& file) {
  return Slurp(file) == kOld ? "" : file.string() + " was changed to: " + Slurp(file).substr(0, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FilesTest,
    testing::Values(
        // The tour plays from a data folder of its own; what the picture folder holds stays.
        FileCase{"ScreenshotsLeaveTheOutFoldersDataAlone",
                 [](const fs::path& d) { Write(d / "out" / ".data" / "save.db", kOld); },
                 "screenshots --out {dir}/out --levels '" + DataFile("few_levels.json") + "' --level 3", 1,
                 "needs level 4 after it", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "out" / ".data" / "save.db"); }},
        FileCase{"ScreenshotsIntoAFileRefuse", [](const fs::path& d) { Write(d / "hostname", kOld); },
                 "screenshots --out {dir}/hostname", 1, "cannot save pictures into {dir}/hostname: it is not a folder",
                 false, "", [](const fs::path& d, const auto&) { return Unchanged(d / "hostname"); }},
        // A disk that takes no more than 16 KB: forty levels (about 29 KB) do not fit, the old
        // file stays and no piece of the new one is left beside it.
        FileCase{"GeneratedLevelsOnAFullDiskLeaveTheOldFile", [](const fs::path& d) { Write(d / "levels.json", kOld); },
                 "generate-levels --seed 4 --count 40 --out {dir}/levels.json", 1,
                 "cannot write {dir}/levels.json: File too large", false, "trap '' XFSZ; ulimit -f 16",
                 [](const fs::path& d, const auto&) {
                   std::string listing = Listing(d);
                   return Unchanged(d / "levels.json") + (listing == "levels.json " ? "" : "left: " + listing);
                 }},
        FileCase{"GeneratedLevelsNeverReplaceAFolder",
                 [](const fs::path& d) { Write(d / "levels.json" / "inside.txt", kOld); },
                 "generate-levels --seed 4 --count 2 --out {dir}/levels.json", 1, "it is not a plain file", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "levels.json" / "inside.txt"); }},
        FileCase{"GeneratedLevelsNeverReplaceALink",
                 [](const fs::path& d) {
                   Write(d / "theirs.json", kOld);
                   fs::create_symlink(d / "theirs.json", d / "levels.json");
                 },
                 "generate-levels --seed 4 --count 2 --out {dir}/levels.json", 1, "it is not a plain file", false, "",
                 [](const fs::path& d, const auto&) {
                   return Unchanged(d / "theirs.json") + (fs::is_symlink(d / "levels.json") ? "" : "the link is gone");
                 }},
        FileCase{"GeneratedLevelsReplaceAFileWhole", [](const fs::path& d) { Write(d / "levels.json", kOld); },
                 "generate-levels --seed 4 --count 2 --out {dir}/levels.json", 0, "", false, "",
                 [](const fs::path& d, const auto& run) -> std::string {
                   if (run.out != "wrote 2 levels to " + (d / "levels.json").string() + "\n") return "said: " + run.out;
                   if (nlohmann::json::parse(Slurp(d / "levels.json"))["Items"].size() != 2) return "not 2 levels";
                   return Listing(d) == "levels.json " ? "" : "left: " + Listing(d);
                 }},
        // Without --out the levels go to standard output, never into a Data folder where the
        // shell happens to stand.
        FileCase{"GeneratedLevelsWithoutOutGoToStandardOutput",
                 [](const fs::path& d) { Write(d / "Data" / "LevelData.json", kOld); },
                 "generate-levels --seed 4 --count 3", 0, "", true, "",
                 [](const fs::path& d, const auto& run) -> std::string {
                   if (nlohmann::json::parse(run.out)["Items"].size() != 3) return "not 3 levels on standard output";
                   return Unchanged(d / "Data" / "LevelData.json");
                 }},
        // A Data folder where the shell stands is not the shipped content.
        FileCase{"SolveFindsTheShippedLevelsFromAnyFolder",
                 [](const fs::path& d) { Write(d / "Data" / "LevelData.json", "not the levels"); }, "solve --level 1",
                 0, "", true, "",
                 [](const fs::path&, const auto& run) { return run.out == "1:0\n" ? "" : "solved: " + run.out; }},
        FileCase{"CheckLevelsFindsTheShippedLevelsFromAnyFolder",
                 [](const fs::path& d) { Write(d / "Data" / "LevelData.json", "not the levels"); }, "check-levels", 0,
                 "", true, "",
                 [](const fs::path&, const auto& run) {
                   return run.out.find("200 levels: 0 with faulty records") != std::string::npos ? "" : run.out;
                 }},
        FileCase{"EventsOfAMissingFolderSaySo", nullptr, "events --data-dir {dir}/none", 1,
                 "spireleap events: there is no data folder {dir}/none", false, "",
                 [](const fs::path& d, const auto&) { return fs::exists(d / "none") ? "the folder was made" : ""; }},
        FileCase{"NotificationsOfAMissingFolderSaySo", nullptr, "notifications --data-dir {dir}/none", 1,
                 "there is no data folder {dir}/none", false, "", nullptr},
        // A run whose saved state cannot be written prints no "saved" result.
        FileCase{"SimOnAFileForADataFolderRefuses", [](const fs::path& d) { Write(d / "data", kOld); },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 1,
                 "cannot use {dir}/data as the data folder: it is not a folder", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "data"); }},
        // Scratch space only for a run that has no data folder of its own.
        FileCase{"SimWithADataFolderMakesNoTemporaryFolder",
                 [](const fs::path& d) { fs::create_directories(d / "tmp"); },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 0, "", false,
                 "export TMPDIR={dir}/tmp",
                 [](const fs::path& d, const auto&) {
                   return Listing(d / "tmp").empty() ? "" : "left in the temporary folder: " + Listing(d / "tmp");
                 }},
        // Not even while it runs: killed (here by a limit of one second of processor time, in a
        // day-long wait), such a run leaves nothing in the temporary folder.
        FileCase{"SimWithADataFolderKilledLeavesNoTemporaryFolder",
                 [](const fs::path& d) { fs::create_directories(d / "tmp"); },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") +
                     "' --data-dir {dir}/data --wait 86400 >/dev/null 2>&1; true",
                 0, "", false, "export TMPDIR={dir}/tmp; ulimit -t 1",
                 [](const fs::path& d, const auto&) {
                   return Listing(d / "tmp").empty() ? "" : "left in the temporary folder: " + Listing(d / "tmp");
                 }},
        // What runs killed before they could clean up left is removed; nothing else is: not a
        // folder a running copy holds, nor one without the marker, nor a link, nor what it
        // points at, nor a name of another pattern.
        FileCase{"SimRemovesTheTemporaryFoldersOfEndedRunsOnly",
                 [](const fs::path& d) {
                   EndedRun(d / "tmp" / "spireleap-sim-ended1");
                   EndedRun(d / "tmp" / "spireleap-sim-ended2");
                   EndedRun(d / "tmp" / "spireleap-sim-living");
                   Write(d / "tmp" / "spireleap-sim-nomark" / "save.db", kOld);
                   EndedRun(d / "tmp" / "spireleap-sim-longer1");
                   EndedRun(d / "tmp" / "spireleap-screenshots-ended");
                   EndedRun(d / "outside");
                   fs::create_directory_symlink(d / "outside", d / "tmp" / "spireleap-sim-linked");
                 },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "'", 0, "", false,
                 "export TMPDIR={dir}/tmp; exec 9<{dir}/tmp/spireleap-sim-living/.run; flock 9",
                 [](const fs::path& d, const auto&) {
                   const std::string kept =
                       "spireleap-screenshots-ended spireleap-sim-linked spireleap-sim-living spireleap-sim-longer1 "
                       "spireleap-sim-nomark ";
                   if (Listing(d / "tmp") != kept) return "the temporary folder holds: " + Listing(d / "tmp");
                   return Unchanged(d / "outside" / "save.db") +
                          Unchanged(d / "tmp" / "spireleap-sim-nomark" / "save.db");
                 }},
        // A path the file system cannot take is one line and exit 1, never an abort.
        FileCase{"SimOnADataFolderNameTooLong", nullptr,
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/" + kTooLong, 1,
                 "as the data folder: File name too long", false, "", nullptr},
        FileCase{"PlayOnADataFolderNameTooLong", nullptr, "play --quit-after 1 --data-dir {dir}/" + kTooLong, 1,
                 "spireleap play: cannot use {dir}/" + kTooLong + " as the data folder: File name too long", false, "",
                 nullptr},
        FileCase{"SimInALoopOfLinks", [](const fs::path& d) { fs::create_symlink("loop", d / "loop"); },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/loop/data", 1,
                 "cannot use {dir}/loop/data as the data folder: Too many levels of symbolic links", false, "",
                 nullptr},
        FileCase{"EventsInALoopOfLinks", [](const fs::path& d) { fs::create_symlink("loop", d / "loop"); },
                 "events --data-dir {dir}/loop/x", 1,
                 "spireleap events: cannot use {dir}/loop/x as the data folder: Too many levels of symbolic links",
                 false, "", nullptr},
        FileCase{"NotificationsOfAFolderNameTooLong", nullptr, "notifications --data-dir {dir}/" + kTooLong + "/y", 1,
                 "as the data folder: File name too long", false, "", nullptr},
        FileCase{"ScreenshotsIntoAFolderNameTooLong", nullptr, "screenshots --out {dir}/" + kTooLong, 1,
                 "cannot save pictures into {dir}/" + kTooLong + ": File name too long", false, "", nullptr},
        // The files of the data folder are never opened through a link, nor when they are a
        // pipe or have another name: sim refuses before playing, so it never reports a
        // saved result that did not reach the disk.
        FileCase{"SimWithALogThatIsAPipeRefuses",
                 [](const fs::path& d) {
                   fs::create_directories(d / "data");
                   mkfifo((d / "data" / "save.db-wal").c_str(), 0600);
                 },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 1,
                 "cannot use {dir}/data as the data folder: {dir}/data/save.db-wal is not a plain file (a pipe)", false,
                 "",
                 [](const fs::path& d, const auto&) {
                   return fs::is_fifo(d / "data" / "save.db-wal") ? "" : "the pipe was replaced";
                 }},
        FileCase{"SimNeverOpensTheEventOrNotificationFilesThroughALink",
                 [](const fs::path& d) {
                   fs::create_directories(d / "data");
                   fs::create_symlink(d / "outside-events.db", d / "data" / "events.db");
                   fs::create_symlink(d / "outside-notifications.db", d / "data" / "notifications.db");
                 },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 1,
                 "{dir}/data/events.db is a symbolic link", false, "",
                 [](const fs::path& d, const auto&) {
                   return fs::exists(d / "outside-events.db") || fs::exists(d / "outside-notifications.db")
                              ? "a file was made through a link"
                              : "";
                 }},
        FileCase{"EventsNeverReadThroughALink",
                 [](const fs::path& d) {
                   Write(d / "outside.db", kOld);
                   fs::create_symlink(d / "outside.db", d / "events.db");
                 },
                 "events --data-dir {dir}", 1, "{dir}/events.db is a symbolic link", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "outside.db"); }},
        FileCase{"SimWithASaveOfTwoNamesRefuses",
                 [](const fs::path& d) {
                   Write(d / "data" / "save.db", kOld);
                   fs::create_directories(d / "other");
                   fs::create_hard_link(d / "data" / "save.db", d / "other" / "save.db");
                 },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 1,
                 "{dir}/data/save.db has 1 other name(s) (hard links)", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "data" / "save.db"); }},
        FileCase{"SimWithASaveThatIsAFolderRefuses",
                 [](const fs::path& d) { Write(d / "data" / "save.db" / "x", kOld); },
                 "sim --level 1 --levels '" + DataFile("sim_small.json") + "' --data-dir {dir}/data", 1,
                 "its save.db is not a file the game can write", false, "",
                 [](const fs::path& d, const auto&) { return Unchanged(d / "data" / "save.db" / "x"); }}),
    [](const auto& test) { return test.param.name; });

}  // namespace
