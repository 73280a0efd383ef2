// A data folder made fresh for one run and removed with what is in it when the run ends, so
// a command that needs scratch space never touches a folder it did not make.
#pragma once

#include <string>

namespace App {

class TempFolder {
 public:
  // `prefix` names the folder ("spireleap-sim-XXXXXX"), so one left by a killed run says whose
  // it is. Folders of this prefix that a run killed before it could remove them are removed
  // first (see RemoveStale).
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

  // The file in every temporary folder that marks it as a run's: the run holds a lock on it
  // until it has removed the folder, so a folder whose marker can be locked is left over from
  // a run that has ended.
  static constexpr const char* kMarkerName = ".run";

  // Removes the folders `<base>/<prefix>-XXXXXX` left behind by runs that have ended: only
  // folders (never a link) owned by this user, holding a marker (a regular file of this
  // user's) that no running process holds. Returns how many were removed.
  static int RemoveStale(const std::string& base, const std::string& prefix);

 private:
  std::string path_;
  int marker_ = -1;  // held locked for the life of the folder
};

}  // namespace App
