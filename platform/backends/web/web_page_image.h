// One UI image shown by the page itself, in an element over the canvas, instead of in the
// canvas. While only that image changes (a loading bar filling), the canvas's picture stays
// the same and is not drawn again: without a GPU, drawing the canvas is most of what a frame
// costs the page. It goes to the page only while it can look there as it does in the canvas:
// a horizontal fill of a drawing of rectangles, ellipses and polygons without outlines,
// untinted, with nothing of the UI drawn over it (or all of it under a plain opaque image);
// otherwise the canvas draws it as always.
#pragma once

#include <string>

#include "platform/engine/live.h"
#include "platform/engine/shape.h"
#include "platform/engine/ui/image.h"

namespace Engine {

class WebRunner;

// The drawing as SVG markup, its native box filling the element (stretched to its shape), or
// empty when it has a shape or an outline the page does not show this way.
std::string SvgOfDrawing(const Drawing& drawing);

class PageImage {
 public:
  explicit PageImage(std::string elementId) : id_(std::move(elementId)) {}
  ~PageImage() { GiveBack(); }
  PageImage(const PageImage&) = delete;
  PageImage& operator=(const PageImage&) = delete;

  // Before each frame is drawn: shows `image` in the page and leaves it out of the canvas when
  // it can, else gives it back to the canvas (as for no image at all). True when the page's
  // element changed.
  bool Follow(World& world, Image* image, const WebRunner& runner);
  // The image is in the page now.
  bool shown() const { return static_cast<bool>(image_); }

 private:
  bool GiveBack();  // true when the element was shown

  std::string id_;
  Ref<Image> image_;  // the image the canvas leaves out, while shown
  const Drawing* drawing_ = nullptr;
  std::string svg_;
  std::string placed_;  // the element's last place, as sent
};

}  // namespace Engine
