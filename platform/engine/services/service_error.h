// The error an outside service reports through a callback.
#pragma once

#include <string>

namespace Engine {

struct ServiceError {
  int code = 0;
  std::string message;
  bool operator==(const ServiceError&) const = default;
};

}  // namespace Engine
