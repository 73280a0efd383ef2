#include "platform/backends/web/web_page_image.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backends/web/web_runner.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/ui/widget.h"

// Places the page's element `id` (made on first use, under nothing that takes touches) at
// left, top with the size width x height in CSS pixels, showing the leftmost `shown` pixels of
// its picture; `svg` replaces the picture when not empty.
EM_JS(void, spireleap_place_image, (const char* id, const char* svg, double left, double top, double width,
                                    double height, double shown), {
  var name = UTF8ToString(id);
  var box = document.getElementById(name);
  if (!box) {
    box = document.createElement('div');
    box.id = name;
    box.setAttribute('aria-hidden', 'true');
    box.style.cssText = 'position:fixed;overflow:hidden;pointer-events:none;contain:strict;';
    document.body.appendChild(box);
  }
  var picture = UTF8ToString(svg);
  if (picture) box.innerHTML = picture;
  box.style.left = left + 'px';
  box.style.top = top + 'px';
  box.style.width = shown + 'px';
  box.style.height = height + 'px';
  box.style.display = shown > 0 ? 'block' : 'none';
  var inner = box.firstElementChild;
  if (inner) {
    inner.style.width = width + 'px';
    inner.style.height = height + 'px';
  }
});

EM_JS(void, spireleap_hide_image, (const char* id), {
  var box = document.getElementById(UTF8ToString(id));
  if (box) box.style.display = 'none';
});

namespace Engine {
namespace {

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
  return text;
}

std::string Paint(Color c) {
  char text[64];
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(text, sizeof text, " fill=\"#%02x%02x%02x\"", channel(c.r), channel(c.g), channel(c.b));
  std::string out = text;
  if (c.a < 1) out += " fill-opacity=\"" + Number(std::max(0.0f, c.a)) + "\"";
  return out;
}

std::string Turned(const Shape& s) {
  if (s.rotation == 0) return "";
  return " transform=\"rotate(" + Number(s.rotation) + " " + Number(s.center.x) + " " + Number(s.center.y) + ")\"";
}

bool Inside(const Rect& inner, float x0, float y0, float x1, float y1) {
  return inner.x >= x0 && inner.y >= y0 && inner.x + inner.w <= x1 && inner.y + inner.h <= y1;
}

// Whether `e` puts anything on the screen (an image or text faded to nothing does not).
bool Paints(const UiElement& e) {
  if (e.alpha <= 0 || e.tint.a <= 0) return false;
  const bool image = e.image && e.image->color.a > 0 && e.image->GetFillAmount() > 0;
  const bool text = e.label && !e.label->text.empty() && e.label->color.a > 0;
  return image || text || e.skeleton || e.particles;
}

// Whether `e` paints over all of `area` with no see-through pixel: a plain unfaded image one of
// whose opaque rectangles (without its rounded corners) holds it.
bool HidesAll(const UiElement& e, const Rect& area) {
  if (!e.image || e.alpha < 1 || e.tint.a < 1 || e.image->color.a < 1 || e.image->GetFillAmount() < 1) return false;
  const Drawing* d = e.image->drawing();
  if (!d || d->nativeSize.x <= 0 || d->nativeSize.y <= 0) return false;
  const Rect c = e.image->ContentRect(e.screenRect);
  const float sx = c.w / d->nativeSize.x, sy = c.h / d->nativeSize.y;
  const Vec2 mid{c.x + c.w * 0.5f, c.y + c.h * 0.5f};
  for (const Shape& s : d->shapes) {
    if (s.kind != ShapeKind::Rect || s.rotation != 0 || s.fill.a < 1) continue;
    const float r = std::clamp(s.cornerRadius, 0.0f, std::min(s.size.x, s.size.y) * 0.5f);
    const float x0 = mid.x + (s.center.x - s.size.x * 0.5f) * sx, x1 = mid.x + (s.center.x + s.size.x * 0.5f) * sx;
    const float y0 = mid.y + (s.center.y - s.size.y * 0.5f) * sy, y1 = mid.y + (s.center.y + s.size.y * 0.5f) * sy;
    if (Inside(area, x0 + r * sx, y0, x1 - r * sx, y1) || Inside(area, x0, y0 + r * sy, x1, y1 - r * sy)) return true;
  }
  return false;
}

}  // namespace

std::string SvgOfDrawing(const Drawing& drawing) {
  const Vec2 size = drawing.nativeSize;
  if (size.x <= 0 || size.y <= 0) return "";
  std::string shapes;
  for (const Shape& s : drawing.shapes) {
    if (s.outline.a > 0 && s.outlineWidth > 0) return "";
    switch (s.kind) {
      case ShapeKind::Rect: {
        const float r = std::clamp(s.cornerRadius, 0.0f, std::min(s.size.x, s.size.y) * 0.5f);
        shapes += "<rect x=\"" + Number(s.center.x - s.size.x * 0.5f) + "\" y=\"" + Number(s.center.y - s.size.y * 0.5f) +
                  "\" width=\"" + Number(s.size.x) + "\" height=\"" + Number(s.size.y) + "\"";
        if (r > 0) shapes += " rx=\"" + Number(r) + "\" ry=\"" + Number(r) + "\"";
        shapes += Paint(s.fill) + Turned(s) + "/>";
        break;
      }
      case ShapeKind::Ellipse:
        shapes += "<ellipse cx=\"" + Number(s.center.x) + "\" cy=\"" + Number(s.center.y) + "\" rx=\"" +
                  Number(s.size.x * 0.5f) + "\" ry=\"" + Number(s.size.y * 0.5f) + "\"" + Paint(s.fill) + Turned(s) + "/>";
        break;
      case ShapeKind::Polygon: {
        if (s.points.size() < 3) break;
        shapes += "<polygon points=\"";
        for (Vec2 p : s.points) shapes += Number(p.x) + "," + Number(p.y) + " ";
        shapes.back() = '"';
        shapes += Paint(s.fill) + "/>";
        break;
      }
      default:
        return "";
    }
  }
  // Drawings count y upwards from the centre of their native box.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Number(-size.x * 0.5f) + " " +
         Number(-size.y * 0.5f) + " " + Number(size.x) + " " + Number(size.y) +
         "\" preserveAspectRatio=\"none\" style=\"display:block\"><g transform=\"scale(1,-1)\">" + shapes + "</g></svg>";
}

bool PageImage::Follow(World& world, Image* image, const WebRunner& runner) {
  bool changed = image_ && image_.get() != image && GiveBack();
  const Drawing* drawing = image && image->gameObject().activeInHierarchy() ? image->drawing() : nullptr;
  if (!drawing || image->fillMethod != FillMethod::Horizontal || !(image->color == Color{1, 1, 1, 1})) {
    return GiveBack() || changed;
  }
  if (drawing != drawing_) {
    drawing_ = drawing;
    svg_ = SvgOfDrawing(*drawing);
    placed_.clear();
  }
  if (svg_.empty()) {
    return GiveBack() || changed;
  }
  // Where it is, and whether anything of the UI is drawn over it (it would be under the page's
  // element instead).
  const Widget* widget = image->GetComponent<Widget>();
  const std::vector<UiElement> ui = CollectUi(world);
  auto at = std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.widget == widget; });
  if (at == ui.end() || at->alpha < 1 || !(at->tint == Color{1, 1, 1, 1})) {
    return GiveBack() || changed;
  }
  const Rect content = image->ContentRect(at->screenRect);
  auto overlaps = [&](const Rect& r) {
    return r.x < content.x + content.w && content.x < r.x + r.w && r.y < content.y + content.h && content.y < r.y + r.h;
  };
  // Under a plain opaque image that hides all of it, neither the page nor the canvas shows it
  // (what the canvas shows is the same); partly under anything else, the canvas draws it.
  bool hidden = false, partly = false;
  for (auto e = at + 1; e != ui.end(); ++e) {
    if (!Paints(*e)) continue;
    if (!overlaps(e->screenRect)) continue;
    if (HidesAll(*e, content)) {
      hidden = true;
      break;
    }
    partly = true;
  }
  if (partly && !hidden) return GiveBack() || changed;
  const Rect visible = image->VisibleRect(at->screenRect);
  const Vec2 topLeft = runner.ScreenToPage({content.x, content.y + content.h});
  const Vec2 bottomRight = runner.ScreenToPage({content.x + content.w, content.y});
  const Vec2 shownRight = runner.ScreenToPage({visible.x + visible.w, content.y});
  const float width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
  const float shown =
      hidden || image->GetFillAmount() <= 0 ? 0 : std::clamp(shownRight.x - topLeft.x, 0.0f, width);
  std::string place = Number(topLeft.x) + " " + Number(topLeft.y) + " " + Number(width) + " " + Number(height) + " " +
                      Number(shown);
  if (!image_) {
    image->setEnabled(false);  // the canvas leaves it out from this frame on
    image_ = image;
  }
  if (place == placed_) return changed;
  spireleap_place_image(id_.c_str(), placed_.empty() ? svg_.c_str() : "", topLeft.x, topLeft.y, width, height, shown);
  placed_ = std::move(place);
  return true;
}

bool PageImage::GiveBack() {
  if (Image* image = image_.get()) image->setEnabled(true);
  const bool shown = !placed_.empty();
  if (shown) spireleap_hide_image(id_.c_str());
  image_.reset();
  placed_.clear();
  return shown;
}

}  // namespace Engine
