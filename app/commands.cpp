#include "app/commands.h"

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/local/local_analytics.h"
#include "app/check_levels_command.h"
#include "app/generate_levels_command.h"
#include "app/play_command.h"
#include "app/screenshots_command.h"
#include "app/sim_command.h"
#include "app/solve_command.h"
#include "platform/local/local_notifications.h"

namespace App {
namespace {

constexpr const char* kUsage =
    "Usage: spireleap [COMMAND] [OPTIONS]\n"
    "\n"
    "A portrait tower puzzle: drag the hero onto a floor, win every fight with more power.\n"
    "\n"
    "Commands:\n"
    "  play           the game in a window (the default of ./play.sh)\n"
    "  sim            play a level headless and print the result as JSON\n"
    "  screenshots    play a short tour in a window and save a picture of each step\n"
    "  solve          a shortest winning order of drops: --level N [--levels FILE]\n"
    "  check-levels   check that every level is valid and can be won [FILE]\n"
    "  generate-levels  write the level file from a seed: --seed S [--out FILE]\n"
    "  notifications  list the scheduled comeback notifications [--data-dir DIR]\n"
    "  events         print the analytics and attribution records [--data-dir DIR] [--tail N]\n"
    "  --help, -h     show this help\n"
    "  --version      show the version\n";

int Usage(const std::string& message) {
  std::fprintf(stderr, "spireleap: %s\nTry 'spireleap --help'.\n", message.c_str());
  return 2;
}

// One line per scheduled notification: delivery time, title, body and icons, tab-separated.
int Notifications(const std::vector<std::string>& args) {
  std::string dataDir;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--data-dir") return Usage("unknown option '" + args[i] + "' for notifications");
    if (++i == args.size()) return Usage("--data-dir needs a folder");
    dataDir = args[i];
  }
  std::string path = Engine::LocalNotificationStore::PathIn(dataDir);
  std::vector<Engine::ScheduledNotification> scheduled;
  std::string error;
  if (!Engine::LocalNotificationStore::ReadScheduled(path, scheduled, error)) {
    std::fprintf(stderr, "spireleap: cannot read %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  for (const auto& s : scheduled) {
    const Engine::LocalNotification& n = s.notification;
    std::printf("%s\t%s\t%s\t%s\t%s\n", Engine::FormatLocalTime(n.deliveryTime).c_str(), n.title.c_str(),
                n.body.c_str(), n.smallIcon.c_str(), n.largeIcon.c_str());
  }
  return 0;
}

// One line per recorded event, oldest first: time, source, name and parameters, tab-separated.
int Events(const std::vector<std::string>& args) {
  std::string dataDir;
  int tail = -1;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (++i == args.size()) return Usage("--data-dir needs a folder");
      dataDir = args[i];
    } else if (args[i] == "--tail") {
      if (++i == args.size()) return Usage("--tail needs a number");
      try {
        size_t used = 0;
        tail = std::stoi(args[i], &used);
        if (used != args[i].size() || tail < 0) throw std::invalid_argument(args[i]);
      } catch (const std::exception&) {
        return Usage("--tail needs a number of 0 or more, not '" + args[i] + "'");
      }
    } else {
      return Usage("unknown option '" + args[i] + "' for events");
    }
  }
  std::string path = Engine::LocalEventLog::PathIn(dataDir);
  std::vector<Engine::LoggedRecord> records;
  std::string error;
  if (!Engine::LocalEventLog::Read(path, tail, records, error)) {
    std::fprintf(stderr, "spireleap: cannot read %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  for (const auto& r : records) std::printf("%s\n", Engine::LocalEventLog::Format(r).c_str());
  return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("spireleap %s\n", SPIRELEAP_VERSION);
    return 0;
  }
  if (args[0] == "play") return PlayCommand(args);
  if (args[0] == "screenshots") return ScreenshotsCommand(args);
  if (args[0] == "sim") return SimCommand(args);
  if (args[0] == "solve") return SolveCommand(args);
  if (args[0] == "check-levels") return CheckLevelsCommand(args);
  if (args[0] == "generate-levels") return GenerateLevelsCommand(args);
  if (args[0] == "notifications") return Notifications(args);
  if (args[0] == "events") return Events(args);
  if (args[0].rfind("-", 0) == 0) return Usage("unknown option '" + args[0] + "'");
  return Usage("unknown command '" + args[0] + "'");
}

}  // namespace App
