// The console's panel command: the developer's way to a panel no screen opens.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/rewards/RewardFixture.h"

namespace game {
namespace {

using PanelCommandsTest = test::RewardFixture;

// Drives the panel command through a full round: show, list, hide, and hide again. A successful
// show or hide answers with an empty string, while the bare command lists the live panels.
TEST_F(PanelCommandsTest, ShowsListsAndHidesPanelsByClassName) {
  menu();
  EXPECT_EQ(m.run("panel show UnlockPanel"), "");
  m.frames(2);
  EXPECT_TRUE(live("UnlockPanel"));
  const std::string listed = m.run("panel");
  EXPECT_NE(listed.find("UnlockPanel"), std::string::npos) << listed;
  EXPECT_NE(listed.find("MainPanel"), std::string::npos) << listed;
  EXPECT_EQ(m.run("panel hide UnlockPanel"), "");
  m.seconds(0.7);
  EXPECT_EQ(ui().panelDic.count("UnlockPanel"), 0u);
  EXPECT_EQ(m.run("panel hide UnlockPanel"), "") << "hiding a panel that is not live does nothing";
}

TEST_F(PanelCommandsTest, RefusesWhatItCannotDo) {
  menu();
  // An unknown panel, an unknown verb, a missing name and one name too many.
  for (const char* line :
       {"panel show NoSuchPanel", "panel open SignPanel", "panel show", "panel show A B"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(m.run(line).rfind("error: ", 0), 0u);
  }
  // A refused show must not leave an empty entry behind.
  EXPECT_EQ(ui().panelDic.count("NoSuchPanel"), 0u);
}

}  // namespace
}  // namespace game
