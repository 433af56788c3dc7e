#pragma once
// Collects Bullet's debug wireframes and our own query and contact marks as coloured segments.
#include <LinearMath/btIDebugDraw.h>

#include <cstdint>
#include <vector>

#include "engine/physics/DebugLine.h"

namespace dl::phys {

class DebugRecorder : public btIDebugDraw {
 public:
  std::uint32_t flags = kDebugDrawNone;
  std::vector<DebugLine> lines;

  bool wants(std::uint32_t flag) const { return (flags & flag) != 0; }
  void line(const Vec3& from, const Vec3& to, const Color& color) { lines.push_back({from, to, color}); }

  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
  // Three great circles instead of Bullet's dense sphere patch.
  void drawSphere(btScalar radius, const btTransform& transform, const btVector3& color) override;
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* warningString) override;
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  int mode_ = DBG_DrawWireframe;
};

}  // namespace dl::phys
