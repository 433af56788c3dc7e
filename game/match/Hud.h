#pragma once
// Finding the HUD canvas's parts by path. Several roots may be named "Canvas" (the panel layer
// has its own), and some HUD parts start hidden, so paths are looked up on every such root,
// active or not.
#include <string_view>

namespace dl {
class Transform;
class World;
}  // namespace dl

namespace game {

// The object at `path` below a root named "Canvas" ("TextLevel", "ImageHP"), in the active
// scene first, then among the objects that outlive scene loads; nullptr when none has it.
dl::Transform* hudChild(dl::World& world, std::string_view path);

}  // namespace game
