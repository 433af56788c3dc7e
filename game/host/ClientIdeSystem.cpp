/*
 * Turns each request into one host call, a name with one string. Numbers become decimal text, and
 * a request with nothing to pass sends an empty string. The Control overloads log the call, file
 * any reply handler on the shared ClientIdeMessage instance, and end in ClientCell, which hands
 * the call to the bridge. The handler is filed before the send, so a reply that came during the
 * send would already find it.
 */
#include "game/host/ClientIdeSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "game/host/ClientIdeMessage.h"

namespace game {
namespace {

// Both names are needed because the test overload adds its prefix first: "ADShowVideo" with test
// true reaches this check as "TestADShowVideo".
bool isVideo(const std::string& name) {
  return name == "ADShowVideo" || name == "TestADShowVideo";
}

// Null means the handler can't be filed; callers then skip the filing but still send the request.
ClientIdeMessage* receiver(const std::string& name) {
  if (!ClientIdeMessage::Instance) dl::log::error("host: no receiver for the reply to {}", name);
  return ClientIdeMessage::Instance;
}

void logSend(const std::string& name, const std::string& value) {
  dl::log::info("{} {}", name, value);
}

}  // namespace

void ClientIdeSystem::UseBridge(dl::HostBridge* bridge) {
  bridge_ = bridge;
  // Kept beside the raw pointer, which can't tell by itself that the bridge was destroyed. A null
  // bridge clears both.
  bridgeLife_ = bridge ? std::weak_ptr<const bool>(bridge->lifeToken()) : std::weak_ptr<const bool>();
}

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
  // Must come before the pointer is used: an expired token means the bridge is gone, and this call
  // then takes the error path below.
  if (bridge_ && bridgeLife_.expired()) bridge_ = nullptr;
  if (!bridge_) {
    dl::log::error("host: no bridge; {} not sent", name);
    return;
  }
  bridge_->send(name, parameter);
}

void ClientIdeSystem::Control(const std::string& name) {
  Control(name, std::string());
}

void ClientIdeSystem::Control(const std::string& name, int value) {
  Control(name, std::to_string(value));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& value) {
  logSend(name, value);
  ClientCell(name, value);
}

void ClientIdeSystem::Control(const std::string& name, const std::string& value, BoolHandler handler) {
  logSend(name, value);
  // Only videos answer with a bool; a newer request replaces a waiting handler.
  if (isVideo(name))
    if (ClientIdeMessage* r = receiver(name)) r->Action = std::move(handler);
  ClientCell(name, value);
}

void ClientIdeSystem::Control(const std::string& name, const std::string& value, bool test,
                              BoolHandler handler) {
  Control(test ? "Test" + name : name, value, std::move(handler));
}

void ClientIdeSystem::ControlTest(const std::string& name, const std::string& value, bool test) {
  Control(test ? "Test" + name : name, value);
}

void ClientIdeSystem::Control(const std::string& name, StringHandler handler) {
  logSend(name, "");
  if (ClientIdeMessage* r = receiver(name)) r->ActionString = std::move(handler);
  ClientCell(name, "");
}

void ClientIdeSystem::Control(const std::string& name, StringListHandler handler) {
  logSend(name, "");
  if (ClientIdeMessage* r = receiver(name)) r->ActionAb = std::move(handler);
  ClientCell(name, "");
}

void ClientIdeSystem::Control(const std::string& name, const std::string& value, ImageHandler handler) {
  logSend(name, value);
  if (ClientIdeMessage* r = receiver(name)) {
    r->ActionIMG.push_back(std::move(handler));
    // Pushed together with the handler, since entry i here describes handler i in ActionIMG. A
    // request with the number 3 files the slot "3".
    r->ActionIMGSlot.push_back({value, {}, false});
  }
  ClientCell(name, value);
}

void ClientIdeSystem::Control(const std::string& name, int value, ImageHandler handler) {
  Control(name, std::to_string(value), std::move(handler));
}

void ClientIdeSystem::Control(const std::string& name, int value, ImageHandler handler,
                              const dl::LifeToken& owner) {
  Control(name, std::to_string(value), std::move(handler));
  if (ClientIdeMessage* r = ClientIdeMessage::Instance; r && !r->ActionIMGSlot.empty()) {
    r->ActionIMGSlot.back().owner = owner;
    // An empty weak pointer also reads as expired, so this flag is what tells a waiter whose owner
    // is gone from one that never named an owner.
    r->ActionIMGSlot.back().owned = true;
  }
}

void ClientIdeSystem::Control(const std::string& name, ChannelHandler handler) {
  Control(name, std::string(), std::move(handler));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& value, ChannelHandler handler) {
  logSend(name, value);
  if (ClientIdeMessage* r = receiver(name)) r->ActionCh.push_back(std::move(handler));
  ClientCell(name, value);
}

}  // namespace game
