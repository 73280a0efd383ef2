// The local-notification service on this machine: nothing pops up, but every scheduled
// notification is kept in a database of its own in the data folder, where the
// `spireleap notifications` command and any SQLite tool can look at it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/result.h"
#include "platform/engine/services/local_notifications.h"

struct sqlite3;

namespace Engine {

class LocalNotificationStore : public LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.db";
  // `<dataPath>/notifications.db`; an empty data path means DefaultDataPath().
  static std::string PathIn(const std::string& dataPath);

  // Opens or creates the database at `path` with its folder. Never throws: when it cannot be
  // used, an error is logged and notifications are scheduled without being kept. Unsynced,
  // no change waits for the disk (see Durability).
  explicit LocalNotificationStore(std::string path, Durability durability = Durability::Synced);
  ~LocalNotificationStore() override;
  LocalNotificationStore(const LocalNotificationStore&) = delete;
  LocalNotificationStore& operator=(const LocalNotificationStore&) = delete;

  void Initialize(const std::vector<NotificationChannel>& channels) override;
  void CancelAll() override;
  std::optional<LocalNotification> Create() override;
  std::shared_ptr<ScheduledNotification> Schedule(const LocalNotification& notification) override;

  bool kept() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // What the database at `path` holds, by delivery time then scheduling order. A missing file
  // holds nothing; a file that is there but cannot be read gives the reason.
  static Result<std::vector<ScheduledNotification>> ReadScheduled(const std::string& path);

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  bool Exec(const char* sql);
  static Result<std::vector<ScheduledNotification>> ReadAll(sqlite3* db);

  std::string path_;
  std::unique_ptr<sqlite3, Closer> db_;
  int nextId_ = 1;                // only used while nothing is kept
  bool reportedFailure_ = false;  // a full disk fails every write: it is said once
};

// "YYYY-MM-DD HH:MM:SS", the form delivery times are kept and shown in.
std::string FormatLocalTime(LocalTime time);
std::optional<LocalTime> ParseLocalTime(const std::string& text);

}  // namespace Engine
