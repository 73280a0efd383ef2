// A data folder made fresh for one run and removed with what is in it when the run ends, so
// a command that needs scratch space never touches a folder it did not make.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace App {

class TempFolder {
 public:
  // `prefix` names the folder ("spireleap-sim-..."), so one left by a killed run says whose it is.
  explicit TempFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace App
