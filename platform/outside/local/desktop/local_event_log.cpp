/*
 * Stores events in a SQLite table and reads back the latest ones. The constructor opens the file
 * and prepares the insert; if that fails, db_ stays null and appends do nothing. Appends within a
 * frame share one transaction, committed at the end of the frame, while others commit singly. Read
 * uses its own read-only connection.
 */
#include <sqlite3.h>

#include <filesystem>

#include "platform/outside/local/local_analytics.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/desktop/sqlite_store.h"

namespace Engine {
namespace {

constexpr int kBusyTimeoutMs = 2000;
// AUTOINCREMENT keeps ids rising, which Read relies on for order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " detail TEXT NOT NULL DEFAULT '')";

std::string Column(sqlite3_stmt* statement, int column) {
  // SQL NULL gives a null pointer, which must not reach std::string.
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::string LocalEventLog::PathIn(const std::string& dataPath) {
  return (std::filesystem::path(dataPath.empty() ? DefaultDataPath() : dataPath) / kFileName).string();
}

LocalEventLog::LocalEventLog(const std::string& path, World* world, Durability durability) : world_(world) {
  // A failure to create the folder is not reported here; it shows up when the file is opened.
  std::error_code ec;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // The files of the data folder are ours: never opened through a link, nor a pipe or a device.
  if (const StoreFileCheck check = CheckStoreFile(path); check.fault != StoreFileCheck::None) {
    Log::Warning("Event log: cannot use " + path + ": " + check.why);
    return;
  }
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // A scratch log keeps its journal file from one commit to the next instead of making and
    // removing it each time.
    if (durability == Durability::Unsynced)
      rc = sqlite3_exec(raw, "PRAGMA synchronous = OFF; PRAGMA journal_mode = PERSIST", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(raw, "INSERT INTO events (time, source, name, detail) VALUES (?, ?, ?, ?)", -1, &insert_,
                            nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, so it must be closed, but only
    // after its message has been read.
    Log::Warning("Event log: cannot use " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(raw);
    return;
  }
  // Set last, so a non-null db_ means that insert_ is ready too.
  db_ = raw;
}

LocalEventLog::~LocalEventLog() {
  // Makes an end-of-frame callback still registered with the world do nothing.
  alive_->alive = false;
  // Closing with the transaction open would lose this frame's records. The statement must be
  // finalized before the close, which otherwise fails as busy.
  Commit();
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

void LocalEventLog::Append(const std::string& source, const std::string& name, const std::string& detail) {
  if (!db_) return;
  // Only the first append of a frame begins a transaction and registers a commit, so fifty events
  // cost one commit. If BEGIN fails, the insert commits by itself.
  if (!inTransaction_ && world_ && world_->inFrame()) {
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
      inTransaction_ = true;
      world_->AtEndOfFrame([this, alive = alive_] {
        if (alive->alive) Commit();
      });
    }
  }
  std::string time = EventTime();
  sqlite3_bind_text(insert_, 1, time.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 2, source.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 3, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, detail.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  // Bindings survive a reset, so they are cleared separately.
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Warning("Event log: could not append '" + name + "': " + sqlite3_errmsg(db_) +
                 "; later records that cannot be kept are left out without a word");
  }
}

void LocalEventLog::Commit() {
  if (!inTransaction_) return;
  // Cleared even if COMMIT fails, so the next append in a frame begins a new transaction.
  inTransaction_ = false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (!reportedFailure_)
      Log::Warning(std::string("Event log: could not commit this frame's records: ") + sqlite3_errmsg(db_) +
                   "; later records that cannot be kept are left out without a word");
    reportedFailure_ = true;
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. This
    // frame's records are given up.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

Result<std::vector<LoggedRecord>> LocalEventLog::Read(const std::string& path, int tail) {
  std::vector<LoggedRecord> out;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link reaches the check below instead of
  // passing for an empty log.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return out;
  if (const StoreFileCheck check = CheckStoreFile(path); check.fault != StoreFileCheck::None) return Fail(check.why);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    Failure why{db ? sqlite3_errmsg(db) : "out of memory"};
    sqlite3_close(db);
    return why;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The inner query takes the newest rows and the outer one restores their order: with ids 1 to 5
  // and tail 2, it picks 5 and 4 and returns 4, 5.
  const char* sql =
      "SELECT time, source, name, detail FROM"
      " (SELECT id, time, source, name, detail FROM events ORDER BY id DESC LIMIT ?) ORDER BY id";
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    // A negative LIMIT means no limit, so a negative tail reads everything; 0 reads nothing.
    sqlite3_bind_int64(statement, 1, tail < 0 ? -1 : tail);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
      out.push_back({Column(statement, 0), Column(statement, 1), Column(statement, 2), Column(statement, 3)});
  }
  Result<std::vector<LoggedRecord>> read = std::move(out);
  // Anything but SQLITE_DONE means that preparing or stepping failed, so rows already read are
  // replaced by the error.
  if (rc != SQLITE_DONE) read = Fail(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return read;
}

std::string LocalEventLog::Format(const LoggedRecord& r) {
  // An empty detail is left out with its tab, giving three fields instead of four.
  std::string line = r.time + "\t" + r.source + "\t" + r.name;
  if (!r.detail.empty()) line += "\t" + r.detail;
  return line;
}

}  // namespace Engine
