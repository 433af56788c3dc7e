#pragma once
// The string-command bridge to the host application. Requests go out through a transport with
// one call, send(command, argument); replies come back as (receiver object, method, argument)
// triples that are queued, possibly from another thread, and delivered on the main thread in
// the frame's lateFrame step as named messages — never inside send().
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace dl {

class HostTransport {
 public:
  virtual ~HostTransport() = default;
  virtual void send(const std::string& command, const std::string& argument) = 0;
  // Called once per frame on the main thread (hosts that animate overlays or count down).
  virtual void update(World&) {}
};

struct HostReply {
  std::string receiver;  // scene object name
  std::string method;
  std::string argument;
};

class HostBridge : public FrameSystem {
 public:
  // Replies longer than this are cut (and logged): a host must not exhaust memory.
  static constexpr std::size_t kMaxReplyBytes = 8u << 20;

  explicit HostBridge(World& world);
  ~HostBridge() override;

  void setTransport(HostTransport* transport) { transport_ = transport; }
  // The object replies go to when a caller names none (the game's reply receiver).
  void setDefaultReceiver(std::string name) { defaultReceiver_ = std::move(name); }
  const std::string& defaultReceiver() const { return defaultReceiver_; }
  HostTransport* transport() const { return transport_; }
  // Reads expired once the bridge is gone, for holders outside the world (class-wide facades).
  const LifeToken& lifeToken() const { return life_; }

  void send(const std::string& command, const std::string& argument);
  // Thread-safe: the host may answer from its own thread.
  void post(HostReply reply);

  // Commands sent so far and not yet taken (console `host sent`, tests).
  std::vector<std::pair<std::string, std::string>> takeSent();
  const std::vector<std::pair<std::string, std::string>>& sentLog() const { return sent_; }

  void lateFrame(World& world) override;
  // Delivers queued replies now (tests); the frame does it in lateFrame.
  void deliver(World& world);

 private:
  LifeToken life_ = makeLifeToken();
  World& world_;
  HostTransport* transport_ = nullptr;
  std::string defaultReceiver_ = "ClientIdeMessage";
  std::mutex mutex_;
  std::vector<HostReply> pending_;
  std::vector<HostReply> delivering_;
  std::vector<std::pair<std::string, std::string>> sent_;
};

// A host that answers nothing by itself: tests and scripts choose every reply.
class ScriptedHost : public HostTransport {
 public:
  void send(const std::string& command, const std::string& argument) override;
};

}  // namespace dl
