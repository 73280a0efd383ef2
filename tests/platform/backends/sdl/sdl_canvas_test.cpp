#include "platform/backends/sdl/sdl_canvas.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_handles.h"
#include "platform/engine/letterbox.h"

using namespace Engine;

namespace {

// A canvas over SDL's software renderer on a plain surface: no display needed.
class SdlCanvasTest : public testing::Test {
 protected:
  SdlCanvasTest() {
    TTF_Init();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);  // as the window's renderer has it
    text = std::make_unique<TextCache>(renderer.get());
    canvas = std::make_unique<SdlCanvas>(renderer.get(), *text);
    canvas->SetView({10, 0, 0, -10, 50, 50});  // ten pixels per unit, y up, origin in the middle
  }
  ~SdlCanvasTest() override {
    canvas.reset();
    text.reset();
    renderer.reset();
    TTF_Quit();
  }

  void Clear() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
  }
  // Red channel of a pixel after the frame's triangles are drawn.
  int Red(int x, int y) {
    SDL_RenderFlush(renderer.get());
    Uint32 p = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return (p >> 16) & 0xFF;
  }

  static std::vector<Shape> Square(float side) {
    Shape s;
    s.kind = ShapeKind::Rect;
    s.size = {side, side};
    s.fill = {1, 0, 0, 1};
    return {s};
  }

  SurfacePtr surface;
  RendererPtr renderer;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<SdlCanvas> canvas;
};

TEST_F(SdlCanvasTest, AStillDrawingIsTessellatedOnceAndDrawnEveryFrame) {
  std::vector<Shape> drawing = Square(4);  // 40 pixels square about the middle
  for (int frame = 0; frame < 10; ++frame) {
    Clear();
    canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    EXPECT_EQ(Red(50, 50), 255);
    EXPECT_EQ(Red(5, 5), 0);
  }
  EXPECT_EQ(canvas->meshesMade(), 1);
  EXPECT_EQ(canvas->texturesBaked(), 1);  // from its second frame on, one picture
  // Moving and turning it reuses the mesh; drawing it twice as large makes one more.
  canvas->DrawShapes(drawing, Affine2::TRS({1, -1}, 30, {1, 1}), {1, 1, 1, 1});
  canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {2, 2}), {1, 1, 1, 1});
  canvas->EndFrame();
  EXPECT_EQ(canvas->meshesMade(), 2);
  // A drawing changed where it lives is seen and made again.
  drawing[0].size = {2, 2};
  Clear();
  canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
  canvas->EndFrame();
  EXPECT_EQ(canvas->meshesMade(), 3);
  EXPECT_EQ(Red(50, 50), 255);
  EXPECT_EQ(Red(50 + 15, 50), 0);  // outside the smaller square
}

TEST_F(SdlCanvasTest, EdgesAreSoftAndTintsApply) {
  std::vector<Shape> drawing = Square(4);
  Clear();
  // A square whose left edge runs down the middle of pixel column 30.
  canvas->DrawShapes(drawing, Affine2::TRS({0.05f, 0}, 0, {1, 1}), {1, 1, 1, 1});
  canvas->EndFrame();
  int edge = Red(30, 50);
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
  EXPECT_EQ(Red(32, 50), 255);
  Clear();
  canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {0.5f, 1, 1, 1});
  canvas->EndFrame();
  EXPECT_NEAR(Red(50, 50), 128, 2);
  EXPECT_EQ(canvas->meshesMade(), 1);  // the tint is not part of the mesh
}

// The picture (drawn four times larger and averaged down) holds soft edges as the mesh
// does; on whole pixels it may sit up to half a pixel from where the mesh fell, so what is
// compared is the ink across the rows and that edges stay soft.
TEST_F(SdlCanvasTest, TheBakedPictureLooksAsTheMeshDoes) {
  // 41.5 pixels across: its widest rows end inside pixels (a picture is placed on whole
  // pixels, where a circle of a whole radius would end its middle rows on pixel edges).
  std::vector<Shape> drawing = Square(4.15f);
  drawing[0].kind = ShapeKind::Ellipse;
  int firstInk = 0;
  for (int frame = 0; frame < 3; ++frame) {  // the mesh, then the baked picture twice
    Clear();
    canvas->DrawShapes(drawing, Affine2::TRS({0.03f, -0.02f}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    int ink = 0, soft = 0;
    for (int y : {35, 50, 60})
      for (int x = 25; x < 75; ++x) {
        int red = Red(x, y);
        ink += red;
        soft += red > 20 && red < 235;
      }
    if (frame == 0) firstInk = ink;
    EXPECT_NEAR(ink, firstInk, firstInk * 0.02) << "frame " << frame;
    // Six row ends; the picture's coverage comes in sixteenths, so an end that falls near a
    // whole pixel may come out hard, but most are soft.
    EXPECT_GE(soft, 3) << "frame " << frame;
  }
  EXPECT_EQ(canvas->texturesBaked(), 1);
}

// A see-through drawing comes out even in its picture: where the triangles its shapes are cut
// into meet, no pixel is blended twice and none is missed. A rounded square and an ellipse
// are fans of many thin triangles; their insides must be one colour.
TEST_F(SdlCanvasTest, ASeeThroughDrawingIsEvenInsideItsPicture) {
  for (ShapeKind kind : {ShapeKind::Rect, ShapeKind::Ellipse}) {
    std::vector<Shape> drawing = Square(7);
    drawing[0].kind = kind;
    drawing[0].cornerRadius = kind == ShapeKind::Rect ? 1.5f : 0;
    drawing[0].fill = {1, 0, 0, 0.5f};
    for (int frame = 0; frame < 3; ++frame) {  // baked in the third
      Clear();
      canvas->DrawShapes(drawing, Affine2::TRS({0.01f, 0}, 0, {1, 1}), {1, 1, 1, 1});
      canvas->EndFrame();
    }
    const int centre = Red(50, 50);
    EXPECT_NEAR(centre, 128, 2);
    int uneven = 0;
    for (int y = 30; y < 70; ++y)
      for (int x = 30; x < 70; ++x) uneven += Red(x, y) != centre;
    EXPECT_EQ(uneven, 0) << (kind == ShapeKind::Rect ? "rounded square" : "ellipse");
  }
  EXPECT_EQ(canvas->texturesBaked(), 2);
}

TEST_F(SdlCanvasTest, ADrawingFarLargerThanTheTargetIsBakedOnlyWhereItShows) {
  std::vector<Shape> drawing = Square(200);  // 2,000 pixels a side over a 100-pixel target
  drawing[0].cornerRadius = 1;               // not a plain cover (below)
  for (int frame = 0; frame < 3; ++frame) {
    Clear();
    canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    EXPECT_EQ(Red(50, 50), 255);
    EXPECT_EQ(Red(2, 97), 255);
  }
  EXPECT_GT(canvas->textureBytes(), 0u);
  EXPECT_LE(canvas->textureBytes(), size_t(4) * (2 * SdlCanvas::kTileSide) * (2 * SdlCanvas::kTileSide));
}

// A drawing on show lets go of the tiles it has kept off the target for a while, and makes
// them again when they come back into view: memory follows what is shown.
TEST_F(SdlCanvasTest, TilesOffTheTargetForAWhileAreLetGoWhileTheDrawingShows) {
  std::vector<Shape> drawing = Square(200);  // 2,000 pixels a side over a 100-pixel target
  drawing[0].cornerRadius = 1;
  auto frame = [&](float x) {
    Clear();
    canvas->DrawShapes(drawing, Affine2::TRS({x, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    EXPECT_EQ(Red(50, 50), 255) << x;
  };
  for (int i = 0; i < 3; ++i) frame(0);
  const size_t here = canvas->textureBytes();
  ASSERT_GT(here, 0u);
  const long bakedHere = canvas->texturesBaked();
  for (int i = 0; i < SdlCanvas::kPictureIdleFrames + 61; ++i) frame(60);  // 600 pixels on
  EXPECT_GT(canvas->textureBytes(), 0u);
  EXPECT_LE(canvas->textureBytes(), here) << "only the tiles now shown are kept";
  const long bakedThere = canvas->texturesBaked();
  EXPECT_GT(bakedThere, bakedHere);
  frame(0);
  EXPECT_GT(canvas->texturesBaked(), bakedThere) << "the first tiles are made again";
}

// Past the frame's work on pictures, a drawing's tiles are made in the frames after, the
// drawing drawn from its mesh (kept, not made again) until all it shows of them are made.
TEST_F(SdlCanvasTest, TilesPastAFramesWorkOnPicturesAreMadeInTheFramesAfter) {
  std::vector<Shape> drawing = Square(200);  // four tiles show on the target
  drawing[0].cornerRadius = 1;
  canvas->SetBakeWorkPerFrame(1);            // one tile a frame
  std::vector<long> baked;
  for (int frame = 0; frame < 8; ++frame) {
    Clear();
    canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    for (auto [x, y] : {std::pair{2, 2}, {50, 50}, {97, 97}, {2, 97}}) EXPECT_EQ(Red(x, y), 255) << frame;
    baked.push_back(canvas->texturesBaked());
  }
  EXPECT_EQ(baked, (std::vector<long>{0, 0, 1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(canvas->meshesMade(), 1);
}

// A plain rectangle over the whole target (a dimmer) is one fill: no mesh, no picture.
TEST_F(SdlCanvasTest, APlainRectangleOverTheWholeTargetIsOneFill) {
  const long calls0 = canvas->geometryCalls();
  for (int frame = 0; frame < 4; ++frame) {
    Clear();
    canvas->DrawShapes(Square(200), Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 0.5f});
    canvas->EndFrame();
    for (auto [x, y] : {std::pair{0, 0}, {50, 50}, {99, 99}}) EXPECT_NEAR(Red(x, y), 128, 1) << x << "," << y;
  }
  EXPECT_EQ(canvas->geometryCalls() - calls0, 4);
  EXPECT_EQ(canvas->meshesMade(), 0);
  EXPECT_EQ(canvas->texturesBaked(), 0);
  // One that leaves an edge on the target is drawn as any other drawing.
  Clear();
  canvas->DrawShapes(Square(200), Affine2::TRS({100, 0}, 0, {1, 1}), {1, 1, 1, 1});
  canvas->EndFrame();
  EXPECT_EQ(canvas->meshesMade(), 1);
}

// A frame that is the last frame again is not drawn while the window still shows that one;
// one that moved, one the caller wants drawn and one over a cleared window are.
TEST_F(SdlCanvasTest, AFrameThatIsTheLastAgainIsNotDrawnWhileTheWindowShowsIt) {
  struct Step {
    const char* what;
    bool pictureKept, mayKeep;
    float x;
    bool unchanged;
  };
  const Step steps[] = {
      {"first frame", false, true, 0, false},
      {"the same", true, true, 0, true},
      {"the same, baked: a picture instead of the mesh", true, true, 0, false},
      {"the same", true, true, 0, true},
      {"moved", true, true, 1, false},
      {"the same, drawn all the same", true, false, 1, false},
      {"the same over a cleared window", false, true, 1, false},
  };
  for (const Step& s : steps) {
    if (!s.pictureKept) Clear();
    canvas->MayKeepShown(s.mayKeep);
    canvas->BeginFrame({0, 0, 0, 1}, s.pictureKept);
    canvas->DrawShapes(Square(4), Affine2::TRS({s.x, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->EndFrame();
    EXPECT_EQ(canvas->unchanged(), s.unchanged) << s.what;
    EXPECT_EQ(Red(50 + static_cast<int>(s.x * 10), 50), 255) << s.what;
  }
}

// A screen left behind gives back the memory of its large pictures; small drawings that come
// and go keep theirs, and a drawing that comes back is made again as it was.
TEST_F(SdlCanvasTest, LargePicturesUnseenForAWhileAreLetGo) {
  SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr r(SDL_CreateSoftwareRenderer(big.get()));
  SDL_SetRenderDrawBlendMode(r.get(), SDL_BLENDMODE_BLEND);
  TextCache texts(r.get());
  SdlCanvas c(r.get(), texts);
  c.SetView({10, 0, 0, -10, 300, 300});
  const std::vector<Shape> screen = Square(50), dot = Square(1);  // 500 and 10 pixels square
  auto frame = [&](bool withScreen, bool withDot) {
    SDL_SetRenderDrawColor(r.get(), 0, 0, 0, 255);
    SDL_RenderClear(r.get());
    if (withScreen) c.DrawShapes(screen, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    if (withDot) c.DrawShapes(dot, Affine2::TRS({20, 20}, 0, {1, 1}), {0, 0, 1, 1});
    c.EndFrame();
    SDL_RenderFlush(r.get());
  };
  auto red = [&](int x, int y) { return (static_cast<Uint32*>(big->pixels)[y * big->pitch / 4 + x] >> 16) & 0xFF; };
  for (int i = 0; i < 3; ++i) frame(true, true);
  const size_t both = c.textureBytes();
  ASSERT_GE(both, SdlCanvas::kIdlePictureBytes);
  EXPECT_EQ(red(300, 300), 255u);
  for (int i = 0; i < SdlCanvas::kPictureIdleFrames + 60; ++i) frame(false, i % 2 == 0);
  EXPECT_GT(c.textureBytes(), 0u);  // the dot's, seen every other frame
  EXPECT_LT(c.textureBytes(), SdlCanvas::kIdlePictureBytes);
  for (int i = 0; i < SdlCanvas::kPictureIdleFrames + 60; ++i) frame(false, false);
  EXPECT_GT(c.textureBytes(), 0u);  // small: kept while unseen
  const long baked = c.texturesBaked();
  for (int i = 0; i < 3; ++i) frame(true, true);
  EXPECT_EQ(red(300, 300), 255u);
  EXPECT_EQ(c.textureBytes(), both);
  EXPECT_GT(c.texturesBaked(), baked);  // the screen's pictures made again
}

TEST_F(SdlCanvasTest, AClipRegionKeepsOnlyItsPart) {
  std::vector<Shape> drawing = Square(4);
  for (int frame = 0; frame < 3; ++frame) {  // from the mesh, then from the picture
    Clear();
    canvas->SetClip({{0, 0}, {50, 0}, {50, 100}, {0, 100}});  // the left half, in pixels
    canvas->DrawShapes(drawing, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    canvas->SetClip({});
    canvas->EndFrame();
    EXPECT_EQ(Red(40, 50), 255) << frame;
    EXPECT_EQ(Red(60, 50), 0) << frame;
  }
}

// A picture larger than the target, centred on it the way a screen's background is, comes
// out whole: its tiles meet on every row and column, also on a game area of odd size, where
// the centre falls on a half pixel. The game areas are those of common phone and tablet
// windows; each is drawn by the renderer and by the canvas itself.
TEST(SdlCanvasTiles, APictureCentredOnTheGameAreaLeavesNoGapBetweenItsTiles) {
  const int ttf = TTF_Init();
  ASSERT_EQ(ttf, 0);
  const int windows[][2] = {{360, 640}, {390, 844}, {400, 1000}, {411, 914}, {430, 932},
                            {768, 1024}, {540, 960}, {375, 800}, {1080, 1920}};
  for (const auto& window : windows) {
    const Letterbox box = Letterbox::Fit(window[0], window[1]);
    for (bool direct : {false, true}) {
      SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, box.width, box.height, 32, SDL_PIXELFORMAT_ARGB8888));
      RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
      SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
      auto text = std::make_unique<TextCache>(renderer.get());
      auto canvas = std::make_unique<SdlCanvas>(renderer.get(), *text);
      canvas->SetView({1, 0, 0, -1, box.width * 0.5f, box.height * 0.5f});  // a pixel a unit, centred
      Shape sky;
      sky.kind = ShapeKind::Rect;
      sky.size = {box.width + 24.0f, box.height + 24.0f};
      sky.cornerRadius = 2;  // not a plain cover, which is one fill with no picture
      sky.fill = {1, 0, 0, 1};
      const std::string where = std::to_string(box.width) + "x" + std::to_string(box.height) +
                                (direct ? ", drawn by the canvas" : ", drawn by the renderer");
      long baked = -1;
      // Drawn from its mesh first, then from its tiles as a frame's work on pictures allows.
      for (int frame = 0; frame < 40 && (frame <= SdlCanvas::kBakeAfterFrames || baked != canvas->texturesBaked()); ++frame) {
        baked = canvas->texturesBaked();
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        canvas->BeginFrame({0, 0, 0, 1}, false);
        if (direct) canvas->SetDirectTarget(surface.get());
        canvas->DrawShapes({sky}, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
        canvas->EndFrame();
      }
      ASSERT_GT(canvas->texturesBaked(), 1) << where;  // it is drawn from several tiles
      SDL_RenderFlush(renderer.get());
      std::vector<int> gapRows, gapColumns;
      for (int y = 0; y < box.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        int unpainted = 0;
        for (int x = 0; x < box.width; ++x) unpainted += row[x] != 0xFFFF0000u;
        if (unpainted > 0) gapRows.push_back(y);
        if (y == box.height / 2)
          for (int x = 0; x < box.width; ++x)
            if (row[x] != 0xFFFF0000u) gapColumns.push_back(x);
      }
      EXPECT_TRUE(gapRows.empty()) << where << ": " << gapRows.size() << " rows with unpainted pixels, the first "
                                   << (gapRows.empty() ? -1 : gapRows[0]);
      EXPECT_TRUE(gapColumns.empty()) << where << ": " << gapColumns.size() << " pixels unpainted across the middle, the first at x "
                                      << (gapColumns.empty() ? -1 : gapColumns[0]);
      canvas.reset();
      text.reset();
    }
  }
  TTF_Quit();
}

// A window's software target keeps its pixels between frames, so a frame draws only where
// it differs from the last. Two canvases draw the same frames, one onto the picture it left
// (what changed, cut to rectangles) and one onto a cleared target (everything): every
// frame's pixels must come out the same, whatever changed.
class KeptPictureTest : public testing::TestWithParam<bool> {
 protected:
  struct Target {
    Target() {
      surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 120, 160, 32, SDL_PIXELFORMAT_ARGB8888));
      renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
      SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
      text = std::make_unique<TextCache>(renderer.get());
      canvas = std::make_unique<SdlCanvas>(renderer.get(), *text);
      canvas->SetView({10, 0, 0, -10, 60, 80});
    }
    ~Target() {
      canvas.reset();
      text.reset();
    }
    SurfacePtr surface;
    RendererPtr renderer;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<SdlCanvas> canvas;
  };

  ~KeptPictureTest() override {
    kept.reset();
    whole.reset();
    TTF_Quit();
  }

  static std::vector<Shape> Drawing(ShapeKind kind, Vec2 size, Color fill) {
    Shape s;
    s.kind = kind;
    s.size = size;
    s.fill = fill;
    s.outline = {0, 0, 0, 1};
    s.outlineWidth = 0.1f;
    return {s};
  }

  // Draws one frame on both targets; the number of pixels that differ between them.
  int Frame(const std::function<void(SdlCanvas&)>& draw, Color background = {0.1f, 0.2f, 0.3f, 1}) {
    SDL_Color bg{Uint8(background.r * 255 + 0.5f), Uint8(background.g * 255 + 0.5f), Uint8(background.b * 255 + 0.5f),
                 255};
    SDL_SetRenderDrawColor(whole->renderer.get(), bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(whole->renderer.get());
    whole->canvas->BeginFrame(background, false);
    if (GetParam()) whole->canvas->SetDirectTarget(whole->surface.get());
    draw(*whole->canvas);
    whole->canvas->EndFrame();
    if (first) {  // the kept target starts cleared, as a window's first frame does
      SDL_SetRenderDrawColor(kept->renderer.get(), bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(kept->renderer.get());
    }
    kept->canvas->BeginFrame(background, !first);
    if (GetParam()) kept->canvas->SetDirectTarget(kept->surface.get());
    first = false;
    draw(*kept->canvas);
    kept->canvas->EndFrame();
    SDL_RenderFlush(whole->renderer.get());
    SDL_RenderFlush(kept->renderer.get());
    int differing = 0;
    for (int y = 0; y < whole->surface->h; ++y) {
      auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(whole->surface->pixels) +
                                                y * whole->surface->pitch);
      auto* b =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(kept->surface->pixels) + y * kept->surface->pitch);
      for (int x = 0; x < whole->surface->w; ++x) differing += a[x] != b[x];
    }
    return differing;
  }

  const int ttf = TTF_Init();  // before the targets' text caches open their fonts
  std::unique_ptr<Target> whole = std::make_unique<Target>(), kept = std::make_unique<Target>();
  bool first = true;
};

// Each case twice: with every call left to the renderer, and with the canvas drawing its
// pictures itself onto the target (the UI, the label and the ball on top, kept apart).
TEST_P(KeptPictureTest, OnlyWhatChangedIsDrawnAgainAndThePictureIsTheSame) {
  const auto wall = Drawing(ShapeKind::Rect, {10, 14}, {0.8f, 0.3f, 0.2f, 1});
  const auto ball = Drawing(ShapeKind::Ellipse, {1.5f, 1.5f}, {0.2f, 0.9f, 0.3f, 0.8f});
  const auto flag = Drawing(ShapeKind::Rect, {2, 1}, {1, 1, 0, 1});
  TextStyle style;
  style.fontSize = 1.2f;
  style.outlineColor = {0, 0, 0, 1};
  style.outlineWidth = 0.1f;
  const auto veil = Drawing(ShapeKind::Rect, {9, 12}, {1, 1, 1, 1});
  enum Redrawn { kWhole, kMost, kPart, kNothing };
  struct Step {
    const char* what;
    Vec2 ball;       // where the ball is
    float flagTurn;  // degrees
    float flagScale;
    float wallFade;     // the wall's tint alpha
    bool ballOnTop;     // drawn after the flag, or before the wall
    std::string label;  // empty: none
    bool flagShown;
    Redrawn redrawn;
    float veil = 0;  // the alpha of a veil over most of the picture, in the UI
  };
  const Step steps[] = {
      {"first frame", {0, 0}, 0, 1, 1, true, "12", true, kWhole},
      {"the same again: not yet baked", {0, 0}, 0, 1, 1, true, "12", true, kNothing},
      {"the third time: the drawings bake, the wall most of the picture", {0, 0}, 0, 1, 1, true, "12", true, kMost},
      {"baked, the same again", {0, 0}, 0, 1, 1, true, "12", true, kNothing},
      {"the ball moves", {1.3f, -0.7f}, 0, 1, 1, true, "12", true, kPart},
      {"the ball moves by less than a pixel", {1.36f, -0.75f}, 0, 1, 1, true, "12", true, kPart},
      {"the flag stretches a little: its picture is drawn scaled",
       {1.36f, -0.75f},
       0,
       1.04f,
       1,
       true,
       "12",
       true,
       kPart},
      {"the ball moves over a corner of the stretched flag", {-3.2f, 3.4f}, 0, 1.04f, 1, true, "12", true, kPart},
      {"and on, over the flag", {-2.9f, 3.3f}, 0, 1.04f, 1, true, "12", true, kPart},
      {"the flag turns", {1.36f, -0.75f}, 25, 1, 1, true, "12", true, kPart},
      {"the ball moves over a corner of the turned flag", {-3.1f, 3.5f}, 25, 1, 1, true, "12", true, kPart},
      {"and on, over the turned flag", {-2.6f, 3.2f}, 25, 1, 1, true, "12", true, kPart},
      {"the flag grows", {1.36f, -0.75f}, 25, 1.3f, 1, true, "12", true, kPart},
      {"the label changes", {1.36f, -0.75f}, 25, 1.3f, 1, true, "345", true, kPart},
      {"the label goes", {1.36f, -0.75f}, 25, 1.3f, 1, true, "", true, kPart},
      {"the ball goes under the wall", {1.36f, -0.75f}, 25, 1.3f, 1, false, "", true, kPart},
      {"the flag goes", {1.36f, -0.75f}, 25, 1.3f, 1, false, "", false, kPart},
      {"the flag comes back", {1.36f, -0.75f}, 25, 1.3f, 1, false, "", true, kPart},
      {"the ball comes back over the wall, half off the target", {5.5f, 7.5f}, 25, 1.3f, 1, true, "", true, kPart},
      {"the wall fades: most of the picture changes", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "", true, kMost},
      {"still", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "", true, kNothing},
      {"a veil comes over it", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "7", true, kMost, 0.5f},
      {"the veil, the same", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "7", true, kNothing, 0.5f},
      {"the veil bakes", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "7", true, kMost, 0.5f},
      {"the veil, the same", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "7", true, kNothing, 0.5f},
      {"the veil glows", {5.5f, 7.5f}, 25, 1.3f, 0.6f, true, "7", true, kMost, 0.6f},
      {"the veil glows, the ball moves under it", {-1, 2}, 25, 1.3f, 0.6f, false, "7", true, kMost, 0.7f},
      {"the veil glows, the flag turns under it", {-1, 2}, 40, 1.3f, 0.6f, false, "7", true, kMost, 0.8f},
      {"the veil still, the ball moves under it", {-1.5f, 2.5f}, 40, 1.3f, 0.6f, false, "7", true, kPart, 0.8f},
      {"the veil goes", {-1.5f, 2.5f}, 40, 1.3f, 0.6f, false, "7", true, kMost},
  };
  for (const Step& s : steps) {
    auto draw = [&](SdlCanvas& c) {
      auto ballAt = Affine2::TRS(s.ball, 0, {1, 1});
      if (!s.ballOnTop) c.DrawShapes(ball, ballAt, {1, 1, 1, 1});
      c.DrawShapes(wall, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, s.wallFade});
      if (s.flagShown)
        c.DrawShapes(flag, Affine2::TRS({-2, 3}, s.flagTurn, {s.flagScale, 2 - s.flagScale}), {1, 1, 1, 1});
      c.BeginUi();
      if (s.veil > 0) c.DrawShapes(veil, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, s.veil});
      if (!s.label.empty()) c.DrawText(s.label, style, Affine2::TRS({2, 4}, 0, {1, 1}));
      if (s.ballOnTop) c.DrawShapes(ball, ballAt, {1, 1, 1, 1});
    };
    EXPECT_EQ(Frame(draw), 0) << s.what;
    double share = kept->canvas->redrawnShare();
    switch (s.redrawn) {
      case kWhole:
        EXPECT_EQ(share, 1.0) << s.what;
        break;
      case kMost:
        EXPECT_GT(share, SdlCanvas::kMaxPartialShare) << s.what;
        break;
      case kPart:  // a few small rectangles
        EXPECT_GT(share, 0.0) << s.what;
        EXPECT_LT(share, 0.25) << s.what;
        break;
      case kNothing:
        EXPECT_EQ(share, 0.0) << s.what;
        break;
    }
  }
  // A new background colour draws the frame whole.
  EXPECT_EQ(Frame(
                [&](SdlCanvas& c) {
                  c.DrawShapes(ball, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
                },
                {0.5f, 0.5f, 0.5f, 1}),
            0);
}
// A card over the world hides what moves behind it: nothing is drawn for that, and when the
// card goes the world behind it is shown as it is now, not as it was kept when the card came.
TEST_P(KeptPictureTest, WhatMovesBehindACardIsShownAsItIsWhenTheCardGoes) {
  const auto wall = Drawing(ShapeKind::Rect, {11, 15}, {0.8f, 0.3f, 0.2f, 1});
  const auto ball = Drawing(ShapeKind::Ellipse, {1.5f, 1.5f}, {0.2f, 0.9f, 0.3f, 1});
  const auto glow = Drawing(ShapeKind::Rect, {10, 14}, {1, 1, 0.6f, 1});
  const auto card = Drawing(ShapeKind::Rect, {8, 10}, {0.95f, 0.9f, 0.8f, 1});
  struct Step {
    const char* what;
    Vec2 ball;
    float glow;  // its alpha; 0: none
    bool card;
    double most;  // the share of the window drawn again at most (drawing directly)
  };
  const Step steps[] = {
      {"first frame", {0, 0}, 0.5f, true, 1},
      {"the same", {0, 0}, 0.5f, true, 0},
      {"baked", {0, 0}, 0.5f, true, 1},
      {"the glow changes: the world is kept apart", {0, 0}, 0.6f, true, 1},
      {"the ball moves behind the card", {1, 1}, 0.6f, true, 0},
      {"the ball moves on, the glow changes around the card", {1.5f, -2}, 0.7f, true, 0.45},
      {"and on", {-1, -1}, 0.7f, true, 0},
      {"the card goes", {-1, -1}, 0.7f, false, 1},
      {"the ball moves where the card was", {-1.5f, 0}, 0.7f, false, 0.1},
  };
  for (const Step& s : steps) {
    auto draw = [&](SdlCanvas& c) {
      c.DrawShapes(wall, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
      c.DrawShapes(ball, Affine2::TRS(s.ball, 0, {1, 1}), {1, 1, 1, 1});
      c.BeginUi();
      if (s.glow > 0) c.DrawShapes(glow, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, s.glow});
      if (s.card) c.DrawShapes(card, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
    };
    EXPECT_EQ(Frame(draw), 0) << s.what;
    if (GetParam()) {
      EXPECT_LE(kept->canvas->redrawnShare(), s.most) << s.what;
    }
  }
}

// The world kept apart under a pulsing UI is let go once the UI holds still, and kept
// again when it moves again; every frame is the frame drawn whole.
TEST_P(KeptPictureTest, TheWorldKeptApartIsLetGoOnceTheUiHoldsStill) {
  const auto wall = Drawing(ShapeKind::Rect, {11, 15}, {0.8f, 0.3f, 0.2f, 1});
  const auto ball = Drawing(ShapeKind::Ellipse, {1.5f, 1.5f}, {0.2f, 0.9f, 0.3f, 1});
  const auto glow = Drawing(ShapeKind::Rect, {10, 14}, {1, 1, 0.6f, 1});
  auto frame = [&](Vec2 ballAt, float glowAlpha) {
    return Frame([&](SdlCanvas& c) {
      c.DrawShapes(wall, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
      c.DrawShapes(ball, Affine2::TRS(ballAt, 0, {1, 1}), {1, 1, 1, 1});
      c.BeginUi();
      c.DrawShapes(glow, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, glowAlpha});
    });
  };
  for (int k = 0; k < 6; ++k) EXPECT_EQ(frame({0, 0}, 0.4f + 0.05f * k), 0) << "pulsing " << k;
  EXPECT_EQ(kept->canvas->layerBytes() > 0, GetParam());
  // Its glow is baked in the third still frame, which changes its call once more.
  for (int k = 0; k <= SdlCanvas::kLayerIdleFrames + SdlCanvas::kBakeAfterFrames; ++k) {
    EXPECT_EQ(frame({0.05f * k, 0}, 0.7f), 0) << "still " << k;
    if (GetParam() && k + 1 < SdlCanvas::kLayerIdleFrames) {
      EXPECT_GT(kept->canvas->layerBytes(), 0u) << "still " << k;
    }
  }
  EXPECT_EQ(kept->canvas->layerBytes(), 0u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(frame({-1, 1.0f - 0.3f * k}, 0.5f + 0.05f * k), 0) << "pulsing again " << k;
  EXPECT_EQ(kept->canvas->layerBytes() > 0, GetParam());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(frame({-1.0f + 0.2f * k, -1}, 0.65f), 0) << "still again " << k;
}

// A burst of particles is one drawing made afresh every frame, its dots far apart: what is
// drawn again is where the dots were and are, not the box around them all.
TEST_P(KeptPictureTest, ParticlesFarApartAreDrawnAgainWhereTheyAre) {
  const auto wall = Drawing(ShapeKind::Rect, {11, 15}, {0.8f, 0.3f, 0.2f, 1});
  for (int frame = 0; frame < 8; ++frame) {
    const float step = 0.1f * frame;
    std::vector<Shape> dots;
    for (Vec2 at : {Vec2{-5 + step, -7 + step}, Vec2{5 - step, 7 - step}, Vec2{-5 + step, 7 - step}}) {
      Shape dot;
      dot.kind = ShapeKind::Ellipse;
      dot.center = at;
      dot.size = {0.6f, 0.6f};
      dot.fill = {1, 1, 0.5f, 0.9f};
      dots.push_back(dot);
    }
    auto draw = [&](SdlCanvas& c) {
      c.DrawShapes(wall, Affine2::TRS({0, 0}, 0, {1, 1}), {1, 1, 1, 1});
      c.DrawShapes(dots, Affine2{}, {1, 1, 1, 1});
    };
    EXPECT_EQ(Frame(draw), 0) << frame;
    // Past the wall's baking, three dots' boxes where they were and where they are: a tenth
    // of the window, where the box around them all is most of it.
    if (frame > 3) {
      EXPECT_LT(kept->canvas->redrawnShare(), 0.1) << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drawn, KeptPictureTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Directly" : "ByTheRenderer"; });

}  // namespace
