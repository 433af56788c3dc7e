/*
 * Turns a ShaderProgram and a dialect into a linked GL program, or 0 with a log prefixed by the
 * step that failed. buildGlProgram compiles the vertex stage, then the fragment stage, and links
 * them, releasing what it made so far on each failure path. compileAllShaders sends every program
 * down that same path and keeps just the failure messages.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

namespace dl {

namespace {

GLuint compileStage(GLenum stage, const std::string& text, std::string& error) {
  const GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating NUL: a log of "error" gives len 6, and the cut at
    // the first NUL leaves 5 characters. With len 0 the one-byte buffer yields an empty log.
    std::string log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.substr(0, log.find('\0'));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned buildGlProgram(ShaderProgram program, GlslDialect dialect, std::string& error) {
  const ShaderSource& src = shaderSource(program);
  const GLuint vs = compileStage(GL_VERTEX_SHADER, shaderText(src.vertex, dialect, false), error);
  if (!vs) return 0;
  const GLuint fs = compileStage(GL_FRAGMENT_SHADER, shaderText(src.fragment, dialect, true), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // While attached, the shaders are only flagged for deletion; GL frees them along with the
  // program, so the caller owns nothing but the returned name.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = "link: " + log.substr(0, log.find('\0'));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void deleteGlProgram(unsigned program) {
  if (program) glDeleteProgram(program);
}

std::vector<std::string> compileAllShaders(GlslDialect dialect) {
  std::vector<std::string> failures;
  for (int i = 0; i < kShaderProgramCount; ++i) {
    std::string error;
    const auto which = static_cast<ShaderProgram>(i);
    const unsigned p = buildGlProgram(which, dialect, error);
    if (!p)
      failures.push_back(std::string(shaderSource(which).name) + ": " + error);
    else
      deleteGlProgram(p);
  }
  return failures;
}

bool glContextTakesEs300() {
  // Stays 0 where the context does not know this query, so the loop is skipped and the answer is
  // false.
  GLint count = 0;
  glGetIntegerv(GL_NUM_SHADING_LANGUAGE_VERSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* v =
        reinterpret_cast<const char*>(glGetStringi(GL_SHADING_LANGUAGE_VERSION, static_cast<GLuint>(i)));
    if (v && std::strcmp(v, "300 es") == 0) return true;
  }
  return false;
}

}  // namespace dl
