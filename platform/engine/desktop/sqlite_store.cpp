#include "platform/engine/desktop/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/desktop/data_folder_lock.h"
#include "platform/engine/log.h"
#include "platform/engine/store_scrambler.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the tables below change shape; a file with another version is foreign.
constexpr int kSchemaVersion = 1;
#define SPIRELEAP_PREFS_TABLE "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB)"
#define SPIRELEAP_META_TABLE "CREATE TABLE store_meta (name TEXT PRIMARY KEY, value BLOB)"
constexpr const char* kCreateSchema = SPIRELEAP_PREFS_TABLE ";" SPIRELEAP_META_TABLE ";";
// Everything a store file of ours holds, as SQLite keeps it (type, name, table, definition),
// in name order: the two tables as written above and their key indexes. Compared whole, so a
// changed column type, an added trigger or view or any other object makes the file foreign.
constexpr std::array<std::array<const char*, 4>, 4> kSchemaObjects = {{
    {"table", "prefs", "prefs", SPIRELEAP_PREFS_TABLE},
    {"index", "sqlite_autoindex_prefs_1", "prefs", nullptr},
    {"index", "sqlite_autoindex_store_meta_1", "store_meta", nullptr},
    {"table", "store_meta", "store_meta", SPIRELEAP_META_TABLE},
}};
#undef SPIRELEAP_PREFS_TABLE
#undef SPIRELEAP_META_TABLE
constexpr const char* kObscuredForm = "obscured";
constexpr const char* kPlainForm = "plain";
// Another process of the game holding the write lock gets this long to finish.
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Hands a cached statement back ready for its next use, whichever way the use ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

std::string ColumnBytes(sqlite3_stmt* s, int column) {
  const void* data = sqlite3_column_blob(s, column);
  int size = sqlite3_column_bytes(s, column);
  return data ? std::string(static_cast<const char*>(data), size) : std::string();
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : std::string();
}

// Runs a statement and returns its first row's first column as text ("" when no row).
// Returns SQLite's result code: SQLITE_OK, or the error with `failure` saying it in words.
int QueryText(sqlite3* db, const char* sql, std::string& out, std::string& failure) {
  sqlite3_stmt* raw = nullptr;
  if (int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
    failure = sqlite3_errmsg(db);
    return rc;
  }
  StatementPtr s(raw);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) {
    out = ColumnText(s.get(), 0);
    return SQLITE_OK;
  }
  if (rc == SQLITE_DONE) {
    out.clear();
    return SQLITE_OK;
  }
  failure = sqlite3_errmsg(db);
  return rc;
}

int Exec(sqlite3* db, const char* sql, std::string& failure) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failure = sqlite3_errmsg(db);
  return rc;
}

// What stands in the way of a store file.
enum class Fault {
  None,
  Damaged,     // the file's own content: it is set aside
  Unwritable,  // the machine's state (permissions, a full disk, ...): the file is left alone
};

// Errors that come from where the file lives, not from what it holds; they may pass.
bool IsEnvironmental(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

Fault FaultOf(int rc) { return IsEnvironmental(rc) ? Fault::Unwritable : Fault::Damaged; }

std::string FormOf(bool obscured) { return obscured ? kObscuredForm : kPlainForm; }

// Writes the tables of an empty database in one transaction, so a crash leaves none or all.
int CreateSchema(sqlite3* db, bool obscured, Salt& salt, std::string& failure) {
  salt = FreshSalt();
  std::string saltBytes = SaltBytes(salt);
  std::string form = FormOf(obscured);
  if (int rc = Exec(db, "BEGIN IMMEDIATE", failure)) return rc;
  int rc = Exec(db, kCreateSchema, failure);
  if (rc == SQLITE_OK) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO store_meta(name, value) VALUES ('form', ?1), ('salt', ?2)", -1, &raw,
                            nullptr);
    StatementPtr s(raw);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(s.get(), 1, form.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(s.get(), 2, saltBytes.data(), static_cast<int>(saltBytes.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) failure = sqlite3_errmsg(db);
  }
  if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), failure);
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", failure);
  if (rc == SQLITE_OK) return rc;
  std::string ignored;
  Exec(db, "ROLLBACK", ignored);
  return rc;
}

// At most this much of a foreign definition goes into a message.
constexpr size_t kShownDefinition = 80;

// Compares every object of the file with kSchemaObjects.
Fault CompareSchema(sqlite3* db, std::string& failure) {
  sqlite3_stmt* raw = nullptr;
  if (int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name, type", -1,
                                  &raw, nullptr)) {
    failure = sqlite3_errmsg(db);
    return FaultOf(rc);
  }
  StatementPtr s(raw);
  size_t at = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const std::string type = ColumnText(s.get(), 0), name = ColumnText(s.get(), 1);
    const bool hasSql = sqlite3_column_type(s.get(), 3) != SQLITE_NULL;
    std::string sql = ColumnText(s.get(), 3);
    if (type != "table" && type != "index") {
      failure = "wrong schema (it holds a " + type + " '" + name.substr(0, kShownDefinition) +
                "', which no store of the game has)";
      return Fault::Damaged;
    }
    const auto& want = kSchemaObjects[std::min(at, kSchemaObjects.size() - 1)];
    const bool same = at < kSchemaObjects.size() && type == want[0] && name == want[1] &&
                      ColumnText(s.get(), 2) == want[2] && (want[3] ? hasSql && sql == want[3] : !hasSql);
    if (!same) {
      if (sql.size() > kShownDefinition) sql = sql.substr(0, kShownDefinition) + "...";
      failure = "wrong schema (" + type + " '" + name.substr(0, kShownDefinition) + "'" +
                (hasSql ? " defined as '" + sql + "'" : std::string()) + " is not one of the store's)";
      return Fault::Damaged;
    }
    ++at;
  }
  if (rc != SQLITE_DONE) {
    failure = sqlite3_errmsg(db);
    return FaultOf(rc);
  }
  if (at != kSchemaObjects.size()) {
    failure = std::string("wrong schema (no ") + kSchemaObjects[at][0] + " '" + kSchemaObjects[at][1] + "')";
    return Fault::Damaged;
  }
  return Fault::None;
}

// Checks that an existing database is one of ours, in the asked form, and reads its salt.
Fault CheckSchema(sqlite3* db, bool obscured, Salt& salt, std::string& failure) {
  std::string text;
  if (int rc = QueryText(db, "PRAGMA user_version", text, failure)) return FaultOf(rc);
  if (text != std::to_string(kSchemaVersion)) {
    failure = "wrong schema (version " + text + ")";
    return Fault::Damaged;
  }
  if (Fault f = CompareSchema(db, failure); f != Fault::None) return f;
  if (int rc = QueryText(db, "SELECT value FROM store_meta WHERE name = 'form'", text, failure)) return FaultOf(rc);
  if (text != FormOf(obscured)) {
    failure =
        "written as a " + (text.empty() ? std::string("unknown") : text) + " store, opened as " + FormOf(obscured);
    return Fault::Damaged;
  }
  sqlite3_stmt* raw = nullptr;
  if (int rc = sqlite3_prepare_v2(db, "SELECT value FROM store_meta WHERE name = 'salt'", -1, &raw, nullptr)) {
    failure = sqlite3_errmsg(db);
    return FaultOf(rc);
  }
  StatementPtr s(raw);
  std::string bytes;
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW)
    bytes = ColumnBytes(s.get(), 0);
  else if (rc != SQLITE_DONE) {
    failure = sqlite3_errmsg(db);
    return FaultOf(rc);
  }
  if (bytes.size() != 16) {
    failure = "wrong schema (no salt)";
    return Fault::Damaged;
  }
  salt = SaltFromBytes(bytes);
  return Fault::None;
}

// The file header names the oldest SQLite that may read (byte 19) and write (byte 18) the file.
// One asking for a newer one reads fine here and refuses every write, so it is at fault, not
// the machine. "" when the header is acceptable (or there is none yet).
std::string NewerFormat(const char (&header)[100]) {
  if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return "";
  const int write = static_cast<unsigned char>(header[18]), read = static_cast<unsigned char>(header[19]);
  if (write <= 2 && read <= 2) return "";
  return "written for a newer SQLite (file format " + std::to_string(std::max(write, read)) + ")";
}

std::string NewerFormat(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[100] = {};
  if (!in.read(header, sizeof header)) return "";
  return NewerFormat(header);
}

// The same through the connection's own open file, which costs no second open.
std::string NewerFormat(sqlite3* db) {
  sqlite3_file* file = nullptr;
  char header[100] = {};
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
      file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
    return "";
  return NewerFormat(header);
}

// A path as an SQLite URI, every byte outside the plain set escaped, so that no '?', '#' or
// '%' in a folder name can add a parameter of its own.
std::string FileUri(const std::string& path, const char* parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri + "?" + parameters;
}

// A read-only connection that never folds the write-ahead log into the file when it closes.
int OpenReader(const std::string& path, const char* parameters, DbPtr& db, std::string& failure) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(FileUri(path, parameters).c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) {
    failure = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return rc;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return SQLITE_OK;
}

// What one connection sees of a store: its salt, how many commits it has stamped, its rows.
struct StoreView {
  std::string salt;        // empty when the file holds no store of ours
  long long commits = -1;  // -1: never stamped (a file of an earlier version of the game)
  std::map<std::string, std::string> rows;
};

bool ReadView(sqlite3* db, StoreView& view) {
  std::string text, failure;
  if (QueryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'store_meta'", text, failure) || text != "1")
    return true;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, value FROM store_meta WHERE name IN ('salt', 'commits')", -1, &raw,
                         nullptr) != SQLITE_OK)
    return false;
  StatementPtr meta(raw);
  int rc;
  while ((rc = sqlite3_step(meta.get())) == SQLITE_ROW) {
    if (ColumnText(meta.get(), 0) == "salt")
      view.salt = ColumnBytes(meta.get(), 1);
    else
      view.commits = sqlite3_column_int64(meta.get(), 1);
  }
  if (rc != SQLITE_DONE) return false;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) return false;
  StatementPtr rows(raw);
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
    view.rows[ColumnBytes(rows.get(), 0)] = ColumnText(rows.get(), 1) + ":" + ColumnBytes(rows.get(), 2);
  return rc == SQLITE_DONE;
}

// A write-ahead log is applied to the file only when it belongs to it. Every commit stamps
// the store's salt row with a count, so this file's own log always shows the file's salt with
// a higher count than the file alone (or, once all of it is folded in, exactly the file's
// rows); a log taken from another save shows another salt, and an old log of this save a
// lower count. Returns why the log is not this file's, or "" (no log, or this file's own).
std::string ForeignLog(const std::string& path) {
  std::error_code ec;
  const std::string log = path + "-wal";
  // Below a header and one frame there is nothing the log could change.
  if (!fs::is_regular_file(log, ec) || fs::file_size(log, ec) < 32 + 24 + 512) return "";
  DbPtr fileOnly, withLog;
  std::string failure;
  StoreView before, after;
  // immutable: the file as it is on disk, without its log.
  if (OpenReader(path, "immutable=1", fileOnly, failure) || !ReadView(fileOnly.get(), before)) return "";
  if (OpenReader(path, "mode=ro", withLog, failure) || !ReadView(withLog.get(), after)) return "";
  if (before.salt.empty()) return after.salt.empty() ? "" : "the file itself holds no store for it";
  if (after.salt != before.salt) return "it belongs to another save";
  if (before.commits < 0 && after.commits < 0) return "";  // written before the stamp existed
  if (after.commits > before.commits) return "";
  if (after.commits == before.commits && after.rows == before.rows) return "";
  return after.commits < before.commits ? "it is older than the file" : "it does not carry the file's stamp";
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// `<file>.<tag>-<time>` (numbered when that is taken) that `file` was renamed to, or "".
std::string RenameAside(const std::string& file, const std::string& tag, std::string& failure) {
  std::string base = file + "." + tag + "-" + TimeStamp();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) {
    failure = ec.message();
    return "";
  }
  return aside;
}

// Keeps the newest SqliteStore::kKeptAside copies set aside from `file` under `tag`, with
// their companions; the time a copy was set aside is its change time (a rename sets it).
void PruneAside(const std::string& file, const std::string& tag) {
  const fs::path folder = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
  const std::string prefix = fs::path(file).filename().string() + "." + tag + "-";
  struct Copy {
    struct timespec changed;
    std::string name;
  };
  std::vector<Copy> copies;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (name.size() > 4 &&
        (name.compare(name.size() - 4, 4, "-wal") == 0 || name.compare(name.size() - 4, 4, "-shm") == 0))
      continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    copies.push_back({info.st_ctim, entry.path().string()});
  }
  if (copies.size() <= static_cast<size_t>(SqliteStore::kKeptAside)) return;
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec > b.changed.tv_sec;
    if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec > b.changed.tv_nsec;
    return a.name > b.name;
  });
  for (size_t i = SqliteStore::kKeptAside; i < copies.size(); ++i)
    for (const char* companion : {"", "-wal", "-shm"}) fs::remove(copies[i].name + companion, ec);
}

// Renames a damaged file aside with its companions. Returns the new name, or "" on failure.
std::string MoveAside(const std::string& path, std::string& failure) {
  std::string aside = RenameAside(path, "damaged", failure);
  if (aside.empty()) return "";
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code cec;
    if (fs::exists(fs::symlink_status(path + companion, cec))) fs::rename(path + companion, aside + companion, cec);
  }
  PruneAside(path, "damaged");
  return aside;
}

// Statements kept for the life of the connection.
StatementPtr Prepare(sqlite3* db, const char* sql, std::string& failure) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
    failure = sqlite3_errmsg(db);
  return StatementPtr(raw);
}

// The value of a row (type in `typeColumn`, value next to it) as the store wrote it; false for
// a row that cannot be one of that type.
bool ReadValue(sqlite3_stmt* s, int typeColumn, const std::string& storedKey, const Scrambler* scrambler,
               MemoryStore::Value& out) {
  auto type = static_cast<ValueType>(sqlite3_column_int(s, typeColumn));
  const int valueColumn = typeColumn + 1;
  int column = sqlite3_column_type(s, valueColumn);
  if (scrambler) {
    if (column != SQLITE_BLOB) return false;
    std::string bytes = ColumnBytes(s, valueColumn);
    scrambler->Apply(storedKey, type, bytes);
    return Decode(type, bytes, out);
  }
  switch (type) {
    case ValueType::Int:
      if (column != SQLITE_INTEGER) return false;
      out = sqlite3_column_int(s, valueColumn);
      return true;
    case ValueType::Bool:
      if (column != SQLITE_INTEGER) return false;
      out = sqlite3_column_int(s, valueColumn) != 0;
      return true;
    case ValueType::Text:
      if (column != SQLITE_TEXT) return false;
      out = ColumnText(s, valueColumn);
      return true;
  }
  return false;
}

}  // namespace

StoreFileCheck CheckStoreFile(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string file = path + suffix;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode))
      return {StoreFileCheck::Link,
              file + " is a symbolic link; the files of the data folder are ours and a link is never followed"};
    // The store file itself as a folder is told apart where it is opened (it is left alone).
    if (*suffix == '\0' && S_ISDIR(info.st_mode)) continue;
    if (!S_ISREG(info.st_mode))
      return {StoreFileCheck::NotAFile, file + " is not a plain file (" +
                                            (S_ISFIFO(info.st_mode)   ? std::string("a pipe")
                                             : S_ISDIR(info.st_mode)  ? std::string("a folder")
                                             : S_ISSOCK(info.st_mode) ? std::string("a socket")
                                                                      : std::string("a device")) +
                                            "), so nothing can be kept in it"};
    // Another name of the same file, perhaps in another data folder, would let a copy of the
    // game that holds that folder write it at the same time as this one.
    if (info.st_nlink > 1)
      return {StoreFileCheck::SecondName, file + " has " + std::to_string(info.st_nlink - 1) +
                                              " other name(s) (hard links), through which another copy of the "
                                              "game could write it at the same time"};
  }
  return {};
}

namespace {}  // namespace

struct SqliteStore::Connection {
  DbPtr db;  // null for a store that only read the file
  StatementPtr get, has, put, remove, stamp, begin, commit, rollback;
  std::unique_ptr<Scrambler> scrambler;  // only in the obscured form
};

namespace {

using ConnectionPtr = std::unique_ptr<SqliteStore::Connection>;

// Connects to the database at `path`, checking it and creating its tables when it is new.
// Otherwise `fault` says whether the file or the machine is in the way, `failure` says why,
// and nothing stays open.
ConnectionPtr Connect(const std::string& path, bool obscured, Durability durability, Fault& fault,
                      std::string& failure) {
  fault = Fault::None;
  sqlite3* opened = nullptr;  // for the system's own reason behind an error of the machine
  auto fail = [&](Fault why) {
    fault = why;
    if (why == Fault::Unwritable && opened)
      if (int error = sqlite3_system_errno(opened)) failure += std::string(" (") + std::strerror(error) + ")";
    return ConnectionPtr();
  };
  // Asked first, as this process's file identity: a file SQLite had to open read-only stays
  // read-only for later connections of the process, even once it may be written again.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    failure = "the file is read-only";
    return fail(Fault::Unwritable);
  }
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  auto connection = std::make_unique<SqliteStore::Connection>();
  connection->db.reset(raw);
  sqlite3* db = opened = raw;
  if (rc != SQLITE_OK) {
    failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fail(FaultOf(rc));
  }
  if (std::string newer = NewerFormat(db); !newer.empty()) {
    failure = newer;
    return fail(Fault::Damaged);
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = "the file is read-only";
    return fail(Fault::Unwritable);
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The full check, not the quick one: a save is a few pages, and only the full check sees an
  // index that disagrees with its table, which would let a write go in and never read back.
  std::string text;
  if ((rc = QueryText(db, "PRAGMA integrity_check(1)", text, failure))) return fail(FaultOf(rc));
  if (text != "ok") {
    failure = "integrity check failed: " + text;
    return fail(Fault::Damaged);
  }
  // A file that is not ours must leave here unchanged, so it is checked before anything
  // (even the journal mode, which lives in the file header) is written to it.
  Salt salt{};
  if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_master", text, failure))) return fail(FaultOf(rc));
  const bool fresh = text == "0";
  if (!fresh)
    if (Fault f = CheckSchema(db, obscured, salt, failure); f != Fault::None) return fail(f);
  // Set first, so that not even the change of journal mode waits for the disk when it need not.
  // With FULL every commit is on disk when it returns; with OFF it is in the file (the system
  // has it, a killed process loses nothing) but only a crash of the machine could lose it.
  if ((rc = Exec(db, durability == Durability::Synced ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF",
                 failure)))
    return fail(FaultOf(rc));
  // A scratch store is the only connection to its file (the folder is made for the run and
  // held by this process): it takes the file's lock once and keeps it, so no transaction
  // locks and unlocks the file and the log's index lives in the connection's memory rather
  // than in a -shm file kept in step. Any other connection is refused while it is open.
  if (durability == Durability::Unsynced && (rc = QueryText(db, "PRAGMA locking_mode = EXCLUSIVE", text, failure)))
    return fail(FaultOf(rc));
  // WAL: a commit is one append and one sync of the log instead of journal, database and
  // folder syncs.
  if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", text, failure))) return fail(FaultOf(rc));
  if (text != "wal") Log::Info("Preference store " + path + " runs in journal mode " + text);
  if (fresh) {
    if ((rc = CreateSchema(db, obscured, salt, failure))) return fail(FaultOf(rc));
    // Into the file itself now: the salt there is what tells this file's log from another's.
    std::string ignored;
    QueryText(db, "PRAGMA wal_checkpoint(TRUNCATE)", text, ignored);
  } else {
    // Writes a row once and takes it back: a file that refuses writes for a reason of its own
    // is at fault; a full disk or another connection holding the write lock is not.
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE store_meta SET value = value WHERE name = 'form'", nullptr, nullptr,
                      nullptr);
    const std::string why = sqlite3_errmsg(db);
    std::string ignored;
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", ignored);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY) {
      failure = "cannot be written: " + why;
      return fail(FaultOf(rc));
    }
  }

  connection->get = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", failure);
  connection->has = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", failure);
  connection->put = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", failure);
  connection->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1", failure);
  connection->stamp = Prepare(db,
                              "INSERT INTO store_meta(name, value) VALUES ('commits', 1) "
                              "ON CONFLICT(name) DO UPDATE SET value = value + 1",
                              failure);
  connection->begin = Prepare(db, "BEGIN IMMEDIATE", failure);
  connection->commit = Prepare(db, "COMMIT", failure);
  connection->rollback = Prepare(db, "ROLLBACK", failure);
  for (const StatementPtr* s : {&connection->get, &connection->has, &connection->put, &connection->remove,
                                &connection->stamp, &connection->begin, &connection->commit, &connection->rollback})
    if (!*s) return fail(FaultOf(sqlite3_errcode(db)));
  if (obscured) connection->scrambler = std::make_unique<Scrambler>(salt);
  return connection;
}

// Reads every value of the file at `path` without writing to it (nor to its folder, where
// possible). Damaged when the content is at fault; `note` tells of changes that could not be
// read.
Fault ReadAll(const std::string& path, bool obscured, std::unique_ptr<Scrambler>& scrambler,
              std::map<std::string, MemoryStore::Value>& values, std::string& failure, std::string& note) {
  std::error_code ec;
  Salt salt = FreshSalt();
  auto done = [&](Fault f) {
    if (obscured && !scrambler) scrambler = std::make_unique<Scrambler>(salt);
    return f;
  };
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return done(Fault::None);
  if (std::string newer = NewerFormat(path); !newer.empty()) {
    failure = newer;
    return done(Fault::Damaged);
  }
  DbPtr db;
  std::string text;
  int rc = SQLITE_CANTOPEN;
  // With no log beside it, the file alone is everything: read as it lies, which makes no
  // companion files (SQLite would give them the read-only file's permissions, and they would
  // keep the file read-only once its own permissions came back). A log is read through.
  const bool withLog = fs::exists(fs::symlink_status(path + "-wal", ec));
  if (withLog) {
    rc = OpenReader(path, "mode=ro", db, failure);
    if (rc == SQLITE_OK) rc = QueryText(db.get(), "PRAGMA integrity_check(1)", text, failure);
  }
  if (!withLog || (rc != SQLITE_OK && IsEnvironmental(rc))) {
    // The log cannot be read from here without the room for its index (a read-only folder).
    rc = OpenReader(path, "immutable=1", db, failure);
    if (rc == SQLITE_OK) rc = QueryText(db.get(), "PRAGMA integrity_check(1)", text, failure);
    if (rc == SQLITE_OK && withLog && fs::file_size(path + "-wal", ec) > 0)
      note = "; the last changes, in " + path + "-wal, cannot be read from here";
  }
  if (rc != SQLITE_OK) return done(FaultOf(rc));
  if (text != "ok") {
    failure = "integrity check failed: " + text;
    return done(Fault::Damaged);
  }
  if ((rc = QueryText(db.get(), "SELECT count(*) FROM sqlite_master", text, failure))) return done(FaultOf(rc));
  if (text == "0") return done(Fault::None);
  if (Fault f = CheckSchema(db.get(), obscured, salt, failure); f != Fault::None) return done(f);
  if (obscured) scrambler = std::make_unique<Scrambler>(salt);
  sqlite3_stmt* raw = nullptr;
  if ((rc = sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &raw, nullptr))) {
    failure = sqlite3_errmsg(db.get());
    return done(FaultOf(rc));
  }
  StatementPtr rows(raw);
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const std::string stored = ColumnText(rows.get(), 0);
    MemoryStore::Value value;
    if (ReadValue(rows.get(), 1, stored, scrambler.get(), value)) values[stored] = value;
  }
  if (rc != SQLITE_DONE) {
    failure = sqlite3_errmsg(db.get());
    return done(FaultOf(rc));
  }
  return done(Fault::None);
}

}  // namespace

SqliteStore::SqliteStore(std::string path, bool obscured, Durability durability, std::unique_ptr<Connection> connection,
                         std::shared_ptr<DataFolderLock> lock)
    : path_(std::move(path)),
      obscured_(obscured),
      durability_(durability),
      lock_(std::move(lock)),
      connection_(std::move(connection)) {}

bool SqliteStore::syncsCommits() const {
  if (!connection_ || !connection_->db) return false;
  std::string text, failure;
  if (QueryText(connection_->db.get(), "PRAGMA synchronous", text, failure)) return false;
  return text != "0";
}

SqliteStore::~SqliteStore() {
  if (readOnly_ || unsaved_.empty()) return;
  if (Result<> committed = Commit(unsaved_); !committed)
    Log::Error("Preference store " + path_ + ": " + std::to_string(unsaved_.size()) +
               " changes of this run could not be saved (" + committed.reason() + ")");
}

std::unique_ptr<PreferenceStore> SqliteStore::OpenReadOnly(const std::string& path, bool obscured,
                                                           Durability durability, std::shared_ptr<DataFolderLock> lock,
                                                           const std::string& why, bool retry) {
  auto connection = std::make_unique<Connection>();
  std::map<std::string, Value> values;
  std::string failure, note;
  Fault fault = ReadAll(path, obscured, connection->scrambler, values, failure, note);
  std::unique_ptr<SqliteStore> store(
      new SqliteStore(path, obscured, durability, std::move(connection), std::move(lock)));
  store->readOnly_ = true;
  store->retry_ = retry && fault == Fault::None;
  store->reportedUnsaved_ = true;
  store->snapshot_ = std::move(values);
  if (fault == Fault::None) {
    Log::Error("Preference store " + path + ": progress cannot be saved (" + why +
               "); playing on from what the file holds, with this run's changes kept in memory" +
               (store->retry_ ? " and tried again with each one" : "") + note);
  } else {
    Log::Error("Preference store " + path + ": progress cannot be saved (" + why + "), and the file cannot be read (" +
               failure + "); it is left as it is and this run starts from defaults, kept in memory");
  }
  return store;
}

bool SqliteStore::Reconnect() {
  const fs::path folder = fs::path(path_).parent_path().empty() ? fs::path(".") : fs::path(path_).parent_path();
  if (!lock_) {
    auto taken = DataFolderLock::Acquire(folder.string());
    if (!taken) {
      // Another copy of the game may have changed the file since it was read: ours must not
      // go over its changes.
      if (taken.error().refusal == DataFolderLock::Refusal::InUse) retry_ = false;
      return false;
    }
    lock_ = std::move(*taken);
  }
  if (CheckStoreFile(path_).fault != StoreFileCheck::None || !ForeignLog(path_).empty()) return false;
  Fault fault = Fault::None;
  std::string failure;
  std::unique_ptr<Connection> connection = Connect(path_, obscured_, durability_, fault, failure);
  if (!connection) return false;
  connection_ = std::move(connection);
  readOnly_ = false;
  retry_ = false;
  snapshot_.clear();
  return true;
}

std::unique_ptr<PreferenceStore> SqliteStore::Open(const std::string& path, bool obscured, Durability durability) {
  const std::string fallback = "; keeping its values in memory for this run";
  try {
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
      Log::Error("Preference store " + path + ": cannot create its folder (" + ec.message() + ")" + fallback);
      return std::make_unique<MemoryStore>();
    }
    const StoreFileCheck check = CheckStoreFile(path);
    if (check.fault == StoreFileCheck::Link || check.fault == StoreFileCheck::NotAFile) {
      Log::Error("Preference store " + path + ": " + check.why + fallback);
      return std::make_unique<MemoryStore>();
    }
    // Nothing is written without the folder to ourselves: another process writing the same
    // save would lose every change of one of the two.
    auto taken = DataFolderLock::Acquire(folder.empty() ? std::string(".") : folder.string());
    if (!taken)
      return OpenReadOnly(path, obscured, durability, nullptr, taken.reason(),
                          taken.error().refusal != DataFolderLock::Refusal::InUse);
    std::shared_ptr<DataFolderLock> lock = std::move(*taken);
    // The lock covers this folder only: a file with another name is read, never written.
    if (check.fault == StoreFileCheck::SecondName)
      return OpenReadOnly(path, obscured, durability, lock, check.why, false);

    if (std::string why = ForeignLog(path); !why.empty()) {
      std::string failure;
      std::string aside = RenameAside(path + "-wal", "foreign", failure);
      if (aside.empty())
        return OpenReadOnly(path, obscured, durability, lock,
                            "its write-ahead log is not its own (" + why + ") and could not be moved aside: " + failure,
                            false);
      fs::remove(path + "-shm", ec);  // the index of that log, rebuilt for the file's own
      PruneAside(path + "-wal", "foreign");
      Log::Warning("Preference store " + path + ": the write-ahead log next to it is not its own (" + why +
                   "); kept it unapplied as " + aside + " and opened the file without it");
    }

    Fault fault = Fault::None;
    std::string failure;
    std::unique_ptr<Connection> connection = Connect(path, obscured, durability, fault, failure);
    if (fault == Fault::Damaged && fs::is_regular_file(fs::symlink_status(path, ec))) {
      std::string moveFailure;
      std::string aside = MoveAside(path, moveFailure);
      if (aside.empty()) {
        Log::Error("Preference store " + path + " is unusable (" + failure + ") and could not be moved aside (" +
                   moveFailure + ")" + fallback);
        return std::make_unique<MemoryStore>();
      }
      Log::Warning("Preference store " + path + " is unusable (" + failure + "); kept it as " + aside +
                   " and started a fresh one");
      connection = Connect(path, obscured, durability, fault, failure);
    }
    if (!connection && fault == Fault::Unwritable && !fs::is_directory(path, ec))
      return OpenReadOnly(path, obscured, durability, lock, failure, true);
    if (!connection) {
      Log::Error("Preference store " + path + " cannot be opened (" + failure + ")" + fallback);
      return std::make_unique<MemoryStore>();
    }
    return std::unique_ptr<PreferenceStore>(new SqliteStore(path, obscured, durability, std::move(connection), lock));
  } catch (const std::exception& e) {
    Log::Error("Preference store " + path + ": " + e.what() + fallback);
  }
  return std::make_unique<MemoryStore>();
}

std::string SqliteStore::StoredKey(const std::string& key) const {
  return connection_->scrambler ? connection_->scrambler->Key(key) : key;
}

void SqliteStore::ReportFailure(const char* action, const std::string& key) const {
  Log::Error("Preference store " + path_ + ": could not " + action + " '" + key +
             "': " + sqlite3_errmsg(connection_->db.get()));
}

bool SqliteStore::Fetch(const std::string& key, Value& out) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    if (!it->second) return false;
    out = *it->second;
    return true;
  }
  std::string stored = StoredKey(key);
  if (readOnly_) {
    auto it = snapshot_.find(stored);
    if (it == snapshot_.end()) return false;
    out = it->second;
    return true;
  }
  StatementUse use(connection_->get.get());
  sqlite3_stmt* s = use.get();
  sqlite3_bind_text(s, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) ReportFailure("read", key);
    return false;
  }
  return ReadValue(s, 0, stored, connection_->scrambler.get(), out);
}

Result<> SqliteStore::Commit(const Changes& changes) {
  sqlite3* db = connection_->db.get();
  auto run = [&](sqlite3_stmt* s) {
    StatementUse use(s);
    return sqlite3_step(s) == SQLITE_DONE;
  };
  bool ok = run(connection_->begin.get());
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const std::string stored = StoredKey(it->first);
    if (!it->second) {
      StatementUse use(connection_->remove.get());
      sqlite3_bind_text(use.get(), 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
      ok = sqlite3_step(use.get()) == SQLITE_DONE;
      continue;
    }
    const Value& value = *it->second;
    ValueType type = TypeOf(value);
    StatementUse use(connection_->put.get());
    sqlite3_stmt* s = use.get();
    sqlite3_bind_text(s, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(type));
    std::string bytes;
    if (connection_->scrambler) {
      bytes = Encode(value);
      connection_->scrambler->Apply(stored, type, bytes);
      sqlite3_bind_blob(s, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    } else if (auto* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(s, 3, *i);
    } else if (auto* b = std::get_if<bool>(&value)) {
      sqlite3_bind_int(s, 3, *b ? 1 : 0);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  // The stamp goes in with every commit: it is what marks the log as this file's own.
  if (ok) ok = run(connection_->stamp.get());
  // Synced, the commit is durable before sqlite3_step returns.
  if (ok) ok = run(connection_->commit.get());
  if (ok) return Ok();
  Failure failure{sqlite3_errmsg(db)};
  if (!sqlite3_get_autocommit(db)) run(connection_->rollback.get());
  return failure;
}

void SqliteStore::Change(const std::string& key, std::optional<Value> value) {
  Result<> committed = Ok();
  if (!readOnly_ && unsaved_.empty()) {
    // The usual case: one change, one transaction.
    committed = Commit({{key, value}});
    if (committed) return;
    unsaved_[key] = std::move(value);
  } else {
    unsaved_[key] = std::move(value);
    if (readOnly_ && !(retry_ && Reconnect())) return;
    committed = Commit(unsaved_);
    if (committed) {
      Log::Info("Preference store " + path_ + ": the changes kept in memory are saved now");
      unsaved_.clear();
      return;
    }
  }
  if (reportedUnsaved_) return;
  reportedUnsaved_ = true;
  Log::Error("Preference store " + path_ + ": could not write '" + key + "' (" + committed.reason() +
             "); progress cannot be saved for now: this run's changes are kept in memory and tried again with the next "
             "one");
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) {
  Value v;
  if (Fetch(key, v))
    if (auto* i = std::get_if<int>(&v)) return *i;
  return defaultValue;
}

bool SqliteStore::GetBool(const std::string& key, bool defaultValue) {
  Value v;
  if (Fetch(key, v))
    if (auto* b = std::get_if<bool>(&v)) return *b;
  return defaultValue;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) {
  Value v;
  if (Fetch(key, v))
    if (auto* t = std::get_if<std::string>(&v)) return *t;
  return defaultValue;
}

bool SqliteStore::HasKey(const std::string& key) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
  std::string stored = StoredKey(key);
  if (readOnly_) return snapshot_.count(stored) > 0;
  StatementUse use(connection_->has.get());
  sqlite3_bind_text(use.get(), 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(use.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("look up", key);
  return rc == SQLITE_ROW;
}

void SqliteStore::SetInt(const std::string& key, int value) { Change(key, value); }
void SqliteStore::SetBool(const std::string& key, bool value) { Change(key, value); }
void SqliteStore::SetString(const std::string& key, const std::string& value) { Change(key, value); }
void SqliteStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

// Every write is already durable when it returns; the game flushes after each write, so a
// flush that did more (a checkpoint) would only double the cost of saving.
void SqliteStore::Flush() {}

std::string OpenGameStores(World& world) {
  fs::path folder = world.app().dataPath.empty() ? fs::path(DefaultDataPath()) : fs::path(world.app().dataPath);
  // Held across both opens, so the two stores share it.
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto taken = DataFolderLock::Acquire(folder.string());
  if (!taken && taken.error().refusal == DataFolderLock::Refusal::InUse) {
    // The caller stops with this one message; the files are left to the copy that has them.
    world.setPrefs(std::make_unique<MemoryStore>(), std::make_unique<MemoryStore>());
    return taken.reason();
  }
  std::shared_ptr<DataFolderLock> lock = taken ? *taken : nullptr;
  const Durability durability = world.app().dataDurability;
  if (durability == Durability::InMemory) {
    world.setPrefs(std::make_unique<MemoryStore>(), std::make_unique<MemoryStore>());
    return "";
  }
  world.setPrefs(SqliteStore::Open((folder / kSaveFileName).string(), true, durability),
                 SqliteStore::Open((folder / kPlainPrefsFileName).string(), false, durability));
  return "";
}

}  // namespace Engine
