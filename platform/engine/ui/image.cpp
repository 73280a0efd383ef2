/*
 * Works out which drawing an image shows and which rectangle it takes. The sprite name is looked
 * up on each call, so a changed name needs no refresh; the aspect fit comes first and the fill is
 * cut from its result.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>

#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace Engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

const Drawing* Image::drawing() const {
  if (sprite.empty()) return nullptr;
  return SpriteLibrary::Of(world()).Find(sprite);
}

bool Image::SetNativeSize() {
  const Drawing* d = drawing();
  Widget* widget = GetComponent<Widget>();
  if (!d || !widget) return false;
  widget->size = d->nativeSize;
  return true;
}

Rect Image::ContentRect(Rect r) const {
  const Drawing* d = preserveAspect ? drawing() : nullptr;
  // Without a drawing or with an empty size there is no ratio to keep, and the divisions below
  // need nonzero sizes.
  if (!d || d->nativeSize.x <= 0 || d->nativeSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  // A 200x100 drawing in a 100x100 widget scales by 0.5 to 100x50, 25 up from the bottom.
  float scale = std::min(r.w / d->nativeSize.x, r.h / d->nativeSize.y);
  float w = d->nativeSize.x * scale, h = d->nativeSize.y * scale;
  return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

Rect Image::VisibleRect(Rect widgetRect) const {
  Rect content = ContentRect(widgetRect);
  if (fillMethod == FillMethod::Horizontal) content.w *= fillAmount_;
  return content;
}

}  // namespace Engine
