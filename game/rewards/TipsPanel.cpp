/*
 * Shows one prize and waits for it to be collected. UpdateContext fills in the text and the
 * picture, either from a prize type with a count and a callback or from a ready name and icon;
 * Collect then runs the stored callback and closes the pop-up.
 */
#include "game/rewards/TipsPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(TipsPanel, BasePanel) {
  t.field("image", &TipsPanel::image);
  t.field("countText", &TipsPanel::countText);
  t.field("getBtn", &TipsPanel::getBtn);
  t.field("sprites", &TipsPanel::sprites);
  t.message("Collect", &TipsPanel::Collect);
}

void TipsPanel::Init() {
  OnClickWithSound(getBtn, [this] { Collect(); });
}

void TipsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
  if (countText) countText->text = std::to_string(count);
  GetImg(type);
  GetAction = std::move(cellBack);
}

void TipsPanel::UpdateContext(const std::string& name, const std::string& icon) {
  if (countText) countText->text = name;
  if (image) image->sprite = icon;
}

void TipsPanel::GetImg(int type) {
  if (!image) return;
  // Type 2 is stamina and takes the second sprite; any other type takes the first.
  const std::size_t index = type == 2 ? 1 : 0;
  // A sprite list that is too short leaves the previous picture in place.
  if (index < sprites.size()) image->sprite = sprites[index];
  image->setNativeSize();
}

void TipsPanel::Collect() {
  // Cleared before it runs: a callback that opens the next prize may set a new one.
  std::function<void()> action = std::move(GetAction);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  GetAction = nullptr;
  if (action) action();
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<TipsPanel>();
}

}  // namespace game
