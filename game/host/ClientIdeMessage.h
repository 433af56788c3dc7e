#pragma once
// Receives the host's replies (named calls with one string) and serves the waiting handlers.
// One receiver lives for the whole process.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/host/Channel.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

class ClientIdeMessage : public dl::Behaviour {
  DL_COMPONENT(ClientIdeMessage)
 public:
  static inline ClientIdeMessage* Instance = nullptr;

  // Reply handlers: single slots for videos and strings, queues for images and channels.
  BoolHandler Action;
  std::deque<ImageHandler> ActionIMG;
  // What each waiting image handler asked for, in step with ActionIMG: its slot, and the
  // component it serves when it named one (a waiter whose owner is gone is dropped unserved).
  struct ImageWaiter {
    std::string slot;
    std::weak_ptr<const bool> owner;
    bool owned = false;
  };
  std::deque<ImageWaiter> ActionIMGSlot;
  std::deque<ChannelHandler> ActionCh;
  StringHandler ActionString;
  StringListHandler ActionAb;

  // The last channel settings.
  Channel initChannel = Channel::Null;
  std::string mail;
  bool showMail = false, moreGames = false, ysclBtn = false, showAdIcon = false, showLogout = false,
       showExit = false, showAdView = false, showAdIconView = false, showSideCard = false;
  std::vector<bool> entranceArr;
  Platform platform = Platform::Null;
  int safeSize = 0;

  // Default pictures of the "CustomizeImg" slots 1.. (sprite keys set in data).
  std::vector<std::string> customizeImgArr;

  // Replies.
  void callMsg(const std::string& s);
  void callFail(const std::string& s);
  void callChannel(const std::string& json);
  void callImgArr(const std::string& s);
  void callYSVal(const std::string& t);
  void callAbPath(const std::string& list);
  void callSHowPP(const std::string& j);
  void callAcceptOperate(const std::string& type);
  void callNaviteData(const std::string& json);
  void callIconNaviteData(const std::string& json);
  void hideNavite();
  void hideIconNavite();
  void IconSetActive(const std::string& s);
  void abMask(const std::string& v);

  ChannelObj currentChannel() const;

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void resetChannel();
};

}  // namespace game
