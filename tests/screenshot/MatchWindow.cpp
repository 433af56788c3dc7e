/*
 * Runs the game in a window for the screenshot tests and measures the pictures taken of it. The
 * constructor resets shared statics, opens the application and plays the first scene; load then
 * switches scene, frames advances it in fixed steps, and shoot and rectOf give a picture and the
 * rectangles to measure on it. Failures are recorded as gtest expectations while the calls return
 * false or empty values, so callers check those before judging pixels.
 */
#include "tests/screenshot/MatchWindow.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/GameInstall.h"
#include "game/base/MatchOutcome.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace dl::test {

MatchWindow::MatchWindow(const std::string& name, const TempDir& data, const std::string& lang, int width,
                         int height) {
  // A test opens one window per language in the same process, so values left by the first must go
  // before the game is installed again.
  game::Static::restoreStartValues();
  game::MatchOutcome::begin();
  game::BrawnManager::ResetInstance();
  game::WeaponManager::currentIndexWeapon = 0;
  game::WeaponManager::currentWeapon = nullptr;
  Options o;
  o.width = width;
  o.height = height;
  o.dataDir = (data.path() / name).string();
  o.freshData = true;
  o.lang = lang;
  o.seed = 7;
  app_ = std::make_unique<Application>(o);
  shots_ = data.path() / (name + "-shots");
  EXPECT_TRUE(app_->ok()) << "no window for " << name;
  // With no window nothing is installed; load then returns false through ok() without touching the
  // world.
  if (!app_->ok()) return;
  game::install(app_->world(), app_->console());
  World& w = app_->world();
  w.loadSceneNow(w.buildOrder().front());
  frames(3);
}

MatchWindow::~MatchWindow() = default;

bool MatchWindow::ok() const {
  return app_->ok();
}

World& MatchWindow::world() {
  return app_->world();
}

bool MatchWindow::load(const std::string& scene, int settle) {
  const bool loaded = ok() && world().loadSceneNow(scene);
  EXPECT_TRUE(loaded) << scene;
  if (loaded) frames(settle);
  return loaded;
}

// Steps are fixed at 1/60 s, so 45 frames advance 0.75 s however long they take to draw.
void MatchWindow::frames(int n) {
  for (int i = 0; i < n; ++i) app_->step(kShotFrame);
}

RgbaImage MatchWindow::shoot(const std::string& name) {
  std::filesystem::create_directories(shots_);
  const std::string file = (shots_ / (name + ".png")).string();
  EXPECT_TRUE(app_->console().execute("screenshot " + file).ok);
  // The file may appear only after a later frame, so up to three more are stepped. Give each
  // picture of a window its own name, as a file already there ends the wait at once.
  for (int i = 0; i < 3 && !std::filesystem::exists(file); ++i) frames(1);
  auto picture = loadRgbaImage(file);
  EXPECT_TRUE(picture.has_value()) << file;
  return picture ? std::move(*picture) : RgbaImage{};
}

// A missing object fails the test; one without a RectTransform just gives an empty rectangle.
Rect MatchWindow::rectOf(const std::string& path) {
  SceneObject* o = world().find(path);
  EXPECT_NE(o, nullptr) << path;
  RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
  return r ? r->rect() : Rect{};
}

// The weights sum to 1, so white gives 1.0 but pure blue only 0.11, which keeps coloured fills
// below the ink thresholds.
float luminance(const Color& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

float difference(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

namespace {

// Edges are truncated and the far ones excluded: x from 10.6 to 20.9 visits 10 to 19. Pixels
// outside the picture are skipped.
template <typename Visit>
void eachPixel(const RgbaImage& p, const Rect& r, Visit visit) {
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
      if (x >= 0 && y >= 0 && x < p.width && y < p.height) visit(p.at(x, y));
}

}  // namespace

int brightPixels(const RgbaImage& p, const Rect& r, float threshold) {
  int n = 0;
  eachPixel(p, r, [&](const Color& c) { n += luminance(c) > threshold ? 1 : 0; });
  return n;
}

// One bright pixel marks a cell. Signatures compare meaningfully only with equal columns, rows and
// threshold.
std::string inkPattern(const RgbaImage& p, const Rect& r, int columns, int rows, float threshold) {
  std::string cells;
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < columns; ++cx) {
      const Rect cell{r.x + r.width * static_cast<float>(cx) / static_cast<float>(columns),
                      r.y + r.height * static_cast<float>(cy) / static_cast<float>(rows),
                      r.width / static_cast<float>(columns), r.height / static_cast<float>(rows)};
      cells += brightPixels(p, cell, threshold) > 0 ? '#' : '.';
    }
  return cells;
}

// The bounds are the default shot size, not the window's own; an empty rectangle fails on its
// width.
bool inside(const Rect& r) {
  return r.width > 0 && r.x >= 0 && r.y >= 0 && r.right() <= kShotWidth && r.top() <= kShotHeight;
}

bool inside(const Rect& r, const Rect& outer) {
  return r.width > 0 && r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.right() <= outer.right() + 0.5f &&
         r.top() <= outer.top() + 0.5f;
}

// A gap on one axis is enough.
bool apart(const Rect& a, const Rect& b) {
  return a.right() <= b.x + 0.5f || b.right() <= a.x + 0.5f || a.top() <= b.y + 0.5f || b.top() <= a.y + 0.5f;
}

float meanLuminance(const RgbaImage& p, const Rect& r) {
  double sum = 0.0;
  int n = 0;
  eachPixel(p, r, [&](const Color& c) {
    sum += luminance(c);
    ++n;
  });
  // No visited pixels gives 0 instead of dividing by zero.
  return n ? static_cast<float>(sum / n) : 0.0f;
}

// Samples every third pixel, two in from the edges. There is no bounds test as in eachPixel, so
// the rectangle must lie within the picture.
int colourCount(const RgbaImage& p, const Rect& r) {
  std::map<int, int> seen;
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.top()) - 2; y += 3)
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.right()) - 2; x += 3) {
      const Color c = p.at(x, y);
      // Packs each channel as 0 to 15: (1, 0.5, 0) becomes 15 * 256 + 7 * 16 + 0 = 3952.
      seen[static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15)]++;
    }
  int n = 0;
  for (const auto& [colour, count] : seen) n += count > 4 ? 1 : 0;
  return n;
}

void checkSettingsCard(const RgbaImage& p, const Rect& card, const Rect& title,
                       const std::vector<Rect>& captions, const std::vector<Rect>& values) {
  EXPECT_NEAR(card.center().x, kShotWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(card, Rect{0, 0, kShotWidth, kShotHeight})) << "the card is whole on screen";
  EXPECT_GT(brightPixels(p, title, 0.8f), 60);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    EXPECT_TRUE(inside(captions[i], card)) << "caption " << i;
    EXPECT_GT(brightPixels(p, captions[i], 0.8f), 20) << "caption " << i << " has ink";
    // Starting at i + 1 compares each pair once.
    for (std::size_t j = i + 1; j < captions.size(); ++j)
      EXPECT_TRUE(apart(captions[i], captions[j])) << i << " " << j;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_TRUE(inside(values[i], card)) << "value " << i;
    EXPECT_GT(brightPixels(p, values[i], 0.8f), 10) << "value " << i << " has ink";
  }
}

void keepPicture(const RgbaImage& p, const std::string& name, const std::string& folder) {
  const std::filesystem::path dir = folder.empty() ? std::string(DUSTLINE_SCREENSHOT_OUT) : folder;
  std::filesystem::create_directories(dir);
  const std::string file = (dir / (name + ".png")).string();
  // An empty picture, left by a failed shot, writes nothing.
  if (!p.empty() && savePng(p, file)) std::fprintf(stderr, "picture: %s\n", file.c_str());
}

}  // namespace dl::test
