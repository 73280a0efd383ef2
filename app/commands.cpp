/*
 * Picks a sub-command by the first argument and returns its exit status. Run answers the general
 * help and version requests itself, then looks the name up in a table that pairs each command with
 * its function and its help text. A request for help is met before the command sees its arguments,
 * and file system exceptions from a command end here as one line and status 1. The commands that
 * list notifications, list events and pack rigs are implemented here too; the others come from
 * their own headers.
 */
#include "app/commands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/check_levels_command.h"
#include "app/game_session.h"
#include "app/generate_levels_command.h"
#include "app/play_command.h"
#include "app/screenshots_command.h"
#include "app/sim_command.h"
#include "app/solve_command.h"
#include "app/usage.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/outside/local/desktop/local_notifications.h"
#include "platform/engine/rig_pack.h"

namespace App {
namespace {

// Written by hand apart from kCommands, so a command added to or renamed in the table needs the
// same change here.
constexpr const char* kUsage =
    "Usage: spireleap [COMMAND] [OPTIONS]\n"
    "\n"
    "A portrait tower puzzle: drag the hero onto a floor, win every fight with more power.\n"
    "\n"
    "Commands:\n"
    "  play           the game in a window (the default of ./play.sh)\n"
    "  sim            play headless from a level or the home screen and print the result as JSON\n"
    "  screenshots    play a short tour in a window and save a picture of each step\n"
    "  solve          a shortest winning order of drops: --level N [--levels FILE]\n"
    "  check-levels   check that every level is valid and can be won [FILE]\n"
    "  generate-levels  write the level file from a seed: --seed S [--out FILE]\n"
    "  pack-rigs      write the board rigs' pack beside them, read ahead [--out FILE]\n"
    "  notifications  list the scheduled comeback notifications [--data-dir DIR]\n"
    "  events         print the analytics and attribution records [--data-dir DIR] [--tail N]\n"
    "  --help, -h     show this help (after a command: that command's help)\n"
    "  --version      show the version\n";

// Why `dataDir`, named on the command line, cannot be read from; "" when it is a folder.
std::string DataFolderProblem(const std::string& dataDir) {
  // The error_code form of status reports a failure through ec instead of throwing, so the caller
  // can print a reason of its own.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(dataDir, ec);
  if (std::filesystem::is_directory(status)) return "";
  // Comes before the test of ec because a missing path may set ec as well; in the other order the
  // user would get the system's wording instead of this plainer message.
  if (status.type() == std::filesystem::file_type::not_found) return "there is no data folder " + dataDir;
  if (ec) return "cannot use " + dataDir + " as the data folder: " + ec.message();
  return "cannot use " + dataDir + " as the data folder: it is not a folder";
}

// One line per scheduled notification: delivery time, title, body and icons, tab-separated.
int Notifications(const std::vector<std::string>& args) {
  std::string dataDir;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--data-dir") return UsageError("notifications", "unknown option '" + args[i] + "'");
    if (++i == args.size()) return UsageError("notifications", "--data-dir needs a folder");
    dataDir = args[i];
  }
  // Without --data-dir the string stays empty, the folder check is skipped and PathIn receives the
  // empty string. If the option is repeated, the last folder counts.
  if (std::string problem = dataDir.empty() ? "" : DataFolderProblem(dataDir); !problem.empty()) {
    std::fprintf(stderr, "spireleap notifications: %s\n", problem.c_str());
    return 1;
  }
  std::string path = Engine::LocalNotificationStore::PathIn(dataDir);
  const auto scheduled = Engine::LocalNotificationStore::ReadScheduled(path);
  if (!scheduled) {
    std::fprintf(stderr, "spireleap: cannot read %s: %s\n", path.c_str(), scheduled.reason().c_str());
    return 1;
  }
  for (const auto& s : *scheduled) {
    const Engine::LocalNotification& n = s.notification;
    std::printf("%s\t%s\t%s\t%s\t%s\n", Engine::FormatLocalTime(n.deliveryTime).c_str(), n.title.c_str(),
                n.body.c_str(), n.smallIcon.c_str(), n.largeIcon.c_str());
  }
  return 0;
}

// One line per recorded event, oldest first: time, source, name and parameters, tab-separated.
int Events(const std::vector<std::string>& args) {
  std::string dataDir;
  // Stands for "no --tail given". The accepted range starts at 0, so a user cannot enter -1, and
  // --tail 0 stays distinct from leaving the option out.
  int tail = -1;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (++i == args.size()) return UsageError("events", "--data-dir needs a folder");
      dataDir = args[i];
    } else if (args[i] == "--tail") {
      if (++i == args.size()) return UsageError("events", "--tail needs a number");
      if (!ParseWholeNumber(args[i], 0, INT_MAX, tail))
        return UsageError("events", "--tail needs a number of 0 or more, not '" + args[i] + "'");
    } else {
      return UsageError("events", "unknown option '" + args[i] + "'");
    }
  }
  // A folder given by name must be there; without one, a game never played has no records.
  if (std::string problem = dataDir.empty() ? "" : DataFolderProblem(dataDir); !problem.empty()) {
    std::fprintf(stderr, "spireleap events: %s\n", problem.c_str());
    return 1;
  }
  std::string path = Engine::LocalEventLog::PathIn(dataDir);
  const auto records = Engine::LocalEventLog::Read(path, tail);
  if (!records) {
    std::fprintf(stderr, "spireleap: cannot read %s: %s\n", path.c_str(), records.reason().c_str());
    return 1;
  }
  for (const auto& r : *records) std::printf("%s\n", Engine::LocalEventLog::Format(r).c_str());
  return 0;
}

// The board rigs of the content folder, read ahead into the pack the game reads them from.
int PackRigs(const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--out") return UsageError("pack-rigs", "unknown option '" + args[i] + "'");
    if (++i == args.size()) return UsageError("pack-rigs", "--out needs a file");
    out = args[i];
  }
  const Engine::Result<std::string> content = FindContentDir();
  if (!content) {
    std::fprintf(stderr, "spireleap pack-rigs: %s\n", content.reason().c_str());
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::path(*content) / "content" / "rigs";
  std::vector<std::string> rigs;
  std::error_code ec;
  // Opening the folder with ec does not throw: if that fails, the loop has no entries and rigs
  // stays empty. Advancing the iterator can still throw a filesystem_error, which Run catches. The
  // extension must be exactly ".json", in lower case.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) rigs.push_back(entry.path().string());
  // Directory iteration has no specified order; sorting hands the same folder's rigs to the pack
  // writer in the same order on each run.
  std::sort(rigs.begin(), rigs.end());
  // The default output lies in the folder just listed, but the list is complete before the pack is
  // written.
  if (out.empty()) out = (folder / Engine::RigPack::kFileName).string();
  if (Engine::Result<> written = Engine::RigPack::Write(rigs, out); !written) {
    std::fprintf(stderr, "spireleap pack-rigs: %s\n", written.reason().c_str());
    return 1;
  }
  std::printf("%s: %zu rigs\n", out.c_str(), rigs.size());
  return 0;
}

// One row of the dispatch table. name is compared with the first argument, run gets the whole
// argument list with that name still at index 0, which is why the commands here start parsing at
// 1, and help builds the text for --help.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  std::string (*help)();
};

// The usage constants are wrapped in lambdas without captures, which convert to the plain function
// pointer that help needs; SimHelp is passed directly. Names must be unique, as Run stops at the
// first match.
const Command kCommands[] = {
    {"play", PlayCommand, [] { return std::string(kPlayUsage); }},
    {"sim", SimCommand, SimHelp},
    {"screenshots", ScreenshotsCommand, [] { return std::string(kScreenshotsUsage); }},
    {"solve", SolveCommand, [] { return std::string(kSolveUsage); }},
    {"check-levels", CheckLevelsCommand, [] { return std::string(kCheckLevelsUsage); }},
    {"generate-levels", GenerateLevelsCommand, [] { return std::string(kGenerateLevelsUsage); }},
    {"pack-rigs", PackRigs, [] { return std::string(kPackRigsUsage); }},
    {"notifications", Notifications, [] { return std::string(kNotificationsUsage); }},
    {"events", Events, [] { return std::string(kEventsUsage); }},
};

// Looks at each argument after the command name without knowing which are option values, so
// "check-levels --chart -h" prints help rather than naming a chart file "-h".
bool AsksForHelp(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") return true;
  return false;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  // The empty test must stay first, since args[0] does not exist in an empty list. Running with no
  // command counts as asking for help and returns 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("spireleap %s\n", SPIRELEAP_VERSION);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    if (AsksForHelp(args)) {
      std::fputs(command.help().c_str(), stdout);
      return 0;
    }
    // Every path the commands meet is checked where it is used; a fault of the file system
    // that still comes through ends the command with one line, never an abort, and with
    // every scratch folder of the run removed on the way out.
    try {
      return command.run(args);
    } catch (const std::filesystem::filesystem_error& e) {
      // A filesystem_error may carry no path, in which case the message says "a file".
      std::fprintf(stderr, "spireleap %s: cannot use %s: %s\n", command.name,
                   e.path1().empty() ? "a file" : e.path1().c_str(), e.code().message().c_str());
      return 1;
    }
  }
  // A leading dash only changes the wording: "--foo" is called an unknown option and "foo" an
  // unknown command. Both return 2, the status for usage errors.
  std::fprintf(stderr, "spireleap: %s '%s'\nTry 'spireleap --help'.\n",
               args[0].rfind("-", 0) == 0 ? "unknown option" : "unknown command", args[0].c_str());
  return 2;
}

}  // namespace App
