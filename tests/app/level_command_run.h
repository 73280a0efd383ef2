// Runs the built spireleap binary and keeps its exit status, output and errors apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace LevelCommandTest {

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string DataFile(const std::string& name) {
  return SPIRELEAP_SOURCE_DIR "/tests/app/data/" + name;
}

// `arguments` go to the shell as written; `cwd` is where the binary runs; `shell` runs in
// the same shell just before it (limits, traps); `binary` is the program run.
inline Run Spireleap(const std::string& arguments, const std::string& cwd = SPIRELEAP_SOURCE_DIR,
                     const std::string& shell = "", const std::string& binary = SPIRELEAP_BINARY) {
  const std::filesystem::path dir = testing::TempDir();
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : tag)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const std::filesystem::path out = dir / ("spireleap_" + tag + ".out");
  const std::filesystem::path err = dir / ("spireleap_" + tag + ".err");
  std::string command = "cd '" + cwd + "' && " + (shell.empty() ? "" : shell + "; ") + "'" + binary + "' " +
                        arguments + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  Run run;
  int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace LevelCommandTest
