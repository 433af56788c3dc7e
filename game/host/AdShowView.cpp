/*
 * Connects the corner's buttons to host commands and shows or hides its parts by the channel
 * settings. onCreate adds the listeners, onStart asks for the settings, and apply runs when they
 * arrive, skipping parts the layout left null.
 */
#include "game/host/AdShowView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/AdShow.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/host/HostText.h"

namespace game {

DL_REGISTER_COMPONENT(AdShowView, dl::Behaviour) {
  t.field("policyButton", &AdShowView::policyButton);
  t.field("moreButton", &AdShowView::moreButton);
  t.field("resButton", &AdShowView::resButton);
  t.field("emailText", &AdShowView::emailText);
}

void AdShowView::onCreate() {
  if (policyButton) policyButton->onClick.addListener([] { AdShow::AdYscl(); });
  if (moreButton) moreButton->onClick.addListener([] { AdShow::AdMore(); });
}

void AdShowView::onStart() {
  // The view may be gone when the reply comes; the Ref then yields null and apply is skipped.
  dl::Ref<AdShowView> self(this);
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& c) {
                             if (AdShowView* v = self.get()) v->apply(c);
                           }));
}

void AdShowView::apply(const ChannelObj& c) {
  if (policyButton) policyButton->object().setActive(c.ysclBtn());
  if (moreButton) moreButton->object().setActive(c.moreGames());
  if (resButton) resButton->object().setActive(c.showLogout());
  if (emailText) {
    emailText->object().setActive(c.showMail());
    // The limit applies to the address alone, before the label in front is added.
    emailText->text = AdShow::AdFanYi("客服邮箱:", "Email:") + clipHostText(c.mail(), kMaxMailBytes);
  }
}

}  // namespace game
