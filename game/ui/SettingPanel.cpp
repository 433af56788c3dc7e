/*
 * Runs the settings panel of the menu. Init asks the host for its channel settings and wires the
 * buttons; the answer reaches ApplyChannel, which decides whether the log-out button and the
 * e-mail line are shown. Each time the panel is shown it reads the music and sound volumes from
 * BrawnManager and picks one button of each open/close pair. The music buttons drive BKMusic, and
 * the remaining ones open other panels through the UI manager or close this one.
 */
#include "game/ui/SettingPanel.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/BKMusic.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/DisplayPanel.h"
#include "game/ui/ExitPanel.h"
#include "game/ui/LogoutPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(SettingPanel, BasePanel) {
  t.field("closeBtn", &SettingPanel::closeBtn);
  t.field("musicOpenBtn", &SettingPanel::musicOpenBtn);
  t.field("musicCloseBtn", &SettingPanel::musicCloseBtn);
  t.field("soundOpenBtn", &SettingPanel::soundOpenBtn);
  t.field("soundCloseBtn", &SettingPanel::soundCloseBtn);
  t.field("exitBtn", &SettingPanel::exitBtn);
  t.field("logoutBtn", &SettingPanel::logoutBtn);
  t.field("email", &SettingPanel::email);
  t.field("controlsBtn", &SettingPanel::controlsBtn);
  t.field("displayBtn", &SettingPanel::displayBtn);
}

namespace {
void show(dl::Button* b, bool on) {
  if (b) b->object().setActive(on);
}
}  // namespace

// Only a volume of exactly 0 counts as off. At 0 the open button of a pair is shown and the close
// button hidden; at 0.5, or any other value, it is the other way round.
void SettingPanel::ShowAudioState() {
  BrawnManager& bm = BrawnManager::Instance();
  // The "open" button shows while the audio is off: it is the way to turn it on.
  const bool musicOff = bm.MusicValue() == 0.0f;
  show(musicOpenBtn, musicOff);
  show(musicCloseBtn, !musicOff);
  const bool soundOff = bm.SoundValue() == 0.0f;
  show(soundOpenBtn, soundOff);
  show(soundCloseBtn, !soundOff);
}

void SettingPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // Read again at every showing, because the stored volumes may have changed since the last one.
  ShowAudioState();
  AdShow::AdWin();
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void SettingPanel::ApplyChannel(const ChannelObj& channel) {
  show(logoutBtn, channel.showLogout());
  if (email) {
    email->object().setActive(channel.showMail());
    // The label is put together when the host's answer arrives, in the language set at that
    // moment.
    email->text = std::string(LanguageManager::mLanguage == Language::Chinese ? "客服邮箱:" : "Email:") +
                  channel.mail();
  }
  const Channel c = channel.initChannel();
  if (c == Channel::oppo || c == Channel::oppo_rpk || c == Channel::oppo_o_rpk) {
    show(musicOpenBtn, false);
    show(musicCloseBtn, false);
    show(soundOpenBtn, false);
    show(soundCloseBtn, false);
  }
}

void SettingPanel::Init() {
  dl::Ref<SettingPanel> self(this);
  // The handler holds a Ref instead of this, so an answer that comes after the panel is destroyed
  // does nothing.
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& channel) {
                             if (SettingPanel* p = self.get()) p->ApplyChannel(channel);
                           }));
  HideOnClickWithSound<SettingPanel>(closeBtn);
  // Shows the exit panel the manager hands back; if it has none, the click only makes its sound.
  OnClickWithSound(exitBtn, [] {
    if (UIManager* ui = UIManager::Instance())
      if (ExitPanel* exit = ui->GetPanel<ExitPanel>()) exit->ShowPanel();
  });
  OnClickWithSound(controlsBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<ControlsPanel>();
  });
  OnClickWithSound(displayBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<DisplayPanel>();
  });
  OnClickWithSound(logoutBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<LogoutPanel>();
  });
  // The pair is flipped directly instead of through ShowAudioState, so the buttons do not depend
  // on when the stored volume changes.
  OnClickWithSound(musicOpenBtn, [this] {
    show(musicCloseBtn, true);
    show(musicOpenBtn, false);
    if (BKMusic* music = BKMusic::Instance()) music->OpenSounds();
  });
  OnClickWithSound(musicCloseBtn, [this] {
    show(musicCloseBtn, false);
    show(musicOpenBtn, true);
    if (BKMusic* music = BKMusic::Instance()) music->StopSounds();
  });
}

}  // namespace game
