/*
 * Drives a real SdlRunner window, mostly with synthetic events pushed onto SDL's own queue, and
 * checks the effects on the World, the sound output and screenshots read back from disk. Each test
 * opens the window through the fixture and skips itself if SDL cannot provide one. Pushed events
 * wait in the queue until the runner polls it, so tests push first and then call RunFrame or Run.
 * Expected positions follow from a camera that shows 10 world units from top to bottom: a window
 * 960 high has 96 pixels per unit, one 800 high has 80.
 */
#include "platform/backends/sdl/sdl_runner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

constexpr unsigned kSky = 0x2B3A55;
constexpr unsigned kTower = 0xE04848;
constexpr unsigned kBar = 0x3080F0;

Shape Filled(ShapeKind kind, Vec2 size, unsigned rgb) {
  Shape s;
  s.kind = kind;
  s.size = size;
  s.fill = Color::Hex(rgb);
  return s;
}

struct Rgb {
  int r, g, b;
};

// A PNG read back as pixels.
class Picture {
 public:
  // Leaves pixels_ null when the file is missing or cannot be decoded, so check loaded() before
  // asking for the size or a pixel.
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      // RGB24 fixes the layout at three bytes per pixel in red, green, blue order, whatever the
      // PNG held; At relies on that.
      pixels_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
      SDL_FreeSurface(loaded);
    }
  }
  bool loaded() const { return pixels_ != nullptr; }
  int width() const { return pixels_->w; }
  int height() const { return pixels_->h; }
  Rgb At(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than width * 3 because SDL can pad them. (0,
    // 0) is the top left, and x and y must lie inside the picture.
    const Uint8* p = static_cast<const Uint8*>(pixels_->pixels) + y * pixels_->pitch + x * 3;
    return {p[0], p[1], p[2]};
  }
  // Pixels in a box within `tolerance` of a colour, per channel.
  int Count(int x0, int y0, int x1, int y1, unsigned rgb, int tolerance = 24) const {
    // The box is half open: x1 and y1 are left out, so 270 - 99 to 270 - 93 covers six columns.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(At(x, y), rgb, tolerance);
    return n;
  }
  // Each channel may differ by the tolerance, ends included: against kTower, 0xE04848, a red of
  // 218 to 230 passes at the default 6.
  static bool Near(Rgb c, unsigned rgb, int tolerance = 6) {
    return std::abs(c.r - int((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(c.g - int((rgb >> 8) & 0xFF)) <= tolerance && std::abs(c.b - int(rgb & 0xFF)) <= tolerance;
  }

 private:
  SurfacePtr pixels_;
};

// Writes every pointer call it gets, as the world point it lands on.
class RunnerRecorder : public Component, public PointerHandler {
 public:
  struct Call {
    std::string what;
    Vec3 world;
  };
  void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
  void OnPointerDrag(const PointerEventData& d) override { Add("drag", d); }
  void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
  std::vector<Call> calls;

 private:
  // Converts at the moment of the call through the world's main camera, so the expected point is
  // the same for every window size.
  void Add(const char* what, const PointerEventData& d) {
    calls.push_back({what, Camera::main(world())->ScreenToWorldPoint({d.position.x, d.position.y, 0})});
  }
};

// Asks the window to close from inside a frame.
class Closer : public Component {
 public:
  long atFrame = 3;

 protected:
  void Update() override {
    // Compares for equality so that the quit is pushed once, not on every later frame. It goes
    // through SDL's queue, so the runner learns of it only when it next polls.
    if (world().time().frameCount != atFrame) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
};

class SdlRunnerTest : public testing::Test {
 protected:
  SdlRunnerTest() {
    // The window tests need no sound; the dummy device keeps the audio path real and quiet.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Object* cam = world.CreateObject("camera");
    cam->transform().setLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    // Half the visible height: 5 shows 10 units from top to bottom, with world (0, 0) in the
    // middle of the game area.
    camera->orthographicSize = 5;
    camera->background = Color::Hex(kSky);
  }

  // Opens the window, or tells why there is none.
  bool Open(int width = 540, int height = 960) {
    SdlOptions options;
    options.window.width = width;
    options.window.height = height;
    // Only SdlError turns into a skip, with its text kept in why; another kind of exception still
    // fails the test.
    try {
      runner = std::make_unique<SdlRunner>(world, options);
    } catch (const SdlError& e) {
      why = std::string("no usable display (set DISPLAY or install xvfb-run): ") + e.what();
      return false;
    }
    return true;
  }

  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // The event is addressed to the runner's window, so Open must have succeeded first. x and y
    // are window points from the top left, bands included.
    Uint32 window = SDL_GetWindowID(runner->backend().window());
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    // SDL_PushEvent copies the event into the queue, so the local may go out of scope before a
    // frame reads it.
    SDL_PushEvent(&e);
  }

  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(runner->backend().window());
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  Object* Sprite(const std::string& name, Vec3 at, std::vector<Shape> shapes, int order = 0) {
    // The renderer is given only the name; the shapes themselves go into the world's SpriteLibrary
    // under it.
    SpriteLibrary::Of(world).Add({name, std::move(shapes), {100, 100}});
    Object* o = world.CreateObject(name);
    o->transform().setLocalPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = name;
    r->sortingOrder = order;
    return o;
  }

  // A small board: sprites of every shape kind, an outlined world label, and UI with a
  // title and a half-filled bar.
  void BuildScene() {
    // At 96 pixels per unit the tower spans 192x288 pixels around (270, 288), with an outline
    // about 8 pixels thick and a corner radius of about 29.
    Shape tower = Filled(ShapeKind::Rect, {2, 3}, kTower);
    tower.cornerRadius = 0.3f;
    tower.outline = Color::Hex(0xFFFFFF);
    tower.outlineWidth = 0.08f;
    Sprite("tower", {0, 2, 0}, {tower});
    Sprite("gem", {-2.5f, 2, 0}, {Filled(ShapeKind::Ellipse, {1.2f, 1.2f}, 0x48C878)});
    Shape star = Filled(ShapeKind::Polygon, {}, 0xF0C030);
    // Outer tips and inner notches alternate once round the star. The notches make it concave,
    // which a fill meant for convex outlines would get wrong.
    star.points = {{0, 0.7f},   {0.2f, 0.2f},    {0.7f, 0.2f},    {0.3f, -0.15f}, {0.45f, -0.7f},
                   {0, -0.35f}, {-0.45f, -0.7f}, {-0.3f, -0.15f}, {-0.7f, 0.2f},  {-0.2f, 0.2f}};
    Sprite("star", {2.5f, 2, 0}, {star});
    Shape rope = Filled(ShapeKind::Capsule, {0.25f, 0}, 0xB08050);
    rope.points = {{-2.5f, 0}, {2.5f, 0.5f}};
    Sprite("rope", {0, -3, 0}, {rope});

    Object* labelObject = world.CreateObject("stat");
    labelObject->transform().setLocalPosition({0, -1, 0});
    auto* stat = labelObject->AddComponent<WorldLabel>();
    // The two signs are outside ASCII, so this label also exercises multi-byte UTF-8 text.
    stat->text = "×2 ÷3";
    stat->style.fontSize = 0.8f;
    stat->style.color = Color::Hex(0xFFFFFF);
    stat->style.outlineColor = Color::Hex(0x000000);
    stat->style.outlineWidth = 0.06f;
    stat->sortingOrder = 10;

    Object* canvasObject = world.CreateObject("UiCanvas");
    canvasObject->AddComponent<UiCanvas>();
    Object* title = world.CreateObject("title", canvasObject);
    // In a 540x960 window a UI unit is half a pixel, measured from the centre: 800 up is 400
    // pixels above the middle, at row 80, inside the box the screenshot test searches.
    title->transform().setLocalPosition({0, 800, 0});
    title->AddComponent<Widget>()->size = {600, 120};
    auto* label = title->AddComponent<Label>();
    label->text = "Floor 4";
    label->fontSize = 72;
    label->bold = true;
    label->color = Color::Hex(0xFFFFFF);
    label->outlineColor = Color::Hex(0x000000);
    label->outlineWidth = 6;

    Shape bar = Filled(ShapeKind::Rect, {600, 60}, kBar);
    SpriteLibrary::Of(world).Add({"bar", {bar}, {600, 60}});
    Object* barObject = world.CreateObject("bar", canvasObject);
    barObject->transform().setLocalPosition({0, -700, 0});
    barObject->AddComponent<Widget>()->size = {600, 60};
    auto* image = barObject->AddComponent<Image>();
    image->sprite = "bar";
    // 600 units are 300 pixels, from x 120 to 420. Filled to half from the left, the bar stops at
    // 270, so x 150 shows it and x 390 does not.
    image->SetFillAmount(0.5f);
  }

  std::string ShotPath(const std::string& name) const {
    // The process id keeps test processes running side by side from overwriting each other's
    // pictures; within one process the name has to tell them apart.
    return (std::filesystem::temp_directory_path() / ("spireleap_" + name + "_" + std::to_string(getpid()) + ".png"))
        .string();
  }

  // Declared before runner, which is built on this world: members are destroyed in reverse order,
  // so the runner goes while its world still exists.
  World world;
  Camera* camera = nullptr;
  std::unique_ptr<SdlRunner> runner;
  std::string why;
};

TEST_F(SdlRunnerTest, ScreenshotShowsTheSceneAtTheGameSize) {
  if (!Open()) GTEST_SKIP() << why;
  BuildScene();
  EXPECT_EQ(world.screenWidth(), 540);
  EXPECT_EQ(world.screenHeight(), 960);
  std::string path = ShotPath("scene");
  SdlRunOptions run;
  run.quitAfterSeconds = 0.1;
  run.screenshotPath = path;
  ASSERT_TRUE(runner->Run(run));
  EXPECT_GE(world.time().time, 0.1);

  Picture shot(path);
  ASSERT_TRUE(shot.loaded()) << path;
  EXPECT_EQ(shot.width(), 540);
  EXPECT_EQ(shot.height(), 960);
  // 96 pixels per unit: the tower's centre (0, 2) is at (270, 288) from the top left.
  EXPECT_TRUE(Picture::Near(shot.At(270, 288), kTower));
  // This point is 16 pixels in from the left edge and 14 below the top, about 20 from the centre
  // of the corner's 29-pixel arc. A corner cut too deep would show sky here.
  EXPECT_TRUE(Picture::Near(shot.At(270 - 80, 288 - 130), kTower));  // inside its rounded corner region
  EXPECT_TRUE(Picture::Near(shot.At(10, 10), kSky));
  // Its white outline runs along the edge, 96 pixels left of the centre.
  EXPECT_GT(shot.Count(270 - 99, 250, 270 - 93, 330, 0xFFFFFF, 40), 20);
  // The bar is 300 pixels wide around x 270 at y 830; half filled, its right half is sky.
  EXPECT_TRUE(Picture::Near(shot.At(150, 830), kBar));
  EXPECT_TRUE(Picture::Near(shot.At(390, 830), kSky));
  // Outlined text: white letters edged with black, at the title and at the world label.
  EXPECT_GT(shot.Count(170, 55, 370, 105, 0xFFFFFF), 100);
  EXPECT_GT(shot.Count(170, 55, 370, 105, 0x000000), 100);
  // The label at world (0, -1) is centred at (270, 576), since 480 + 96 = 576; the box reaches 120
  // pixels to either side.
  EXPECT_GT(shot.Count(150, 530, 390, 620, 0xFFFFFF), 200);
  EXPECT_GT(shot.Count(150, 530, 390, 620, 0x000000), 100);
  std::filesystem::remove(path);
}

TEST_F(SdlRunnerTest, AWideWindowShowsTheGameBetweenDarkBands) {
  if (!Open(800, 800)) GTEST_SKIP() << why;
  BuildScene();
  EXPECT_EQ(world.screenWidth(), 600);  // 3:4, the widest shape the game takes whole
  EXPECT_EQ(world.screenHeight(), 800);
  runner->RunFrame();
  std::string path = ShotPath("bands");
  ASSERT_TRUE(runner->SaveScreenshot(path));
  Picture shot(path);
  ASSERT_TRUE(shot.loaded());
  // The picture covers the whole window, bands included, so game positions are shifted right by
  // 100: x 190 is 90 pixels into the game area.
  EXPECT_EQ(shot.width(), 800);
  EXPECT_EQ(shot.height(), 800);
  unsigned band = 0x0B0B10;  // kBandColor
  EXPECT_TRUE(Picture::Near(shot.At(20, 400), band));
  EXPECT_TRUE(Picture::Near(shot.At(780, 400), band));
  EXPECT_TRUE(Picture::Near(shot.At(190, 20), kSky));
  // 80 pixels per unit: the tower's centre is at (400, 240).
  EXPECT_TRUE(Picture::Near(shot.At(400, 240), kTower));
  std::filesystem::remove(path);
}

// One window size with its points worked out by hand, so the expected values do not come from the
// mapping under test.
struct WindowCase {
  int width, height;
  // Where, in window points, the world points (1.5, -2) and (1.5, 0) are.
  int pressX, pressY;
  int dragX, dragY;
  float pixelsPerUnit;
};

// GoogleTest finds this by argument-dependent lookup and names a case as 540x960 instead of
// dumping its bytes; it must stay in the same namespace as WindowCase.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class SdlPointerMappingTest : public SdlRunnerTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(SdlPointerMappingTest, MouseEventsReachTheWorldObjectUnderThem) {
  const WindowCase& c = GetParam();
  if (!Open(c.width, c.height)) GTEST_SKIP() << why;
  Object* target = world.CreateObject("target");
  target->transform().setLocalPosition({1.5f, -2, 0});
  // The box reaches 0.25 from its centre, so the drag to (1.5, 0) ends far outside it. Drag and
  // release must still arrive, because they go to whatever took the press.
  target->AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
  auto* recorder = target->AddComponent<RunnerRecorder>();
  runner->RunFrame();

  PushMouse(SDL_MOUSEBUTTONDOWN, c.pressX, c.pressY);
  runner->RunFrame();
  PushMouse(SDL_MOUSEMOTION, c.dragX, c.dragY);
  runner->RunFrame();
  PushMouse(SDL_MOUSEBUTTONUP, c.dragX, c.dragY);
  runner->RunFrame();

  ASSERT_EQ(recorder->calls.size(), 3u);
  // One pixel in world units, about 0.01 at 96 per unit, is the slack allowed for whole-number
  // event coordinates.
  float pixel = 1 / c.pixelsPerUnit;
  EXPECT_EQ(recorder->calls[0].what, "down");
  EXPECT_NEAR(recorder->calls[0].world.x, 1.5f, pixel);
  EXPECT_NEAR(recorder->calls[0].world.y, -2, pixel);
  EXPECT_EQ(recorder->calls[1].what, "drag");
  EXPECT_NEAR(recorder->calls[1].world.x, 1.5f, pixel);
  EXPECT_NEAR(recorder->calls[1].world.y, 0, pixel);
  EXPECT_EQ(recorder->calls[2].what, "up");
  EXPECT_FALSE(world.Context<InputSystem>().pointerDown());
}

// World (0, 0) is the middle of the game area. In 540x960 that is (270, 480), so (1.5, -2) lands
// at x 270 + 1.5 * 96 = 414 and, as window y grows downwards, y 480 + 2 * 96 = 672. In the square
// window the area runs from 100 to 700, still centred at 400, which gives x 400 + 1.5 * 80 = 520.
INSTANTIATE_TEST_SUITE_P(Windows, SdlPointerMappingTest,
                         testing::Values(WindowCase{540, 960, 414, 672, 414, 480, 96},
                                         // Square: a 600-wide game area 100 points in.
                                         WindowCase{800, 800, 520, 560, 520, 400, 80},
                                         WindowCase{1080, 1920, 828, 1344, 828, 960, 192}));

TEST_F(SdlRunnerTest, AFingerTapCountsOnceThoughSdlEchoesItAsAClick) {
  if (!Open(800, 800)) GTEST_SKIP() << why;
  Object* target = world.CreateObject("target");
  target->transform().setLocalPosition({1.5f, -2, 0});
  target->AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
  auto* recorder = target->AddComponent<RunnerRecorder>();
  // (1.5, -2) is at window point (520, 560) of 800x800.
  auto push = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    // Touch positions are fractions of the window, so 520 of 800 is sent as 0.65 and 560 as 0.7.
    e.tfinger.x = 520.0f / 800;
    e.tfinger.y = 560.0f / 800;
    SDL_PushEvent(&e);
  };
  auto echo = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    // This id marks a mouse event SDL made from a touch; it is what tells the echo from a real
    // click at the same point.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 520;
    e.button.y = 560;
    SDL_PushEvent(&e);
  };
  push(SDL_FINGERDOWN);
  runner->RunFrame();
  // The echo may come after the touch has ended, when nothing holds the pointer.
  push(SDL_FINGERUP);
  echo(SDL_MOUSEBUTTONDOWN);
  echo(SDL_MOUSEBUTTONUP);
  runner->RunFrame();
  // Had the echo counted as a click, a second down and up would make four calls.
  ASSERT_EQ(recorder->calls.size(), 2u);
  EXPECT_EQ(recorder->calls[0].what, "down");
  EXPECT_NEAR(recorder->calls[0].world.x, 1.5f, 1.0f / 80);
  EXPECT_NEAR(recorder->calls[0].world.y, -2, 1.0f / 80);
  EXPECT_EQ(recorder->calls[1].what, "up");
}

TEST_F(SdlRunnerTest, PressesInTheBandsReachNothing) {
  if (!Open(800, 800)) GTEST_SKIP() << why;
  Object* target = world.CreateObject("target");
  target->transform().setLocalPosition({0, 0, 0});
  // The box reaches 10 units each way, and x 60 would be world x (60 - 400) / 80 = -4.25, well
  // inside it. The press cannot miss the collider, so silence means it was dropped for landing in
  // the band.
  target->AddComponent<BoxCollider>()->size = {20, 20};  // wider than the view
  auto* recorder = target->AddComponent<RunnerRecorder>();
  PushMouse(SDL_MOUSEBUTTONDOWN, 60, 400);
  runner->RunFrame();
  PushMouse(SDL_MOUSEBUTTONUP, 60, 400);
  runner->RunFrame();
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(SdlRunnerTest, ClosingBeforeTheFirstFrameEndsRunAtOnce) {
  if (!Open()) GTEST_SKIP() << why;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit is noticed before a frame starts, and Run still returns true: closing the window is a
  // normal end, not a failure.
  EXPECT_TRUE(runner->Run());
  EXPECT_EQ(runner->framesRun(), 0);
  EXPECT_TRUE(runner->quitRequested());
  EXPECT_FALSE(runner->RunFrame());  // a closed window runs no more frames
}

TEST_F(SdlRunnerTest, ClosingMidRunEndsAfterThatFrameAndStillTakesTheScreenshot) {
  if (!Open()) GTEST_SKIP() << why;
  world.CreateObject("closer")->AddComponent<Closer>()->atFrame = 3;
  std::string path = ShotPath("closed");
  SdlRunOptions run;
  run.screenshotPath = path;
  EXPECT_TRUE(runner->Run(run));
  // The quit is pushed during the third frame's update; that frame is completed and counted, and
  // no fourth one starts.
  EXPECT_EQ(runner->framesRun(), 3);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

// The player sees the game go at once: before Run returns the window is off the screen and
// the sound device closed, whatever is left to take down after it.
TEST_F(SdlRunnerTest, ClosingHidesTheWindowAndClosesTheSoundBeforeRunReturns) {
  if (!Open()) GTEST_SKIP() << why;
  auto* source = world.CreateObject("music")->AddComponent<AudioSource>();
  // A looping clip cannot end by itself, so the sound is still wanted when the quit comes in frame
  // 3.
  source->clip = std::make_shared<AudioClip>("theme", 5.0f);
  source->loop = true;
  source->Play();
  world.CreateObject("closer")->AddComponent<Closer>()->atFrame = 3;
  // Checked before the run so that the later checks prove a change; otherwise a device that never
  // opened would pass for one that Run closed.
  ASSERT_NE(dynamic_cast<SdlAudioOutput*>(&world.Context<AudioSystem>().output()), nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(runner->backend().window()) & SDL_WINDOW_SHOWN, SDL_WINDOW_SHOWN);
  EXPECT_TRUE(runner->Run());
  // The window still exists and can be asked for its flags: closing hides it without destroying
  // it.
  EXPECT_EQ(SDL_GetWindowFlags(runner->backend().window()) & SDL_WINDOW_SHOWN, 0u);
  // A silent output has taken the mixer's place, so the world is not left with one whose device is
  // gone.
  EXPECT_NE(dynamic_cast<SilentAudioOutput*>(&world.Context<AudioSystem>().output()), nullptr);
  // Mix_QuerySpec returns how many times the device is open, so 0 means closed.
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the sound device is still open";
}

TEST_F(SdlRunnerTest, FrameTimeIsMeasuredAndCappedAfterAStall) {
  if (!Open()) GTEST_SKIP() << why;
  ASSERT_TRUE(runner->RunFrame());
  EXPECT_FLOAT_EQ(runner->lastFrameTime(), 1.0f / kDefaultFrameRate);  // no previous frame to measure from
  // This delay plays the stall. It must stay longer than kMaxFrameTime, or the frame would be
  // reported at its measured length and the cap would go untested.
  SDL_Delay(250);
  ASSERT_TRUE(runner->RunFrame());
  EXPECT_FLOAT_EQ(runner->lastFrameTime(), kMaxFrameTime);
  EXPECT_FLOAT_EQ(world.time().deltaTime, kMaxFrameTime);
}

TEST_F(SdlRunnerTest, FocusAndMinimisingReachTheAppStateOncePerChange) {
  if (!Open()) GTEST_SKIP() << why;
  runner->RunFrame();
  std::vector<AppState> heard;
  runner->onAppStateChanged = [&](AppState s) {
    // The change must be reported from within a world frame, not while the world is between
    // frames.
    EXPECT_TRUE(world.inFrame());
    heard.push_back(s);
  };
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still in the background: no second call
  runner->RunFrame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], AppState::Background);
  EXPECT_EQ(runner->appState(), AppState::Background);
  // Restoring alone has to bring the app back to the foreground; no focus event is pushed with it.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  runner->RunFrame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], AppState::Foreground);
}

TEST_F(SdlRunnerTest, ResizingTheWindowResizesTheGameScreen) {
  if (!Open()) GTEST_SKIP() << why;
  SDL_SetWindowSize(runner->backend().window(), 800, 800);
  // A window system may apply the new size some frames later, so up to 60 frames are run, stopping
  // once the width arrives. If it never does, the checks below fail.
  for (int i = 0; i < 60 && world.screenWidth() != 600; ++i) runner->RunFrame();
  EXPECT_EQ(world.screenWidth(), 600);
  EXPECT_EQ(world.screenHeight(), 800);
  EXPECT_EQ(runner->backend().mapping().box.x, 100);
}

TEST_F(SdlRunnerTest, TheWorldsSoundsGoToTheMixer) {
  if (!Open()) GTEST_SKIP() << why;
  auto* mixer = dynamic_cast<SdlAudioOutput*>(&world.Context<AudioSystem>().output());
  ASSERT_NE(mixer, nullptr) << "the dummy device should open";
  auto* source = world.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = std::make_shared<AudioClip>("theme", 5.0f);
  source->loop = true;
  runner->RunFrame();
  source->Play();
  // Play and Stop must reach the mixer at once: the counts are checked with no frame run in
  // between.
  EXPECT_EQ(mixer->voiceCount(), 1u);
  // -1 asks SDL_mixer about all channels together, so 1 also shows that no other sound is playing.
  EXPECT_EQ(Mix_Playing(-1), 1);
  source->Stop();
  EXPECT_EQ(mixer->voiceCount(), 0u);
}

}  // namespace
