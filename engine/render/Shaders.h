#pragma once
// The shader sources. Bodies are written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; only the header differs, so the same files run on desktops and phones.
#include <string>
#include <vector>

namespace dl {

enum class GlslDialect { Desktop330, Es300 };

// MeshPerPixel is the reference path behind the renderer's debug switch: the same look lit per
// pixel, kept so a picture test can prove the cheap path draws what it did.
enum class ShaderProgram { Mesh, Sky, Sprite, Line, Ui, MeshPerPixel };
inline constexpr int kShaderProgramCount = 6;

struct ShaderSource {
  const char* name;
  const char* vertex;    // body without #version
  const char* fragment;  // body without #version or precision
};

const ShaderSource& shaderSource(ShaderProgram program);
// The full text of one stage for a dialect.
std::string shaderText(const char* body, GlslDialect dialect, bool fragment);
// Constructs in a body that one of the two dialects rejects (names as found), for tests.
std::vector<std::string> nonPortableConstructs(const std::string& body);

}  // namespace dl
