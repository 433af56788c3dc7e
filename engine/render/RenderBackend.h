#pragma once
// Executes a frame packet. The OpenGL back-end draws it; the null back-end (headless runs, no
// window) makes no GL call at all.
#include <memory>
#include <string>

namespace dl {

struct FramePacket;
struct RgbaImage;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual bool headless() const = 0;
  virtual void drawFrame(const FramePacket& packet) = 0;
  // The last drawn frame; false when there is none (headless).
  virtual bool readFrame(RgbaImage& out) = 0;
  // The GL context is gone (its window closed first): make no GL call from now on.
  virtual void contextLost() {}
};

std::unique_ptr<RenderBackend> makeNullBackend();
// Draws with the GL context current on this thread; nullptr (reason in `error`) if the
// context is not GL 3.3 core capable or a shader does not build.
std::unique_ptr<RenderBackend> makeGlBackend(std::string& error);

}  // namespace dl
