#include "game/ui/Types.h"

#include "game/ui/AdBtnAnime.h"
#include "game/ui/AdaptScreen.h"
#include "game/ui/BKMusic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ButtonAnime.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LoadBarPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/LostPanel.h"
#include "game/ui/PausePanel.h"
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
}

}  // namespace game
