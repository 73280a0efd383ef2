// `EXPECT_TRUE(Succeeds(result))`: passes when an engine Result holds its value, and fails
// printing the reason it gives otherwise.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/result.h"

template <class T, class E>
testing::AssertionResult Succeeds(const Engine::Result<T, E>& result) {
  if (result) return testing::AssertionSuccess();
  return testing::AssertionFailure() << result.reason();
}
