// Which weapon is drawn: the change-weapon cycle over owned guns and grenades, the slot that
// carries over to the next match, and the stored weapon name the attack button reads.
#include "game/weapons/WeaponManager.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

// Presses the change-weapon button on a live weapon holder and checks that the active object, the
// manager's static pointer and index, and the stored name all agree. The parameterised suite sets
// ownership and grenades in Static, draws a start slot, then walks a list of expected names. The
// single tests after it cover starting a match, redrawing the same slot and a start index out of
// range. The current slot is static and outlives a holder, so each test has to choose its slot
// before a holder's first frame.
constexpr bool T = true;
constexpr bool F = false;

// owned[i] belongs to slot i + 1, because slot 0 is the knife and slot 7 the grenades, which go by
// their count. With {T, F, T, F, F, T} the guns in slots 1, 3 and 6 can be drawn.
struct CycleCase {
  const char* what;
  std::array<bool, 6> owned;
  int grenades;
  int start;
  std::vector<std::string> presses;  // the weapon drawn after each press
};

void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << c.what;
}

class WeaponCycle : public WeaponScene, public ::testing::WithParamInterface<CycleCase> {
 protected:
  // The only active weapon object, checked to be the manager's current one.
  std::string drawn() {
    std::string name;
    int active = 0;
    for (dl::SceneObject* w : holder->getComponent<WeaponManager>()->weaponArr)
      if (w->activeSelf()) {
        ++active;
        name = w->name();
      }
    // The loop keeps only the last active name, so a second active weapon would go unseen without
    // this count.
    EXPECT_EQ(active, 1);
    EXPECT_EQ(WeaponManager::currentWeapon, &weapon(name));
    return name;
  }
  // What another reader of the store sees, which holds only saved writes.
  std::string savedWeaponIndex() {
    dl::PrefStore reader((dir.path() / "prefs.db").string());
    return reader.getString("WeaponIndex", "");
  }
};

TEST_P(WeaponCycle, ChangeButtonDrawsTheNextUsableSlot) {
  const CycleCase& c = GetParam();
  Static::hasGun = c.owned;
  Static::numGrenade = c.grenades;
  drawSlot(c.start);
  auto* manager = holder->getComponent<WeaponManager>();
  for (const std::string& want : c.presses) {
    // The checks run before step(), so the switch, the stored name and its save must all be done
    // when changeWeapon returns.
    manager->changeWeapon();
    EXPECT_EQ(drawn(), want);
    EXPECT_EQ(kWeaponSlots[static_cast<std::size_t>(WeaponManager::currentIndexWeapon)].name, want);
    EXPECT_EQ(prefs.getString("WeaponIndex", ""), want);
    EXPECT_EQ(savedWeaponIndex(), want);
    step();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, WeaponCycle,
    ::testing::Values(
        CycleCase{"only the pistol and three grenades",
                  {T, F, F, F, F, F},
                  3,
                  0,
                  {"Pistol", "Grenade", "Knife", "Pistol"}},
        CycleCase{"no grenades skips their slot", {T, T, T, T, T, T}, 0, 5, {"ShotGun", "Knife", "Pistol"}},
        CycleCase{"from the launcher to the knife", {T, T, T, T, T, T}, 0, 6, {"Knife"}},
        CycleCase{"from the launcher to the grenades", {T, T, T, T, T, T}, 2, 6, {"Grenade", "Knife"}},
        CycleCase{"gaps in what is owned",
                  {T, F, T, F, F, T},
                  1,
                  0,
                  {"Pistol", "M4a1", "ShotGun", "Grenade", "Knife"}},
        CycleCase{"nothing but the knife", {F, F, F, F, F, F}, 0, 0, {"Knife", "Knife"}},
        CycleCase{"a match started on an unowned gun moves on", {T, F, F, F, F, F}, 0, 3, {"Knife"}}));

class WeaponManagerTest : public WeaponScene {};

TEST_F(WeaponManagerTest, NewMatchDrawsTheSlotTheLastOneEndedOnWhateverIsOwned) {
  Static::hasGun = {T, F, F, F, F, F};
  Static::numGrenade = 0;
  // Slot 6 goes with hasGun[5], which is false here: ownership limits the button, not the slot a
  // match starts on.
  drawSlot(6);
  EXPECT_TRUE(weapon("ShotGun").activeSelf());
  EXPECT_EQ(ammoText(), "5 | 0");
  EXPECT_EQ(prefs.getString("WeaponIndex", ""), "ShotGun");

  holder->getComponent<WeaponManager>()->changeWeapon();  // the match ends on the knife
  world.destroy(*holder);
  step();
  EXPECT_EQ(WeaponManager::currentWeapon, nullptr) << "the current weapon went with its scene";
  // makeHolder rather than drawSlot, because drawSlot would overwrite the static index whose
  // survival is tested here.
  makeHolder();
  step();
  EXPECT_TRUE(weapon("Knife").activeSelf());
  EXPECT_EQ(WeaponManager::currentWeapon, &weapon("Knife"));
  EXPECT_EQ(ammoText(), "00");
}

TEST_F(WeaponManagerTest, OnlyTheDrawnWeaponIsActiveAndItDrewItself) {
  drawSlot(1);
  for (const WeaponSlot& s : kWeaponSlots)
    EXPECT_EQ(weapon(std::string(s.name)).activeSelf(), s.name == "Pistol");
  EXPECT_EQ(ammoText(), "20 | 80");
  EXPECT_EQ(played("Sounds/Draw"), 1);
}

TEST_F(WeaponManagerTest, CyclingBackToTheSameSlotDrawsItAgain) {
  Static::hasGun = {F, F, F, F, F, F};
  Static::numGrenade = 0;
  drawSlot(0);
  run(1.2);
  // The knife's text is "00" before and after the press, so the label is spoiled first to show
  // that the draw ran again.
  ammo->text = "stale";
  holder->getComponent<WeaponManager>()->changeWeapon();
  EXPECT_EQ(ammoText(), "00");
  EXPECT_EQ(played("Sounds/Draw"), 2);
  EXPECT_EQ(prefs.getString("WeaponIndex", ""), "Knife");
}

TEST_F(WeaponManagerTest, AStoredSlotOutsideTheListFallsBackToTheKnife) {
  // Valid slots run from 0 to 7, so 8 is the first index past the end.
  for (int slot : {8, 42, -3}) {
    SCOPED_TRACE(slot);
    drawSlot(slot);
    EXPECT_EQ(WeaponManager::currentIndexWeapon, kKnifeSlot);
    EXPECT_TRUE(weapon("Knife").activeSelf());
  }
}

}  // namespace
}  // namespace game
