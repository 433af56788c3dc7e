// Every shader compiles and links on the real driver, as GLSL 3.30 core and as GLSL ES 3.00.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/GlProgram.h"

namespace dl {
namespace {

class ShaderCompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    ASSERT_TRUE(window.open(o)) << "no GL context: " << window.lastError();
  }
  Window window;
};

TEST_F(ShaderCompileTest, DesktopGlsl330) {
  EXPECT_EQ(compileAllShaders(GlslDialect::Desktop330), std::vector<std::string>{});
}

TEST_F(ShaderCompileTest, GlslEs300) {
  if (!glContextTakesEs300()) GTEST_SKIP() << "this driver does not compile '#version 300 es' shaders";
  EXPECT_EQ(compileAllShaders(GlslDialect::Es300), std::vector<std::string>{});
}

}  // namespace
}  // namespace dl
