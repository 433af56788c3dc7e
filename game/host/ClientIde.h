/*
 * Holds the names exchanged with the host as compile-time strings. A constant's own name matters
 * inside the program alone, while its text is what crosses to the host, and the two can differ, as
 * Yscl and "YinSiZhengCe" do. Changing a text therefore changes the contract.
 */
#pragma once
// Command and reply names of the host contract, and the host-pushed operation types.

namespace game {

struct ClientIde {
  static constexpr const char* Img = "CustomizeImg";
  static constexpr const char* Interstitial = "ADInterstitial";
  static constexpr const char* Video = "ADShowVideo";
  static constexpr const char* NativeNt = "ADShowNativeNt";
  static constexpr const char* Native = "ADShowNative";
  static constexpr const char* iconNative = "showIconNavtive";
  static constexpr const char* HideNative = "ADHideNative";
  static constexpr const char* Quit = "ADShowQuit";
  static constexpr const char* MoreExciting = "ADShowMoreExciting";
  static constexpr const char* Yscl = "YinSiZhengCe";
  static constexpr const char* YsclVal = "YinSiZhengCeVal";
  static constexpr const char* Alert = "ADShowAlert";
  static constexpr const char* Toast = "ADShowTost";
  // ClientIdeMessage sends this text once it is ready to take replies.
  static constexpr const char* Ready = "onReady";
  // Answered through callChannel, which serves one waiting handler per reply.
  static constexpr const char* ChannelInfo = "onChannelInfo";
  static constexpr const char* Logout = "onLogout";
  static constexpr const char* ABPath = "onAbPath";
  static constexpr const char* ReqOperate = "onReqOperate";
  static constexpr const char* onSideBar = "onShowSideCardView";
  static constexpr const char* onInit = "onInit";
  static constexpr const char* EnterGame = "onEnterGame";
  static constexpr const char* vibShort = "onVibrateShort";
  static constexpr const char* vibLong = "onVibrateLong";
  // AdShow sends this text for its win and lost placements, with codes 103 and 104.
  static constexpr const char* TestNative = "TestADShowNative";
  static constexpr const char* TestInterstitial = "TestADInterstitial";
  static constexpr const char* TestVideo = "TestADShowVideo";
};

// callAcceptOperate hands the host's operation text on unchanged, so spaces and capitals count in
// a comparison with these.
struct JOperate {
  static constexpr const char* LBR = "Lucky bag rain";
  static constexpr const char* RP = "Random props";
};

}  // namespace game
