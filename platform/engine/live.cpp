/*
 * Builds the message for a failed Ref dereference, telling a reference that was never set from one
 * whose target is gone, and throws it.
 */
#include "platform/engine/live.h"

#include "platform/engine/type_name.h"

namespace Engine {

void RefuseDeadRef(const std::type_info& type, const LiveToken* token) {
  const std::string kind = TypeName(type);
  if (!token) throw DeadRefError("reached through an empty reference to " + kind);
  // A component's token leads to its object's token, and that name is preferred: the text ends in
  // on "Hero" rather than just "Hero".
  const std::string& name = token->object ? token->object->name : token->name;
  std::string what = "reached through a reference to a destroyed " + kind;
  if (!name.empty()) what += (token->object ? " on \"" : " \"") + name + "\"";
  throw DeadRefError(what);
}

}  // namespace Engine
