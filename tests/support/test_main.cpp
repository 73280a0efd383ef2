#include <gtest/gtest.h>

#include "platform/engine/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through LogCapture; the rest stays quiet.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
