/*
 * Checks that the SQLite preference store keeps its values across closing, reopening and sudden
 * death of the process, and what it does when the file cannot be used. Most tests follow one path:
 * prepare a file in a temporary folder, open a store on it, write, let the store go out of scope
 * so the file is closed, then open it again or read the raw bytes. Log captures sit beside the
 * store calls, because the number of warnings and errors is part of the expected behaviour. The
 * parameterised suites run the same body over plain and obscured form, unusable paths, damaged
 * files and durability modes. The last test forks a writer and kills it, using a pipe to learn
 * which writes had returned.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/world.h"
#include "support/temp_dir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using TestSupport::TempDir;

// A file that cannot be opened comes back as an empty string, just like an empty file, so callers
// that go on to compare or search the bytes first assert that something was read.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is flushed and closed on return, so SQLite can open the path
// straight afterwards.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What SQLite itself thinks of the file, through a connection of its own.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  // Without the create flag a missing file is an open failure instead of a new, empty and
  // perfectly sound database, so the caller sees "cannot open".
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // One row is enough: a sound database gives the single row "ok", and a damaged one gives a
    // description of its first problem.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
      result = sqlite3_errmsg(db);
    // The statement has to go before the connection, since sqlite3_close refuses to close while
    // one is outstanding. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(s);
  }
  // Outside the if because a failed open can still hand back a handle that needs closing.
  sqlite3_close(db);
  return result;
}

// Tells a store backed by a file from the in-memory fallback. Both read back what was set, so a
// test of values alone would not notice the fallback.
bool IsSqlite(PreferenceStore& store) { return dynamic_cast<SqliteStore*>(&store) != nullptr; }

// ---- values in both forms ----

class StoreFormTest : public testing::TestWithParam<bool> {
 protected:
  // Each call names the same file, so a second call within a test is a reopening. The earlier
  // store must be destroyed first if the values are to come from the file. The parameter is the
  // obscured flag.
  std::unique_ptr<PreferenceStore> OpenStore() { return SqliteStore::Open(dir.File("store.db"), GetParam()); }
  TempDir dir{"spireleap-store"};
};

TEST_P(StoreFormTest, ValuesOfEachTypeSurviveReopening) {
  const std::vector<int> ints = {0, -1, 42, INT_MAX, INT_MIN};
  // The last text is given its length, 10, because a constructor from a plain literal would stop
  // at the embedded zero and test just "nul". The first makes sure that a stored empty string is
  // not taken for an absent key.
  const std::vector<std::string> texts = {"", "plain", "h\xC3\xA9llo w\xC3\xB6rld", std::string("nul\0inside", 10)};
  {
    auto store = OpenStore();
    ASSERT_TRUE(IsSqlite(*store));
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) store->SetString("text" + std::to_string(i), texts[i]);
    store->SetBool("yes", true);
    store->SetBool("no", false);
    store->SetInt("overwritten", 1);
    store->SetInt("overwritten", 2);
  }
  auto store = OpenStore();
  // The defaults here and below differ from what was stored (7 is not among the ints, "?" not
  // among the texts, the bools are reversed), so a lost value cannot pass by matching its default.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store->GetString("text" + std::to_string(i), "?"), texts[i]);
  EXPECT_TRUE(store->GetBool("yes", false));
  EXPECT_FALSE(store->GetBool("no", true));
  EXPECT_EQ(store->GetInt("overwritten", 0), 2);
}

TEST_P(StoreFormTest, AbsentAndDeletedKeysReadAsDefaults) {
  auto store = OpenStore();
  store->SetInt("gone", 5);
  store->DeleteKey("gone");
  // "never" was not written at all, while "gone" was written and then deleted; a reader must not
  // be able to tell them apart.
  for (const char* key : {"never", "gone"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, 17), 17);
    EXPECT_TRUE(store->GetBool(key, true));
    EXPECT_EQ(store->GetString(key, "fallback"), "fallback");
  }
  store->SetInt("kept", 1);
  EXPECT_TRUE(store->HasKey("kept"));
}

TEST_P(StoreFormTest, ValueReadAsAnotherTypeGivesTheDefault) {
  auto store = OpenStore();
  // The stored values are ones a lenient conversion would accept: "12" would become 12 rather than
  // -3, the number 1 would become true, and the flag would become 1 rather than 9.
  store->SetString("text", "12");
  store->SetInt("number", 1);
  store->SetBool("flag", true);
  EXPECT_EQ(store->GetInt("text", -3), -3);
  EXPECT_FALSE(store->GetBool("text", false));
  EXPECT_FALSE(store->GetBool("number", false));
  EXPECT_EQ(store->GetString("number", "d"), "d");
  EXPECT_EQ(store->GetInt("flag", 9), 9);
  EXPECT_EQ(store->GetString("flag", "d"), "d");
  // A failed typed read does not mean the key is absent; HasKey ignores the type.
  EXPECT_TRUE(store->HasKey("text"));
}

TEST_P(StoreFormTest, LaterWriteFailureIsLoggedOnceAndKeptForTheRun) {
  auto store = OpenStore();
  store->SetInt("before", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("store.db").c_str(), &other), SQLITE_OK);
  // Dropping the table through a second connection makes the store's next write fail after it has
  // opened normally and written "before".
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  LogCapture log;
  EXPECT_NO_THROW(store->SetInt("after", 2));
  store->SetString("later", "too");
  EXPECT_EQ(store->GetInt("after", 0), 2) << "a value that could not be written still reads back";
  EXPECT_EQ(store->GetString("later", ""), "too");
  // After the first failure the store stops saving but goes on answering from memory. Two writes
  // were made, yet one error is expected, and it names the first key, 'after'.
  EXPECT_FALSE(dynamic_cast<SqliteStore&>(*store).saving());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
  EXPECT_TRUE(log.Contains("could not write 'after'")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFormTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "Obscured" : "Plain"; });

// ---- the game's two files ----

TEST(StoreFiles, SaveFileHidesValuesAndKeysWhilePrefsFileShowsThem) {
  TempDir dir("spireleap-store");
  const std::string key = "CONSENT_STRING_KEY";
  const std::string value = "QuetzalMarigold-9317";
  {
    World world;
    // The path must be set before the stores are opened. The test does not create this folder, so
    // opening the stores has to.
    world.app().dataPath = dir.File("data");
    OpenGameStores(world);
    // Checked first because memory stores would pass the read-back below and leave no files to
    // inspect.
    ASSERT_TRUE(IsSqlite(world.prefs()));
    ASSERT_TRUE(IsSqlite(world.plainPrefs()));
    world.prefs().SetString(key, value);
    world.plainPrefs().SetString(key, value);
    EXPECT_EQ(world.prefs().GetString(key, ""), value);
    EXPECT_EQ(world.plainPrefs().GetString(key, ""), value);
  }
  // Closing the last connection folds the write-ahead log into the main file.
  std::string save = ReadBytes(dir.File("data/save.db"));
  std::string prefs = ReadBytes(dir.File("data/prefs.db"));
  // Searching an empty string finds nothing, so without this a missing save file would pass both
  // of the following checks. The prefs checks show in turn that the search does find text stored
  // openly.
  ASSERT_FALSE(save.empty());
  EXPECT_EQ(save.find(value), std::string::npos);
  EXPECT_EQ(save.find(key), std::string::npos);
  EXPECT_NE(prefs.find(value), std::string::npos);
  EXPECT_NE(prefs.find(key), std::string::npos);
}

TEST(StoreFiles, UnusableDataFolderStillGivesWorkingStores) {
  TempDir dir("spireleap-store");
  // A regular file stands where a parent folder is needed, so "blocker/data" cannot be created
  // whatever the user's permissions.
  WriteBytes(dir.File("blocker"), "a file where a folder should be");
  World world;
  world.app().dataPath = dir.File("blocker/data");
  LogCapture log;
  OpenGameStores(world);
  world.prefs().SetInt("coins", 30);
  EXPECT_EQ(world.prefs().GetInt("coins", 0), 30);
  EXPECT_FALSE(IsSqlite(world.prefs()));
  EXPECT_FALSE(IsSqlite(world.plainPrefs()));
  // One error for each of the two stores, since each falls back to memory on its own.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(dir.File("blocker/data/save.db"))) << log.Text();
}

// ---- places where no database can be kept ----

struct UnusablePlace {
  // Becomes part of the test's name, so it must be unique within the suite and made of characters
  // GoogleTest accepts there, such as letters and digits.
  const char* name;
  std::function<std::string(const TempDir&)> prepare;  // returns the store path
};

class StoreUnusablePlaceTest : public testing::TestWithParam<UnusablePlace> {};

TEST_P(StoreUnusablePlaceTest, FallsBackToMemoryWithAnError) {
  TempDir dir("spireleap-store");
  std::string path = GetParam().prepare(dir);
  LogCapture log;
  auto store = SqliteStore::Open(path, true);
  ASSERT_NE(store, nullptr);
  // Open reports an unusable place through the kind of store it returns and the log, not through
  // null or an exception, so callers can use the result without a check.
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  store->SetString("name", "kept in memory");
  EXPECT_EQ(store->GetString("name", ""), "kept in memory");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(path)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Store, StoreUnusablePlaceTest,
                         testing::Values(UnusablePlace{"FolderBelowAFile",
                                                       [](const TempDir& d) {
                                                         WriteBytes(d.File("file"), "x");
                                                         return d.File("file/sub/save.db");
                                                       }},
                                         UnusablePlace{"PathIsAFolder",
                                                       [](const TempDir& d) {
                                                         // The path exists but is a folder, which SQLite
                                                         // cannot open as a database. This differs from the
                                                         // case above, where the parent folder cannot be
                                                         // made.
                                                         fs::create_directory(d.File("save.db"));
                                                         return d.File("save.db");
                                                       }}),
                         [](const testing::TestParamInfo<UnusablePlace>& test) { return test.param.name; });

// ---- damaged files ----

struct DamagedFile {
  const char* name;
  // Must leave a non-empty file at the path with no connection still open on it, because the test
  // reads its bytes as the original straight afterwards.
  std::function<void(const std::string& path)> make;
};

// Writes about 60,000 bytes of values (300 of 200 characters), enough to spread over many pages so
// that cutting the file in half loses real content. It includes "key1", which the damage test
// later expects to read as a default. Passing false for obscured gives a sound store in the wrong
// form for that test, which opens files as obscured.
void FillRealStore(const std::string& path, bool obscured) {
  auto store = SqliteStore::Open(path, obscured);
  for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// A store with one row whose index entry no longer matches the row: the file's pages are all
// well formed, so only the full integrity check (not the quick one) finds the damage.
void BreakTheKeyIndex(const std::string& path) {
  // The temporary store is destroyed at the end of this statement, so its row is in the main file
  // before the raw connection opens it.
  SqliteStore::Open(path, true)->SetString("key1", "kept before the damage");
  int indexPage = 0, pageSize = 0;
  std::string storedKey;
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Captures db by reference, so the same helper serves the second connection opened further down.
  // It gives the first column of the first row as text, or an empty string if the query fails or
  // finds no row.
  auto first = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  };
  // SQLite creates this index by itself to enforce the unique key of prefs. With a single row the
  // whole index fits in its root page, so that is the one page to edit.
  indexPage = std::stoi(first("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
  pageSize = std::stoi(first("PRAGMA page_size"));
  // Read back from the table because an obscured store does not keep the key as "key1"; the byte
  // search needs the form that is really in the file.
  storedKey = first("SELECT key FROM prefs");
  sqlite3_close(db);

  std::string bytes = ReadBytes(path);
  // SQLite numbers pages from 1, so with 4096-byte pages page 3 would start at byte 8192.
  const size_t pageStart = static_cast<size_t>(indexPage - 1) * pageSize;
  // The key is stored twice, in the table's row and in the index. Starting at the index page and
  // checking the end of that page makes sure the index copy is the one changed.
  const size_t at = bytes.find(storedKey, pageStart);
  ASSERT_TRUE(at != std::string::npos && at < pageStart + pageSize) << "the key is not in the index page";
  char& last = bytes[at + storedKey.size() - 1];
  // Swaps one character for a different one of the same length, so record sizes and page layout
  // stay valid while the index entry no longer equals the row's key.
  last = last == '0' ? '1' : '0';
  WriteBytes(path, bytes);

  sqlite3_open(path.c_str(), &db);
  // These two checks test the fixture itself: if the edit were caught by the quick check, or by
  // neither, the case would no longer show what it is meant to.
  ASSERT_EQ(first("PRAGMA quick_check"), "ok") << "the damage should pass the quick check";
  ASSERT_NE(first("PRAGMA integrity_check"), "ok");
  sqlite3_close(db);
}

class StoreDamagedFileTest : public testing::TestWithParam<DamagedFile> {};

TEST_P(StoreDamagedFileTest, OpensAsDefaultsAndKeepsTheFileAside) {
  TempDir dir("spireleap-store");
  const std::string path = dir.File("save.db");
  GetParam().make(path);
  // Taken before the store touches the file, as the reference for the copy kept aside.
  const std::string original = ReadBytes(path);
  ASSERT_FALSE(original.empty());

  {
    LogCapture log;
    auto store = SqliteStore::Open(path, true);
    ASSERT_TRUE(IsSqlite(*store));
    // Nothing is rescued from the damaged file: even where "key1" might still be readable, the
    // store starts empty.
    EXPECT_EQ(store->GetInt("key1", -1), -1);
    EXPECT_EQ(store->GetString("key1", "default"), "default");
    // Written to the replacement store, and looked for again after reopening to show that the new
    // file is really being saved.
    store->SetInt("fresh", 8);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(path)) << log.Text();
  }

  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 is a starts-with test. SQLite's -wal and -shm companions may have been
    // moved along with the database, so they are left out and just the main file is counted.
    if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      aside.push_back(entry.path().string());
  }
  ASSERT_EQ(aside.size(), 1u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
  EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the file kept aside differs from the damaged one";

  LogCapture log;
  auto reopened = SqliteStore::Open(path, true);
  EXPECT_EQ(reopened->GetInt("fresh", 0), 8);
  // No warning this time shows that the replacement is accepted as a good store and not set aside
  // again.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDamagedFileTest,
                         testing::Values(DamagedFile{"RandomBytes",
                                                     [](const std::string& path) {
                                                       // A fixed seed gives the same bytes on each run, so
                                                       // a failure can be repeated.
                                                       std::mt19937 rng(7);
                                                       std::string bytes(8192, '\0');
                                                       for (char& c : bytes) c = static_cast<char>(rng());
                                                       WriteBytes(path, bytes);
                                                     }},
                                         DamagedFile{"TruncatedDatabase",
                                                     [](const std::string& path) {
                                                       FillRealStore(path, true);
                                                       std::string bytes = ReadBytes(path);
                                                       WriteBytes(path, bytes.substr(0, bytes.size() / 2));
                                                     }},
                                         DamagedFile{"ForeignDatabase",
                                                     [](const std::string& path) {
                                                       sqlite3* db = nullptr;
                                                       sqlite3_open(path.c_str(), &db);
                                                       // A healthy database that belongs to something else:
                                                       // integrity checks pass, so it has to be recognised
                                                       // by its lack of the store's own table.
                                                       sqlite3_exec(db,
                                                                    "CREATE TABLE scores (who TEXT, points INTEGER)",
                                                                    nullptr, nullptr, nullptr);
                                                       sqlite3_close(db);
                                                     }},
                                         DamagedFile{"IndexDisagreesWithItsTable", BreakTheKeyIndex},
                                         DamagedFile{"HeaderAsksForANewerWriter",
                                                     [](const std::string& path) {
                                                       // Readable, but this SQLite may not write it.
                                                       FillRealStore(path, true);
                                                       std::string bytes = ReadBytes(path);
                                                       // The read version in the next byte is left alone,
                                                       // which is why the file can still be read. The store
                                                       // must notice that it cannot write, not just that it
                                                       // can open and query.
                                                       bytes[18] = 3;  // the file format write version
                                                       WriteBytes(path, bytes);
                                                     }},
                                         DamagedFile{"WrittenAsPlain",
                                                     [](const std::string& path) { FillRealStore(path, false); }}),
                         [](const testing::TestParamInfo<DamagedFile>& test) { return test.param.name; });

// ---- durability ----

struct DurabilityCase {
  const char* name;
  bool obscured;
  Durability durability;
  // Kept apart from the durability asked for, so the test compares the request with what the
  // connection really does.
  bool syncs;  // what SQLite reports for the store's connection
};

class StoreDurabilityModeTest : public testing::TestWithParam<DurabilityCase> {};

// A scratch store only leaves out the wait for the disk: what it wrote is in the file it
// leaves behind, checks and all.
TEST_P(StoreDurabilityModeTest, SyncsOnlyWhenAskedAndKeepsEveryValueEitherWay) {
  const DurabilityCase& c = GetParam();
  TempDir dir("spireleap-store");
  const std::string path = dir.File("save.db");
  {
    auto store = SqliteStore::Open(path, c.obscured, c.durability);
    auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(sqlite->durability(), c.durability);
    EXPECT_EQ(sqlite->syncsCommits(), c.syncs);
    store->SetInt("level", 12);
    store->SetString("name", "scratch");
  }
  // Runs after the store has closed and before it is reopened, so it judges the file exactly as
  // the scratch store left it.
  EXPECT_EQ(IntegrityCheck(path), "ok");
  LogCapture log;
  auto store = SqliteStore::Open(path, c.obscured);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Text();
  // Opened without a durability argument, the store syncs even if the file was written unsynced:
  // the mode belongs to the connection and is not remembered in the file.
  EXPECT_TRUE(dynamic_cast<SqliteStore&>(*store).syncsCommits());
  EXPECT_EQ(store->GetInt("level", 0), 12);
  EXPECT_EQ(store->GetString("name", ""), "scratch");
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDurabilityModeTest,
                         testing::Values(DurabilityCase{"SyncedSave", true, Durability::Synced, true},
                                         DurabilityCase{"UnsyncedSave", true, Durability::Unsynced, false},
                                         DurabilityCase{"SyncedPrefs", false, Durability::Synced, true},
                                         DurabilityCase{"UnsyncedPrefs", false, Durability::Unsynced, false}),
                         [](const testing::TestParamInfo<DurabilityCase>& test) { return test.param.name; });

TEST(StoreDurability, GameStoresTakeTheDataFoldersDurability) {
  for (Durability durability : {Durability::Synced, Durability::Unsynced}) {
    TempDir dir("spireleap-store");
    World world;
    world.app().dataPath = dir.path();
    world.app().dataDurability = durability;
    ASSERT_EQ(OpenGameStores(world), "");
    // The two stores have no settings of their own here; both must follow the single value set on
    // the app before opening.
    for (PreferenceStore* store : {&world.prefs(), &world.plainPrefs()}) {
      auto* sqlite = dynamic_cast<SqliteStore*>(store);
      ASSERT_NE(sqlite, nullptr);
      EXPECT_EQ(sqlite->syncsCommits(), durability == Durability::Synced) << sqlite->path();
    }
  }
}

// Key and text depend on the index alone, so parent and child work them out separately and the
// pipe needs to carry nothing but the index.
std::string DurableKey(int i) { return "write" + std::to_string(i); }
std::string DurableText(int i) { return "value number " + std::to_string(i); }

// Child side: every write that returned is reported on the pipe before the next begins.
[[noreturn]] void WriteAndReport(const std::string& path, Durability durability, int writes, int reportFd) {
  auto store = SqliteStore::Open(path, true, durability);
  // Fixed at 32 bits because the raw bytes of the index are the message, and the parent reads it
  // into the same type.
  for (int32_t i = 0; i < writes; ++i) {
    // Even indexes store ints and odd ones strings, so both kinds are exercised: write 4 stores
    // 31676, write 5 stores "value number 5". HasWrite must keep the same rule.
    if (i % 2 == 0)
      store->SetInt(DurableKey(i), i * 7919);
    else
      store->SetString(DurableKey(i), DurableText(i));
    // Reporting comes after the set call has returned, so an index on the pipe proves that its
    // write had finished.
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
  }
  // Leaves without running destructors or the test framework's exit code, which belong to the
  // parent. Getting this far means the kill came too late, and the parent's check for SIGKILL then
  // fails.
  _exit(0);
}

bool HasWrite(PreferenceStore& store, int i) {
  // Expected ints are zero or more and expected texts are not empty, so the defaults used here
  // cannot be mistaken for a stored value.
  if (i % 2 == 0) return store.GetInt(DurableKey(i), -1) == i * 7919;
  return store.GetString(DurableKey(i), "") == DurableText(i);
}

// Unsynced too: a write leaves the process before it returns, so only the machine's crash,
// never the process's, could take it. Unsynced writes are quick enough to all be done before
// the kill lands, so that writer goes on far longer.
TEST(StoreDurability, EveryReturnedWriteSurvivesAKill) {
  // The unsynced writer gets 200 * 1000 = 200,000 writes. Its largest int is 199,998 * 7919 =
  // 1,583,784,162, which still fits in 32 bits; a much larger count would overflow.
  constexpr int kWrites = 200;
  for (Durability durability : {Durability::Synced, Durability::Unsynced})
    for (uint32_t seed : {3u, 17u, 29u, 101u}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (durability == Durability::Synced ? ", synced" : ", unsynced"));
      TempDir dir("spireleap-store");
      const std::string path = dir.File("save.db");
      std::mt19937 rng(seed);
      // Between 1 and 100, so the kill is triggered no later than halfway through the synced
      // writer's 200 writes. The seed fixes this trigger, but not the exact moment at which the
      // signal lands.
      const int killAfter = std::uniform_int_distribution<int>(1, kWrites / 2)(rng);

      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        WriteAndReport(path, durability, durability == Durability::Synced ? kWrites : kWrites * 1000, fds[1]);
      }
      // The parent must drop its copy of the write end, or the read loop would never see end of
      // file after the child dies.
      close(fds[1]);
      int lastReported = -1;
      int32_t index = 0;
      while (read(fds[0], &index, sizeof index) == sizeof index) {
        lastReported = index;
        // Sent once, when the chosen number of reports has been read: with killAfter 5 that is
        // index 4. The loop then keeps reading, because the child may have reported more writes
        // before it died, and those must survive too.
        if (index + 1 == killAfter) kill(child, SIGKILL);
      }
      close(fds[0]);
      int status = 0;
      // Waiting makes sure the child is gone, and its file locks with it, before the database is
      // opened here.
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed mid-run";
      ASSERT_GE(lastReported, killAfter - 1);

      // Comes before the store opens the file, so it judges what the kill left behind and not what
      // the store made of it.
      EXPECT_EQ(IntegrityCheck(path), "ok");
      LogCapture log;
      auto store = SqliteStore::Open(path, true);
      ASSERT_TRUE(IsSqlite(*store));
      EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Text();
      for (int i = 0; i <= lastReported; ++i) EXPECT_TRUE(HasWrite(*store, i)) << "write " << i << " lost";
      // The write in flight at the kill may or may not have landed; nothing after it can have.
      for (int i = lastReported + 2; i < lastReported + 2 + kWrites; ++i)
      EXPECT_FALSE(store->HasKey(DurableKey(i))) << i;
      // If the unreported write did land, it must be there whole, with the right value, and not
      // half done.
      if (store->HasKey(DurableKey(lastReported + 1))) {
        EXPECT_TRUE(HasWrite(*store, lastReported + 1));
      }
    }
}

}  // namespace
