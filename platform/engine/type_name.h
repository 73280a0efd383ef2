// Class names as people read them, for log lines and for objects named after their component.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The demangled name without its namespaces ("SoundManager"); a template keeps its
// arguments as written ("Ref<Engine::Object>").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace Engine
