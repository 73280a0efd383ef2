// Analytics on this machine: every event, with its parameters and the time it was logged,
// is appended to an event log the attribution stand-in shares. On a desktop that is an SQLite
// table in the save folder (<dataPath>/events.db), so `spireleap events` can print what a run
// reported; in a browser the page keeps it (platform/backends/web).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/live.h"
#include "platform/engine/result.h"
#include "platform/engine/services/analytics.h"
#include "platform/engine/world.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The time a record is stamped with: now, UTC, ISO 8601 with milliseconds.
std::string EventTime();

// One row of the event log.
struct LoggedRecord {
  std::string time;    // UTC, ISO 8601 with milliseconds
  std::string source;  // "analytics" or "attribution"
  std::string name;
  std::string detail;  // JSON of the parameters, or empty
};

// Where the stand-ins' records go, in the order they are made.
class EventLog {
 public:
  virtual ~EventLog() = default;
  virtual bool isOpen() const = 0;
  virtual void Append(const std::string& source, const std::string& name, const std::string& detail) = 0;
};

// The desktop's event log (local_event_log.cpp, the only part of these stand-ins that needs SQLite).
class LocalEventLog : public EventLog {
 public:
  static constexpr const char* kFileName = "events.db";
  static std::string PathIn(const std::string& dataPath);

  // Opens (or creates) the log, creating its folder; when it cannot, appends are logged as
  // warnings and dropped, and the game goes on. With a world, the records of one of its frames
  // go in one transaction committed at the frame's end (one sync instead of one per record).
  // Unsynced, no commit waits for the disk (see Durability).
  explicit LocalEventLog(const std::string& path, World* world = nullptr, Durability durability = Durability::Synced);
  ~LocalEventLog() override;
  LocalEventLog(const LocalEventLog&) = delete;
  LocalEventLog& operator=(const LocalEventLog&) = delete;

  bool isOpen() const override { return db_ != nullptr; }
  // Committed before it returns outside a frame, at the end of the frame inside one.
  void Append(const std::string& source, const std::string& name, const std::string& detail) override;
  // Commits what waits for the end of the frame now.
  void Commit();

  // The last `tail` records (all when tail < 0), oldest first, or why the log cannot be read;
  // a log that does not exist yet reads as empty.
  static Result<std::vector<LoggedRecord>> Read(const std::string& path, int tail);
  // One line: time, source, name and, when present, the detail, tab-separated.
  static std::string Format(const LoggedRecord& record);

 private:
  ::sqlite3* db_ = nullptr;
  ::sqlite3_stmt* insert_ = nullptr;
  World* world_ = nullptr;
  bool inTransaction_ = false;
  bool reportedFailure_ = false;  // a full disk fails every write: it is said once
  std::shared_ptr<LiveToken> alive_ = std::make_shared<LiveToken>();
};

class LocalAnalytics : public Analytics {
 public:
  LocalAnalytics(World& world, std::shared_ptr<EventLog> log);
  ~LocalAnalytics() override { alive_->alive = false; }
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  // Answers "Available" on the next frame when the log is open, else a status saying why not.
  void CheckAndFixDependencies(std::function<void(const std::string& status)> completion) override;
  void SetCollectionEnabled(bool on) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void Release() override;

 private:
  World& world_;
  std::shared_ptr<EventLog> log_;
  std::shared_ptr<LiveToken> alive_;
};

}  // namespace Engine
