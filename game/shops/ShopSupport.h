#pragma once
// What the shops share: item keys, the panels they open by class name, the main panel's coin
// text and the message pop-up.
#include <string>

namespace game {

inline constexpr const char* kGetCoinsPanel = "GetCoinsPanel";
inline constexpr const char* kUnlockPanel = "UnlockPanel";

// An item's store key: the shop's prefix followed by the item id in decimal ("Vantorq" + 2).
std::string ItemKey(const std::string& prefix, int id);

// Opens a panel by class name; one without a template opens nothing.
void OpenPanel(const char* className);
void ClosePanel(const char* className);

// The main panel's coin text, when the hub is open (a closed hub reads the balance when made).
void RefreshMainCoins();

// The one-message pop-up with `text`.
void ShowMessage(const std::string& text);

}  // namespace game
