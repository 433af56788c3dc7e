// UI built from scene data: every field a designer sets arrives, references resolve, and copies
// of UI trees lay out like their originals.
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

// Builds a whole menu from JSON and compares component fields and laid-out rectangles with the
// text, then checks that an instantiated card matches its source. Type names must be registered
// before anything is built, and built objects must be finished before their layout is read.
// References in the text are object paths, and some point forward: Play names Title, which is
// defined after it, so targets have to resolve whatever their order. Enums are given as numbers,
// and colours as hex strings or arrays.
const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortOrder": 2}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [640, 360], "matchWidthOrHeight": 1}}
  ], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 10], "offsetMax": [-10, -10]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true}}
    ], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [120, 40], "anchoredPosition": [0, -20]}},
        {"type": "Image", "fields": {"color": "#FF8000", "imageType": 1, "fillMethod": 2, "fillAmount": 0.5}},
        {"type": "Button", "fields": {"clickTargets": ["Canvas/Panel/Title"], "clickMessages": ["noop"], "pressedColor": [0.5, 0.5, 0.5, 1]}}
      ]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40]}},
        {"type": "Text", "fields": {"text": "尘线 Dustline", "fontSize": 30, "alignment": 1, "wrap": false, "outlineWidth": 1.5, "raycastTarget": false}}
      ]},
      {"name": "Options", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}]},
      {"name": "Sound", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": true, "group": "Canvas/Panel/Options", "graphic": "Canvas/Panel/Sound/Mark"}}
      ], "children": [{"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4, "fillRect": "Canvas/Panel/Volume/Fill"}}
      ], "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "List", "components": [
        {"type": "RectTransform"}, {"type": "RectMask"},
        {"type": "ScrollRect", "fields": {"content": "Canvas/Panel/List/Rows", "horizontal": false}}
      ], "children": [{"name": "Rows", "components": [{"type": "RectTransform"}]}]}
    ]}
  ]}
]})";

TEST(UiData, ScenesSetEveryKindOfUiField) {
  registerUiTypes();
  test::UiTestWorld t(1280, 720);
  // The directory need not exist, because the scene comes from the string and not from a file.
  Resources res(t.world, "/nonexistent");
  std::vector<SceneObject*> roots;
  const auto err = res.buildFromText(kMenu, "menu.json", t.world.activeScene(), &roots);
  // An empty err means success. The message is evaluated only when the assertion fails, so it is
  // not read from an empty value.
  ASSERT_FALSE(err.has_value()) << err->message();
  ASSERT_EQ(roots.size(), 1u);
  t.world.finishConstruction(*roots[0]);  // built objects stay inert until here

  SceneObject* play = t.world.find("Canvas/Panel/Play");
  ASSERT_NE(play, nullptr);
  auto* image = play->getComponent<Image>();
  // The text gives imageType 1 and fillMethod 2, so these checks also pin the numbers behind the
  // enum names; renumbering would change what stored scenes mean.
  EXPECT_EQ(image->imageType, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial360);
  // #FF8000 splits into 255, 128 and 0, each divided by 255. With no alpha digits the colour is
  // opaque.
  EXPECT_EQ(image->color, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  auto* button = play->getComponent<Button>();
  // Must hold before element 0 is read below.
  ASSERT_EQ(button->clickTargets.size(), 1u);
  EXPECT_EQ(button->clickTargets[0], t.world.find("Canvas/Panel/Title"));
  EXPECT_EQ(button->pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));

  auto* title = t.world.find("Canvas/Panel/Title")->getComponent<Text>();
  EXPECT_EQ(title->text, "尘线 Dustline");
  EXPECT_EQ(title->alignment, TextAnchor::UpperCenter);
  EXPECT_FALSE(title->wrap);
  EXPECT_FALSE(title->raycastTarget);
  EXPECT_EQ(title->outlineWidth, 1.5f);

  auto* sound = t.world.find("Canvas/Panel/Sound")->getComponent<Toggle>();
  // The path names an object while the field holds a component, so the ToggleGroup on Options is
  // what has to be found.
  EXPECT_EQ(sound->group, t.world.find("Canvas/Panel/Options")->getComponent<ToggleGroup>());
  EXPECT_TRUE(sound->group->allowSwitchOff);
  EXPECT_EQ(sound->graphic, t.world.find("Canvas/Panel/Sound/Mark")->getComponent<Image>());
  auto* volume = t.world.find("Canvas/Panel/Volume")->getComponent<Slider>();
  // 4 is whole and lies within 0 to 10, so the slider's limits leave it unchanged.
  EXPECT_EQ(volume->value, 4.0f);
  EXPECT_EQ(volume->fillRect, t.world.find("Canvas/Panel/Volume/Fill")->getComponent<RectTransform>());
  EXPECT_EQ(t.world.find("Canvas/Panel/List")->getComponent<ScrollRect>()->content,
            t.world.find("Canvas/Panel/List/Rows")->getComponent<RectTransform>());

  // 1280x720 on a 640x360 reference: 2 pixels per unit.
  EXPECT_EQ(t.rectOf(*t.world.find("Canvas/Panel")), (Rect{20, 20, 1240, 680}));
  // The panel's centre is at pixel (640, 360). The offset of -20 units lowers it by 40 to 320, and
  // the 240 by 80 box around that point starts at (520, 280).
  EXPECT_EQ(t.rectOf(*play), (Rect{520, 280, 240, 80}));
  // Play has no CanvasGroup of its own; the 0.5 comes down from Panel.
  EXPECT_EQ(t.ui->layout().find(*play)->alpha, 0.5f);
}

TEST(UiData, CopiesOfUiTreesLayOutLikeTheOriginal) {
  registerUiTypes();
  test::UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& card = t.element("Card", canvas, test::at({10, 20}, {100, 50}));
  auto* rt = card.getComponent<RectTransform>();
  // Both anchors sit at the canvas's bottom-left corner, so this puts the card's top right at
  // (300, 200), and the 100 by 50 size of the placement no longer applies.
  rt->offsetMax = {300, 200};  // written as edges: the copy must not fall back to the placement
  // Anchored to the card's top right corner, 5 units in, so a copied card of the wrong size would
  // also move its badge.
  t.element("Badge", card, {{1, 1}, {1, 1}, {1, 1}, {20, 20}, {-5, -5}});
  const Rect original = t.rectOf(card);
  // The copy goes under the same canvas, so equal fields must give equal rectangles.
  SceneObject& copy = t.world.instantiate(card, &canvas.transform());
  EXPECT_EQ(t.rectOf(copy), original);
  // Each badge is looked up through its own card, since both cards have a child of that name.
  EXPECT_EQ(t.rectOf(copy.transform().find("Badge")->object()),
            t.rectOf(card.transform().find("Badge")->object()));
}

}  // namespace
}  // namespace dl
