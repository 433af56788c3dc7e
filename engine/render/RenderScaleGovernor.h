#pragma once
// The automatic render scale: over a window of frames, a mean frame time over the budget lowers
// the 3D view's scale a step, one well under it raises it a step again. Pure arithmetic on frame
// times, so it is the same in a window and in a test.
namespace dl {

struct RenderScaleGovernor {
  float budgetSeconds = 1.0f / 60.0f;
  float minScale = 0.5f;
  float maxScale = 1.0f;
  float step = 0.1f;
  int windowFrames = 30;
  float lowerAbove = 1.05f;  // times the budget: mean frame time that lowers the scale
  float raiseBelow = 0.7f;   // times the budget: mean frame time that raises it

  // One frame's real seconds; returns the scale to draw the next frame at.
  float update(float frameSeconds, float current);

 private:
  double sum_ = 0.0;
  int frames_ = 0;
};

}  // namespace dl
