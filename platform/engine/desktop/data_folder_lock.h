// Holds a data folder for one process at a time, so that two copies of the game never write the
// same save at once (each would read 300 coins, add 100 and write 400 over the other's).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/result.h"

namespace Engine {

// The lock file in the data folder; it holds the id of the process that has the folder.
inline constexpr const char* kDataFolderLockFileName = "lock";

class DataFolderLock {
 public:
  enum class Refusal {
    InUse,        // another process holds the folder
    Unavailable,  // no lock can be had here (folder read-only or missing, the lock file a link, ...)
  };
  // Why the folder could not be taken: the reason in words, and which kind of refusal it was.
  struct Refused : Failure {
    Refusal refusal = Refusal::Unavailable;
  };

  // Takes `folder` for this process. Every holder in the process shares one lock, so several
  // worlds (a test replacing its session) may keep stores of the same folder; the folder is
  // free again when the last holder lets go, or the process ends, however it ends.
  static Result<std::shared_ptr<DataFolderLock>, Refused> Acquire(const std::string& folder);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  DataFolderLock(int fd, unsigned long long device, unsigned long long inode);
  int fd_;
  unsigned long long device_, inode_;
};

}  // namespace Engine
