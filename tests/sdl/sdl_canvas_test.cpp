#include "platform/sdl/sdl_canvas.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/sdl_handles.h"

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
  std::vector<Shape> drawing = Square(4);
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

TEST_F(SdlCanvasTest, ADrawingFarLargerThanTheTargetIsBakedOnlyWhereItShows) {
  std::vector<Shape> drawing = Square(200);  // 2,000 pixels a side over a 100-pixel target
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

}  // namespace
