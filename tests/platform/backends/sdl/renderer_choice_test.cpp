/*
 * Checks when OpenGL is passed over for SDL's software renderer. SoftwareGlReason gives a
 * non-empty reason to do so, or an empty string to leave the choice to SDL; the last test follows
 * that through to a real backend.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backends/sdl/sdl_backend.h"
#include "support/scoped_env.h"

using namespace Engine;
using TestSupport::ScopedEnv;

namespace {

TEST(RendererChoiceTest, SoftwareRasterisersAreKnownByTheirGlName) {
  struct Case {
    const char* gl;
    bool software;
  };
  for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                 Case{"Software Rasterizer", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}})
    EXPECT_EQ(IsSoftwareGlRenderer(c.gl), c.software) << c.gl;
}

TEST(RendererChoiceTest, AskingMesaForSoftwareGlChoosesSdlsSoftwareRenderer) {
  ScopedEnv driver("SDL_RENDER_DRIVER", nullptr);
  ScopedEnv always("LIBGL_ALWAYS_SOFTWARE", "1");
  EXPECT_NE(SoftwareGlReason(), "");
}

TEST(RendererChoiceTest, ARendererNamedInTheEnvironmentIsLeftToSdl) {
  ScopedEnv driver("SDL_RENDER_DRIVER", "opengl");
  // The same setting gives a reason in the test above, so only the named driver can account for
  // the empty result here.
  ScopedEnv always("LIBGL_ALWAYS_SOFTWARE", "1");
  EXPECT_EQ(SoftwareGlReason(), "");
}

TEST(RendererChoiceTest, WithoutAGpuDeviceTheWindowDrawsInSoftware) {
  ScopedEnv driver("SDL_RENDER_DRIVER", nullptr);
  ScopedEnv always("LIBGL_ALWAYS_SOFTWARE", nullptr);
  // Passing an error_code keeps a failed lookup from throwing out of the test.
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec))
    GTEST_SKIP() << "this machine has a GPU device";
  EXPECT_NE(SoftwareGlReason(), "");
  // The reason is checked first, so it is still tested where there is no display and the backend
  // throws SdlError.
  try {
    SdlBackend backend;
    EXPECT_EQ(backend.rendererName(), "software");
  } catch (const SdlError& e) {
    GTEST_SKIP() << "no usable display (set DISPLAY or install xvfb-run): " << e.what();
  }
}

}  // namespace
