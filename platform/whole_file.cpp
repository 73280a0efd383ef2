/*
 * Replaces a file in one step by filling a temporary neighbour, flushing it and renaming it over
 * the target. The text overload only supplies the callback that fills the temporary file; checks,
 * flushing, renaming and cleaning up stay in the first overload. The order matters: a rename
 * before the flush could leave the final name on contents that never reached the disk.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine {
namespace {

// Has to be called right after the failing call, before another one changes errno.
std::string Reason() { return std::strerror(errno); }

// Flushes the file at `path` to the disk; a write the disk could not take shows here at
// the latest.
bool Sync(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason();
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) error = Reason();
  // A failed close is reported only when fsync succeeded, so the first reason is the one kept.
  if (::close(fd) != 0 && ok) {
    error = Reason();
    ok = false;
  }
  return ok;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::function<bool(const std::string&, std::string&)>& write,
                    std::string& error) {
  namespace fs = std::filesystem;
  // lstat looks at a link itself, where stat would follow it and let it pass as a plain file.
  struct stat existing {};
  const bool replaces = ::lstat(path.c_str(), &existing) == 0;
  if (replaces && !S_ISREG(existing.st_mode)) {
    error = "cannot write " + path + ": it is not a plain file";
    return false;
  }
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The same folder keeps the rename within one file system. For "out/a.png" this gives
  // "out/.a.png.part-XXXXXX", and mkstemp overwrites the six X's in place, so temp then holds the
  // real name. A bare file name has no parent path and uses ".".
  std::string temp = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + Reason();
    return false;
  }
  // mkstemp makes the file private; the finished one keeps the permissions of the file it
  // replaces, else the usual ones.
  ::fchmod(fd, replaces ? existing.st_mode & 07777 : 0644);
  ::close(fd);

  std::string why;
  bool ok = write(temp, why) && Sync(temp, why);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = Reason();
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write " + path + ": " + why;
    return false;
  }
  // The new name is durable once the folder is flushed too.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error) {
  return WriteWholeFile(
      path,
      [&contents](const std::string& temp, std::string& why) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        // There is no O_CREAT, since mkstemp has already made the file.
        if (fd < 0) {
          why = Reason();
          return false;
        }
        const char* at = contents.data();
        size_t left = contents.size();
        // write may take only part: of 10000 bytes it might accept 4096, leaving 5904 for the next
        // pass. An interrupted call is repeated, and a zero result gets its own text because errno
        // says nothing then.
        while (left > 0) {
          ssize_t n = ::write(fd, at, left);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            why = n < 0 ? Reason() : "the disk took no more";
            ::close(fd);
            return false;
          }
          at += n;
          left -= static_cast<size_t>(n);
        }
        if (::close(fd) != 0) {
          why = Reason();
          return false;
        }
        return true;
      },
      error);
}

}  // namespace Engine
