#pragma once
// The player's low health made plain: below a share of the maximum hit points the screen's
// edge pulses red and a heartbeat sounds with every pulse. It stops once health is back at or
// above the line, and on death.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class AudioSource;
class Image;
}  // namespace dl

namespace game {

class LowHealthWarning : public dl::Behaviour {
  DL_COMPONENT(LowHealthWarning)
 public:
  dl::Image* edge = nullptr;  // the full-screen edge picture
  dl::AudioSource* audioSource = nullptr;
  std::string heartbeatSound = "Sounds/Heartbeat";
  // Warned while hp is below threshold x HP (rounded to whole hit points), and alive.
  float threshold = 0.3f;
  float beatInterval = 0.9f;                    // seconds from one heartbeat to the next
  dl::Color edgeColor{0.8f, 0.0f, 0.0f, 0.6f};  // at the height of a pulse
  float restStrength = 0.35f;                   // share of edgeColor's alpha between pulses

  // The hit points at and above which there is no warning, for a maximum of `maxHp`.
  int limitFor(int maxHp) const;
  bool warning() const { return on_; }
  int beats() const { return beats_; }  // heartbeats played so far
  // Share of edgeColor's alpha shown now (0 when not warning).
  float strength() const;

 protected:
  void onCreate() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void stop();
  void beat();
  void paint();

  bool on_ = false;
  float sinceBeat_ = 0.0f;
  int beats_ = 0;
};

}  // namespace game
