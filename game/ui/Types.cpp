/*
 * Calls staticType() on each component class of the UI layer, from the music, button and
 * screen-fitting helpers to the panels. BasePanel comes before the panel classes here, and
 * LoadBarPanel before StartPanel, which derives from it. UIManager takes a panel's key and
 * template name from the name of that same static type, so a new panel class belongs in this list
 * as well.
 */
#include "game/ui/Types.h"

#include "game/ui/AdBtnAnime.h"
#include "game/ui/AdaptScreen.h"
#include "game/ui/BKMusic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ButtonAnime.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/DisplayPanel.h"
#include "game/ui/ExitPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LevelPanel.h"
#include "game/ui/LoadBarPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/LogoutPanel.h"
#include "game/ui/LostPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SidebarPanel.h"
#include "game/ui/StartPanel.h"
#include "game/ui/WinPanel.h"

namespace game {

void registerUiTypes() {
  BKMusic::staticType();
  BasePanel::staticType();
  ButtonAnime::staticType();
  AdaptScreen::staticType();
  AdBtnAnime::staticType();
  GamePanel::staticType();
  WinPanel::staticType();
  LostPanel::staticType();
  PausePanel::staticType();
  LoadBarPanel::staticType();
  LoadPanel::staticType();
  StartPanel::staticType();
  MainPanel::staticType();
  LevelPanel::staticType();
  SettingPanel::staticType();
  ControlsPanel::staticType();
  DisplayPanel::staticType();
  ExitPanel::staticType();
  LogoutPanel::staticType();
  SidebarPanel::staticType();
}

}  // namespace game
