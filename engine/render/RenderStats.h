#pragma once
// What one frame drew (or, headless, would have drawn): the same counts from either back-end.
#include <cstdint>

namespace dl {

struct RenderStats {
  int views = 0;  // cameras drawn
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int meshInstances = 0;  // mesh renderers drawn
  int culled = 0;         // mesh renderers outside every view
  int particles = 0;
  int trails = 0;
  int lines = 0;
  int uiQuads = 0;
  int uiDrawCalls = 0;  // part of drawCalls
};

}  // namespace dl
