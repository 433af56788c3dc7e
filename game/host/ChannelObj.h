/*
 * Carries the channel settings to a handler as one read-only value. The constructor takes its own
 * copies and there are no setters, so a later reply that changes the stored settings leaves an
 * existing object as it was. The references from mail() and entranceArr() last no longer than the
 * object, so a handler that keeps them must copy.
 */
#pragma once
// A snapshot of the host's per-store settings, handed to whoever asked for them.
#include <string>
#include <vector>

#include "game/host/Channel.h"

namespace game {

class ChannelObj {
 public:
  // The seven flags in a row are all bool, so the compiler accepts them in a wrong order; callers
  // must keep to this one.
  ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn,
             bool showMail, bool showAdIcon, bool showLogout, bool showExit, bool showSideCard, int safeSize,
             std::vector<bool> entranceArr)
      : initChannel_(initChannel),
        platform_(platform),
        mail_(std::move(mail)),
        moreGames_(moreGames),
        ysclBtn_(ysclBtn),
        showMail_(showMail),
        showAdIcon_(showAdIcon),
        showLogout_(showLogout),
        showExit_(showExit),
        showSideCard_(showSideCard),
        safeSize_(safeSize),
        entranceArr_(std::move(entranceArr)) {}

  Channel initChannel() const { return initChannel_; }
  Platform platform() const { return platform_; }
  const std::string& mail() const { return mail_; }
  bool moreGames() const { return moreGames_; }
  bool ysclBtn() const { return ysclBtn_; }
  bool showMail() const { return showMail_; }
  bool showAdIcon() const { return showAdIcon_; }
  bool showLogout() const { return showLogout_; }
  bool showExit() const { return showExit_; }
  bool showSideCard() const { return showSideCard_; }
  int safeSize() const { return safeSize_; }
  // Position carries the meaning here, so an entry must not be dropped or reordered.
  const std::vector<bool>& entranceArr() const { return entranceArr_; }

 private:
  Channel initChannel_;
  Platform platform_;
  std::string mail_;
  bool moreGames_, ysclBtn_, showMail_, showAdIcon_, showLogout_, showExit_, showSideCard_;
  int safeSize_;
  std::vector<bool> entranceArr_;
};

}  // namespace game
