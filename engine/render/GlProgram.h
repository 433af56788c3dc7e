#pragma once
// Builds GL shader programs from our sources (GL names are plain unsigned ints here so this
// header stays free of GL headers).
#include <string>
#include <vector>

#include "engine/render/Shaders.h"

namespace dl {

// Compiles and links one program for `dialect` with the context current; 0 and the driver's
// log in `error` on failure.
unsigned buildGlProgram(ShaderProgram program, GlslDialect dialect, std::string& error);
void deleteGlProgram(unsigned program);
// Compiles every program for `dialect`; one line per failure ("mesh: 0:12(3): error ...").
std::vector<std::string> compileAllShaders(GlslDialect dialect);
// Whether the current context accepts "#version 300 es" shaders.
bool glContextTakesEs300();

}  // namespace dl
