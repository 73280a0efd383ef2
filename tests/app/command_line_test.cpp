// The command line as a whole: every command explains itself on --help, and a wrong command
// line names the command, says what is wrong and where the help is, with exit status 2.
#include <gtest/gtest.h>

#include <string>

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
       "spireleap screenshots: --level takes a level number from 1, not 'two'\nTry 'spireleap screenshots --help'.\n"},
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

}  // namespace
