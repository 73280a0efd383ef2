/*
 * Keeps scheduled notifications as rows of a SQLite table and reads them back as a list. The
 * constructor checks the path, opens the file and creates the table; if that fails the handle
 * stays null and Schedule carries on with ids from memory. Schedule and CancelAll write through
 * that one handle and share a flag, so failing writes are warned about once. ReadScheduled needs
 * no store object: it opens its own read-only connection and passes it to ReadAll. Delivery times
 * are stored as text, so FormatLocalTime and ParseLocalTime must agree on the form.
 */
#include "platform/outside/local/desktop/local_notifications.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/engine/app_info.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// AUTOINCREMENT keeps ids from being reused: after CancelAll deletes rows 1 to 3, the next
// notification gets 4.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " title TEXT NOT NULL, body TEXT NOT NULL,"
    " delivery_time TEXT NOT NULL,"
    " small_icon TEXT NOT NULL, large_icon TEXT NOT NULL)";
// Sorting the time as text gives time order because its fields are zero-padded and run from year
// to second: "2025-09-30 ..." comes before "2025-10-01 ...". The id settles equal times.
constexpr const char* kSelectAll =
    "SELECT id, title, body, delivery_time, small_icon, large_icon FROM notifications ORDER BY delivery_time, id";
// A listing run while the game writes waits this long for the write to finish.
constexpr int kBusyTimeoutMs = 2000;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Gives an empty Statement when the SQL does not compile. Callers test for that and take the
// reason from sqlite3_errmsg on the same connection.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Columns count from 0. The text is copied out because SQLite's pointer is good only until the
// next step or finalize; NULL becomes an empty string.
std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* text = sqlite3_column_text(s, i);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Parameters count from 1, unlike columns. SQLITE_TRANSIENT makes SQLite copy the text at once,
// which Schedule needs: the formatted delivery time is a temporary, gone before the statement is
// stepped.
void Bind(sqlite3_stmt* s, int i, const std::string& text) {
  sqlite3_bind_text(s, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string FormatLocalTime(LocalTime time) {
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps the time of day positive for dates before 1970 too.
  // 2025-03-09 14:05:07 splits into that day's midnight and a remainder of 14 h 5 min 7 s.
  local_days date = floor<days>(time);
  year_month_day ymd{date};
  hh_mm_ss<seconds> clock{time - date};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                static_cast<long>(clock.seconds().count()));
  return text;
}

std::optional<LocalTime> ParseLocalTime(const std::string& text) {
  using namespace std::chrono;
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Catches anything after the seconds: "2025-03-09 14:05:07" fills six fields and passes, while a
  // trailing "Z" fills a seventh and is refused, as is a text with fields missing.
  char end = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u%c", &y, &mo, &d, &h, &mi, &s, &end) != 6) return std::nullopt;
  year_month_day ymd{year{y} / month{mo} / day{d}};
  // sscanf checks digits, not ranges. ok() refuses days such as 2025-02-30, and the limits refuse
  // hour 24 or second 60.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

void LocalNotificationStore::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

std::string LocalNotificationStore::PathIn(const std::string& dataPath) {
  fs::path folder = dataPath.empty() ? fs::path(DefaultDataPath()) : fs::path(dataPath);
  return (folder / kFileName).string();
}

LocalNotificationStore::LocalNotificationStore(std::string path, Durability durability) : path_(std::move(path)) {
  std::error_code ec;
  fs::path folder = fs::path(path_).parent_path();
  // A bare file name has no parent folder to create. An error here is not reported by itself; the
  // steps below fail if the folder is really missing.
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The files of the data folder are ours: never opened through a link, nor a pipe or a device.
  if (const StoreFileCheck check = CheckStoreFile(path_); check.fault != StoreFileCheck::None) {
    Log::Error("Notifications cannot be kept in " + path_ + ": " + check.why);
    return;
  }
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite usually hands out a handle even when opening fails, and it must be closed as well, so
  // it is owned before the result is looked at.
  db_.reset(raw);
  if (rc == SQLITE_OK) {
    // Set before the first statement, since creating the table may already have to wait for
    // another connection's lock.
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // A scratch file keeps its journal file from one change to the next instead of making and
    // removing it each time.
    if ((durability == Durability::Synced || Exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = PERSIST")) &&
        Exec(kCreateTable))
      return;
  }
  // The message belongs to the connection, so it is read before the reset closes it. The null
  // handle left behind is what kept() and the writing methods test.
  Log::Error("Notifications cannot be kept in " + path_ + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  db_.reset();
}

LocalNotificationStore::~LocalNotificationStore() = default;

// Needs an open database. The error text is allocated by SQLite and has to go back through
// sqlite3_free, which accepts null when there was none.
bool LocalNotificationStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (!reportedFailure_)
    Log::Warning(std::string("Notification database ") + path_ + ": " + (message ? message : "unknown error"));
  reportedFailure_ = true;
  sqlite3_free(message);
  return false;
}

void LocalNotificationStore::Initialize(const std::vector<NotificationChannel>& channels) {
  for (const NotificationChannel& c : channels) Log::Debug("Notification channel " + c.id + " (" + c.name + ")");
}

void LocalNotificationStore::CancelAll() {
  if (db_) Exec("DELETE FROM notifications");
}

std::optional<LocalNotification> LocalNotificationStore::Create() { return LocalNotification{}; }

// Returns a record whether or not the row could be written. The id tells the cases apart: the
// row's id when stored, a counter from 1 when there is no database, and 0 when the insert failed.
std::shared_ptr<ScheduledNotification> LocalNotificationStore::Schedule(const LocalNotification& notification) {
  auto record = std::make_shared<ScheduledNotification>(ScheduledNotification{0, notification, false});
  Log::Debug("Notification at " + FormatLocalTime(notification.deliveryTime) + ": " + notification.title);
  if (!db_) {
    record->id = nextId_++;
    return record;
  }
  Statement insert = Prepare(db_.get(),
                             "INSERT INTO notifications (title, body, delivery_time, small_icon, large_icon)"
                             " VALUES (?, ?, ?, ?, ?)");
  if (insert) {
    Bind(insert.get(), 1, notification.title);
    Bind(insert.get(), 2, notification.body);
    Bind(insert.get(), 3, FormatLocalTime(notification.deliveryTime));
    Bind(insert.get(), 4, notification.smallIcon);
    Bind(insert.get(), 5, notification.largeIcon);
  }
  // An INSERT yields no rows, so success is SQLITE_DONE, not SQLITE_ROW.
  if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
    if (!reportedFailure_) Log::Warning("Notification database " + path_ + ": " + sqlite3_errmsg(db_.get()));
    reportedFailure_ = true;
    return record;
  }
  // The id column is an INTEGER PRIMARY KEY, which SQLite makes the rowid itself, so this is the
  // id ReadAll will list.
  record->id = static_cast<int>(sqlite3_last_insert_rowid(db_.get()));
  return record;
}

Result<std::vector<ScheduledNotification>> LocalNotificationStore::ReadScheduled(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link, not its target, so a dangling link counts as present and
  // goes on to the file check instead of passing for an empty list.
  if (!fs::exists(fs::symlink_status(path, ec))) return std::vector<ScheduledNotification>{};
  if (const StoreFileCheck check = CheckStoreFile(path); check.fault != StoreFileCheck::None) return Fail(check.why);
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE, a listing cannot make a new file if this one disappears after the
  // test above.
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<sqlite3, Closer> db(raw);
  if (rc != SQLITE_OK) return Fail(raw ? sqlite3_errmsg(raw) : "out of memory");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return ReadAll(db.get());
}

Result<std::vector<ScheduledNotification>> LocalNotificationStore::ReadAll(sqlite3* db) {
  std::vector<ScheduledNotification> out;
  int rc = SQLITE_OK;
  Statement select = Prepare(db, kSelectAll);
  if (!select) return Fail(sqlite3_errmsg(db));
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string when = Column(select.get(), 3);
    std::optional<LocalTime> delivery = ParseLocalTime(when);
    // One unreadable row fails the whole listing, so a caller does not take a partial list for the
    // full one.
    if (!delivery) return Fail("unreadable delivery time '" + when + "'");
    out.push_back({sqlite3_column_int(select.get(), 0),
                   {Column(select.get(), 1), Column(select.get(), 2), *delivery, Column(select.get(), 4),
                    Column(select.get(), 5)},
                   false});
  }
  // The loop also ends on errors, such as a lock held past the busy timeout; only SQLITE_DONE
  // means that every row was read.
  if (rc != SQLITE_DONE) return Fail(sqlite3_errmsg(db));
  return out;
}

}  // namespace Engine
