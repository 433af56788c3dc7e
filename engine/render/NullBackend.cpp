/*
 * Provides a render backend that discards every frame and reports itself headless; reading a frame
 * back returns false and leaves the image untouched.
 */
#include "engine/render/RenderBackend.h"

namespace dl {

namespace {

class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool headless() const override { return true; }
  void drawFrame(const FramePacket&) override {}
  bool readFrame(RgbaImage&) override { return false; }
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() {
  return std::make_unique<NullBackend>();
}

}  // namespace dl
