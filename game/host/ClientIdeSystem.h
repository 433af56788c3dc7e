#pragma once
// Sends requests to the host and files their reply handlers on the receiver.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace dl {
class HostBridge;
}

namespace game {

class ChannelObj;

using BoolHandler = std::function<void(bool)>;
using StringHandler = std::function<void(const std::string&)>;
using StringListHandler = std::function<void(const std::vector<std::string>&)>;
// Gets the sprite to show: a picture key the UI can draw, or "" for none.
using ImageHandler = std::function<void(const std::string& sprite)>;
using ChannelHandler = std::function<void(const ChannelObj&)>;

class ClientIdeSystem {
 public:
  // The bridge every request goes through (installed once at start-up).
  static void UseBridge(dl::HostBridge* bridge);

  // Performs the host call.
  static void ClientCell(const std::string& name, const std::string& parameter);

  static void Control(const std::string& name);
  static void Control(const std::string& name, int value);
  static void Control(const std::string& name, const std::string& value);
  static void Control(const std::string& name, const char* value) { Control(name, std::string(value)); }
  static void Control(const std::string& name, const std::string& value, BoolHandler handler);
  static void Control(const std::string& name, const std::string& value, bool test, BoolHandler handler);
  // The test switches take exactly a bool: a lambda or a pointer must never pass for one.
  template <std::same_as<bool> B>
  static void Control(const std::string& name, const std::string& value, B test) {
    ControlTest(name, value, test);
  }
  template <std::same_as<bool> B>
  static void Control(const std::string& name, B test) {
    ControlTest(name, std::string(), test);
  }
  static void Control(const std::string& name, StringHandler handler);
  static void Control(const std::string& name, StringListHandler handler);
  static void Control(const std::string& name, const std::string& value, ImageHandler handler);
  static void Control(const std::string& name, int value, ImageHandler handler);
  // The same for a screen that may go before the answer comes: its waiter goes with it, so
  // the answer is kept for the next one that asks.
  static void Control(const std::string& name, int value, ImageHandler handler, const dl::LifeToken& owner);
  static void Control(const std::string& name, ChannelHandler handler);
  static void Control(const std::string& name, const std::string& value, ChannelHandler handler);

 private:
  static void ControlTest(const std::string& name, const std::string& value, bool test);
  static inline dl::HostBridge* bridge_ = nullptr;
  // The bridge's own life: a bridge gone with its application is no bridge (another application
  // in the same process may not have installed one).
  static inline std::weak_ptr<const bool> bridgeLife_;
};

}  // namespace game
