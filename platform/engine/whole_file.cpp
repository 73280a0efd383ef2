/*
 * Writes files through a temporary neighbour that is renamed into place, and reads files under a
 * size cap and, for anything but a regular file, a deadline. Both writers share one path: the one
 * for text only supplies the callback that fills the temporary file. Failures come back as results
 * worded from errno, so the reason has to be taken before another system call can change it.
 */
#include "platform/engine/whole_file.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace Engine {
namespace {

std::string Reason() { return std::strerror(errno); }

// Flushes the file at `path` to the disk; a write the disk could not take shows here at
// the latest.
Result<> Sync(const std::string& path) {
  // fsync works on the file, not on one descriptor, so opening it again also flushes what the
  // callback wrote through its own.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Fail(Reason());
  Result<> synced = ::fsync(fd) == 0 ? Ok() : Fail(Reason());
  if (::close(fd) != 0 && synced) synced = Fail(Reason());
  return synced;
}

}  // namespace

Result<> WriteWholeFile(const std::string& path, const std::function<Result<>(const std::string& temp)>& write) {
  namespace fs = std::filesystem;
  struct stat existing {};
  // lstat does not follow links, so a link is seen as itself and refused; the rename would have
  // replaced the link and not its target.
  const bool replaces = ::lstat(path.c_str(), &existing) == 0;
  if (replaces && !S_ISREG(existing.st_mode)) return Fail("cannot write " + path + ": it is not a plain file");
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // In the same folder because a rename cannot cross file systems. For `data/a.txt` the pattern is
  // `data/.a.txt.part-XXXXXX`, and mkstemp fills in the last six characters in place.
  std::string temp = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail("cannot write " + path + ": " + Reason());
  // mkstemp makes the file private; the finished one keeps the permissions of the file it
  // replaces, else the usual ones.
  ::fchmod(fd, replaces ? existing.st_mode & 07777 : 0644);
  ::close(fd);

  // Each step runs only if the one before it succeeded. The flush comes before the rename, else a
  // crash could leave the new name on contents that never reached the disk.
  Result<> written = write(temp);
  if (written) written = Sync(temp);
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) written = Fail(Reason());
  if (!written) {
    ::unlink(temp.c_str());
    return Fail("cannot write " + path + ": " + written.reason());
  }
  // The new name is durable once the folder is flushed too.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Ok();
}

Result<> WriteWholeFile(const std::string& path, const std::string& contents) {
  return WriteWholeFile(path, [&contents](const std::string& temp) -> Result<> {
        int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return Fail(Reason());
        const char* at = contents.data();
        size_t left = contents.size();
        while (left > 0) {
          // A write may take only a part: if 6 of 10 bytes go, the next round offers the remaining
          // 4.
          ssize_t n = ::write(fd, at, left);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            // Worded before close, which may change errno.
            Failure why{n < 0 ? Reason() : "the disk took no more"};
            ::close(fd);
            return why;
          }
          at += n;
          left -= static_cast<size_t>(n);
        }
        if (::close(fd) != 0) return Fail(Reason());
        return Ok();
      });
}

ReadResult ReadWholeFile(const std::string& path, std::size_t cap, std::chrono::milliseconds longest) {
  auto fail = [](ReadFault fault) -> ReadResult {
    ReadFailure failure;
    failure.fault = fault;
    if (fault == ReadFault::CannotOpen || fault == ReadFault::CannotRead) failure.reason = Reason();
    return failure;
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == EISDIR ? fail(ReadFault::Folder) : fail(ReadFault::CannotOpen);
  // Closes on every return below. The destructor runs after the result is built, so it cannot
  // disturb the reason taken from errno.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(ReadFault::CannotRead);
  if (S_ISDIR(info.st_mode)) return fail(ReadFault::Folder);
  const bool regular = S_ISREG(info.st_mode);
  // A size equal to the cap is accepted.
  if (regular && static_cast<std::uintmax_t>(info.st_size) > cap) return fail(ReadFault::TooLarge);
  std::string read;
  if (regular) read.reserve(static_cast<size_t>(info.st_size));
  // Set once for the whole read, so a source that trickles bytes does not gain time with each of
  // them.
  const auto deadline = std::chrono::steady_clock::now() + longest;
  char chunk[64 * 1024];
  for (;;) {
    if (!regular) {
      // A FIFO with no writer yet reads as its end; poll waits until one has written or left.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return fail(ReadFault::Silent);
      pollfd wait{fd, POLLIN, 0};
      const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return fail(ReadFault::CannotRead);
      if (ready == 0) return fail(ReadFault::Silent);
    }
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // The descriptor does not block: EAGAIN means nothing was there after all, and a pipe goes
    // back to poll with the time that is left.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return fail(ReadFault::CannotRead);
    if (got == 0) break;
    read.append(chunk, static_cast<size_t>(got));
    // Also catches a regular file that grew after fstat. The text may pass the cap by up to one
    // chunk before it is dropped.
    if (read.size() > cap) return fail(ReadFault::TooLarge);
  }
  return read;
}

}  // namespace Engine
