/*
 * Installs a log sink that passes each line, its level as a number, to a JavaScript function.
 */
#include "platform/backends/web/web_console.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/engine/log.h"

EM_JS(void, spireleap_console, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 3) console.error(line);
  else if (level == 2) console.warn(line);
  else if (level == 1) console.info(line);
  else console.debug(line);
});

namespace Engine {

void LogToBrowserConsole() {
  Log::SetSink([](LogLevel level, std::string_view text) {
    int kind = level == LogLevel::Error ? 3 : level == LogLevel::Warning ? 2 : level == LogLevel::Info ? 1 : 0;
    // A string_view need not end in the zero byte UTF8ToString stops at, hence the copy.
    spireleap_console(kind, std::string(text).c_str());
  });
}

}  // namespace Engine
