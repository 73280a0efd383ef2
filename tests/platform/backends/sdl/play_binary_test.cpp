// The built game opened in a real window for a few seconds: it exits cleanly and leaves a
// picture of the game at the window's size with something drawn on it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_handles.h"

namespace {

namespace fs = std::filesystem;

struct PngSize {
  bool read = false;
  uint32_t width = 0, height = 0;
};

uint32_t BigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The size a PNG declares in its header chunk, which must come first after the signature.
PngSize ReadPngSize(const fs::path& path) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return {};
  if (std::string(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR") return {};
  return {true, BigEndian(&head[16]), BigEndian(&head[20])};
}

// Distinct colours on a grid of points across the picture.
size_t DistinctColours(const fs::path& path, int step) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return 0;
  Engine::SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
  SDL_FreeSurface(loaded);
  if (!rgb) return 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < rgb->h; y += step)
    for (int x = 0; x < rgb->w; x += step) {
      const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  return colours.size();
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

class PlayBinary : public testing::Test {
 protected:
  PlayBinary() {
    std::string pattern = (fs::temp_directory_path() / "spireleap-play-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~PlayBinary() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Exit status of the binary run with these arguments (-1 when it did not exit). The sound
  // goes to SDL's silent driver unless `audio` names other SDL settings.
  int Play(const std::string& arguments, const std::string& audio = "SDL_AUDIODRIVER=dummy",
           const std::string& binary = SPIRELEAP_BINARY) {
    std::string command = "cd '" + dir_.string() + "' && " + audio + " '" + binary + "' play " + arguments +
                          " >'" + (dir_ / "out.txt").string() + "' 2>&1 </dev/null";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Output() const {
    std::ifstream file(dir_ / "out.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  fs::path dir_;
};

TEST_F(PlayBinary, FiveSecondsInTheWindowLeaveAPictureOfTheGame) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display (set DISPLAY or install xvfb-run)";
  const fs::path shot = dir_ / "shot.png";
  ASSERT_EQ(Play("--data-dir '" + (dir_ / "data").string() + "' --quit-after 5 --screenshot '" + shot.string() + "'"),
            0)
      << Output();
  ASSERT_TRUE(fs::exists(shot)) << Output();

  PngSize size = ReadPngSize(shot);
  ASSERT_TRUE(size.read) << "not a PNG: " << shot;
  EXPECT_EQ(size.width, 540u);
  EXPECT_EQ(size.height, 960u);
  // A blank or band-only frame has one colour; the game's sky, towers and text have many.
  EXPECT_GT(DistinctColours(shot, 12), 16u);
  // The run saved its progress where it was told to, not in the user's folder.
  EXPECT_FALSE(fs::is_empty(dir_ / "data"));
}

TEST_F(PlayBinary, AnUnwritableScreenshotPathFailsTheRun) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display (set DISPLAY or install xvfb-run)";
  const fs::path shot = dir_ / "no-such-folder" / "shot.png";
  EXPECT_EQ(Play("--data-dir '" + (dir_ / "data").string() + "' --quit-after 0.2 --screenshot '" + shot.string() + "'"),
            1);
  EXPECT_NE(Output().find("could not save the screenshot"), std::string::npos) << Output();
  EXPECT_FALSE(fs::exists(shot));
}

// A link to the program (as from a folder on the PATH) still finds the window module, which
// sits beside the program itself.
TEST_F(PlayBinary, ALinkToTheProgramFindsItsWindowModule) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display (set DISPLAY or install xvfb-run)";
  fs::create_directories(dir_ / "bin");
  fs::create_symlink(SPIRELEAP_BINARY, dir_ / "bin" / "spireleap");
  EXPECT_EQ(Play("--data-dir '" + (dir_ / "data").string() + "' --quit-after 0.2", "SDL_AUDIODRIVER=dummy",
                 (dir_ / "bin" / "spireleap").string()),
            0)
      << Output();
  EXPECT_EQ(Output().find("window module"), std::string::npos) << Output();
}

// What the sound device is handed while the boot bar fills: SDL's "disk" driver keeps it in a
// file (44.1 kHz, 16-bit mono, as the mixer is opened). The menu music must be there, loud
// enough and not clipping, although this first run has to render it before it can stream it.
TEST_F(PlayBinary, TheBootPlaysItsMusic) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display (set DISPLAY or install xvfb-run)";
  const fs::path sound = dir_ / "sound.raw";
  ASSERT_EQ(Play("--data-dir '" + (dir_ / "data").string() + "' --quit-after 3",
                 "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + sound.string() + "'"),
            0)
      << Output();
  std::ifstream file(sound, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), 44100u) << "less than a second of sound was written";

  // The loudest quarter second, and how many samples sit at full scale.
  const size_t window = 44100 / 4;  // a quarter second
  double loudest = 0;
  for (size_t from = 0; from + window <= samples.size(); from += window) {
    double sum = 0;
    for (size_t i = from; i < from + window; ++i) sum += double(samples[i]) * samples[i];
    loudest = std::max(loudest, std::sqrt(sum / window));
  }
  const auto clipped =
      std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s == 32767 || s == -32768; });
  EXPECT_GT(loudest, 1000) << "the music is missing or too quiet";
  EXPECT_LT(loudest, 16000) << "the music is too loud";
  EXPECT_LT(clipped, 10) << "the mix clips";
}

}  // namespace
