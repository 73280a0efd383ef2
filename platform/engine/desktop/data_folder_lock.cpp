#include "platform/engine/desktop/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Engine {
namespace {

using FolderId = std::pair<unsigned long long, unsigned long long>;

// The folders this process holds. flock belongs to the open file, so a second open of the
// lock file in the same process would be refused like another process: holders share instead.
struct Registry {
  std::mutex mutex;
  std::map<FolderId, std::weak_ptr<DataFolderLock>> held;
};

Registry& Held() {
  static Registry* registry = new Registry;  // never destroyed: locks may outlive static teardown
  return *registry;
}

std::string Errno(int error) { return std::strerror(error); }

// What the holder wrote into the lock file, for the message ("" when unreadable).
std::string HolderOf(int fd) {
  char buffer[32] = {};
  ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return "";
  std::string text(buffer, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char c : text)
    if (c < '0' || c > '9') return "";
  return text;
}

}  // namespace

DataFolderLock::DataFolderLock(int fd, unsigned long long device, unsigned long long inode)
    : fd_(fd), device_(device), inode_(inode) {}

DataFolderLock::~DataFolderLock() {
  std::lock_guard<std::mutex> guard(Held().mutex);
  auto it = Held().held.find({device_, inode_});
  if (it != Held().held.end() && it->second.expired()) Held().held.erase(it);
  close(fd_);  // lets go of the lock before anyone here may ask for it again
}

Result<std::shared_ptr<DataFolderLock>, DataFolderLock::Refused> DataFolderLock::Acquire(const std::string& folder) {
  struct stat folderInfo {};
  if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
    return Fail("the data folder " + folder + " cannot be used (" + Errno(errno) + ")");
  const FolderId id{folderInfo.st_dev, folderInfo.st_ino};
  std::lock_guard<std::mutex> guard(Held().mutex);
  if (auto it = Held().held.find(id); it != Held().held.end())
    if (std::shared_ptr<DataFolderLock> shared = it->second.lock()) return shared;

  const std::string path = folder + "/" + kDataFolderLockFileName;
  // A link here could point anywhere; the lock file is ours and is never followed.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool writable = fd >= 0;
  int error = errno;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder we may not write: an old lock file still lets us keep others out while we read.
    fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // With none there, the reason is the folder's, not that the old file is missing.
    if (fd < 0 && errno != ENOENT) error = errno;
  }
  if (fd < 0)
    return Fail(error == ELOOP ? path + " is a symbolic link, not a lock file of ours"
                               : "cannot make the lock file " + path + " (" + Errno(error) + ")");
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Fail(path + " is not a plain file");
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    Refused refused;
    if (lockError == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      refused.refusal = Refusal::InUse;
      refused.reason = "the data folder " + folder + " is in use by another copy of the game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")");
    } else {
      refused.reason = "cannot lock " + path + " (" + Errno(lockError) + ")";
    }
    close(fd);
    return refused;
  }
  // Written in place at a fixed width, and only when it changes: a lock taken again by the
  // same process costs no write at all.
  const std::string pid = std::to_string(getpid());
  if (writable && HolderOf(fd) != pid) {
    char text[24];
    std::snprintf(text, sizeof text, "%-22s\n", pid.c_str());
    // A failure here only costs a second copy's message the process id; the lock holds.
    (void)!pwrite(fd, text, std::strlen(text), 0);
  }
  std::shared_ptr<DataFolderLock> lock(new DataFolderLock(fd, id.first, id.second));
  Held().held[id] = lock;
  return lock;
}

}  // namespace Engine
