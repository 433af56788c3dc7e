#pragma once
// Finding the HUD's parts: the canvas's labels by path, and the on-screen sticks by tag. Several roots may be
// named "Canvas" (the panel layer has its own), and some HUD parts start hidden, so paths are looked up on
// every such root, active or not.
#include <string_view>

namespace dl {
class Joystick;
class Transform;
class World;
}  // namespace dl

namespace game {

// The object at `path` below a root named "Canvas" ("TextLevel", "ImageHP"), in the active
// scene first, then among the objects that outlive scene loads; nullptr when none has it.
dl::Transform* hudChild(dl::World& world, std::string_view path);

// The stick on the object tagged `tag` ("Move", "Shoot") or below it; nullptr without one.
dl::Joystick* stickOnTag(dl::World& world, std::string_view tag);

}  // namespace game
