/*
 * Draws shapes and text with WebGL by recording a whole frame first and sending it to the GPU only
 * if it differs from the last one. Between BeginFrame and EndFrame, DrawShapes and DrawTextIn
 * append vertices in target pixels to an open batch; Use and Flush close the batch whenever the
 * texture, the clip mode or the 16-bit index range requires it, and each batch becomes one call in
 * frame_. EndFrame compares frame_ with last_ and lets Present replay the calls. Tessellated
 * meshes and text textures are cached across frames, and text textures dropped during a frame are
 * deleted only after it has been drawn.
 */
#include "platform/backends/web/web_canvas.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/log.h"

// Draws one text with the page's 2D canvas and hands it to WebGL as a texture; 0 when there is
// nothing to draw. The faces are the page's own (index.html loads them before the game starts),
// so the text measures as EstimateTextExtent expects. `out` gets the width and height.
EM_JS(unsigned, spireleap_make_text,
      (const char* utf8, int pixels, int bold, int fill, int outline, int outlinePixels, int alignment, int* out), {
        var text = UTF8ToString(utf8);
        var canvas = Module.textCanvas || (Module.textCanvas = document.createElement('canvas'));
        var g = canvas.getContext('2d');
        var font = (bold ? "bold " : "") + pixels + 'px Spireleap, "DejaVu Sans", sans-serif';
        g.font = font;
        var probe = g.measureText('Hg');
        var ascent = probe.fontBoundingBoxAscent || pixels * 0.93;
        var descent = probe.fontBoundingBoxDescent || pixels * 0.24;
        var lineHeight = Math.ceil(ascent + descent);
        var lines = text.split('\n');
        var widths = lines.map(function(line) { return g.measureText(line).width; });
        var inner = Math.ceil(Math.max.apply(null, widths));
        var width = inner + 2 * outlinePixels, height = lineHeight * lines.length + 2 * outlinePixels;
        if (inner <= 0 || height <= 0) return 0;
        canvas.width = width;
        canvas.height = height;
        g.font = font;
        g.textBaseline = 'alphabetic';
        g.lineJoin = 'round';
        function css(c) {
          // The colour arrives as a signed int, negative when red is 128 or more; the unsigned
          // shift brings the red byte back as 0 to 255. CSS takes alpha from 0 to 1, hence the
          // division.
          return 'rgba(' + (c >>> 24) + ',' + ((c >>> 16) & 255) + ',' + ((c >>> 8) & 255) + ',' + ((c & 255) / 255) +
                 ')';
        }
        lines.forEach(function(line, i) {
          var x = outlinePixels + (alignment == 0 ? 0 : alignment == 2 ? inner - widths[i] : (inner - widths[i]) / 2);
          var y = outlinePixels + i * lineHeight + ascent;
          if (outlinePixels > 0) {
            // A stroke is centred on the glyph's edge, so half of it falls inside: a width of 4
            // leaves 2 pixels showing outside. The fill is drawn afterwards to cover the inner
            // half.
            g.lineWidth = 2 * outlinePixels;
            g.strokeStyle = css(outline);
            g.strokeText(line, x, y);
          }
          g.fillStyle = css(fill);
          g.fillText(line, x, y);
        });
        var texture = GLctx.createTexture();
        var id = GL.getNewId(GL.textures);
        texture.name = id;
        GL.textures[id] = texture;
        GLctx.bindTexture(GLctx.TEXTURE_2D, texture);
        GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
        GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_MIN_FILTER, GLctx.LINEAR);
        GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_MAG_FILTER, GLctx.LINEAR);
        GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_WRAP_S, GLctx.CLAMP_TO_EDGE);
        GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_WRAP_T, GLctx.CLAMP_TO_EDGE);
        HEAP32[out >> 2] = width;
        HEAP32[(out >> 2) + 1] = height;
        return id;
      });

namespace Engine {
namespace {

// Maps target pixels, counted from the top left, to clip space, where y points up. In a target of
// 800 by 600 the point (400, 150) becomes (0, 0.5).
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform vec2 target;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position.x * 2.0 / target.x - 1.0, 1.0 - position.y * 2.0 / target.y, 0.0, 1.0);
})";

// The product serves both kinds of drawing: shapes sample white and keep their vertex colour,
// while text brings its colours in the texture and has white vertices whose alpha fades it.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(picture, vUv) * vColor; })";

// Indices are 16-bit in WebGL 1: a batch is drawn before it outgrows them.
constexpr size_t kMaxBatchVertices = 65535;

unsigned Compile(unsigned kind, const char* source) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("WebGL shader: ") + log);
  }
  return shader;
}

// The alpha is fixed at 1, whatever the colour's own, so that the page behind the canvas does not
// show through.
void ClearTo(Color c) {
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
// Red ends up in the top byte, so the int can be negative: opaque white is -1 and opaque black is
// 255.
int Packed(Color c) {
  return static_cast<int>((uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) |
                          (uint32_t(Channel(c.b)) << 8) | Channel(c.a));
}

// Whether the drawing's opaque sharp-cornered rectangles that span the target's width cover it
// from top to bottom.
bool HidesTarget(const std::vector<Shape>& shapes, const Affine2& toPixels, Color tint, int width, int height) {
  // A see-through tint hides nothing, and under a rotation or skew the rectangles would no longer
  // be upright, which the row test below relies on.
  if (tint.a < 1 || toPixels.b != 0 || toPixels.c != 0) return false;
  std::vector<std::pair<float, float>> rows;
  for (const Shape& s : shapes) {
    if (s.kind != ShapeKind::Rect || s.rotation != 0 || s.cornerRadius > 0 || s.fill.a < 1) continue;
    Vec2 a = toPixels.Apply({s.center.x - s.size.x * 0.5f, s.center.y - s.size.y * 0.5f});
    Vec2 b = toPixels.Apply({s.center.x + s.size.x * 0.5f, s.center.y + s.size.y * 0.5f});
    if (std::min(a.x, b.x) > 0 || std::max(a.x, b.x) < width) continue;
    rows.push_back({std::min(a.y, b.y), std::max(a.y, b.y)});
  }
  // Sorted by their top edge, the rows can be joined in one pass. For a height of 600, rows -10 to
  // 200 and 150 to 620 reach 620 and cover it; if the second began at 210, the gap after 200 would
  // end the search.
  std::sort(rows.begin(), rows.end());
  float reached = 0;
  for (const auto& [top, bottom] : rows) {
    if (top > reached) break;
    reached = std::max(reached, bottom);
  }
  return reached >= height;
}

}  // namespace

WebCanvas::WebCanvas() {
  program_ = glCreateProgram();
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Attribute locations take effect only at linking, so they are bound before it; Present relies
  // on the numbers 0, 1 and 2.
  glBindAttribLocation(program_, 0, "position");
  glBindAttribLocation(program_, 1, "uv");
  glBindAttribLocation(program_, 2, "color");
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and live on until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  glUseProgram(program_);
  sizeUniform_ = glGetUniformLocation(program_, "target");
  // Uniforms are set on the program in use, so this has to follow glUseProgram. The sampler reads
  // texture unit 0, the one active by default.
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glGenBuffers(1, &buffer_);
  glGenBuffers(1, &indexBuffer_);
  // Untextured shapes sample one white texel, so a single program draws everything.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter needs mipmaps, and without them the texture would count as
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  texture_ = white_;
}

WebCanvas::~WebCanvas() {
  ClearTexts();
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteProgram(program_);
}

void WebCanvas::BeginFrame(const Letterbox& box, int drawableWidth, int drawableHeight, Color background) {
  box_ = box;
  // The vertex shader divides by the target's size, so an empty letterbox still counts as one
  // pixel.
  targetWidth_ = std::max(1, box.width);
  targetHeight_ = std::max(1, box.height);
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
  frame_.Clear();
  frame_.area = {box.x, box.y, box.width, box.height};
  frame_.background = background;
  texture_ = white_;
  serial_ = 0;
  mode_ = kPlain;
}

void WebCanvas::Present() {
  // With the scissor left on from the previous frame, the bands around the game area would not be
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  ClearTo(kBandColor);
  // GL counts rows from the bottom; the letterbox from the top.
  const int bottom = drawableHeight_ - box_.y - box_.height;
  glViewport(box_.x, bottom, box_.width, box_.height);
  // glClear ignores the viewport; the scissor is what keeps the background colour out of the
  // bands.
  glEnable(GL_SCISSOR_TEST);
  glScissor(box_.x, bottom, box_.width, box_.height);
  ClearTo(frame_.background);
  glUseProgram(program_);
  glUniform2f(sizeUniform_, static_cast<float>(targetWidth_), static_cast<float>(targetHeight_));
  glEnable(GL_BLEND);
  // Colours carry straight alpha. The alpha channel has its own factors so that the canvas stays
  // opaque: a source alpha of 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // The whole frame's vertices and indices go over at once; each call draws its part.
  glBufferData(GL_ARRAY_BUFFER, frame_.vertices.size() * sizeof(Vertex), frame_.vertices.data(), GL_STREAM_DRAW);
  // The indices fit in 16 bits because each batch numbers its vertices from 0 and holds at most
  // 65535 of them.
  indices16_.assign(frame_.indices.begin(), frame_.indices.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices16_.size() * sizeof(uint16_t), indices16_.data(), GL_STREAM_DRAW);
  int mode = kPlain;
  for (const DrawCall& call : frame_.calls) {
    // Stencil, scissor and colour mask are touched only when the mode changes; the starting value
    // kPlain matches the state set up above.
    if (call.mode != mode) {
      if (call.mode == kClipRegion) {
        // Only the region's own rectangle is cleared and drawn in: a clear of the whole
        // stencil (every sample of it, multisampled) is a full-screen fill.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        const Vertex* v = frame_.VerticesOf(call);
        for (int i = 0; i < call.vertexCount; ++i) {
          x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
          y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
        }
        // One pixel of margin keeps the region's edge samples inside the scissor: 10.4 to 20.2
        // becomes 9 to 22. Clamping both ends to the box gives an empty rectangle, not a negative
        // width, for a region wholly outside.
        const int left = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, box_.width);
        const int right = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, box_.width);
        const int top = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, box_.height);
        const int low = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, box_.height);
        // Flipped to GL's bottom-up rows: with bottom at 50, a box 600 high and low at 200, the
        // rectangle starts at row 450. It has to be set before the clear, which the scissor
        // limits.
        glScissor(box_.x + left, bottom + box_.height - low, right - left, low - top);
        glEnable(GL_STENCIL_TEST);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // The region's triangles write 1 into the stencil and leave the picture untouched.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
      } else if (call.mode == kClipped) {
        // The scissor stays on the region's rectangle, outside which the stencil may hold values
        // from an earlier region.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      } else {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glScissor(box_.x, bottom, box_.width, box_.height);
      }
      mode = call.mode;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(reinterpret_cast<uintptr_t>(call.texture)));
    // WebGL 1 has no base vertex for indexed drawing, so the attribute pointers are moved to the
    // call's first vertex and its indices count from there.
    const size_t first = call.firstVertex * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(first + offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(first + offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(first + offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, call.indexCount, GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(call.firstIndex * sizeof(uint16_t)));
    ++drawCalls_;
  }
  // A frame can end in a clipped call; the next Present assumes plain drawing at its start and
  // would not reset this itself.
  if (mode != kPlain) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
  }
}

// Closes the open batch when the picture changes. The serial tells pictures apart along with the
// GL name: 0 is the white texel, and texts count from 1.
void WebCanvas::Use(unsigned texture, uint64_t serial) {
  if (texture == texture_ && serial == serial_) return;
  Flush();
  texture_ = texture;
  serial_ = serial;
}

// Ends the batch: it becomes one call of the frame, drawn (or not) at the frame's end.
void WebCanvas::Flush() {
  if (!indices_.empty()) {
    DrawCall call;
    call.texture = reinterpret_cast<const void*>(static_cast<uintptr_t>(texture_));
    // The serial travels with the call, so a recorded call identifies its picture by more than the
    // texture's name.
    call.picture = serial_;
    call.mode = mode_;
    frame_.Add(call, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

WebCanvas::KeptMesh& WebCanvas::MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels) {
  auto found = meshes_.Find(shapes, toPixels);
  KeptMesh& kept = found.entry;
  if (found.fresh) {
    kept.pixelsPerUnit = AreaScale(toPixels);
    // Hard-edged: the page's canvas is multisampled, which smooths every edge without the
    // faint seam that soft edges laid side by side leave where two shapes meet.
    kept.mesh = TessellateSmooth(shapes, kept.pixelsPerUnit, MaxStretch(toPixels), 0);
    ++meshesMade_;
  }
  return kept;
}

void WebCanvas::DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) {
  if (shapes.empty() || tint.a <= 0) return;
  Affine2 toPixels = view_ * toWorld;
  // A zero determinant squashes the drawing to a line or a point, which has no area to fill.
  if (std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c) < 1e-12f) return;
  // What is drawn before a drawing that hides the whole target is never seen: it is let go, so
  // a frame that differs from the last only under such a cover is the same frame.
  if (clip_.empty() && HidesTarget(shapes, toPixels, tint, targetWidth_, targetHeight_)) {
    // Both the open batch and the calls already recorded go, and the current picture returns to
    // the white texel as at the start of a frame.
    vertices_.clear();
    indices_.clear();
    frame_.Clear();
    texture_ = white_;
    serial_ = 0;
  }
  const KeptMesh& kept = MeshFor(shapes, toPixels);
  const SmoothMesh& mesh = kept.mesh;
  // A mesh is not split across batches, so one with more vertices than a batch can hold is not
  // drawn.
  if (mesh.indices.empty() || mesh.positions.size() > kMaxBatchVertices) return;
  // Mesh positions are already scaled by pixelsPerUnit, so m divides that out before applying
  // toPixels. At 2 pixels per unit, a shape's x of 10 is 20 in the mesh, goes back to 10, and
  // lands at 20 plus the translation.
  float unit = 1 / kept.pixelsPerUnit;
  Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  if (!clip_.empty()) {
    DrawClipped(kept, m, tint);
    return;
  }
  // Use and Flush can both empty the batch, so base is read only after them; otherwise the new
  // indices would point past the batch's vertices.
  Use(white_, 0);
  if (vertices_.size() + mesh.positions.size() > kMaxBatchVertices) Flush();
  const int base = static_cast<int>(vertices_.size());
  const float tr = std::clamp(tint.r, 0.0f, 1.0f), tg = std::clamp(tint.g, 0.0f, 1.0f),
              tb = std::clamp(tint.b, 0.0f, 1.0f), ta = std::clamp(tint.a, 0.0f, 1.0f);
  // An untinted drawing keeps its colours as they are and skips the multiplication for each
  // vertex.
  const bool plain = tr == 1 && tg == 1 && tb == 1 && ta == 1;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec2 p = m.Apply(mesh.positions[i]);
    Rgba8 c = mesh.colors[i];
    if (!plain)
      c = {static_cast<uint8_t>(c.r * tr + 0.5f), static_cast<uint8_t>(c.g * tg + 0.5f),
           static_cast<uint8_t>(c.b * tb + 0.5f), static_cast<uint8_t>(c.a * ta + 0.5f)};
    // The texture coordinates point at the middle of the white texel.
    vertices_.push_back({p.x, p.y, 0.5f, 0.5f, c.r, c.g, c.b, c.a});
  }
  for (int i : mesh.indices) indices_.push_back(base + i);
}

// The region goes into the stencil buffer; the shapes are drawn only where it is set.
void WebCanvas::DrawClipped(const KeptMesh& kept, const Affine2& m, Color tint) {
  // A batch takes its mode when it is flushed, so whatever is pending has to go out before mode_
  // changes.
  Flush();
  std::vector<Vec2> region = std::move(clip_);
  // clip_ has to be empty during the nested DrawShapes, which would otherwise come back here
  // without end.
  clip_.clear();
  mode_ = kClipRegion;
  Use(white_, 0);
  for (size_t i = 0; i < region.size(); ++i)
    vertices_.push_back({region[i].x, region[i].y, 0.5f, 0.5f, 255, 255, 255, 255});
  // A fan from the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4. It fills
  // the outline exactly when the region is convex. The points are already in target pixels.
  for (size_t i = 2; i < region.size(); ++i)
    indices_.insert(indices_.end(), {0, static_cast<int>(i - 1), static_cast<int>(i)});
  Flush();
  mode_ = kClipped;
  // Drawn as unclipped, then the region is set again for the next shapes of this image.
  Affine2 inverseUnit{kept.pixelsPerUnit, 0, 0, kept.pixelsPerUnit, 0, 0};
  // m times inverseUnit gives toPixels back, so with an identity toWorld the nested call works
  // with the same transform and can reuse the kept mesh.
  Affine2 saved = view_;
  view_ = m * inverseUnit;
  DrawShapes(kept.shapes, Affine2{}, tint);
  view_ = saved;
  // Sends the shapes out while mode_ still says kClipped.
  Flush();
  mode_ = kPlain;
  clip_ = std::move(region);
}

const WebCanvas::TextEntry* WebCanvas::TextFor(const std::string& key, std::string_view utf8, int pixels, bool bold,
                                               Color fill, Color outline, int outlinePixels, TextAlignment alignment) {
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    // Moves the entry to the front as the most recently used; list iterators survive the splice,
    // so textIndex_ needs no update.
    texts_.splice(texts_.begin(), texts_, it->second);
    return &texts_.front();
  }
  int size[2] = {0, 0};
  // A string_view need not end in a zero byte, which the JavaScript side needs to find the end of
  // the text.
  std::string text(utf8);
  unsigned texture = spireleap_make_text(text.c_str(), pixels, bold ? 1 : 0, Packed(fill), Packed(outline),
                                         outlinePixels, static_cast<int>(alignment), size);
  // A text that could not be made is not cached, so it is tried again the next time it is drawn.
  if (!texture) return nullptr;
  ++textsMade_;
  texts_.push_front({key, texture, static_cast<uint64_t>(textsMade_), size[0], size[1]});
  textIndex_[key] = texts_.begin();
  while (texts_.size() > kMaxTexts) {
    // This frame's calls may still draw it: it goes once the frame is drawn.
    doomed_.push_back(texts_.back().texture);
    textIndex_.erase(texts_.back().key);
    texts_.pop_back();
  }
  return &texts_.front();
}

void WebCanvas::DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) {
  if (utf8.empty()) return;
  const Affine2 m = view_ * toWorld;
  const std::optional<TextLook> look = LookOfText(style, m, kMaxTextPixels);
  if (!look) return;
  // The key is built in a member string to reuse its storage. After the text and a separator come
  // the numbers: 24 pixels, bold, opaque white with a 2-pixel opaque black outline reads
  // 24,1,-1,255,2, and then the alignment.
  textKey_.assign(utf8);
  textKey_ += '\x1f';
  for (int v : {look->pixels, bold ? 1 : 0, Packed(look->fill), Packed(look->outline), look->outlinePixels,
                static_cast<int>(style.alignment)})
    textKey_ += std::to_string(v) + ',';
  const TextEntry* text =
      TextFor(textKey_, utf8, look->pixels, bold, look->fill, look->outline, look->outlinePixels, style.alignment);
  if (!text) return;

  Vec2 corners[4];
  TextQuad(m, style.fontSize, static_cast<float>(look->pixels), text->width, text->height, style.alignment, corners);
  Use(text->texture, text->serial);
  if (vertices_.size() + 4 > kMaxBatchVertices) Flush();
  const int base = static_cast<int>(vertices_.size());
  // The fade goes into the vertices and not into the key, so a text that only changes its fade
  // keeps using one texture.
  const uint8_t alpha = Channel(look->fade);
  // The corners run clockwise from the top left of the picture, whose first row is its top. The
  // two triangles share the diagonal from corner 0 to corner 2.
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i].x, corners[i].y, uv[i][0], uv[i][1], 255, 255, 255, alpha});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

bool WebCanvas::EndFrame() {
  Flush();
  // Runs on unchanged frames too, so idle meshes age by frames ended and not by frames drawn.
  meshes_.NextFrame();
  meshes_.LetIdleGo(kMeshIdleFrames);
  // The drawable's size is compared separately because it decides the bands and the vertical
  // placement, both of which Present works out from it.
  const bool same = !redraw_ && drawableWidth_ == lastDrawableWidth_ && drawableHeight_ == lastDrawableHeight_ &&
                    frame_.SameAs(last_);
  if (!same) {
    Present();
    ++framesDrawn_;
  }
  redraw_ = false;
  lastDrawableWidth_ = drawableWidth_;
  lastDrawableHeight_ = drawableHeight_;
  // The finished frame becomes the one to compare with next time, and the older one's storage is
  // reused for recording.
  std::swap(frame_, last_);
  frame_.Clear();
  // Has to follow Present, whose calls may still name these textures.
  if (!doomed_.empty()) {
    glDeleteTextures(static_cast<GLsizei>(doomed_.size()), doomed_.data());
    doomed_.clear();
  }
  return !same;
}

void WebCanvas::ClearTexts() {
  vertices_.clear();
  indices_.clear();
  // Calls in both frames may name textures deleted below, so neither may be drawn or compared with
  // again; redraw_ makes the next EndFrame present whatever it holds.
  frame_.Clear();
  last_.Clear();
  redraw_ = true;
  for (TextEntry& t : texts_) glDeleteTextures(1, &t.texture);
  texts_.clear();
  textIndex_.clear();
  if (!doomed_.empty()) glDeleteTextures(static_cast<GLsizei>(doomed_.size()), doomed_.data());
  doomed_.clear();
  texture_ = white_;
  serial_ = 0;
}

}  // namespace Engine
