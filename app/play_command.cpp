#include "app/play_command.h"

#include <cstdio>
#include <filesystem>

#include "app/game_session.h"
#include "app/usage.h"
#include "platform/outside/local/local_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/desktop/window.h"

namespace App {
namespace {

// The longest --quit-after: a run for automation, not a week-long session.
constexpr double kLongestRun = 1000000;

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  SessionOptions session;
  Engine::WindowOptions window;
  Engine::WindowRunOptions run;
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
      if (!ParseWindowSize(v, window.width, window.height))
        return UsageError("play", "--window needs a size such as 540x960, not '" + v + "'");
    } else if (a == "--screenshot") {
      run.screenshotPath = v;
    } else {
      double seconds = 0;
      if (!ParseDecimalNumber(v, 0, kLongestRun, seconds) || seconds <= 0)
        return UsageError("play", "--quit-after needs a number of seconds above 0 and up to 1000000, not '" + v + "'");
      run.quitAfterSeconds = seconds;
    }
  }

  // The window comes first and shows the loader's screen; the save, the levels, the sound
  // device, the board content and the run-wide objects are made after it, one step a frame,
  // while the loader's bar has not started to move (its first delay is far longer than the
  // few frames the steps take). Only the data folder is taken before: a second copy on it
  // stops without a window.
  // A folder named that cannot be one at all (a name too long, a loop of links, a parent
  // that cannot be entered, a file) is said at once; one that is only read-only is played from.
  if (!session.dataDir.empty()) {
    std::error_code made, looked;
    std::filesystem::create_directories(session.dataDir, made);
    const std::filesystem::file_status status = std::filesystem::status(session.dataDir, looked);
    if (!std::filesystem::is_directory(status)) {
      std::fprintf(stderr, "spireleap play: cannot use %s as the data folder: %s\n", session.dataDir.c_str(),
                   std::filesystem::exists(status) ? "it is not a folder" : (made ? made : looked).message().c_str());
      return 1;
    }
  }
  session.storesLater = true;
  GameSession game(session);
  if (!game.dataFolderInUse().empty()) {
    std::fprintf(stderr, "spireleap play: %s; close it first\n", game.dataFolderInUse().c_str());
    return 1;
  }
  if (!game.contentError().empty()) {
    std::fprintf(stderr, "spireleap play: %s\n", game.contentError().c_str());
    return 1;
  }
  window.soundAtOnce = false;
  Engine::Result<std::unique_ptr<Engine::Window>> opened = Engine::OpenWindow(game.world(), window);
  if (!opened) {
    std::fprintf(stderr, "spireleap play: cannot open the window: %s\n", opened.reason().c_str());
    return 1;
  }
  std::unique_ptr<Engine::Window> runner = std::move(*opened);
  game.ShowLoadingScreen();
  const double start = game.world().time().time;
  // A frame after each step; false when the window was closed or --quit-after ran out
  // (the picture asked for is then of the last frame drawn).
  auto frame = [&] {
    return runner->RunFrame() &&
           !(run.quitAfterSeconds > 0 && game.world().time().time - start >= run.quitAfterSeconds);
  };
  auto stop = [&] {
    if (run.screenshotPath.empty()) return 0;
    if (Engine::Result<> saved = runner->SaveScreenshot(run.screenshotPath); !saved) {
      std::fprintf(stderr, "spireleap play: %s\n", saved.reason().c_str());
      return 1;
    }
    return 0;
  };
  if (!frame()) return stop();
  game.OpenStores();
  if (!game.dataFolderInUse().empty()) {
    std::fprintf(stderr, "spireleap play: %s; close it first\n", game.dataFolderInUse().c_str());
    return 1;
  }
  if (!frame()) return stop();
  if (Engine::Result<> loaded = game.LoadLevels(); !loaded) {
    std::fprintf(stderr, "spireleap play: %s\n", loaded.reason().c_str());
    return 1;
  }
  if (!frame()) return stop();
  runner->OpenSound();
  if (!frame()) return stop();
  game.BuildContent();
  if (!frame()) return stop();
  game.Boot(true);
  if (auto notifier =
          std::dynamic_pointer_cast<Engine::LocalAppStateNotifier>(Engine::ServicesOf(game.world()).appState))
    runner->SetAppStateListener([notifier](Engine::AppState state) { notifier->Report(state); });
  if (run.quitAfterSeconds > 0) run.quitAfterSeconds -= game.world().time().time - start;
  if (Engine::Result<> ran = runner->Run(run); !ran) {
    std::fprintf(stderr, "spireleap play: %s\n", ran.reason().c_str());
    return 1;
  }
  return 0;
}

}  // namespace App
