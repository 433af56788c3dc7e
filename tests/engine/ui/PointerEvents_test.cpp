// Hits and pointer events: which element is top-most, and which events each pointer brings to
// whom (down, up, click, enter, exit, drag).
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

using test::UiTestWorld;

// All recorders write to this one list, so a test can check the order of events across several
// elements and not just on each one.
std::vector<std::string> g_events;

// Writes every event it receives as the object's name, a dot and the kind of event, such as
// "A.down". Tests compare those strings in order. It takes drags only when its drags flag is set,
// so by default a drag looks further up for a handler.
class PointerRecorder : public Behaviour, public PointerHandler {
  DL_COMPONENT(PointerRecorder)
 public:
  bool drags = false;
  void onPointerDown(const PointerEventData& e) override { log("down", e); }
  void onPointerUp(const PointerEventData& e) override { log("up", e); }
  void onPointerClick(const PointerEventData& e) override { log("click", e); }
  void onPointerEnter(const PointerEventData& e) override { log("enter", e); }
  void onPointerExit(const PointerEventData& e) override { log("exit", e); }
  void onDrag(const PointerEventData& e) override { log("drag", e); }
  bool wantsDrag() const override { return drags; }

 private:
  void log(const char* what, const PointerEventData&) { g_events.push_back(object().name() + "." + what); }
};
DL_REGISTER_COMPONENT(PointerRecorder, Behaviour) {}

using Events = std::vector<std::string>;

// Holds a fresh world for each test, with a helper for elements that can be hit and record what
// they hear.
class PointerEventsTest : public ::testing::Test {
 protected:
  // The list is global and outlives each test, so events left by an earlier test have to go first.
  void SetUp() override { g_events.clear(); }
  // The box supplies the image that takes hits and the recorder supplies the handler. An element
  // needs both to be pressed and to log it.
  SceneObject& recorded(const std::string& name, SceneObject& parent, const test::Placement& p) {
    SceneObject& o = t.box(name, parent, p);
    o.addComponent<PointerRecorder>();
    return o;
  }
  UiTestWorld t;
};

// Each case starts from the same scene, changes one thing through setup and compares the whole
// list of hits at (50, 50). The complete list is checked because an element that should be left
// out must not turn up lower down either.
TEST_F(PointerEventsTest, HitsComeTopMostFirst) {
  struct Case {
    const char* name;
    std::function<void(UiTestWorld&, SceneObject& a, SceneObject& b, SceneObject& front)> setup;
    std::vector<std::string> want;
  };
  // A and B overlap at (50, 50); B is the later sibling. Front sits there too, on a canvas
  // that sorts below.
  const Case cases[] = {
      {"later sibling on top",
       [](UiTestWorld&, SceneObject&, SceneObject&, SceneObject&) {},
       {"B", "A", "Front"}},
      {"sibling order changed",
       [](UiTestWorld&, SceneObject&, SceneObject& b, SceneObject&) { b.transform().setAsFirstSibling(); },
       {"A", "B", "Front"}},
      {"higher canvas on top",
       [](UiTestWorld&, SceneObject&, SceneObject&, SceneObject& front) {
         // Front's parent is the canvas that starts at order -1. Raising it to 3 lifts it above
         // the other canvas at 0, and everything on it comes along.
         front.transform().parent()->object().getComponent<Canvas>()->sortOrder = 3;
       },
       {"Front", "B", "A"}},
      {"not a raycast target",
       [](UiTestWorld&, SceneObject&, SceneObject& b, SceneObject&) {
         b.getComponent<Image>()->raycastTarget = false;
       },
       {"A", "Front"}},
      {"group lets pointers through",
       [](UiTestWorld&, SceneObject&, SceneObject& b, SceneObject&) {
         // The group sits on B itself, so it has to apply to the object that carries it and not
         // only to the children.
         b.addComponent<CanvasGroup>().blocksRaycasts = false;
       },
       {"A", "Front"}},
      {"inactive",
       [](UiTestWorld&, SceneObject& a, SceneObject&, SceneObject&) { a.setActive(false); },
       {"B", "Front"}},
      {"disabled graphic",
       [](UiTestWorld&, SceneObject& a, SceneObject&, SceneObject&) {
         a.getComponent<Image>()->setEnabled(false);
       },
       {"B", "Front"}},
      {"clipped by a mask",
       [](UiTestWorld& w, SceneObject& a, SceneObject&, SceneObject&) {
         // A shrinks to 10 by 10 and so no longer covers the point itself. Its child C still does,
         // but the mask on A cuts C off there, so neither may be hit.
         a.getComponent<RectTransform>()->sizeDelta = {10, 10};
         a.addComponent<RectMask>();
         w.box("C", a, test::at({0, 0}, {100, 100}));  // covers the point, but outside A's mask
       },
       {"B", "Front"}},
  };
  for (const Case& c : cases) {
    UiTestWorld w;
    SceneObject& canvas = w.canvas("Canvas", 0);
    SceneObject& a = w.box("A", canvas, test::at({0, 0}, {100, 100}));
    SceneObject& b = w.box("B", canvas, test::at({25, 25}, {100, 100}));
    // The lower sort order puts Front under A and B, although its canvas is created last.
    SceneObject& front = w.box("Front", w.canvas("Under", -1), test::at({0, 0}, {100, 100}));
    c.setup(w, a, b, front);
    std::vector<std::string> got;
    for (const UiHit& h : w.events->raycastUI({50, 50})) got.push_back(h.object->name());
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// Four pointer paths show when a click comes: down and up on one element, up on another, away and
// back again, and a canceled pointer. Each path ends with an exit, because a lifted touch is no
// longer over anything.
TEST_F(PointerEventsTest, AClickNeedsDownAndUpOnTheSameElement) {
  SceneObject& canvas = t.canvas();
  recorded("A", canvas, test::at({0, 0}, {100, 100}));
  recorded("B", canvas, test::at({200, 0}, {100, 100}));

  t.tap({50, 50});
  EXPECT_EQ(g_events, (Events{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));

  g_events.clear();
  // The move already brings A's exit and B's enter. A still hears the up because it was pressed,
  // while B, never pressed, hears neither up nor click.
  t.down({50, 50});
  t.move({250, 50});
  t.up({250, 50});
  EXPECT_EQ(g_events, (Events{"A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"}))
      << "up over another element: no click for either";

  // No recorder here wants drags, so the long way out and back does not count as a drag and the
  // click survives. What matters is the element under the pointer at the up.
  g_events.clear();
  t.down({50, 50});
  t.move({250, 50});
  t.move({60, 50});
  t.up({60, 50});
  EXPECT_EQ(g_events.back(), "A.exit");
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "A.click"), g_events.end())
      << "leaving and coming back before the up still clicks";

  g_events.clear();
  t.down({50, 50});
  // The event is queued by hand and delivered by the frame after it. The element hears an up, so
  // it can drop its pressed look, but no click even though the pointer never left it.
  t.pointer(0, PointerPhase::Canceled, {50, 50});
  t.frame();
  EXPECT_EQ(g_events, (Events{"A.enter", "A.down", "A.up", "A.exit"})) << "a canceled pointer never clicks";
}

// Entering an element also enters the parents around it, and moving from a child to bare parent
// area exits only the child. The press itself goes to the hit element alone, so Panel logs no
// down.
TEST_F(PointerEventsTest, EnterAndExitWalkTheParentsOfTheHit) {
  SceneObject& canvas = t.canvas();
  SceneObject& panel = recorded("Panel", canvas, test::at({0, 0}, {200, 200}));
  recorded("Item", panel, test::at({0, 0}, {50, 50}));
  t.down({10, 10});
  EXPECT_EQ(g_events, (Events{"Panel.enter", "Item.enter", "Item.down"})) << "outermost enters first";
  g_events.clear();
  t.move({150, 150});
  EXPECT_EQ(g_events, (Events{"Item.exit"})) << "still over the panel";
  g_events.clear();
  t.move({500, 500});
  EXPECT_EQ(g_events, (Events{"Panel.exit"}));
  g_events.clear();
  t.up({500, 500});
  EXPECT_EQ(g_events, (Events{"Item.up"})) << "the pressed element hears the up wherever it happens";
}

// A mouse can move with no button held. Such moves change what the pointer is over, but bring no
// down, up, click or drag.
TEST_F(PointerEventsTest, AHoveringPointerOnlyEntersAndExits) {
  SceneObject& canvas = t.canvas();
  recorded("A", canvas, test::at({0, 0}, {100, 100}));
  t.move({50, 50}, PointerInput::kMousePointerId);
  t.move({500, 50}, PointerInput::kMousePointerId);
  EXPECT_EQ(g_events, (Events{"A.enter", "A.exit"}));
}

// The element hit and the element that handles the event need not be the same. The search starts
// at the hit and goes up through the parents to the first enabled handler.
TEST_F(PointerEventsTest, EventsGoToTheNearestLiveHandlerAbove) {
  SceneObject& canvas = t.canvas();
  SceneObject& button = t.box("Button", canvas, test::at({0, 0}, {200, 100}));
  button.addComponent<PointerRecorder>();
  SceneObject& label = t.element("Label", button, test::stretch());
  label.addComponent<Text>().text = "OK";  // the label takes the hit
  t.tap({50, 50});
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Button.click"), g_events.end());

  g_events.clear();
  SceneObject& inner = recorded("Inner", button, test::at({150, 0}, {50, 50}));
  // Only the recorder is turned off. Inner's image still takes the hit at (160, 10), so the event
  // has to travel on up from there to Button.
  inner.getComponent<PointerRecorder>()->setEnabled(false);
  t.tap({160, 10});
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Button.click"), g_events.end())
      << "a disabled handler passes the click up";
  // A disabled handler must stay silent for every kind of event, enter and exit included, so
  // anything starting with its name counts.
  EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(),
                          [](const std::string& e) { return e.rfind("Inner", 0) == 0; }),
            0);
}

// Row takes the press and List wants the drags, so one pointer serves two handlers. A small
// movement reaches List as a drag and still leaves Row its click, while a larger one takes the
// click away.
TEST_F(PointerEventsTest, DragsGoToTheHandlerThatWantsThemAndADragAwayCancelsTheClick) {
  SceneObject& canvas = t.canvas();
  SceneObject& list = recorded("List", canvas, test::at({0, 0}, {300, 300}));
  list.getComponent<PointerRecorder>()->drags = true;
  recorded("Row", list, test::at({0, 0}, {300, 50}));

  t.down({10, 10});
  t.move({10, 15});  // within the threshold
  t.up({10, 15});
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Row.click"), g_events.end());
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "List.drag"), g_events.end());

  g_events.clear();
  t.down({10, 10});
  // The end point (10, 40) is still inside Row, which is 50 tall, so the click is lost to the 30
  // units of movement and not to leaving the element.
  t.move({10, 40});  // a real drag of the list
  t.up({10, 40});
  EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "Row.click"), g_events.end());
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "List.up"), g_events.end())
      << "the drag handler hears the up as well";
}

// Keeps the delta of each drag event in the order of arrival, so a test can see both how many
// events came and how far each one went.
class DeltaRecorder : public Behaviour, public PointerHandler {
  DL_COMPONENT(DeltaRecorder)
 public:
  std::vector<Vec2> drags;
  void onDrag(const PointerEventData& e) override { drags.push_back(e.delta); }
  bool wantsDrag() const override { return true; }
};
DL_REGISTER_COMPONENT(DeltaRecorder, Behaviour) {}

// Moves of one pointer that follow each other directly are joined into one drag. From (10, 10)
// over (20, 10) to (30, 15) gives a single delta of (20, 5). The event of pointer 1 breaks the
// run, so the last move arrives alone as (5, 0).
TEST_F(PointerEventsTest, MovesInARowArriveAsOneDragCarryingTheWholeDelta) {
  SceneObject& canvas = t.canvas();
  auto& rec = t.box("Pad", canvas, test::at({0, 0}, {300, 300})).addComponent<DeltaRecorder>();
  t.down({10, 10});
  t.pointer(0, PointerPhase::Moved, {20, 10});
  t.pointer(0, PointerPhase::Moved, {30, 15});
  t.pointer(1, PointerPhase::Moved, {200, 200});  // another pointer in between ends the run
  t.pointer(0, PointerPhase::Moved, {35, 15});
  // All four queued events are handled in this one frame, which is what makes joining them
  // possible.
  t.frame();
  EXPECT_EQ(rec.drags, (std::vector<Vec2>{{20, 5}, {5, 0}}));
}

// Presses and hovers are kept by pointer number. Two pointers go down in the same frame on
// different elements, and lifting one must not disturb what the other holds.
TEST_F(PointerEventsTest, EachPointerIsFollowedOnItsOwn) {
  SceneObject& canvas = t.canvas();
  recorded("A", canvas, test::at({0, 0}, {100, 100}));
  recorded("B", canvas, test::at({200, 0}, {100, 100}));
  t.pointer(1, PointerPhase::Began, {50, 50});
  t.pointer(2, PointerPhase::Began, {250, 50});
  t.frame();
  EXPECT_EQ(t.events->pressedObject(1)->name(), "A");
  EXPECT_EQ(t.events->pressedObject(2)->name(), "B");
  g_events.clear();
  // Only pointer 2 is lifted, so B gets its click and exit, and A, still held by pointer 1, hears
  // nothing.
  t.up({250, 50}, 2);
  EXPECT_EQ(g_events, (Events{"B.up", "B.click", "B.exit"}));
  EXPECT_EQ(t.events->pressedObject(1)->name(), "A");
  EXPECT_TRUE(t.events->isPointerOverUI(1));
  EXPECT_FALSE(t.events->isPointerOverUI(2));
}

// Over lies on top of Under and hides itself when clicked. Both pointers press and lift at the
// same spot within one frame, so the second lands on Under only if hits are worked out anew for
// each event rather than once for the frame.
TEST_F(PointerEventsTest, AClickThatHidesAPanelIsSeenByTheNextPointerInTheSameFrame) {
  SceneObject& canvas = t.canvas();
  SceneObject& under = t.box("Under", canvas, test::at({0, 0}, {100, 100}));
  int underClicks = 0;
  under.addComponent<Button>().onClick.addListener([&] { ++underClicks; });
  SceneObject& over = t.box("Over", canvas, test::at({0, 0}, {100, 100}));
  over.addComponent<Button>().onClick.addListener([&] { over.setActive(false); });
  // The first pointer's down and up are queued ahead of the second's, so the click that hides the
  // panel comes before the second press.
  for (int id : {1, 2}) {
    t.pointer(id, PointerPhase::Began, {50, 50});
    t.pointer(id, PointerPhase::Ended, {50, 50});
  }
  t.frame();
  EXPECT_FALSE(over.activeSelf());
  EXPECT_EQ(underClicks, 1);
}

// A button stays silent when it is not interactable, when a canvas group above it is not, or when
// its listener is gone. Each switch is restored before the next is tried, so every tap without a
// click has a single cause.
TEST_F(PointerEventsTest, ButtonsClickOnlyWhileInteractable) {
  SceneObject& canvas = t.canvas();
  SceneObject& panel = t.element("Panel", canvas, test::stretch());
  SceneObject& b = t.box("Button", panel, test::at({0, 0}, {100, 100}));
  auto& button = b.addComponent<Button>();
  int clicks = 0;
  // The number returned here is what removeListener needs later to find this listener again.
  const int id = button.onClick.addListener([&] { ++clicks; });
  t.tap({50, 50});
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  t.tap({50, 50});
  EXPECT_EQ(clicks, 1);
  button.interactable = true;
  auto& group = panel.addComponent<CanvasGroup>();
  group.interactable = false;
  t.tap({50, 50});
  EXPECT_EQ(clicks, 1) << "a non-interactable canvas group above";
  group.interactable = true;
  button.onClick.removeListener(id);
  t.tap({50, 50});
  EXPECT_EQ(clicks, 1) << "removed listener";
}

// Counts how often its message arrives, standing in for any component that a button can call by
// name.
class ClickTarget : public Behaviour {
  DL_COMPONENT(ClickTarget)
 public:
  int opened = 0;
  void open() { ++opened; }
};
DL_REGISTER_COMPONENT(ClickTarget, Behaviour) {
  // Ties the text "open" to the method. A button holds only the text, so without this entry it
  // could not reach the method.
  t.message("open", &ClickTarget::open);
}

// Targets and messages are matched by position: the first message goes to menu, and the second,
// having no target, goes to the button's own object. Counts of exactly one show that neither
// message reaches both.
TEST_F(PointerEventsTest, ButtonsSendTheirNamedMessages) {
  SceneObject& canvas = t.canvas();
  SceneObject& menu = t.world.createObject("Menu");
  auto& target = menu.addComponent<ClickTarget>();
  SceneObject& b = t.box("Button", canvas, test::at({0, 0}, {100, 100}));
  auto& button = b.addComponent<Button>();
  auto& self = b.addComponent<ClickTarget>();
  button.clickTargets = {&menu};
  button.clickMessages = {"open", "open"};  // the second has no target: the button itself
  t.tap({50, 50});
  EXPECT_EQ(target.opened, 1);
  EXPECT_EQ(self.opened, 1);
}

}  // namespace
}  // namespace dl
