// The log in a page goes to the browser's console, each level to its own kind of message, so
// the developer tools filter them (and a page test counts errors and nothing else as errors).
#pragma once

namespace Engine {

void LogToBrowserConsole();

}  // namespace Engine
