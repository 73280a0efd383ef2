// Output files written whole or not at all: a full disk or a killed run leaves the file as it
// was before, never cut short.
#pragma once

#include <functional>
#include <string>

namespace Engine {

// Fills a temporary file beside `path` through `write` (which gets the temporary path and
// says why it failed in its second argument), flushes it to the disk and renames it over
// `path`. On any failure the temporary file is removed, `path` is untouched and `error` says
// what went wrong. An existing `path` that is not a plain file (a folder, a device, a link)
// is refused rather than replaced.
bool WriteWholeFile(const std::string& path, const std::function<bool(const std::string&, std::string&)>& write,
                    std::string& error);
// The same for a text held in memory.
bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error);

}  // namespace Engine
