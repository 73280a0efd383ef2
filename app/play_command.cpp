#include "app/play_command.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_session.h"
#include "app/usage.h"
#include "platform/local/local_ads.h"
#include "platform/log.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/services/services.h"

namespace App {
namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
  char* end = nullptr;
  long a = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long b = std::strtol(rest, &end, 10);
  if (end == rest || *end != '\0' || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  SessionOptions session;
  Engine::SdlOptions window;
  Engine::SdlRunOptions run;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--offline") {
      session.offline = true;
      continue;
    }
    if (a != "--data-dir" && a != "--levels" && a != "--remote-config" && a != "--window" && a != "--screenshot" &&
        a != "--quit-after")
      return UsageError("play", "unknown option '" + a + "'");
    if (i + 1 >= args.size()) return UsageError("play", a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--data-dir") {
      session.dataDir = v;
    } else if (a == "--levels") {
      session.levelsFile = v;
    } else if (a == "--remote-config") {
      session.remoteConfigFile = v;
    } else if (a == "--window") {
      if (!ParseSize(v, window.windowWidth, window.windowHeight))
        return UsageError("play", "--window needs a size such as 540x960, not '" + v + "'");
    } else if (a == "--screenshot") {
      run.screenshotPath = v;
    } else {
      char* end = nullptr;
      double seconds = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || seconds <= 0)
        return UsageError("play", "--quit-after needs a number of seconds, not '" + v + "'");
      run.quitAfterSeconds = seconds;
    }
  }

  GameSession game(session);
  std::string error;
  if (!game.LoadLevels(error)) {
    std::fprintf(stderr, "spireleap play: %s\n", error.c_str());
    return 1;
  }
  try {
    Engine::SdlRunner runner(game.world(), window);
    game.Boot(true);
    if (auto notifier =
            std::dynamic_pointer_cast<Engine::LocalAppStateNotifier>(Engine::ServicesOf(game.world()).appState))
      runner.onAppStateChanged = [notifier](Engine::AppState state) { notifier->Report(state); };
    if (!runner.Run(run)) {
      std::fprintf(stderr, "spireleap play: could not save the screenshot to %s\n", run.screenshotPath.c_str());
      return 1;
    }
  } catch (const Engine::SdlError& e) {
    std::fprintf(stderr, "spireleap play: cannot open the window: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace App
