// Sliders, toggles and scroll views worked by pointers.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

using test::UiTestWorld;

// Each case plays one press, one drag and one release on a fresh slider. The press alone already
// moves the value: the pointer's share of the track is mapped from minValue to maxValue, so x 150
// on a track from 100 to 300 is 0.25. The reversed directions count from the other end, which is
// why the same press gives 0.75 right to left.
TEST(Controls, SliderPressAndDragMapToValues) {
  struct Case {
    const char* name;
    float min;
    float max;
    bool whole;
    Slider::Direction direction;
    Vec2 press;
    Vec2 drag;
    float wantPressed;
    float wantDragged;
  };
  // Horizontal sliders span x 100..300 at y 0..20; vertical ones y 100..300 at x 0..20.
  const Case cases[] = {
      {"fraction", 0, 1, false, Slider::Direction::LeftToRight, {150, 10}, {250, 10}, 0.25f, 0.75f},
      {"range", -10, 10, false, Slider::Direction::LeftToRight, {200, 10}, {300, 10}, 0.0f, 10.0f},
      {"whole numbers", 0, 10, true, Slider::Direction::LeftToRight, {163, 10}, {187, 10}, 3.0f, 4.0f},
      {"right to left", 0, 1, false, Slider::Direction::RightToLeft, {150, 10}, {250, 10}, 0.75f, 0.25f},
      {"dragged past the ends",
       0,
       1,
       false,
       Slider::Direction::LeftToRight,
       {110, 10},
       {900, 10},
       0.05f,
       1.0f},
      {"bottom to top", 0, 1, false, Slider::Direction::BottomToTop, {10, 150}, {10, 50}, 0.25f, 0.0f},
      {"top to bottom", 0, 100, false, Slider::Direction::TopToBottom, {10, 150}, {10, 250}, 75.0f, 25.0f},
  };
  for (const Case& c : cases) {
    UiTestWorld t;
    // The direction picks the shape of the box, so that the 200 unit side always runs along the
    // axis the slider reads.
    const bool vertical =
        c.direction == Slider::Direction::BottomToTop || c.direction == Slider::Direction::TopToBottom;
    SceneObject& o =
        t.box("Slider", t.canvas(), vertical ? test::at({0, 100}, {20, 200}) : test::at({100, 0}, {200, 20}));
    auto& s = o.addComponent<Slider>();
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    s.direction = c.direction;
    // Starting at the minimum gives each case a known value to change from, which the list of
    // expected notices below depends on.
    s.value = c.min;
    std::vector<float> heard;
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    t.down(c.press);
    EXPECT_NEAR(s.value, c.wantPressed, 1e-4f) << c.name;
    t.move(c.drag);
    EXPECT_NEAR(s.value, c.wantDragged, 1e-4f) << c.name;
    t.up(c.drag);
    // One notice is due for each change of value. A press that lands on the starting minimum would
    // change nothing and so adds no entry, and the release at the drag's end point must add none
    // either.
    std::vector<float> want;
    if (c.wantPressed != c.min) want.push_back(c.wantPressed);
    want.push_back(c.wantDragged);
    // A fatal check, because the loop after it indexes heard by the size of want.
    ASSERT_EQ(heard.size(), want.size()) << c.name << ": one notice per change";
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heard[i], want[i], 1e-4f) << c.name;
  }
}

// The slider shows its value by moving the anchors of its two child rectangles. No range is set,
// so the numbers rest on the default one: 0.4 puts the fill's right anchor at 0.4, which is 80 of
// the 200 units, and the handle's centre at 100 + 80 = 180.
TEST(Controls, SliderFillAndHandleFollowTheValue) {
  UiTestWorld t;
  SceneObject& o = t.box("Slider", t.canvas(), test::at({100, 0}, {200, 20}));
  auto& s = o.addComponent<Slider>();
  SceneObject& fill = t.box("Fill", o, test::stretch());
  // Both x anchors sit at the same point, so the handle keeps its width of 10 wherever the slider
  // moves it, while the y anchors stretch it over the track's height.
  SceneObject& handle = t.box("Handle", o, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {10, 0}, {0, 0}});
  s.fillRect = fill.getComponent<RectTransform>();
  s.handleRect = handle.getComponent<RectTransform>();
  s.setValue(0.4f);
  EXPECT_EQ(s.fillRect->anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.4f);
  EXPECT_FLOAT_EQ(t.rectOf(fill).width, 80.0f);
  EXPECT_FLOAT_EQ(t.rectOf(handle).center().x, 180.0f);
  s.value = 7.0f;  // written directly: clamped and shown by the end of the frame, no notice
  // The listener joins after setValue, so the count covers only what the frame does with the
  // directly written value.
  int notices = 0;
  s.onValueChanged.addListener([&](float) { ++notices; });
  t.frame();
  EXPECT_EQ(s.value, 1.0f);
  EXPECT_FLOAT_EQ(t.rectOf(fill).width, 200.0f);
  EXPECT_EQ(notices, 0);
}

// Three toggles share a group in which the first starts on. Taps then check that switching one on
// switches the other off, that the last one on stays on unless the group allows otherwise, and
// that a toggle without a group flips freely.
TEST(Controls, ToggleFlipsAndGroupsKeepOneOn) {
  UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& groupObject = t.element("Group", canvas, test::stretch());
  auto& group = groupObject.addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = t.box("T" + std::to_string(i), groupObject, test::at({100.0f * i, 0}, {50, 50}));
    SceneObject& mark = t.box("Mark", o, test::stretch());
    // The mark covers its toggle completely and lies above it, so as a raycast target it would
    // take the hit in place of the toggle's own box.
    mark.getComponent<Image>()->raycastTarget = false;
    auto& toggle = o.addComponent<Toggle>();
    toggle.graphic = mark.getComponent<Image>();
    // Written as a plain field before the first frame. The later check on heard also proves that
    // this setup reports nothing, since it finds only the two notices of the first tap.
    toggle.isOn = i == 0;
    toggle.group = &group;
    toggle.onValueChanged.addListener(
        [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&toggle);
  }
  // The on states were set directly, so a frame runs before the group's active toggle and the
  // marks are read.
  t.frame();
  EXPECT_EQ(group.activeToggle(), toggles[0]);
  EXPECT_FALSE(toggles[1]->graphic->enabled()) << "the mark shows only while on";

  // The toggles stand 100 units apart and are 50 wide, so T1 covers x 100 to 150 and this is its
  // middle.
  t.tap({125, 25});
  EXPECT_TRUE(toggles[1]->isOn);
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_TRUE(toggles[1]->graphic->enabled());
  EXPECT_FALSE(toggles[0]->graphic->enabled());
  // The order counts: the toggle going off reports before the one coming on.
  EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));

  t.tap({125, 25});
  EXPECT_TRUE(toggles[1]->isOn) << "the one that is on cannot be clicked off";
  // The same tap that was just refused now leaves the group with no toggle on.
  group.allowSwitchOff = true;
  t.tap({125, 25});
  EXPECT_FALSE(group.anyTogglesOn());

  // A second world keeps the lone toggle apart from the group and from the boxes above.
  UiTestWorld solo;
  auto& alone = solo.box("Alone", solo.canvas(), test::at({0, 0}, {50, 50})).addComponent<Toggle>();
  solo.tap({25, 25});
  EXPECT_TRUE(alone.isOn);
  solo.tap({25, 25});
  EXPECT_FALSE(alone.isOn);
  // The toggle is off at this point, so a tap that still worked would turn it on and be noticed.
  alone.interactable = false;
  solo.tap({25, 25});
  EXPECT_FALSE(alone.isOn);
}

// A view of 200 by 200 holds content 1000 tall, which leaves 800 units of travel. Position 1 means
// the content's top is level with the view's top at y 200, and position 0 means it has been pushed
// up to y 1000, so the top is at 200 + (1 - position) * 800.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& canvas = t.canvas();
    // Made as a box rather than a bare element, so the view can be hit itself where no row covers
    // it.
    view = &t.box("View", canvas, test::at({0, 0}, {200, 200}));
    scroll = &view->addComponent<ScrollRect>();
    // Content 1000 units tall hanging from the view's top edge.
    content = &t.element("Content", *view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0}});
    scroll->content = content->getComponent<RectTransform>();
    row = &t.box("Row", *content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, -300}});
    row->addComponent<Button>().onClick.addListener([this] { ++rowClicks; });
    t.frame();
  }
  // Screen y grows upward, so scrolling towards the end of the list makes this number larger.
  float contentTop() { return t.rectOf(*content).top(); }

  UiTestWorld t;
  SceneObject* view = nullptr;
  SceneObject* content = nullptr;
  SceneObject* row = nullptr;
  ScrollRect* scroll = nullptr;
  int rowClicks = 0;
};

// Dragging up by 400 is half of the 800 units of travel and gives position 0.5. The next 1000
// would overshoot, so the content stops at its end, and the last step stops at the start in the
// same way.
TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsTravel) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
  struct Step {
    float dragBy;
    float wantPosition;
    float wantTop;
  };
  const Step steps[] = {{400, 0.5f, 600}, {1000, 0.0f, 1000}, {-200, 0.25f, 800}, {-5000, 1.0f, 200}};
  // The steps build on each other: the -200 starts from the end reached by the step before, at
  // 1000, and so arrives at 800. The full drag distance counts, with nothing lost to a starting
  // threshold.
  for (const Step& s : steps) {
    t.down({100, 100});
    t.move({100, 100 + s.dragBy});
    t.up({100, 100 + s.dragBy});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), s.wantPosition, 1e-4f) << "after dragging " << s.dragBy;
    EXPECT_NEAR(contentTop(), s.wantTop, 1e-3f) << "after dragging " << s.dragBy;
  }
}

// Setting the position from code moves the content by the same rule as a drag and clamps to 0..1,
// but raises no notice. At 0.25 three quarters of the travel lie above, so the top is at 200 + 600
// = 800.
TEST_F(ScrollViewTest, NormalisedPositionSetsTheContent) {
  std::vector<float> heard;
  scroll->onValueChanged.addListener([&](Vec2 p) { heard.push_back(p.y); });
  scroll->setVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(contentTop(), 200 + 0.75f * 800, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
  scroll->setVerticalNormalizedPosition(-3.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
  EXPECT_TRUE(heard.empty()) << "only drags report";
}

// Before scrolling, the row spans y -150 to -100, so a ray through the view meets only the view.
// After scrolling it must take hits and clicks, yet give up the click once the pointer drags the
// list.
TEST_F(ScrollViewTest, RowsOutsideTheViewAreClippedAndTapsOnRowsStillClick) {
  // The row sits 300 units below the content's top: out of view at first.
  EXPECT_EQ(t.events->raycastUI({100, 100}).front().object, view);
  const UiQuadList& quads = t.ui->buildQuads();
  // Corner 0 is the lower left one, so a negative y there means the quad reaches below the view's
  // bottom edge at 0, as the row's does at the start.
  for (const UiQuad& q : quads.quads())
    if (q.corners[0].position.y < 0) {
      EXPECT_TRUE(q.clipped) << "content below the view is clipped";
    }
  scroll->setVerticalNormalizedPosition(0.75f);  // 200 up: the row now covers y 50..100 of the view
  t.frame();
  EXPECT_EQ(t.events->raycastUI({100, 75}).front().object, row);
  t.tap({100, 75});
  EXPECT_EQ(rowClicks, 1);
  // The press lands on the row, but 100 units of movement turn it into a drag for the scroll view
  // above it.
  t.down({100, 75});
  t.move({100, 175});
  t.up({100, 175});
  EXPECT_EQ(rowClicks, 1) << "a drag of the list is not a click on the row";
}

}  // namespace
}  // namespace dl
