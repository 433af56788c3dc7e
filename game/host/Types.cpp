/*
 * Gathers the host types in one place: a single call to registerHostTypes() runs staticType() on
 * each type listed. The list is kept by hand, so a new host type gets its call from here only once
 * its header and its line are added.
 */
#include "game/host/Types.h"

#include "game/host/ADCanvasIconInfo.h"
#include "game/host/ADCanvasInfo.h"
#include "game/host/AdShowIcon.h"
#include "game/host/AdShowNotBtnView.h"
#include "game/host/AdShowSideBar.h"
#include "game/host/AdShowTurn.h"
#include "game/host/AdShowView.h"
#include "game/host/ChannelWidget.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/JADMask.h"
#include "game/host/JPrivacyPolicy.h"
#include "game/host/NativeAdView.h"

namespace game {

void registerHostTypes() {
  ClientIdeMessage::staticType();
  JPrivacyPolicy::staticType();
  JPPDetails::staticType();
  JOperateFunction::staticType();
  NativeAdView::staticType();
  ADCanvasInfo::staticType();
  ADCanvasIconInfo::staticType();
  AdShowNotBtnView::staticType();
  ChannelWidget::staticType();
  AdShowIcon::staticType();
  AdShowSideBar::staticType();
  AdShowTurn::staticType();
  AdShowView::staticType();
  JADMask::staticType();
}

}  // namespace game
