#pragma once
// Hands the UI's quads to the drawing module's UI draw list (the world's UiDrawList service):
// it clears the list, copies this frame's quads into it, and keeps the list's textures in step
// with the glyph atlas and the pictures, uploading only what changed. Without a draw list
// (headless runs, tests) it does nothing.
#include <vector>

namespace dl {

class UiDrawList;
class UiSystem;

class UiDrawListBuilder {
 public:
  void fill(UiDrawList& list, UiSystem& ui);

 private:
  struct Upload {
    int texture = -1;      // in the draw list
    unsigned version = 0;  // of what was uploaded
  };
  int textureFor(UiDrawList& list, UiSystem& ui, int uiTexture);
  void syncAtlas(UiDrawList& list, UiSystem& ui);
  void releaseFreed(UiDrawList& list, UiSystem& ui);

  const UiDrawList* list_ = nullptr;  // textures below belong to this list
  Upload atlas_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<Upload> pictures_;  // by picture index
};

}  // namespace dl
