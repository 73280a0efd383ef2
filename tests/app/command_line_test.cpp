// The command line as a whole: every command explains itself on --help, and a wrong command
// line names the command, says what is wrong and where the help is, with exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/temp_dir.h"
#include "tests/app/level_command_run.h"

namespace {

using LevelCommandTest::Spireleap;

const char* const kCommands[] = {"play",          "sim",   "screenshots", "solve", "check-levels", "generate-levels",
                                 "notifications", "events"};

TEST(CommandLineTest, EveryCommandPrintsItsOwnHelp) {
  for (const char* command : kCommands) {
    for (const char* flag : {"--help", "-h"}) {
      LevelCommandTest::Run run = Spireleap(std::string(command) + " " + flag);
      EXPECT_EQ(run.status, 0) << command << " " << flag << ": " << run.err;
      EXPECT_EQ(run.out.rfind("Usage: spireleap " + std::string(command) + " ", 0), 0u) << command << ": " << run.out;
      EXPECT_EQ(run.err, "") << command;
    }
  }
  // The program's own help lists every command.
  LevelCommandTest::Run run = Spireleap("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* command : kCommands)
    EXPECT_NE(run.out.find("  " + std::string(command) + " "), std::string::npos) << command;
}

struct WrongLine {
  const char* arguments;
  const char* err;  // the whole standard error
};

TEST(CommandLineTest, AWrongCommandLineSaysWhatAndWhere) {
  const WrongLine lines[] = {
      {"dance", "spireleap: unknown command 'dance'\nTry 'spireleap --help'.\n"},
      {"--loud", "spireleap: unknown option '--loud'\nTry 'spireleap --help'.\n"},
      {"play --window 10x10",
       "spireleap play: --window needs a size such as 540x960, not '10x10'\n"
       "Try 'spireleap play --help'.\n"},
      {"sim --level", "spireleap sim: --level needs a value\nTry 'spireleap sim --help'.\n"},
      {"screenshots --out /tmp/x --level two",
       "spireleap screenshots: --level takes a level number from 1 to 200, not 'two'\nTry 'spireleap screenshots "
       "--help'.\n"},
      {"screenshots --drop 1:0",
       "spireleap screenshots: unknown option '--drop'\nTry 'spireleap screenshots --help'.\n"},
      {"events --tail many",
       "spireleap events: --tail needs a number of 0 or more, not 'many'\nTry 'spireleap events --help'.\n"},
      {"notifications --all",
       "spireleap notifications: unknown option '--all'\nTry 'spireleap notifications --help'.\n"},
      {"check-levels a.json b.json",
       "spireleap check-levels: takes at most one level file\nTry 'spireleap check-levels --help'.\n"},
  };
  for (const WrongLine& line : lines) {
    LevelCommandTest::Run run = Spireleap(line.arguments);
    EXPECT_EQ(run.status, 2) << line.arguments;
    EXPECT_EQ(run.err, line.err) << line.arguments;
    EXPECT_EQ(run.out, "") << line.arguments;
  }
}

// Every number is the whole argument in plain decimal, finite and in range; anything else is
// a usage error of that command. Each line names the value it refuses.
TEST(CommandLineTest, EveryNumberIsReadStrictly) {
  struct Number {
    const char* command;
    const char* arguments;
    const char* shown;  // how the refused value appears in the message
  };
  const Number numbers[] = {
      {"play", "--quit-after nan", "'nan'"},
      {"play", "--quit-after inf", "'inf'"},
      {"play", "--quit-after 1e400", "'1e400'"},
      {"play", "--quit-after -3", "'-3'"},
      {"play", "--quit-after 0", "'0'"},
      {"play", "--quit-after ' 2'", "' 2'"},
      {"play", "--quit-after 1e2", "'1e2'"},
      {"play", "--quit-after 0x10", "'0x10'"},
      {"play", "--window 540x960x", "'540x960x'"},
      {"play", "--window ' 540x960'", "' 540x960'"},
      {"play", "--window 540x+960", "'540x+960'"},
      {"sim", "--level ' 5'", "' 5'"},
      {"sim", "--level +5", "'+5'"},
      {"sim", "--level 5.0", "'5.0'"},
      {"sim", "--level 0x10", "'0x10'"},
      {"sim", "--level 99999999999", "'99999999999'"},
      {"sim", "--level 1 --seed -1", "'-1'"},
      {"sim", "--level 1 --seed 1e30", "'1e30'"},
      {"sim", "--level 1 --seed 18446744073709551616", "'18446744073709551616'"},
      {"sim", "--level 1 --drop 1:+0", "'1:+0'"},
      {"sim", "--level 1 --drop-at nan,1", "'nan,1'"},
      {"sim", "--level 1 --drop-at 1e400,0", "'1e400,0'"},
      {"sim", "--level 1 --drop-at 1e1,2E0", "'1e1,2E0'"},
      {"sim", "--level 1 --wait 1e1", "'1e1'"},
      {"solve", "--level +1", "'+1'"},
      {"solve", "--level ''", "''"},
      {"screenshots", "--out /tmp/x --level 201", "'201'"},
      {"generate-levels", "--seed 1e30", "'1e30'"},
      {"generate-levels", "--seed 4 --count 1001", "'1001'"},
      {"generate-levels", "--seed 4 --count ' 5'", "' 5'"},
      {"events", "--tail -1", "'-1'"},
      {"events", "--tail +3", "'+3'"},
  };
  for (const Number& n : numbers) {
    const std::string line = std::string(n.command) + " " + n.arguments;
    LevelCommandTest::Run run = Spireleap(line);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.err.rfind("spireleap " + std::string(n.command) + ": ", 0), 0u) << line << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("not ") + n.shown + "\nTry 'spireleap " + n.command + " --help'.\n"),
              std::string::npos)
        << line << ": " << run.err;
    EXPECT_EQ(run.out, "") << line;
  }
  // The ends of each range are still taken.
  EXPECT_EQ(Spireleap("sim --level 1 --seed 18446744073709551615 --levels '" +
                      LevelCommandTest::DataFile("sim_small.json") + "'")
                .status,
            0);
  EXPECT_EQ(Spireleap("generate-levels --seed 0 --count 1").status, 0);
}

// The windowing and sound libraries come with the window module, which only the commands that
// open a window load: the others start without them.
TEST(CommandLineTest, CommandsWithoutAWindowLoadNoSdl) {
  // The dynamic loader names every library it loads.
  auto traced = [](const std::string& arguments) {
    return Spireleap(arguments, SPIRELEAP_SOURCE_DIR, "export LD_DEBUG=libs");
  };
  const LevelCommandTest::Run runs[] = {traced("--version"), traced("sim --level 1 --drop 1:0"), traced("play --help")};
  for (const LevelCommandTest::Run& run : runs) {
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.err.find("libsqlite3"), std::string::npos) << "the loader did not report: " << run.err;
    EXPECT_EQ(run.err.find("SDL"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("spireleap-window"), std::string::npos) << run.out;
  }
}

// The window module is looked for beside the program, then in the installed module folder;
// without it a window cannot open, and the command says every place it looked. (A lone copy
// of the program is told where the content is: it has none beside it.)
TEST(CommandLineTest, WithoutItsWindowModuleTheProgramSaysWhatIsMissing) {
  TestSupport::TempDir dir("spireleap-no-module");
  const std::filesystem::path copy = std::filesystem::path(dir.path()) / "bin" / "spireleap";
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(SPIRELEAP_BINARY, copy);
  const std::string content = "export SPIRELEAP_CONTENT_DIR='" SPIRELEAP_SOURCE_DIR "'";
  const std::string missing = "cannot load the window module: there is no spireleap-window.so at " + dir.path() +
                              "/bin/spireleap-window.so nor " + dir.path() + "/lib/spireleap/spireleap-window.so";
  const std::pair<const char*, const char*> commands[] = {{"play", "play --data-dir data --quit-after 0.1"},
                                                          {"screenshots", "screenshots --out shots"}};
  for (const auto& [name, line] : commands) {
    LevelCommandTest::Run run = Spireleap(line, dir.path(), content, copy.string());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind(std::string("spireleap ") + name + ": cannot open the window: " + missing + "\n", 0), 0u)
        << run.err;
  }
  // The commands without a window need no module.
  EXPECT_EQ(Spireleap("sim --level 1 --drop 1:0", dir.path(), content, copy.string()).status, 0);
}

}  // namespace
