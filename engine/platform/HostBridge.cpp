/*
 * Passes commands to the host through a transport and brings its replies back as messages to scene
 * objects. Outgoing commands are also kept in a log until taken. Replies wait in a queue guarded
 * by a mutex, and lateFrame updates the transport before delivering, so replies it posts during
 * that update arrive in the same frame.
 */
#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"

namespace dl {

HostBridge::HostBridge(World& world) : world_(world) {
  world_.provide<HostBridge>(this);
  world_.addSystem(*this);
}

HostBridge::~HostBridge() {
  world_.removeSystem(*this);
  // Another bridge may have been provided since; only our own entry is withdrawn.
  if (world_.service<HostBridge>() == this) world_.provide<HostBridge>(nullptr);
}

void HostBridge::send(const std::string& command, const std::string& argument) {
  sent_.emplace_back(command, argument);
  // Bounds the log when nobody takes it: the 4097th entry drops the oldest 2048 and leaves 2049.
  if (sent_.size() > 4096) sent_.erase(sent_.begin(), sent_.begin() + 2048);
  if (transport_)
    transport_->send(command, argument);
  else
    log::warn("host: no transport; '{}' not sent", command);
}

std::vector<std::pair<std::string, std::string>> HostBridge::takeSent() {
  std::vector<std::pair<std::string, std::string>> out;
  out.swap(sent_);
  return out;
}

void HostBridge::post(HostReply reply) {
  if (reply.argument.size() > kMaxReplyBytes) {
    log::warn("host reply {} cut from {} to {} bytes", reply.method, reply.argument.size(), kMaxReplyBytes);
    reply.argument.resize(kMaxReplyBytes);
  }
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(reply));
}

void HostBridge::lateFrame(World& world) {
  if (transport_) transport_->update(world);
  deliver(world);
}

void HostBridge::deliver(World& world) {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    // Swapping keeps the lock short and lets handlers run without it, so a handler may call post()
    // without deadlock.
    delivering_.swap(pending_);
  }
  // Replies posted while delivering (a handler that sends again) wait for the next frame.
  for (const HostReply& r : delivering_) {
    // Looked up at delivery, so the receiver need not exist when the reply is posted.
    SceneObject* target = world.find(r.receiver);
    if (!target) {
      log::warn("host reply {} for '{}': no such object", r.method, r.receiver);
      continue;
    }
    world.sendMessage(*target, r.method, r.argument);
  }
  delivering_.clear();
}

// The game's facade already logs every request once; the bridge keeps it for `host sent`.
void ScriptedHost::send(const std::string& /*command*/, const std::string& /*argument*/) {}

}  // namespace dl
