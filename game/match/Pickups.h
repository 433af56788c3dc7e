#pragma once
// What each pickup gives, in one table: the player operation that applies it, the amount, the
// gun whose total it feeds, and the floating text in both languages ("{}" stands for the
// amount, so the text always says what was given). The slot a gun is drawn in comes from the
// weapon slot table, never from here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/base/Language.h"
#include "game/match/CNController.h"
#include "game/match/Item.h"

namespace game {

struct PickupKind {
  ItemType itemType;
  void (CNController::*take)();  // called on the player who walks into the pickup
  int amount;                    // bullets, grenades or hit points
  int gunIndex;                  // into Static::bullet; -1 for grenades and first aid
  std::string_view chinese;
  std::string_view english;
};

// Where a text takes its amount.
inline constexpr std::string_view kAmountMark = "{}";

// By ItemType.
inline constexpr std::array<PickupKind, 8> kPickups{{
    {ItemType::PISTOL, &CNController::addPistol, 80, 0, "+{}子弹 手枪", "+{} bullet PISTOL"},
    {ItemType::AK47, &CNController::addAK47, 50, 1, "+{}子弹 AK47帕拉丁", "+{} Bullet M4A1 Paradin"},
    {ItemType::M4A1, &CNController::addM4A1RedDragon, 50, 2, "+{}子弹 汤姆逊红龙",
     "+{} Bullet M4A1 Red Dragon"},
    {ItemType::MA412, &CNController::addM4A1DK, 50, 3, "+ {}子弹 M4A1黑暗骑士", "+{} Bullet M4A1 DarkKnight"},
    {ItemType::TWOGUN, &CNController::add2Gun, 80, 4, "+{}子弹 双枪MP5", "+{} Bullet Two Gun"},
    {ItemType::SHOTGUN, &CNController::addShotGun, 5, 5, "+{} 火箭", "+{} rocket"},
    {ItemType::PUMPKIN, &CNController::addPumpkin, 5, -1, "+{} 手雷", "+{} grenade"},
    {ItemType::FIRSTAIDKIT, &CNController::incHP, 500, -1, "+{} 生命值", "+{} HP"},
}};

namespace detail {

constexpr bool hasOneAmountMark(std::string_view text) {
  const std::size_t at = text.find(kAmountMark);
  return at != std::string_view::npos &&
         text.find(kAmountMark, at + kAmountMark.size()) == std::string_view::npos;
}

constexpr bool pickupTableIsWellFormed() {
  for (std::size_t i = 0; i < kPickups.size(); ++i) {
    const PickupKind& k = kPickups[i];
    if (static_cast<std::size_t>(k.itemType) != i) return false;
    if (!hasOneAmountMark(k.chinese) || !hasOneAmountMark(k.english)) return false;
  }
  return true;
}

static_assert(pickupTableIsWellFormed(), "pickup rows in ItemType order, each text with one amount mark");

}  // namespace detail

// The row of an item type, or nullptr for a value outside the enumeration.
constexpr const PickupKind* pickupOf(ItemType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(kPickups.size()) ? &kPickups[static_cast<std::size_t>(i)] : nullptr;
}

// The row's floating text in `language`, its amount written in.
std::string pickupText(const PickupKind& kind, Language language);

}  // namespace game
