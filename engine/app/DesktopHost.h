#pragma once
// The host application of desktop builds: what a phone's host app would do for the game, done
// with local files and the game's own window.
//   <data>/host/channel.json     channel settings (written with defaults on first run)
//   <data>/host/splash1.png ...  pictures for "CustomizeImg" slots (png or jpg; none = empty)
//   <data>/host/privacy.txt      privacy text ("-1" is answered when missing)
//   <data>/host/native.json      native-ad data for "ADShowNative" (and native-icon.json)
// Picture addresses in the native-ad files may be relative to <data>/host; the game gets them
// as full paths. Rewarded videos and toasts are shown by a front end (the window's overlay,
// HostOverlay); without one a video counts as watched after its countdown and a toast is a
// log line.
#include <functional>
#include <string>

#include "engine/platform/HostBridge.h"

namespace dl {

class DesktopHost : public HostTransport {
 public:
  // What the window shows for the host. Both calls return at once; `done` runs later.
  class FrontEnd {
   public:
    virtual ~FrontEnd() = default;
    // A rewarded video of `seconds`; done(true) when watched to the end, done(false) when closed.
    virtual void showVideo(const std::string& tag, float seconds, std::function<void(bool)> done) = 0;
    virtual void showToast(const std::string& text, float seconds) = 0;
    // Once a frame on the main thread, before the frame's replies are delivered.
    virtual void update(World&) {}
  };

  static constexpr float kVideoSeconds = 5.0f;
  static constexpr float kToastSeconds = 2.0f;

  DesktopHost(HostBridge& bridge, const std::string& dataDir);

  void setFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  // Called for "ADShowQuit".
  void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

  void send(const std::string& command, const std::string& argument) override;
  void update(World& world) override;

  // The channel settings file's content (a JSON object), creating it with defaults if missing.
  std::string channelSettings();
  static std::string defaultChannelSettings();
  // A host file's native-ad data with its relative picture addresses made full paths; text
  // that is not such data is passed on as it is, for the game to refuse.
  std::string nativeData(const std::string& name) const;

 private:
  void reply(const std::string& method, const std::string& argument);
  // The file's content; "" when it is missing, not a plain file or too large to be a reply.
  std::string readHostFile(const std::string& name) const;
  std::string fullAddress(const std::string& address) const;

  HostBridge& bridge_;
  std::string hostDir_;
  FrontEnd* frontEnd_ = nullptr;
  std::function<void()> quit_;
  // A video without a front end: real seconds left before it counts as watched.
  float pendingVideo_ = -1.0f;
};

}  // namespace dl
