// The game as a player gets it: installed into a prefix, the prefix moved somewhere else, and
// the program run from there with nothing of the developer's around it (no environment of
// ours, another working folder, a source folder it must not read). The Debian package is
// unpacked and played the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/program_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command line from `cwd`, its output and errors kept apart.
Outcome Shell(const std::string& line, const fs::path& cwd) {
  static int runs = 0;
  const fs::path out = cwd / (".run-" + std::to_string(++runs) + ".out"), err = out.string() + ".err";
  const std::string command =
      "cd '" + cwd.string() + "' && " + line + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  Outcome run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Every file under `folder`, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// A copy of a prefix made of hard links (the program is large), with only the parts named.
void LinkParts(const fs::path& from, const fs::path& to, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    fs::create_directories((to / part).parent_path());
    fs::copy(from / part, to / part, fs::copy_options::recursive | fs::copy_options::create_hard_links);
  }
}

class InstallTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TestSupport::TempDir("spireleap-install");
    const fs::path root = root_->path();
    ASSERT_FALSE(root_->path().empty());
    // The build tree's own programs may read the sources; an install must never be one of them.
    ASSERT_FALSE(Engine::IsWithin(root, SPIRELEAP_BUILD_FOLDER))
        << root << " is inside the build tree; point TMPDIR elsewhere";
    const fs::path staged = root / "staged";
    Outcome install = Shell(
        std::string("'") + SPIRELEAP_CMAKE + "' --install '" + SPIRELEAP_BUILD_FOLDER + "' --prefix " + Quoted(staged),
        root);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    fs::create_directories(Prefix().parent_path());
    fs::rename(staged, Prefix());
    // A Data folder where the program is started from is not its content.
    Write(root / "cwd" / "Data" / "LevelData.json", "not the levels");
    fs::create_directories(root / "home");
    fs::create_directories(root / "tmp");
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  static fs::path Root() { return root_->path(); }
  // Somewhere else, under a name with a space in it.
  static fs::path Prefix() { return Root() / "moved here" / "spireleap"; }

  // Runs `program` with only what a player's session would have: a home, a search path, a
  // temporary folder, no display and none of our variables; `extra` adds assignments. The
  // sanitizer tree's runtime settings are passed on, as they are not the game's.
  static Outcome Player(const fs::path& program, const std::string& arguments, const std::string& extra = "") {
    std::string env = "env -i HOME=" + Quoted(Root() / "home") + " PATH=/usr/bin:/bin TMPDIR=" + Quoted(Root() / "tmp");
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_PRELOAD"})
      if (const char* value = std::getenv(name); value && *value) env += std::string(" ") + name + "=\"" + value + "\"";
    return Shell(env + " " + extra + " " + Quoted(program) + " " + arguments, Root() / "cwd");
  }

  static void ExpectWonLevelOne(const Outcome& run) {
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << run.out;
    EXPECT_EQ(result.value("result", ""), "won") << run.out;
    EXPECT_EQ(result.value("panel", ""), "win") << run.out;
    EXPECT_EQ(result["saved"].value("level", 0), 2) << run.out;
  }

  static TestSupport::TempDir* root_;
};

TestSupport::TempDir* InstallTest::root_ = nullptr;

const std::string kBin = SPIRELEAP_INSTALL_BINDIR "/spireleap";
const std::string kContent = SPIRELEAP_INSTALL_CONTENTDIR;
const std::string kData = SPIRELEAP_INSTALL_DATADIR;

TEST_F(InstallTest, EveryPartIsInItsPlace) {
  const std::string parts[] = {
      kBin,
      SPIRELEAP_INSTALL_MODULEDIR "/spireleap-window.so",
      kContent + "/Data/LevelData.json",
      kData + "/applications/spireleap.desktop",
      kData + "/icons/hicolor/scalable/apps/spireleap.svg",
      kData + "/icons/hicolor/16x16/apps/spireleap.png",
      kData + "/icons/hicolor/48x48/apps/spireleap.png",
      kData + "/icons/hicolor/512x512/apps/spireleap.png",
  };
  for (const std::string& part : parts) EXPECT_TRUE(fs::is_regular_file(Prefix() / part)) << part;
  EXPECT_NE(fs::status(Prefix() / kBin).permissions() & fs::perms::owner_exec, fs::perms::none);
  // The content is the shipped content, file for file.
  for (const char* folder : {"Data", "content/rigs"}) {
    const fs::path shipped = fs::path(SPIRELEAP_SOURCE_DIR) / folder, installed = Prefix() / kContent / folder;
    const std::vector<std::string> files = FilesUnder(shipped);
    ASSERT_EQ(FilesUnder(installed), files) << folder;
    for (const std::string& file : files) EXPECT_EQ(Slurp(installed / file), Slurp(shipped / file)) << file;
  }
  // The manual has a part for every command.
  const Outcome manual = Shell("gzip -dc " + Quoted(Prefix() / SPIRELEAP_INSTALL_MANDIR / "man6/spireleap.6.gz"), Root());
  ASSERT_EQ(manual.status, 0) << manual.err;
  for (const char* command :
       {"play", "sim", "screenshots", "solve", "check-levels", "generate-levels", "notifications", "events"})
    EXPECT_NE(manual.out.find(std::string("\n.SS ") + command + "\n"), std::string::npos) << command;
  // The menu entry starts the installed program's window and shows the installed icon.
  const std::string entry = Slurp(Prefix() / kData / "applications/spireleap.desktop");
  EXPECT_NE(entry.find("\nExec=spireleap play\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=spireleap\n"), std::string::npos) << entry;
  Outcome valid = Shell("desktop-file-validate " + Quoted(Prefix() / kData / "applications/spireleap.desktop"), Root());
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
}

TEST_F(InstallTest, AMovedInstallTellsItsVersionAndWinsALevel) {
  const Outcome version = Player(Prefix() / kBin, "--version");
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, "spireleap " SPIRELEAP_VERSION "\n");
  ExpectWonLevelOne(Player(Prefix() / kBin, "sim --level 1 --drop 1:0"));
  // Started through a link, as from a folder on the search path.
  fs::create_directories(Root() / "links");
  fs::create_symlink(Prefix() / kBin, Root() / "links" / "spireleap");
  ExpectWonLevelOne(Player(Root() / "links" / "spireleap", "sim --level 1 --drop 1:0"));
}

// No display in the player's environment: the window draws off screen, through the module
// and with the fonts the install relies on.
TEST_F(InstallTest, AMovedInstallOpensItsWindow) {
  const fs::path shot = Root() / "shot.png";
  const Outcome run = Player(
      Prefix() / kBin, "play --data-dir " + Quoted(Root() / "data") + " --quit-after 0.5 --screenshot " + Quoted(shot));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string png = Slurp(shot);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 10000u) << "a blank frame compresses to almost nothing";
}

// The content is found where the install put it or where SPIRELEAP_CONTENT_DIR says; never in
// the source folder, which stays in place and readable all along.
TEST_F(InstallTest, ContentComesFromTheInstallOrTheNamedFolderOnly) {
  const fs::path bare = Root() / "bare";  // the program and its module, no content
  LinkParts(Prefix(), bare, {SPIRELEAP_INSTALL_BINDIR, SPIRELEAP_INSTALL_MODULEDIR});
  const fs::path content = Root() / "content";
  LinkParts(Prefix() / kContent, content, {"Data", "content"});
  fs::create_directories(Root() / "empty");
  const std::string missing = "cannot find the game's content: there is no Data/LevelData.json in " +
                              (bare / kContent).lexically_normal().string() + "; set SPIRELEAP_CONTENT_DIR";
  const std::string named =
      "SPIRELEAP_CONTENT_DIR is " + (Root() / "empty").string() + ", which holds no Data/LevelData.json";
  struct Case {
    const char* what;
    fs::path prefix;
    std::string extra, arguments;
    std::string err;  // what standard error says; empty: the level is won
  };
  const Case cases[] = {
      {"no content", bare, "", "sim --level 1 --drop 1:0", "spireleap sim: " + missing},
      {"no content, solving", bare, "", "solve --level 1", "spireleap solve: " + missing},
      {"no content, checking", bare, "", "check-levels", "spireleap check-levels: " + missing},
      {"no content, a level file given", bare, "", "sim --level 1 --levels " + Quoted(content / "Data/LevelData.json"),
       "spireleap sim: " + missing},
      {"no content, a window", bare, "", "play --data-dir " + Quoted(Root() / "data-bare") + " --quit-after 0.1",
       "spireleap play: " + missing},
      {"an empty folder named", Prefix(), "SPIRELEAP_CONTENT_DIR=" + Quoted(Root() / "empty"),
       "sim --level 1 --drop 1:0", "spireleap sim: " + named},
      {"the content named", bare, "SPIRELEAP_CONTENT_DIR=" + Quoted(content), "sim --level 1 --drop 1:0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Player(c.prefix / kBin, c.arguments, c.extra);
    if (c.err.empty()) {
      ExpectWonLevelOne(run);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(SPIRELEAP_SOURCE_DIR), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out.substr(0, 300);
  }
}

TEST_F(InstallTest, TheDebianPackageUnpacksAndWinsALevel) {
  const fs::path out = Root() / "deb";
  const Outcome pack = Shell(std::string("'") + SPIRELEAP_CPACK + "' -G DEB --config '" + SPIRELEAP_BUILD_FOLDER +
                                 "/CPackConfig.cmake' -B " + Quoted(out),
                             Root());
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << pack.out;
  EXPECT_EQ(deb.filename().string().rfind("spireleap_" SPIRELEAP_VERSION "_", 0), 0u) << deb;
  const Outcome fields = Shell("dpkg-deb --field " + Quoted(deb) + " Package Section Depends", Root());
  ASSERT_EQ(fields.status, 0) << fields.err;
  for (const char* field : {"Package: spireleap\n", "Section: games\n", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0",
                            "libsdl2-mixer-2.0-0", "libsdl2-image-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
    EXPECT_NE(fields.out.find(field), std::string::npos) << field << " in\n" << fields.out;

  const fs::path unpacked = Root() / "unpacked";
  const Outcome unpack = Shell("dpkg-deb --extract " + Quoted(deb) + " " + Quoted(unpacked), Root());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  const fs::path usr = unpacked / "usr";
  for (const std::string& part :
       {kData + "/applications/spireleap.desktop", kData + "/icons/hicolor/scalable/apps/spireleap.svg",
        std::string(SPIRELEAP_INSTALL_MODULEDIR "/spireleap-window.so")})
    EXPECT_TRUE(fs::is_regular_file(usr / part)) << part;
  ExpectWonLevelOne(Player(usr / kBin, "sim --level 1 --drop 1:0"));
}

}  // namespace
