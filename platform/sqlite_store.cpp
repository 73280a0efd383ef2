#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/world.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the tables below change shape; a file with another version is foreign.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB);"
    "CREATE TABLE store_meta (name TEXT PRIMARY KEY, value BLOB);";
constexpr const char* kObscuredForm = "obscured";
constexpr const char* kPlainForm = "plain";
// Another process of the game holding the write lock gets this long to finish.
constexpr int kBusyTimeoutMs = 2000;

// The type column, stored as is in both forms.
enum class ValueType : int { Int = 1, Bool = 2, Text = 3 };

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

uint64_t Mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Hash(std::string_view bytes, uint64_t seed) {
  uint64_t h = Mix(seed);
  for (unsigned char c : bytes) h = Mix(h ^ c);
  return Mix(h ^ bytes.size());
}

using Salt = std::array<uint64_t, 2>;

// Keeps keys and values from sitting in the file as plain text. This is not encryption: it
// only stops a casual reader or hex editor from finding or tweaking a value.
class Scrambler {
 public:
  explicit Scrambler(Salt salt) : salt_(salt) {}

  // Keys are hashed one way; lookups hash the asked key the same way.
  std::string Key(const std::string& key) const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint64_t h : {Hash(key, salt_[0]), Hash(key, salt_[1])})
      for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
    return out;
  }

  // XOR with a stream drawn from the stored key, the type and the salt; applying it twice
  // gives back the original bytes.
  void Apply(const std::string& storedKey, ValueType type, std::string& bytes) const {
    uint64_t state = Hash(storedKey, salt_[0] ^ Mix(salt_[1] + static_cast<uint64_t>(type)));
    for (size_t i = 0; i < bytes.size(); i += 8) {
      state += 0x9e3779b97f4a7c15ull;
      uint64_t word = Mix(state);
      for (size_t j = i; j < i + 8 && j < bytes.size(); ++j, word >>= 8)
        bytes[j] = static_cast<char>(static_cast<unsigned char>(bytes[j]) ^ (word & 0xFF));
    }
  }

 private:
  Salt salt_;
};

ValueType TypeOf(const MemoryStore::Value& v) {
  if (std::holds_alternative<int>(v)) return ValueType::Int;
  if (std::holds_alternative<bool>(v)) return ValueType::Bool;
  return ValueType::Text;
}

std::string Encode(const MemoryStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) {
    auto u = static_cast<uint32_t>(*i);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 24) & 0xFF)};
  }
  if (auto* b = std::get_if<bool>(&v)) return std::string(1, *b ? '\1' : '\0');
  return std::get<std::string>(v);
}

// False for bytes that cannot be a value of that type (a tampered or foreign row).
bool Decode(ValueType type, const std::string& bytes, MemoryStore::Value& out) {
  switch (type) {
    case ValueType::Int: {
      if (bytes.size() != 4) return false;
      uint32_t u = 0;
      for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[i]);
      out = static_cast<int>(u);
      return true;
    }
    case ValueType::Bool:
      if (bytes.size() != 1) return false;
      out = bytes[0] != 0;
      return true;
    case ValueType::Text:
      out = bytes;
      return true;
  }
  return false;
}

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
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& failure) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    failure = sqlite3_errmsg(db);
    return false;
  }
  StatementPtr s(raw);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) {
    out = ColumnText(s.get(), 0);
    return true;
  }
  if (rc == SQLITE_DONE) {
    out.clear();
    return true;
  }
  failure = sqlite3_errmsg(db);
  return false;
}

bool Exec(sqlite3* db, const char* sql, std::string& failure) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  failure = sqlite3_errmsg(db);
  return false;
}

std::string FormOf(bool obscured) { return obscured ? kObscuredForm : kPlainForm; }

Salt FreshSalt() {
  std::random_device device;
  auto draw = [&] { return (static_cast<uint64_t>(device()) << 32) ^ device(); };
  return {draw(), draw()};
}

std::string SaltBytes(const Salt& salt) {
  std::string out;
  for (uint64_t part : salt)
    for (int i = 0; i < 8; ++i) out += static_cast<char>((part >> (8 * i)) & 0xFF);
  return out;
}

Salt SaltFromBytes(const std::string& bytes) {
  Salt salt{0, 0};
  for (int p = 0; p < 2; ++p)
    for (int i = 7; i >= 0; --i) salt[p] = (salt[p] << 8) | static_cast<unsigned char>(bytes[p * 8 + i]);
  return salt;
}

// Writes the tables of an empty database in one transaction, so a crash leaves none or all.
bool CreateSchema(sqlite3* db, bool obscured, Salt& salt, std::string& failure) {
  salt = FreshSalt();
  std::string saltBytes = SaltBytes(salt);
  std::string form = FormOf(obscured);
  if (!Exec(db, "BEGIN IMMEDIATE", failure)) return false;
  bool ok = Exec(db, kCreateSchema, failure);
  if (ok) {
    sqlite3_stmt* raw = nullptr;
    ok = sqlite3_prepare_v2(db, "INSERT INTO store_meta(name, value) VALUES ('form', ?1), ('salt', ?2)", -1, &raw,
                            nullptr) == SQLITE_OK;
    StatementPtr s(raw);
    if (ok) {
      sqlite3_bind_text(s.get(), 1, form.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(s.get(), 2, saltBytes.data(), static_cast<int>(saltBytes.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(s.get()) == SQLITE_DONE;
    }
    if (!ok) failure = sqlite3_errmsg(db);
  }
  if (ok) ok = Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), failure);
  if (ok) return Exec(db, "COMMIT", failure);
  std::string ignored;
  Exec(db, "ROLLBACK", ignored);
  return false;
}

// Checks that an existing database is one of ours, in the asked form, and reads its salt.
bool CheckSchema(sqlite3* db, bool obscured, Salt& salt, std::string& failure) {
  std::string text;
  if (!QueryText(db, "PRAGMA user_version", text, failure)) return false;
  if (text != std::to_string(kSchemaVersion)) {
    failure = "wrong schema (version " + text + ")";
    return false;
  }
  if (!QueryText(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                 text, failure))
    return false;
  if (text != "key,type,value") {
    failure = "wrong schema (prefs columns '" + text + "')";
    return false;
  }
  if (!QueryText(db, "SELECT value FROM store_meta WHERE name = 'form'", text, failure)) return false;
  if (text != FormOf(obscured)) {
    failure =
        "written as a " + (text.empty() ? std::string("unknown") : text) + " store, opened as " + FormOf(obscured);
    return false;
  }
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM store_meta WHERE name = 'salt'", -1, &raw, nullptr) != SQLITE_OK) {
    failure = sqlite3_errmsg(db);
    return false;
  }
  StatementPtr s(raw);
  std::string bytes;
  if (sqlite3_step(s.get()) == SQLITE_ROW) bytes = ColumnBytes(s.get(), 0);
  if (bytes.size() != 16) {
    failure = "wrong schema (no salt)";
    return false;
  }
  salt = SaltFromBytes(bytes);
  return true;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Renames the file and its companions aside; a second damage in the same second gets a
// numbered name rather than replacing the first. Returns the new name, or "" on failure.
std::string MoveAside(const std::string& path, std::string& failure) {
  std::string base = path + ".damaged-" + TimeStamp();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    failure = ec.message();
    return "";
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code cec;
    if (fs::exists(path + companion, cec)) fs::rename(path + companion, aside + companion, cec);
  }
  return aside;
}

// Statements kept for the life of the connection.
StatementPtr Prepare(sqlite3* db, const char* sql, std::string& failure) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
    failure = sqlite3_errmsg(db);
  return StatementPtr(raw);
}

}  // namespace

struct SqliteStore::Connection {
  DbPtr db;
  StatementPtr get, has, put, remove;
  std::unique_ptr<Scrambler> scrambler;  // only in the obscured form
};

SqliteStore::SqliteStore(std::string path, bool obscured, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), obscured_(obscured), connection_(std::move(connection)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<PreferenceStore> SqliteStore::Open(const std::string& path, bool obscured) {
  const std::string fallback = "; keeping its values in memory for this run";
  try {
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
      Log::Error("Preference store " + path + ": cannot create its folder (" + ec.message() + ")" + fallback);
      return std::make_unique<MemoryStore>();
    }
    std::string failure;
    std::unique_ptr<Connection> connection = Connect(path, obscured, failure);
    if (!connection && fs::is_regular_file(path, ec)) {
      std::string moveFailure;
      std::string aside = MoveAside(path, moveFailure);
      if (aside.empty()) {
        Log::Error("Preference store " + path + " is unusable (" + failure + ") and could not be moved aside (" +
                   moveFailure + ")" + fallback);
        return std::make_unique<MemoryStore>();
      }
      Log::Warning("Preference store " + path + " is unusable (" + failure + "); kept it as " + aside +
                   " and started a fresh one");
      connection = Connect(path, obscured, failure);
    }
    if (!connection) {
      Log::Error("Preference store " + path + " cannot be opened (" + failure + ")" + fallback);
      return std::make_unique<MemoryStore>();
    }
    return std::unique_ptr<PreferenceStore>(new SqliteStore(path, obscured, std::move(connection)));
  } catch (const std::exception& e) {
    Log::Error("Preference store " + path + ": " + e.what() + fallback);
  }
  return std::make_unique<MemoryStore>();
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::Connect(const std::string& path, bool obscured,
                                                              std::string& failure) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto connection = std::make_unique<Connection>();
  connection->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) {
    failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return nullptr;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = "the file is read-only";
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The full check, not the quick one: a save is a few pages, and only the full check sees an
  // index that disagrees with its table, which would let a write go in and never read back.
  std::string text;
  if (!QueryText(db, "PRAGMA integrity_check(1)", text, failure)) return nullptr;
  if (text != "ok") {
    failure = "integrity check failed: " + text;
    return nullptr;
  }
  // A file that is not ours must leave here unchanged, so it is checked before anything
  // (even the journal mode, which lives in the file header) is written to it.
  Salt salt{};
  if (!QueryText(db, "SELECT count(*) FROM sqlite_master", text, failure)) return nullptr;
  const bool fresh = text == "0";
  if (!fresh && !CheckSchema(db, obscured, salt, failure)) return nullptr;
  // WAL: a commit is one append and one sync of the log instead of journal, database and
  // folder syncs; with synchronous=FULL every commit is still on disk when it returns.
  if (!QueryText(db, "PRAGMA journal_mode = WAL", text, failure)) return nullptr;
  if (text != "wal") Log::Info("Preference store " + path + " runs in journal mode " + text);
  if (!Exec(db, "PRAGMA synchronous = FULL", failure)) return nullptr;
  if (fresh && !CreateSchema(db, obscured, salt, failure)) return nullptr;
  // A file can pass every check above and still refuse writes (its header asks for a newer
  // SQLite to write it): write a row once and take it back, so such a file is set aside now
  // instead of losing every value written later. Another copy of the game holding the write
  // lock is no damage.
  if (!fresh) {
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE store_meta SET value = value WHERE name = 'form'", nullptr,
                                nullptr, nullptr);
    const std::string why = sqlite3_errmsg(db);
    std::string ignored;
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", ignored);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY) {
      failure = "cannot be written: " + why;
      return nullptr;
    }
  }

  connection->get = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", failure);
  connection->has = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", failure);
  connection->put = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", failure);
  connection->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1", failure);
  if (!connection->get || !connection->has || !connection->put || !connection->remove) return nullptr;
  if (obscured) connection->scrambler = std::make_unique<Scrambler>(salt);
  return connection;
}

std::string SqliteStore::StoredKey(const std::string& key) const {
  return connection_->scrambler ? connection_->scrambler->Key(key) : key;
}

void SqliteStore::ReportFailure(const char* action, const std::string& key) const {
  Log::Error("Preference store " + path_ + ": could not " + action + " '" + key +
             "': " + sqlite3_errmsg(connection_->db.get()));
}

bool SqliteStore::Fetch(const std::string& key, Value& out) {
  std::string stored = StoredKey(key);
  StatementUse use(connection_->get.get());
  sqlite3_stmt* s = use.get();
  sqlite3_bind_text(s, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) ReportFailure("read", key);
    return false;
  }
  auto type = static_cast<ValueType>(sqlite3_column_int(s, 0));
  int column = sqlite3_column_type(s, 1);
  if (connection_->scrambler) {
    if (column != SQLITE_BLOB) return false;
    std::string bytes = ColumnBytes(s, 1);
    connection_->scrambler->Apply(stored, type, bytes);
    return Decode(type, bytes, out);
  }
  switch (type) {
    case ValueType::Int:
      if (column != SQLITE_INTEGER) return false;
      out = sqlite3_column_int(s, 1);
      return true;
    case ValueType::Bool:
      if (column != SQLITE_INTEGER) return false;
      out = sqlite3_column_int(s, 1) != 0;
      return true;
    case ValueType::Text:
      if (column != SQLITE_TEXT) return false;
      out = ColumnText(s, 1);
      return true;
  }
  return false;
}

void SqliteStore::Put(const std::string& key, const Value& value) {
  std::string stored = StoredKey(key);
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
  // Outside an explicit transaction the statement commits on its own, and synchronous=FULL
  // makes that commit durable before sqlite3_step returns.
  if (sqlite3_step(s) != SQLITE_DONE) ReportFailure("write", key);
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
  std::string stored = StoredKey(key);
  StatementUse use(connection_->has.get());
  sqlite3_bind_text(use.get(), 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(use.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("look up", key);
  return rc == SQLITE_ROW;
}

void SqliteStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SqliteStore::SetBool(const std::string& key, bool value) { Put(key, value); }
void SqliteStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void SqliteStore::DeleteKey(const std::string& key) {
  std::string stored = StoredKey(key);
  StatementUse use(connection_->remove.get());
  sqlite3_bind_text(use.get(), 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  if (sqlite3_step(use.get()) != SQLITE_DONE) ReportFailure("delete", key);
}

// Every write is already durable when it returns; the game flushes after each write, so a
// flush that did more (a checkpoint) would only double the cost of saving.
void SqliteStore::Flush() {}

void OpenGameStores(World& world) {
  fs::path folder = world.app().dataPath.empty() ? fs::path(DefaultDataPath()) : fs::path(world.app().dataPath);
  world.setPrefs(SqliteStore::Open((folder / kSaveFileName).string(), true),
                 SqliteStore::Open((folder / kPlainPrefsFileName).string(), false));
}

}  // namespace Engine
