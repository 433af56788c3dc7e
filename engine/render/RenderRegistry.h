#pragma once
// The drawable components that are live (enabled, object active), kept by the renderer as a
// world service. Components join in onEnable and leave in onDisable, so a frame never searches
// the scene for them.
#include <vector>

namespace dl {

class Camera;
class Light;
class MeshRenderer;
class MinimapMarker;
class ParticleSystem;
class TrailRenderer;

class RenderRegistry {
 public:
  RenderRegistry() = default;
  ~RenderRegistry();
  RenderRegistry(const RenderRegistry&) = delete;
  RenderRegistry& operator=(const RenderRegistry&) = delete;

  void add(Camera& c);
  void remove(Camera& c);
  void add(Light& l);
  void remove(Light& l);
  void add(MeshRenderer& m);
  void remove(MeshRenderer& m);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(TrailRenderer& t);
  void remove(TrailRenderer& t);
  void add(MinimapMarker& m);
  void remove(MinimapMarker& m);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<MinimapMarker*>& minimapMarkers() const { return markers_; }

  // The live camera with the lowest depth.
  Camera* mainCamera() const;

 private:
  template <typename T>
  static void addTo(std::vector<T*>& list, T& item);
  template <typename T>
  static void removeFrom(std::vector<T*>& list, T& item);
  template <typename T>
  static void release(std::vector<T*>& list);

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<MinimapMarker*> markers_;
};

}  // namespace dl
