// A place a dragged item can be dropped on: enabled (its component's enabled flag) it
// accepts items; accepted items go under its reparent target, or under it when none is set.
#pragma once

#include "platform/engine/live.h"
#include "platform/engine/object.h"

namespace Engine {

class DropContainer : public Component {
 public:
  Object* reparentTarget() const { return reparentTarget_.get(); }
  void setReparentTarget(Object* target) { reparentTarget_ = target; }
  // Where an accepted item goes.
  Object& target() const {
    Object* t = reparentTarget_.get();
    return t ? *t : gameObject();
  }

 private:
  Ref<Object> reparentTarget_;
};

}  // namespace Engine
