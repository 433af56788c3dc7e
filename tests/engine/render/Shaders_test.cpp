// Every shader body stays inside what both GLSL 3.30 core and GLSL ES 3.00 accept. (The
// windowed test program also compiles them in both dialects on the real driver.)
#include "engine/render/Shaders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dl {
namespace {

// Checks the shader sources as plain text, without compiling them. Each program's vertex and
// fragment body goes through nonPortableConstructs, which must report nothing; the checker is then
// fed bodies with known offenders, so that an empty report means something. The last test pins the
// header that shaderText puts in front of a body, which is why the bodies themselves carry no
// #version or precision line.
TEST(ShadersTest, NoBodyUsesADesktopOnlyOrOldConstruct) {
  for (int i = 0; i < kShaderProgramCount; ++i) {
    const ShaderSource& s = shaderSource(static_cast<ShaderProgram>(i));
    SCOPED_TRACE(s.name);
    EXPECT_EQ(nonPortableConstructs(s.vertex), std::vector<std::string>{});
    EXPECT_EQ(nonPortableConstructs(s.fragment), std::vector<std::string>{});
  }
}

TEST(ShadersTest, TheCheckFindsWhatEachDialectWouldReject) {
  struct Case {
    const char* body;
    const char* found;
  };
  const Case cases[] = {
      {"void main() { gl_FragColor = vec4(1.0); }", "gl_FragColor"},
      {"attribute vec3 aPosition;", "attribute"},
      {"varying vec2 vUv;", "varying"},
      {"uniform sampler2D t; void main() { vec4 c = texture2D(t, vec2(0.0)); }", "texture2D"},
      {"double x = 1.0;", "double"},
      {"noperspective out vec2 v;", "noperspective"},
      {"#version 330 core\nvoid main() {}", "#version/#extension"},
      {"#extension GL_ARB_foo : enable", "#version/#extension"},
      {"layout(std140, binding = 2) uniform Block { vec4 a; };", "layout(binding)"},
      {"precision mediump float;", "precision"},
  };
  for (const Case& c : cases) {
    const auto found = nonPortableConstructs(c.body);
    // The expected label only has to be among those found, so a body that trips several rules
    // still passes. A label need not be the literal text: "binding = 2" is reported as
    // "layout(binding)".
    EXPECT_NE(std::find(found.begin(), found.end(), c.found), found.end()) << c.body;
  }
  // Words that merely contain a flagged one are fine.
  EXPECT_TRUE(nonPortableConstructs("float attributes; vec4 myvarying; int doubled;").empty());
}

TEST(ShadersTest, HeadersDifferOnlyByDialect) {
  const std::string body = "void main() {}\n";
  // The flag is true here and still adds nothing: the default precision lines appear only for
  // Es300 with the flag set.
  EXPECT_EQ(shaderText(body.c_str(), GlslDialect::Desktop330, true), "#version 330 core\n" + body);
  EXPECT_EQ(shaderText(body.c_str(), GlslDialect::Es300, false), "#version 300 es\n" + body);
  EXPECT_EQ(shaderText(body.c_str(), GlslDialect::Es300, true),
            "#version 300 es\nprecision highp float;\nprecision highp int;\n" + body);
}

}  // namespace
}  // namespace dl
