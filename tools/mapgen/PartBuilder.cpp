/*
 * Fills in the scene nodes that the map's builders put together; the functions share no state and
 * each returns a new value. A block is a solid with its centre worked out from its base, and of
 * these pieces only solids carry a collider, a layer and the terrain tag.
 */
#include "PartBuilder.h"

namespace mapgen::parts {

MeshPart meshOf(std::string mesh, std::string paint) {
  MeshPart m;
  m.mesh = std::move(mesh);
  m.paint = std::move(paint);
  return m;
}

SceneNode group(const std::string& name) {
  SceneNode n;
  n.name = name;
  return n;
}

SceneNode solid(int layer, const std::string& name, const std::string& source, MeshPart mesh, V3 position,
                double yaw, V3 scale, V3 size, V3 center) {
  SceneNode n;
  n.name = name;
  n.tag = "Terrain";
  n.layer = layer;
  n.position = position;
  n.rotation = V3{0, yaw, 0};
  n.scale = scale;
  n.mesh = std::move(mesh);
  n.collider = ColliderPart{size, center, false};
  n.source = source;
  return n;
}

SceneNode block(int layer, const std::string& name, const std::string& source, const std::string& paint,
                V3 base, V3 size) {
  // The box is centred on its node, so it is lifted by half its height: a base at 0 and a height
  // of 3 give a centre at 1.5.
  return solid(layer, name, source, meshOf("box", paint), V3{base.x, base.y + size.y * 0.5, base.z}, 0, size);
}

SceneNode decor(const std::string& name, const std::string& source, MeshPart mesh, V3 center, V3 scale,
                V3 rotation) {
  SceneNode n;
  n.name = name;
  n.position = center;
  n.rotation = rotation;
  n.scale = scale;
  n.mesh = std::move(mesh);
  n.source = source;
  return n;
}

}  // namespace mapgen::parts
