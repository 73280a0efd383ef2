#include "app/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace App {
namespace {

namespace fs = std::filesystem;

// The six characters mkdtemp puts after the prefix.
bool IsRunSuffix(const std::string& name, size_t from) {
  if (name.size() != from + 6) return false;
  for (size_t i = from; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string Base() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : base.string();
}

}  // namespace

int TempFolder::RemoveStale(const std::string& base, const std::string& prefix) {
  DIR* listing = opendir(base.c_str());
  if (!listing) return 0;
  const std::string start = prefix + "-";
  int removed = 0;
  while (dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.compare(0, start.size(), start) != 0 || !IsRunSuffix(name, start.size())) continue;
    const std::string folder = base + "/" + name;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) continue;
    const int marker = openat(dir, kMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(dir);
    if (marker < 0) continue;
    struct stat markerInfo {};
    // A lock that can be had means no running process holds it: the run is over.
    const bool ended = fstat(marker, &markerInfo) == 0 && S_ISREG(markerInfo.st_mode) &&
                       markerInfo.st_uid == geteuid() && flock(marker, LOCK_EX | LOCK_NB) == 0;
    if (ended) {
      // Links inside are removed as links; nothing they point at is followed.
      std::error_code ec;
      fs::remove_all(folder, ec);
      if (!ec) ++removed;
    }
    close(marker);
  }
  closedir(listing);
  return removed;
}

TempFolder::TempFolder(const std::string& prefix) {
  const std::string base = Base();
  RemoveStale(base, prefix);
  std::string pattern = base + "/" + prefix + "-XXXXXX";
  char* made = mkdtemp(pattern.data());
  if (!made) return;
  path_ = made;
  // Locked under another name first and then renamed into place, so no other run ever sees a
  // marker that is not yet held.
  const std::string fresh = path_ + "/" + kMarkerName + "-new";
  marker_ = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (marker_ < 0 || flock(marker_, LOCK_EX) != 0 || rename(fresh.c_str(), (path_ + "/" + kMarkerName).c_str()) != 0) {
    if (marker_ >= 0) close(marker_);
    marker_ = -1;
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
  }
}

TempFolder::~TempFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  if (marker_ >= 0) close(marker_);
}

}  // namespace App
