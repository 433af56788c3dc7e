// pref set and pref delete fail, with the reason, when the save does not reach the disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Runs pref commands through the console and checks both the command's result and what a store
// then holds. Success is checked by opening a second PrefStore on the same file, which can only
// know what was written there. The failures come from a file locked by another SQLite connection
// and from a path that cannot be opened; in both, the value must stay in the running store.
class PrefCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsoleEnabled(false);
    registerEngineCommands(console, world, prefs, clock);
  }
  test::TempDir dir;
  // Built from dir, so it must be declared after it and before prefs.
  std::string file = dir.file("prefs.db");
  World world;
  PrefStore prefs{file};
  DeviceClock clock = DeviceClock::virtualAt(0);
  Console console;
};

TEST_F(PrefCommandsTest, SetSucceedsOnceTheValueIsOnDisk) {
  ASSERT_TRUE(console.execute("pref set TarvexCoins int 250").ok);
  EXPECT_EQ(PrefStore(file).getInt("TarvexCoins"), 250);
}

TEST_F(PrefCommandsTest, SetAndDeleteIntoALockedFileFailAndTheValueIsKept) {
  ASSERT_TRUE(console.execute("pref set TarvexCoins int 1").ok);
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  // The open exclusive transaction holds the lock until the COMMIT below, so saves in between find
  // the file busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE x(y)", nullptr, nullptr, nullptr), SQLITE_OK);
  const CommandResult set = console.execute("pref set TarvexCoins int 250");
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.error,
            "pref: not saved yet, the preference file is busy (database is locked); the value is kept and "
            "the save retried");
  EXPECT_FALSE(console.execute("pref delete Other").ok);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone, the kept 250 is written over the 1 from before.
  EXPECT_EQ(prefs.retryPending(), PrefStore::SaveResult::Saved);
  EXPECT_EQ(PrefStore(file).getInt("TarvexCoins"), 250);
}

TEST(PrefCommandsMemory, SetFailsWhenTheStoreCouldNotOpenItsFile) {
  log::setConsoleEnabled(false);
  test::TempDir dir;
  World world;
  // SQLite creates a missing file but not missing directories, so this open fails.
  PrefStore prefs{dir.file("missing/dir/prefs.db")};
  DeviceClock clock = DeviceClock::virtualAt(0);
  Console console;
  registerEngineCommands(console, world, prefs, clock);
  const CommandResult set = console.execute("pref set TarvexCoins int 250");
  EXPECT_FALSE(set.ok);
  EXPECT_NE(set.error.find("in memory only"), std::string::npos) << set.error;
  EXPECT_EQ(prefs.getInt("TarvexCoins"), 250) << "the run still has it";
}

}  // namespace
}  // namespace dl
