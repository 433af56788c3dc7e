#pragma once
// A host transport that keeps what the game sends, for tests to compare. Header only: it needs
// the platform module, which programs using it link anyway.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace dl::test {

class RecordingHost : public HostTransport {
 public:
  // (command, argument) in the order sent.
  using Sent = std::vector<std::pair<std::string, std::string>>;

  void send(const std::string& command, const std::string& argument) override {
    sent.emplace_back(command, argument);
  }
  // The commands alone.
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& s : sent) out.push_back(s.first);
    return out;
  }

  Sent sent;
};

}  // namespace dl::test
