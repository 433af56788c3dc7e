// The match templates as other parts of the game rely on them: the HUD's parts and its layout
// on wide and narrow screens, the player's wiring, the pickups and the effects.
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/match/BloodEffect.h"
#include "game/match/Crosshair.h"
#include "game/match/DeActive.h"
#include "game/match/Item.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class TemplatesTest : public test::MatchWorld {
 protected:
  // Takes a path below the canvas. A missing part records a failure and gives an empty rect, so
  // the remaining parts are still checked; a part that exists must have a RectTransform, as the
  // pointer is used unchecked.
  dl::Rect rectOf(const char* path) {
    dl::SceneObject* o = world.find(std::string("Canvas/") + path);
    if (!o) {
      ADD_FAILURE() << path << " missing";
      return {};
    }
    return o->getComponent<dl::RectTransform>()->rect();
  }
};

// Symmetric in its arguments, which lets the layout test compare each pair in one order only.
bool overlap(const dl::Rect& a, const dl::Rect& b) {
  return !a.intersect(b).empty();
}

TEST_F(TemplatesTest, HudHasEveryPartThePlayerAndTheOthersFind) {
  dl::SceneObject& canvas = make("Match/Canvas");
  EXPECT_EQ(canvas.name(), "Canvas");
  dl::Transform& c = canvas.transform();
  for (const char* text : {"TextLevel", "TextEnemy", "TextScore", "TextAmmo"}) {
    ASSERT_NE(c.find(text), nullptr) << text;
    auto* t = c.find(text)->object().getComponent<dl::Text>();
    ASSERT_NE(t, nullptr) << text;
    EXPECT_FALSE(t->raycastTarget) << text << " lets touches through to the sticks";
  }
  dl::Transform* toast = c.find("TextToast");
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(toast->object().activeSelf());
  // The toast is inactive at this point, hence the true that lets the search reach inactive
  // objects.
  EXPECT_NE(toast->object().getComponentInChildren<dl::Text>(true), nullptr);
  dl::Transform* hp = c.find("ImageHP");
  ASSERT_NE(hp, nullptr);
  // The bar and its label are found by child index, 0 and 1, so changing their order in the
  // template breaks whoever reads them that way.
  ASSERT_GE(hp->childCount(), 2);
  EXPECT_NE(hp->child(0)->object().getComponent<dl::RectTransform>(), nullptr);
  EXPECT_FLOAT_EQ(hp->child(0)->object().getComponent<dl::RectTransform>()->pivot.x, 0.0f)
      << "the bar shrinks towards its left end";
  EXPECT_NE(hp->child(1)->object().getComponent<dl::Text>(), nullptr);
  ASSERT_NE(world.find("Canvas/CrossHair"), nullptr);
  auto* cross = world.find("Canvas/CrossHair")->getComponent<dl::Image>();
  ASSERT_NE(cross, nullptr);
  EXPECT_FALSE(cross->raycastTarget);
  EXPECT_NE(world.find("Canvas/HPEnemy"), nullptr);
  struct Stick {
    const char* tag;
    dl::Joystick::Role role;
  };
  // The sticks are looked up by tag, so a swapped tag or role would make the walking stick turn
  // the view.
  for (const Stick& s :
       {Stick{"Move", dl::Joystick::Role::Movement}, Stick{"Shoot", dl::Joystick::Role::Look}}) {
    dl::SceneObject* o = world.findWithTag(s.tag);
    ASSERT_NE(o, nullptr) << s.tag;
    ASSERT_NE(o->getComponent<dl::Joystick>(), nullptr) << s.tag;
    EXPECT_EQ(o->getComponent<dl::Joystick>()->role, s.role) << s.tag;
    EXPECT_EQ(o->transform().parent(), &c);
  }
}

TEST_F(TemplatesTest, HudLayoutFitsWideAndNarrowScreens) {
  make("Match/Canvas");
  struct Size {
    int w, h;
  };
  // The shapes run from 4:3 (1024x768, about 1.33) to 20:9 (2400x1080, about 2.22), and the
  // heights from 720 to 1536 lines.
  const Size sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2340, 1080}, {1024, 768}, {2048, 1536}};
  // The look area is left out because it covers the right half of the screen and so must overlap
  // the centred crosshair. It is checked on its own below.
  const char* parts[] = {"TextLevel", "TextScore", "ImageHP", "TextEnemy", "TextAmmo", "CrossHair", "Move"};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen.width = s.w;
    screen.height = s.h;
    // Layout follows the screen size during a frame, so rects read before this call would still
    // belong to the previous size.
    frame();
    for (const char* a : parts) {
      const dl::Rect r = rectOf(a);
      // Half a pixel of slack allows for rounding when scaled edges land on the screen border.
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.right() <= s.w + 0.5f && r.top() <= s.h + 0.5f)
          << a << " stays on the screen";
      EXPECT_FALSE(r.empty()) << a;
      for (const char* b : parts)
        if (std::string_view(a) < std::string_view(b)) {
          // Comparing names keeps a part from being tested against itself and takes each of the 21
          // pairs of the seven parts once. The string_view makes it compare the text and not the
          // pointers.
          EXPECT_FALSE(overlap(r, rectOf(b))) << a << " and " << b;
        }
    }
    const dl::Rect cross = rectOf("CrossHair");
    EXPECT_NEAR(cross.center().x, s.w / 2.0f, 0.5f);
    EXPECT_NEAR(cross.center().y, s.h / 2.0f, 0.5f);
    const dl::Rect look = rectOf("Shoot");
    EXPECT_NEAR(look.x, s.w / 2.0f, 0.5f) << "the look area is the right half";
    EXPECT_NEAR(look.right(), static_cast<float>(s.w), 0.5f);
    EXPECT_NEAR(look.height, static_cast<float>(s.h), 0.5f);
    EXPECT_FALSE(overlap(rectOf("Move"), look));
    // The floor grows with the height alone: 30 pixels at 720 lines, 45 at 1080 and 64 at 1536.
    EXPECT_GE(rectOf("TextLevel").height, 30.0f * s.h / 720.0f - 0.5f)
        << "text keeps its size with the height";
    // The corner map places its own window inside the whole canvas.
    const dl::Rect map = world.find("Canvas/Minimap")->getComponent<dl::Minimap>()->lastWindow();
    EXPECT_TRUE(map.x >= -0.5f && map.y >= -0.5f && map.right() <= s.w + 0.5f && map.top() <= s.h + 0.5f)
        << "the map stays on the screen";
    // For example 160 * 1080 / 720 = 240 pixels, the same at 1920 and at 2400 wide.
    EXPECT_NEAR(map.height, 160.0f * s.h / 720.0f, 0.5f) << "reference pixels scale with the height";
    for (const char* a : parts) EXPECT_FALSE(overlap(map, rectOf(a))) << a << " and the map";
  }
}

// The crosshair is a cross of four outlined bars round a gap, sized in canvas units: on a
// 1080-line screen every piece is half as large again as at 720, and the bars take the colour
// the aim indicator gives the crosshair's image.
TEST_F(TemplatesTest, TheCrosshairIsAnOutlinedCrossThatScalesWithTheScreen) {
  make("Match/Canvas");
  dl::SceneObject* cross = world.find("Canvas/CrossHair");
  ASSERT_NE(cross, nullptr);
  auto* c = cross->getComponent<Crosshair>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(cross->getComponent<dl::Image>()->enabled()) << "the old square is not drawn";
  struct Size {
    int w, h;
  };
  for (const Size& s : {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen.width = s.w;
    screen.height = s.h;
    frame();
    // Pixels per canvas unit: 1 at 720 lines, 1.5 at 1080 and about 1.07 at 768. The width plays
    // no part, so 1920x1080 and 2400x1080 give bars of equal size.
    const float unit = s.h / 720.0f;
    const dl::Vec2 centre(s.w / 2.0f, s.h / 2.0f);
    const dl::Rect up = rectOf("CrossHair/Up"), right = rectOf("CrossHair/Right");
    EXPECT_NEAR(up.height, c->length * unit, 0.01f);
    EXPECT_NEAR(up.width, c->thickness * unit, 0.01f);
    // y grows upwards and a rect's y is its lower edge, so the upper bar is measured from its y
    // and the lower bar from its top().
    EXPECT_NEAR(up.y - centre.y, c->gap * unit, 0.01f) << "the gap below the upper bar";
    EXPECT_NEAR(right.x - centre.x, c->gap * unit, 0.01f);
    EXPECT_NEAR(right.width, c->length * unit, 0.01f);
    EXPECT_NEAR(rectOf("CrossHair/Down").top(), centre.y - c->gap * unit, 0.01f);
    EXPECT_NEAR(rectOf("CrossHair/Left").right(), centre.x - c->gap * unit, 0.01f);
    const dl::Rect rim = rectOf("CrossHair/UpOutline");
    // The outline is added on both sides, hence twice: a thickness of 2 with an outline of 1 would
    // give 4 units, or 6 pixels at 1080 lines.
    EXPECT_NEAR(rim.width, (c->thickness + 2.0f * c->outline) * unit, 0.01f) << "the outline rings the bar";
    EXPECT_NEAR(rim.center().y, up.center().y, 0.01f);
    // The smallest unit among these sizes is 1, at 720 lines, so this holds only if length is at
    // least 14 canvas units.
    EXPECT_GE(c->length * unit, 14.0f - 1e-3f) << "no smaller than 14 pixels at 720 lines";
  }
  // The image is disabled but still carries the colour. The bars take it over during a frame, so
  // one has to run before they are compared.
  cross->getComponent<dl::Image>()->color = dl::Color(1, 0, 0, 1);  // the aim indicator on an enemy
  frame();
  // Indices 0 to 3 are the four arms and 4 is the centre dot, which exists as a bar even while it
  // is switched off.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->bar(i)->color, dl::Color(1, 0, 0, 1)) << i;
  EXPECT_FALSE(c->bar(4)->enabled()) << "no centre dot by default";
  EXPECT_EQ(c->barOutline(0)->color, c->outlineColor);
}

TEST_F(TemplatesTest, HudFontDrawsBothLanguages) {
  const auto font = dl::Font::openDefault();
  // Without a face the glyph checks below would fail for one and the same reason, so the test
  // stops here with a single clear message.
  ASSERT_TRUE(font->hasFace()) << "a CJK font must be installed";
  for (std::string_view s :
       {"关卡 12", "分数：340", "Level 12", "Score : 340", "HP : 1200/1200", "+80子弹 手枪",
        "+ 50子弹 M4A1黑暗骑士", "+500 生命值", "+50 Bullet M4A1 Red Dragon"}) {
    // The loop header has no increment because decodeUtf8 takes i by reference and moves it past
    // the bytes it read: one for a Latin letter, three for a character such as 关.
    for (std::size_t i = 0; i < s.size();) {
      const char32_t cp = dl::decodeUtf8(s, i);
      if (cp != U' ') {
        // The cast makes the failure message print the code point as a hexadecimal number, since a
        // char32_t does not stream as one reliably.
        EXPECT_TRUE(font->hasGlyph(cp)) << s << " U+" << std::hex << static_cast<unsigned>(cp);
      }
    }
  }
}

TEST_F(TemplatesTest, PlayerIsWiredForTheMatch) {
  make("Match/Canvas");
  dl::SceneObject& p = make("Match/Player", {0, 1.25f, 0});
  EXPECT_EQ(p.name(), "Player");
  EXPECT_EQ(p.tag(), "Player");
  auto& controller = *p.getComponent<CNController>();
  EXPECT_GE(controller.concrete.size(), 2u) << "index 1 is the step sound";
  EXPECT_FALSE(controller.painSound.empty());
  EXPECT_FALSE(controller.die.empty());
  EXPECT_EQ(controller.audioSource, p.getComponent<dl::AudioSource>());
  EXPECT_FALSE(controller.audioSource->playOnAwake);
  auto& body = *p.getComponent<dl::RigidBody>();
  EXPECT_FLOAT_EQ(body.mass, 70.0f);
  EXPECT_TRUE(body.freezeRotation);
  auto& capsule = *p.getComponent<dl::CapsuleCollider>();
  // The lowest point of the capsule relative to the body's origin. With feet at -1.25, a body
  // placed at y = 1.25 as here would just touch a floor at 0.
  const float feet = capsule.center.y - capsule.height / 2;
  EXPECT_LT(feet, -1.2f) << "the ground contact must fall under the 1.2 m line";
  EXPECT_GT(feet, -1.3f);
  // Turning is split in two: the body takes the horizontal axis and the camera below it the
  // vertical one, so looking up or down does not tilt the capsule.
  auto& yaw = *p.getComponent<CNMouseLook>();
  EXPECT_EQ(yaw.axes, RotationAxes::MouseX);
  EXPECT_EQ(yaw.targetTrans, &p) << "the body turns itself, not the camera";

  dl::Transform* cam = p.transform().find("MainCamera");
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->object().tag(), "MainCamera");
  EXPECT_NE(cam->object().getComponent<dl::Camera>(), nullptr);
  EXPECT_NE(cam->object().getComponent<dl::AudioListener>(), nullptr);
  auto& pitch = *cam->object().getComponent<CNMouseLook>();
  EXPECT_EQ(pitch.axes, RotationAxes::MouseY);
  EXPECT_EQ(pitch.targetTrans, &cam->object());
  EXPECT_GT(cam->localPosition().y, 0.3f) << "at eye height";
  ASSERT_NE(controller.playerWeapons, nullptr);
  EXPECT_EQ(controller.playerWeapons->name(), "WeaponAnim");
  // As a child of the camera the weapon holder follows both the body's turn and the camera's
  // pitch.
  EXPECT_EQ(controller.playerWeapons->transform().parent(), cam);
  EXPECT_EQ(controller.transformCam, cam);
}

TEST_F(TemplatesTest, PickupsAreSpinningTriggersOfTheirType) {
  struct Case {
    const char* path;
    ItemType type;
  };
  const Case cases[] = {{"Items/Pistol", ItemType::PISTOL},   {"Items/AK47", ItemType::AK47},
                        {"Items/M4A1", ItemType::M4A1},       {"Items/MA412", ItemType::MA412},
                        {"Items/TwoGun", ItemType::TWOGUN},   {"Items/ShotGun", ItemType::SHOTGUN},
                        {"Items/Pumpkin", ItemType::PUMPKIN}, {"Items/FirstAidKit", ItemType::FIRSTAIDKIT}};
  // The pickups are made without a player or a HUD, so these checks cover what the template data
  // alone sets up.
  for (const Case& c : cases) {
    dl::SceneObject& o = make(c.path);
    ASSERT_NE(o.getComponent<Item>(), nullptr) << c.path;
    EXPECT_EQ(o.getComponent<Item>()->itemType, c.type) << c.path;
    auto* trigger = o.getComponent<dl::BoxCollider>();
    ASSERT_NE(trigger, nullptr) << c.path;
    EXPECT_TRUE(trigger->isTrigger) << c.path;
    EXPECT_EQ(o.getComponent<dl::RigidBody>(), nullptr)
        << c.path << " lies still; the player's body triggers it";
    EXPECT_NE(o.getComponentInChildren<dl::MeshRenderer>(), nullptr) << c.path;
    EXPECT_NE(o.name().find("Item"), std::string::npos) << "not to be confused with the weapon objects";
  }
}

TEST_F(TemplatesTest, EffectsAreTaggedWithTheirPoolKeys) {
  struct Case {
    const char* path;
    const char* key;
  };
  const Case cases[] = {{"Effects/Blood", "Blood"},
                        {"Effects/Smoke", "Smoke"},
                        {"Effects/Explosion", "Explosion"},
                        {"Effects/TextEffect", "TextEffect"}};
  for (const Case& c : cases) {
    // Reads the template itself rather than a copy in the world. The pool finds copies by tag, so
    // a tag that differs from the key would leave the effect out of reach of the code that asks
    // for it.
    dl::SceneObject* proto = res.loadTemplate(c.path);
    ASSERT_NE(proto, nullptr) << c.path;
    EXPECT_EQ(proto->tag(), c.key);
  }
  for (const char* path : {"Effects/Blood", "Effects/Smoke"}) {
    dl::SceneObject* proto = res.loadTemplate(path);
    EXPECT_NE(proto->getComponent<BloodEffect>(), nullptr) << path;
    EXPECT_NE(proto->getComponent<dl::ParticleSystem>(), nullptr) << path;
  }
  dl::SceneObject* blast = res.loadTemplate("Effects/Explosion");
  EXPECT_NE(blast->getComponent<DeActive>(), nullptr);
  EXPECT_NE(blast->getComponent<dl::Light>(), nullptr);
  dl::SceneObject* text = res.loadTemplate("Effects/TextEffect");
  auto* effect = text->getComponent<TextEffect>();
  ASSERT_NE(effect, nullptr);
  // Callers fill in text->text on a copy before they activate it, so the pointer cannot wait to be
  // set on activation. It has to name the Text on the same object.
  EXPECT_EQ(effect->text, text->getComponent<dl::Text>()) << "set by data, ready before the first activation";
  EXPECT_FALSE(effect->text->raycastTarget) << "floating texts never catch a touch";
}

}  // namespace
}  // namespace game
