#pragma once
// The ad placements and a few host operations, as one static facade.
#include <functional>
#include <string>

#include "engine/platform/DeviceClock.h"

namespace game {

struct AdShow {
  static void AdCom();
  static void AdPause();
  static void AdLoad();
  static void AdWin();
  static void AdLost();
  static void AdLevelChoose();
  static void AdHome();
  static void AdOther();
  static void AdInGame();
  static void AdInGamePause();
  static void AdStartToGame();
  static void AdLoadEnd();
  static void AdQuit();
  static void AdLogout();
  static void AdYscl();
  static void AdMore();
  static void AdSideBar();
  static void AdVibShort();
  static void AdVibLong();
  // A host toast in the current language.
  static void AdAlert(const std::string& ch, const std::string& en);
  static std::string AdFanYi(const std::string& ch, const std::string& en);
  // Asks for the channel settings; runs `action` when they allow an exit button, else `exitAction`.
  static void AdQuitFrom(std::function<void()> action, std::function<void()> exitAction);
  // Asks for the channel settings; runs `action` only on the oppo channel.
  static void AdIsOppo(std::function<void()> action);
  // Whole calendar days from start's date to end's (times of day dropped).
  static int AdDayDiff(dl::LocalSeconds start, dl::LocalSeconds end);
};

}  // namespace game
