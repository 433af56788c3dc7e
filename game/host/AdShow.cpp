/*
 * Turns ad placements and other requests into commands sent through ClientIdeSystem::Control.
 * Native placements share a command and differ by the code passed as text. The two channel queries
 * pass a handler instead, which receives the channel settings, and the alert picks its text by
 * LanguageManager::mLanguage.
 */
#include "game/host/AdShow.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/base/LanguageManager.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

void AdShow::AdCom() {
  ClientIdeSystem::Control("ADShowNative", "101");
}
void AdShow::AdPause() {
  // A pause sends two commands: the native ad with code 101 first, then the interstitial.
  AdCom();
  ClientIdeSystem::Control("TestADInterstitial");
}
void AdShow::AdLoad() {
  ClientIdeSystem::Control("ADShowNative", "102");
}
void AdShow::AdWin() {
  ClientIdeSystem::Control("TestADShowNative", "103");
}
void AdShow::AdLost() {
  ClientIdeSystem::Control("TestADShowNative", "104");
}
void AdShow::AdLevelChoose() {
  ClientIdeSystem::Control("ADShowNative", "105");
}
void AdShow::AdHome() {
  ClientIdeSystem::Control("ADShowNative", "106");
}
void AdShow::AdOther() {
  ClientIdeSystem::Control("ADShowNative", "107");
}
void AdShow::AdInGame() {
  ClientIdeSystem::Control("ADShowNative", "108");
}
void AdShow::AdInGamePause() {
  ClientIdeSystem::Control("ADShowNative", "109");
}
void AdShow::AdStartToGame() {
  ClientIdeSystem::Control("ADShowNative", "110");
}
void AdShow::AdLoadEnd() {
  ClientIdeSystem::Control("ADShowNative", "144");
}
void AdShow::AdQuit() {
  ClientIdeSystem::Control("ADShowQuit");
}
void AdShow::AdLogout() {
  ClientIdeSystem::Control("onLogout");
}
void AdShow::AdYscl() {
  ClientIdeSystem::Control("YinSiZhengCe");
}
void AdShow::AdMore() {
  ClientIdeSystem::Control("ADShowMoreExciting");
}
void AdShow::AdSideBar() {
  ClientIdeSystem::Control("onShowSideCardView");
}
void AdShow::AdVibShort() {
  ClientIdeSystem::Control("onVibrateShort");
}
void AdShow::AdVibLong() {
  ClientIdeSystem::Control("onVibrateLong");
}

std::string AdShow::AdFanYi(const std::string& ch, const std::string& en) {
  // A language other than Chinese gets the English text.
  return LanguageManager::mLanguage == Language::Chinese ? ch : en;
}

void AdShow::AdAlert(const std::string& ch, const std::string& en) {
  ClientIdeSystem::Control("ADShowAlert", AdFanYi(ch, en));
}

void AdShow::AdQuitFrom(std::function<void()> action, std::function<void()> exitAction) {
  // The callbacks are moved into the handler because the reply may come after this call has
  // returned and its parameters are gone.
  ClientIdeSystem::Control(
      "onChannelInfo",
      ChannelHandler([action = std::move(action), exitAction = std::move(exitAction)](const ChannelObj& c) {
        // An allowed exit with an empty action does nothing; it does not fall back to exitAction.
        if (c.showExit()) {
          if (action) action();
        } else if (exitAction) {
          exitAction();
        }
      }));
}

void AdShow::AdIsOppo(std::function<void()> action) {
  ClientIdeSystem::Control("onChannelInfo", ChannelHandler([action = std::move(action)](const ChannelObj& c) {
                             dl::log::info("{}", channelName(c.initChannel()));
                             if (c.initChannel() == Channel::oppo && action) action();
                           }));
}

int AdShow::AdDayDiff(dl::LocalSeconds start, dl::LocalSeconds end) {
  auto day = [](dl::LocalSeconds s) {
    // Integer division rounds toward zero, so times before the epoch need a step down: -1 / 86400
    // is 0, yet that second belongs to day -1.
    const dl::LocalSeconds d = s / 86400;
    return s < 0 && s % 86400 != 0 ? d - 1 : d;
  };
  // Day numbers are subtracted, not seconds: from 86399 to 86400 is one second but gives 1 - 0 =
  // 1. An end on an earlier date gives a negative count.
  const int days = static_cast<int>(day(end) - day(start));
  dl::log::info("{}-{}={}", dl::formatDateTime(start), dl::formatDateTime(end), days);
  return days;
}

}  // namespace game
