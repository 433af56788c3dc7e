#pragma once
// What the match screenshot tests share: the game in a real window, started as a player starts
// it (the first scene of the build order, then the map by name) on a fresh data folder, its
// pictures taken through the console's "screenshot", and the few measures of a picture the tests
// judge by. A failing test keeps its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Rect.h"

namespace dl::test {

class TempDir;

inline constexpr int kShotWidth = 960;
inline constexpr int kShotHeight = 540;
inline constexpr double kShotFrame = 1.0 / 60.0;

class MatchWindow {
 public:
  // Resets the process-wide match values, opens the window and plays the first scene for three
  // frames. `name` keeps this window's data and pictures apart from the others of the test.
  MatchWindow(const std::string& name, const TempDir& data, const std::string& lang = "en",
              int width = kShotWidth, int height = kShotHeight);
  ~MatchWindow();

  bool ok() const;
  // Loads a map by name and lets `settle` frames pass; false (and a test failure) if it does not load.
  bool load(const std::string& scene, int settle = 30);
  void frames(int n);
  RgbaImage shoot(const std::string& name);
  // The laid-out rectangle of a UI object by path, in window pixels (empty if there is none).
  Rect rectOf(const std::string& path);

  Application& app() { return *app_; }
  World& world();

 private:
  std::unique_ptr<Application> app_;
  std::filesystem::path shots_;
};

float luminance(const Color& c);
// Summed over r, g and b.
float difference(const Color& a, const Color& b);
// Pixels of the rectangle brighter than `threshold`: text with its outline shows as white ink.
int brightPixels(const RgbaImage& p, const Rect& r, float threshold = 0.85f);
// A signature of the ink in a rectangle: which cells of a `columns` x `rows` grid hold bright pixels.
std::string inkPattern(const RgbaImage& p, const Rect& r, int columns, int rows, float threshold = 0.85f);
float meanLuminance(const RgbaImage& p, const Rect& r);
// How many distinct colours (to 1/16 per channel, each on more than a few sampled pixels) a
// rectangle holds: a drawn picture has several, a flat fill one.
int colourCount(const RgbaImage& p, const Rect& r);
// Laid out (not empty) and whole on the shot's kShotWidth x kShotHeight screen.
bool inside(const Rect& r);
// Laid out and whole inside `outer`, to half a pixel.
bool inside(const Rect& r, const Rect& outer);
// Not overlapping, to half a pixel.
bool apart(const Rect& a, const Rect& b);
// A settings card of rows (the controls and the display screens): centred and whole on the
// shot's screen, its title inked, every caption inside the card, inked and apart from the other
// captions, every value inside the card and inked. Failures name the caption or value.
void checkSettingsCard(const RgbaImage& p, const Rect& card, const Rect& title,
                       const std::vector<Rect>& captions, const std::vector<Rect>& values);
// Saves the picture as `name`.png in `folder` (DUSTLINE_SCREENSHOT_OUT when empty) and says where.
void keepPicture(const RgbaImage& p, const std::string& name, const std::string& folder = {});

}  // namespace dl::test
