/*
 * Binds each reply method to a message name, so a reply delivered by name ends up in the received
 * list, which can then be read back as text.
 */
#include "tests/support/HostReplyLog.h"

namespace dl::test {

DL_REGISTER_COMPONENT(HostReplyLog, Behaviour) {
  t.message("callChannel", &HostReplyLog::callChannel);
  t.message("callMsg", &HostReplyLog::callMsg);
  t.message("callFail", &HostReplyLog::callFail);
  t.message("callImgArr", &HostReplyLog::callImgArr);
  t.message("callYSVal", &HostReplyLog::callYSVal);
  t.message("callNaviteData", &HostReplyLog::callNaviteData);
  t.message("callIconNaviteData", &HostReplyLog::callIconNaviteData);
  t.message("callAcceptOperate", &HostReplyLog::callAcceptOperate);
}

std::vector<std::string> HostReplyLog::lines() const {
  std::vector<std::string> out;
  // An empty argument still leaves the separating space, as in "callFail ".
  for (const auto& [method, argument] : got) out.push_back(method + " " + argument);
  return out;
}

}  // namespace dl::test
