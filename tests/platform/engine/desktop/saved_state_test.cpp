// The saved game under the faults of a real machine: a read-only file or folder, a full disk,
// another copy of the game on the same folder, a write-ahead log from elsewhere, and links
// among the files. Each case starts from a save of 100 coins at level 4, plays three changes
// and then looks at what the next run reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/desktop/data_folder_lock.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/world.h"
#include "support/temp_dir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCoin = "COIN_none_com.spireleap.game";
constexpr const char* kLevel = "LEVEL_none_com.spireleap.game";
// An unprivileged identity for the permission cases when the tests run as root.
constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

SqliteStore* AsSqlite(PreferenceStore& store) { return dynamic_cast<SqliteStore*>(&store); }

// Names in `folder` containing `part`.
std::vector<std::string> NamesWith(const fs::path& folder, const std::string& part) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().find(part) != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

enum class Needs { Nothing, AnotherUser, SmallDisk };

class SavedState {
 public:
  SavedState() : folder_(fs::path(dir_.path()) / "data") { fs::create_directories(folder_); }
  ~SavedState() {
    if (holder_ > 0) {
      kill(holder_, SIGKILL);
      waitpid(holder_, nullptr, 0);
    }
    if (asUser_) {
      setfsuid(0);
      setfsgid(0);
    }
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }

  fs::path folder() const { return folder_; }
  fs::path save() const { return folder_ / kSaveFileName; }
  fs::path outside(const std::string& name) const { return fs::path(dir_.path()) / name; }

  void WriteSave(const fs::path& path, int coins, int level) {
    auto store = SqliteStore::Open(path.string(), true);
    ASSERT_TRUE(AsSqlite(*store) && AsSqlite(*store)->saving());
    store->SetInt(kCoin, coins);
    store->SetInt(kLevel, level);
  }

  // Permission bits only stop a process without root's override: as root, file access goes
  // through an unprivileged identity for the rest of the case.
  bool BecomeAnotherUser(std::string& why) {
    if (geteuid() == 0) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
        lchown(entry.path().c_str(), kNobody, kNobody);
      lchown(dir_.path().c_str(), kNobody, kNobody);
      setfsgid(kNobody);
      setfsuid(kNobody);
      asUser_ = true;
    }
    // Permissions must really be enforced here (not on every file system, not for every user).
    const fs::path probe = outside("probe");
    WriteBytes(probe, "x");
    chmod(probe.c_str(), 0444);
    int fd = open(probe.c_str(), O_WRONLY);
    if (fd >= 0) {
      close(fd);
      why = "a read-only file can still be written here (permissions are not enforced)";
      return false;
    }
    return true;
  }

  // A 512 KB disk of its own for the data folder, in a mount namespace of this test process
  // so that nothing outside it sees the mount.
  bool MountSmallDisk(std::string& why) {
    static const int namespaced = [] {
      if (unshare(CLONE_NEWNS) != 0) return errno;
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
      return 0;
    }();
    if (namespaced != 0) {
      why = std::string("no mount namespace for a small disk (") + std::strerror(namespaced) + "; needs root)";
      return false;
    }
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k") != 0) {
      why = std::string("cannot mount a 512 KB tmpfs (") + std::strerror(errno) + ")";
      return false;
    }
    mounted_ = true;
    return true;
  }

  void FillDisk() {
    const std::string chunk(4096, 'f');
    int fd = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
  }
  void FreeDisk() { fs::remove(folder_ / "filler"); }

  // Another process that holds the data folder until the case ends.
  void HoldFolderInAnotherProcess() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    holder_ = fork();
    ASSERT_GE(holder_, 0);
    if (holder_ == 0) {
      close(fds[0]);
      auto lock = DataFolderLock::Acquire(folder_.string());
      char ready = lock ? 'y' : 'n';
      if (write(fds[1], &ready, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    ASSERT_EQ(ready, 'y') << "the other process could not take the folder";
  }
  pid_t holder() const { return holder_; }
  void ReleaseFolder() {
    kill(holder_, SIGKILL);
    waitpid(holder_, nullptr, 0);
    holder_ = -1;
  }

  // A copy of the write-ahead log of the save at `path` while a store still has changes in it.
  std::string LogWith(const fs::path& path, int coins) {
    auto store = SqliteStore::Open(path.string(), true);
    store->SetInt(kCoin, coins);
    return ReadBytes(path.string() + "-wal");
  }

  std::string note;  // what a case keeps for its checks

 private:
  TestSupport::TempDir dir_{"spireleap-saved-state"};
  fs::path folder_;
  bool asUser_ = false, mounted_ = false;
  pid_t holder_ = -1;
};

// Runs `sql` on the database at `path` as another program would, folding its log into the file.
void ExecOn(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The one copy set aside is the file as it was found.
void KeptAsideAsItWas(SavedState& f) {
  std::vector<std::string> aside;
  for (const std::string& name : NamesWith(f.folder(), ".damaged-"))
    if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) aside.push_back(name);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(f.folder() / aside[0]), f.note) << "the foreign save is kept as it came";
}

struct SavedStateCase {
  const char* name;
  Needs needs;
  void (*arrange)(SavedState&);  // turns the folder with its save into the case
  int coinsAtStart;              // what the run reads
  const char* said;              // the one message of the run
  void (*midRun)(SavedState&);   // after the first change (may be null)
  int coinsNextRun;              // what the run after it reads, once `recover` has run
  void (*recover)(SavedState&);  // may be null
  const char* asideTag;          // the kind of copy set aside, if any (".foreign-")
  void (*check)(SavedState&);    // what else must hold at the end (may be null)
};

void PrintTo(const SavedStateCase& c, std::ostream* os) { *os << c.name; }

class SavedStateTest : public testing::TestWithParam<SavedStateCase> {};

TEST_P(SavedStateTest, ProgressIsKeptAndNothingOfOursIsMisplaced) {
  const SavedStateCase& c = GetParam();
  SavedState f;
  std::string why;
  if (c.needs == Needs::SmallDisk && !f.MountSmallDisk(why)) GTEST_SKIP() << why;
  if (c.needs == Needs::AnotherUser && !f.BecomeAnotherUser(why)) GTEST_SKIP() << why;
  f.WriteSave(f.save(), 100, 4);
  c.arrange(f);
  if (HasFatalFailure()) return;
  {
    LogCapture log;
    auto store = SqliteStore::Open(f.save().string(), true);
    EXPECT_EQ(store->GetInt(kCoin, 0), c.coinsAtStart) << log.Text();
    store->SetInt(kCoin, 150);
    if (c.midRun) c.midRun(f);
    store->SetInt(kCoin, 175);
    store->SetInt(kLevel, 5);
    EXPECT_EQ(store->GetInt(kCoin, 0), 175) << "a change always reads back for the run";
    EXPECT_EQ(store->GetInt(kLevel, 0), 5);
    EXPECT_TRUE(log.Contains(c.said)) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1) << "said once:\n" << log.Text();
  }
  for (const char* tag : {".damaged-", ".foreign-"}) {
    const bool expected = c.asideTag && std::string(tag) == c.asideTag;
    EXPECT_EQ(NamesWith(f.folder(), tag).empty(), !expected) << tag;
  }
  if (c.check) c.check(f);
  if (c.recover) c.recover(f);
  LogCapture log;
  auto next = SqliteStore::Open(f.save().string(), true);
  EXPECT_EQ(next->GetInt(kCoin, 0), c.coinsNextRun) << log.Text();
}

const SavedStateCase kCases[] = {
    {"ReadOnlySave", Needs::AnotherUser,
     [](SavedState& f) {
       chmod(f.save().c_str(), 0444);
       f.note = ReadBytes(f.save());
     },
     100, "progress cannot be saved", nullptr, 100, [](SavedState& f) { chmod(f.save().c_str(), 0644); }, nullptr,
     [](SavedState& f) { EXPECT_EQ(ReadBytes(f.save()), f.note) << "the read-only save is left as it was"; }},
    {"ReadOnlySaveMadeWritableDuringTheRun", Needs::AnotherUser, [](SavedState& f) { chmod(f.save().c_str(), 0444); },
     100, "progress cannot be saved", [](SavedState& f) { chmod(f.save().c_str(), 0644); }, 175, nullptr, nullptr,
     nullptr},
    {"ReadOnlyFolder", Needs::AnotherUser, [](SavedState& f) { chmod(f.folder().c_str(), 0555); }, 100,
     "progress cannot be saved", nullptr, 100, [](SavedState& f) { chmod(f.folder().c_str(), 0755); }, nullptr,
     nullptr},
    {"DiskFullAtStartThenFreed", Needs::SmallDisk, [](SavedState& f) { f.FillDisk(); }, 100, "progress cannot be saved",
     [](SavedState& f) { f.FreeDisk(); }, 175, nullptr, nullptr, nullptr},
    {"DiskFillsDuringTheRun", Needs::SmallDisk, [](SavedState&) {}, 100, "could not write",
     [](SavedState& f) { f.FillDisk(); }, 150, [](SavedState& f) { f.FreeDisk(); }, nullptr, nullptr},
    {"FolderInUseByAnotherProcess", Needs::Nothing, [](SavedState& f) { f.HoldFolderInAnotherProcess(); }, 100,
     "is in use by another copy of the game (process", nullptr, 100, [](SavedState& f) { f.ReleaseFolder(); }, nullptr,
     nullptr},
    {"LogTakenFromAnotherSave", Needs::Nothing,
     [](SavedState& f) {
       const fs::path other = f.outside("other") / kSaveFileName;
       f.WriteSave(other, 999, 9);
       f.note = f.LogWith(other, 5000);
       ASSERT_GT(f.note.size(), 1000u);
       WriteBytes(f.save().string() + "-wal", f.note);
     },
     100, "is not its own (it belongs to another save)", nullptr, 175, nullptr, ".foreign-",
     [](SavedState& f) {
       std::vector<std::string> aside = NamesWith(f.folder(), "-wal.foreign-");
       ASSERT_EQ(aside.size(), 1u);
       EXPECT_EQ(ReadBytes(f.folder() / aside[0]), f.note) << "the foreign log is kept as it came";
     }},
    {"OlderLogOfThisSave", Needs::Nothing,
     [](SavedState& f) {
       const std::string old = f.LogWith(f.save(), 20);  // closing folds it in: 20 coins, then 100
       f.WriteSave(f.save(), 100, 4);
       WriteBytes(f.save().string() + "-wal", old);
     },
     100, "is not its own (it is older than the file)", nullptr, 175, nullptr, ".foreign-", nullptr},
    {"SaveIsALinkOutOfTheFolder", Needs::Nothing,
     [](SavedState& f) {
       fs::rename(f.save(), f.outside("elsewhere.db"));
       fs::create_symlink(f.outside("elsewhere.db"), f.save());
       f.note = ReadBytes(f.outside("elsewhere.db"));
     },
     0, "is a symbolic link", nullptr, 0, nullptr, nullptr,
     [](SavedState& f) {
       EXPECT_EQ(ReadBytes(f.outside("elsewhere.db")), f.note) << "the link's target was written";
       EXPECT_TRUE(fs::is_symlink(f.save())) << "the link was moved or replaced";
     }},
    {"LogIsALinkOutOfTheFolder", Needs::Nothing,
     [](SavedState& f) { fs::create_symlink(f.outside("elsewhere-wal"), f.save().string() + "-wal"); }, 0,
     "is a symbolic link", nullptr, 0, nullptr, nullptr,
     [](SavedState& f) { EXPECT_FALSE(fs::exists(f.outside("elsewhere-wal"))) << "a file was made through the link"; }},
    {"LockFileIsALink", Needs::Nothing,
     [](SavedState& f) {
       fs::remove(f.folder() / kDataFolderLockFileName);
       fs::create_symlink(f.outside("elsewhere-lock"), f.folder() / kDataFolderLockFileName);
     },
     100, "is a symbolic link", nullptr, 100, nullptr, nullptr,
     [](SavedState& f) {
       EXPECT_FALSE(fs::exists(f.outside("elsewhere-lock"))) << "a file was made through the link";
     }},
    // Not a plain file: nothing is opened, read or written through it (a pipe would block).
    {"LogIsAPipe", Needs::Nothing,
     [](SavedState& f) { ASSERT_EQ(mkfifo((f.save().string() + "-wal").c_str(), 0600), 0); }, 0,
     "-wal is not a plain file (a pipe)", nullptr, 100, [](SavedState& f) { fs::remove(f.save().string() + "-wal"); },
     nullptr, [](SavedState& f) { EXPECT_TRUE(fs::is_fifo(f.save().string() + "-wal")) << "the pipe was replaced"; }},
    // Another name of the save, in a folder this run's lock does not cover: read, never written.
    {"SaveHasASecondName", Needs::Nothing,
     [](SavedState& f) {
       fs::create_hard_link(f.save(), f.outside("other-folder-save.db"));
       f.note = ReadBytes(f.save());
     },
     100, "has 1 other name(s) (hard links)", nullptr, 100,
     [](SavedState& f) { fs::remove(f.outside("other-folder-save.db")); }, nullptr,
     [](SavedState& f) { EXPECT_EQ(ReadBytes(f.save()), f.note) << "a save with another name was written"; }},
    // The schema is compared whole: a trigger (here one that would undo every write) or a
    // column type changed by one byte (under which a text reads back as a number) is foreign.
    {"SaveCarriesATrigger", Needs::Nothing,
     [](SavedState& f) {
       ExecOn(f.save(), "CREATE TRIGGER undo AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
       f.note = ReadBytes(f.save());
     },
     0, "wrong schema (it holds a trigger 'undo'", nullptr, 175, nullptr, ".damaged-", KeptAsideAsItWas},
    {"ColumnTypeChangedByOneByte", Needs::Nothing,
     [](SavedState& f) {
       ExecOn(f.save(),
              "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'value BLOB)', "
              "'value BLO' || char(183) || ')') WHERE name = 'prefs'");
       f.note = ReadBytes(f.save());
     },
     0, "wrong schema (table 'prefs' defined as", nullptr, 175, nullptr, ".damaged-", KeptAsideAsItWas},
};

INSTANTIATE_TEST_SUITE_P(SavedState, SavedStateTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SavedStateCase>& test) { return test.param.name; });

TEST(SavedStateAside, OnlyTheNewestDamagedCopiesAreKept) {
  TestSupport::TempDir dir("spireleap-saved-state");
  const std::string path = dir.File("save.db");
  std::vector<std::string> damaged;
  for (int i = 0; i < SqliteStore::kKeptAside + 3; ++i) {
    damaged.push_back("not a database, number " + std::to_string(i) + std::string(200, '#'));
    WriteBytes(path, damaged.back());
    LogCapture log;
    auto store = SqliteStore::Open(path, true);
    ASSERT_TRUE(log.Contains("is unusable")) << log.Text();
  }
  std::vector<std::string> kept;
  for (const std::string& name : NamesWith(dir.path(), "save.db.damaged-"))
    if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
      kept.push_back(ReadBytes(fs::path(dir.path()) / name));
  ASSERT_EQ(kept.size(), static_cast<size_t>(SqliteStore::kKeptAside));
  for (size_t i = damaged.size() - SqliteStore::kKeptAside; i < damaged.size(); ++i)
    EXPECT_NE(std::find(kept.begin(), kept.end(), damaged[i]), kept.end()) << "copy " << i << " was removed";
}

TEST(SavedStateAside, AFullDiskNeverSetsTheSaveAside) {
  SavedState f;
  std::string why;
  if (!f.MountSmallDisk(why)) GTEST_SKIP() << why;
  f.WriteSave(f.save(), 200, 4);
  f.FillDisk();
  // Run after run on a full disk: the save stays, and nothing piles up beside it.
  for (int run = 0; run < 4; ++run) {
    auto store = SqliteStore::Open(f.save().string(), true);
    EXPECT_EQ(store->GetInt(kCoin, 0), 200) << "run " << run;
    store->SetInt(kCoin, 300 + run);
  }
  EXPECT_EQ(NamesWith(f.folder(), ".damaged-").size(), 0u);
  f.FreeDisk();
  auto store = SqliteStore::Open(f.save().string(), true);
  EXPECT_EQ(store->GetInt(kCoin, 0), 200);
  EXPECT_TRUE(AsSqlite(*store)->saving());
}

TEST(SavedStateFolder, StoresOfOneFolderInOneProcessShareItAndSeeEachOther) {
  TestSupport::TempDir dir("spireleap-saved-state");
  World first, second;
  first.app().dataPath = second.app().dataPath = dir.File("data");
  EXPECT_EQ(OpenGameStores(first), "");
  EXPECT_EQ(OpenGameStores(second), "") << "a second world of this process is not another copy of the game";
  ASSERT_TRUE(AsSqlite(first.prefs()) && AsSqlite(first.prefs())->saving());
  ASSERT_TRUE(AsSqlite(second.prefs()) && AsSqlite(second.prefs())->saving());
  first.prefs().SetInt(kCoin, 400);
  EXPECT_EQ(second.prefs().GetInt(kCoin, 0), 400);
}

}  // namespace
