#pragma once
// Stands in for the game's host-reply receiver ("ClientIdeMessage") in engine tests: answers
// the replies a host sends and keeps them in order.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace dl::test {

class HostReplyLog : public Behaviour {
  DL_COMPONENT(HostReplyLog)
 public:
  // (method, argument) as received.
  std::vector<std::pair<std::string, std::string>> got;
  // "method argument" each.
  std::vector<std::string> lines() const;

  void callChannel(const std::string& s) { got.emplace_back("callChannel", s); }
  void callMsg(const std::string& s) { got.emplace_back("callMsg", s); }
  void callFail(const std::string& s) { got.emplace_back("callFail", s); }
  void callImgArr(const std::string& s) { got.emplace_back("callImgArr", s); }
  void callYSVal(const std::string& s) { got.emplace_back("callYSVal", s); }
  void callNaviteData(const std::string& s) { got.emplace_back("callNaviteData", s); }
  void callIconNaviteData(const std::string& s) { got.emplace_back("callIconNaviteData", s); }
  void callAcceptOperate(const std::string& s) { got.emplace_back("callAcceptOperate", s); }
};

}  // namespace dl::test
