// Output files written whole or not at all: a full disk or a killed run leaves the file as it
// was before, never cut short. Input files read whole within a size and a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/result.h"

namespace Engine {

// Fills a temporary file beside `path` through `write` (which gets the temporary path and
// says why it failed), flushes it to the disk and renames it over `path`. On any failure the
// temporary file is removed, `path` is untouched and the reason says what went wrong. An
// existing `path` that is not a plain file (a folder, a device, a link) is refused rather
// than replaced.
Result<> WriteWholeFile(const std::string& path, const std::function<Result<>(const std::string& temp)>& write);
// The same for a text held in memory.
Result<> WriteWholeFile(const std::string& path, const std::string& contents);

// Why ReadWholeFile gave no text.
enum class ReadFault {
  CannotOpen,  // missing, no permission, ...: the reason says it
  Folder,      // a folder, not a file
  TooLarge,    // more than the cap: refused by its size, or after reading one byte past it
  Silent,      // a pipe or device that gave nothing more within the time allowed
  CannotRead,  // a read failed: the reason says it
};

// The reason is the system's words for CannotOpen and CannotRead (empty for the others,
// which each reader words for what it reads).
struct ReadFailure : Failure {
  ReadFault fault = ReadFault::CannotOpen;
};
using ReadResult = Result<std::string, ReadFailure>;

// How long a pipe or device may take to give the whole of a file read below.
inline constexpr std::chrono::milliseconds kLongestRead{5000};

// Reads all of `path`, at most `cap` bytes. A regular file larger than the cap is
// refused by its size before anything is read; anything else (a pipe, a FIFO, a device) is
// read as it comes, but never past the cap nor for longer than `longest` in all, so a device
// that never ends or a pipe nobody writes to cannot hold the program. Never blocks on opening.
ReadResult ReadWholeFile(const std::string& path, std::size_t cap, std::chrono::milliseconds longest = kLongestRead);

}  // namespace Engine
