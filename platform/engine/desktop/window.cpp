/*
 * Finds the window module, loads it on the first request and opens windows through the one
 * function taken from it. OpenWindow goes through LoadModule, which gets the file from
 * WindowModulePath and checks the module's version before keeping its entry point. The outcome,
 * good or bad, serves every later call of the run.
 */
#include "platform/engine/desktop/window.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/program_files.h"

namespace Engine {
namespace {

// Either `open` is set or `error` says why not; OpenWindow tests `open` alone.
struct Module {
  OpenWindowFn* open = nullptr;
  std::string error;
};

// Loaded once; a failure is remembered, since trying again would fail alike.
const Module& LoadModule() {
  static const Module module = [] {
    Module m;
    const std::string path = WindowModulePath();
    if (path.empty()) {
      m.error = "cannot load the window module: " + MissingWindowModule();
      return m;
    }
    // Every symbol is bound now, so a module that does not fit this program fails here, with
    // its name, rather than in the middle of a frame.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      m.error = "cannot load the window module " + path + ": " + (why ? why : "unknown error");
      return m;
    }
    auto* version = reinterpret_cast<WindowModuleVersionFn*>(dlsym(handle, "SpireleapWindowModuleVersion"));
    auto* open = reinterpret_cast<OpenWindowFn*>(dlsym(handle, "SpireleapOpenWindow"));
    if (!version || !open) {
      m.error = "the window module " + path + " is not one of this game's";
      return m;
    }
    // Checked before `open` is handed out, since a module built against another Window interface
    // may lay out its virtual functions differently: one reporting 2 is refused while the header
    // says 3.
    if (version() != kWindowModuleVersion) {
      m.error = "the window module " + path + " is from another build (version " + std::to_string(version()) +
                ", this program needs " + std::to_string(kWindowModuleVersion) + "); rebuild the game";
      return m;
    }
    // The handle is never closed, because this pointer leads into the module's code.
    m.open = open;
    Log::Debug("Window module loaded from " + path);
    return m;
  }();
  return module;
}

}  // namespace

std::string WindowModulePath() {
  // With an error code given, a place that cannot be examined counts as absent instead of
  // throwing.
  std::error_code ec;
  for (const std::filesystem::path& candidate : WindowModuleCandidates())
    if (std::filesystem::exists(candidate, ec)) return candidate.string();
  return {};
}

std::string MissingWindowModule() {
  std::string places;
  for (const std::filesystem::path& candidate : WindowModuleCandidates())
    places += (places.empty() ? "" : " nor ") + candidate.string();
  return "there is no " + std::string(kWindowModuleFile) + " at " + places;
}

Result<std::unique_ptr<Window>> OpenWindow(World& world, const WindowOptions& options) {
  const Module& module = LoadModule();
  if (!module.open) return Fail(module.error);
  std::string error;
  std::unique_ptr<Window> window(module.open(world, options, error));
  if (!window) return Fail(error);
  return window;
}

}  // namespace Engine
