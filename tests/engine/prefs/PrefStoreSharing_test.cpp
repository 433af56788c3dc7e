// A store shared with other processes: locks held by others, two writers on one file, a damaged
// file with readable rows, and a read-only place (also when the tests run as root).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using Notice = PrefStore::Notice;
using SaveResult = PrefStore::SaveResult;

// Matches a fragment anywhere in a line, so callers need not spell out a whole message. The search
// covers at most the last 4096 lines.
bool logHas(const std::string& needle) {
  for (const auto& line : log::tail(4096))
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

// Another program holding the file: a plain connection in an open transaction of the given kind.
class Holder {
 public:
  // The text in begin decides which lock is taken. The check is an EXPECT because gtest's ASSERT
  // macros return from the function, which a constructor does not allow.
  Holder(const std::string& file, const char* begin) {
    sqlite3_open(file.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // A write makes the lock real (an EXCLUSIVE lock shuts readers out too).
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS other(x)", nullptr, nullptr, nullptr);
  }
  ~Holder() { release(); }
  // Can be called twice: the first call clears db_, so the destructor does nothing after a test
  // has released the lock itself. The commit keeps the table other in the file, so stores opened
  // later find a foreign table beside their own.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Clears the log before each test, so the searches for log lines cannot match what an earlier test
// left behind.
class PrefStoreSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsoleEnabled(false);
    log::clearTail();
  }
  test::TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one
  // calls into dir.
  std::string file = dir.file("prefs.db");
};

TEST_F(PrefStoreSharing, ASaveIntoALockedFileWaitsIsReportedAndReachesTheDiskLater) {
  PrefStore store(file);
  store.setInt("coins", 1);
  ASSERT_EQ(store.save(), SaveResult::Saved);
  // Empties the notice list, so the checks below see only what the lock causes.
  store.takeNotices();
  {
    // An exclusive transaction keeps the store from writing until the closing brace of this block
    // destroys the holder.
    Holder other(file, "BEGIN EXCLUSIVE");
    store.setInt("coins", 500);
    store.setString("gun", "sniper");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(store.save(), SaveResult::Waiting);
    std::printf("a save into a locked file came back after %.1f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    EXPECT_NE(store.lastError().find("locked"), std::string::npos) << store.lastError();
    // Two keys wait, coins and gun. The earlier coins = 1 is already on disk and is not counted.
    EXPECT_EQ(store.waitingWrites(), 2u);
    // A short wait is not worth a word to the player; a long one is, once.
    EXPECT_TRUE(store.takeNotices().empty());
    // Forty refused retries are enough to turn the short wait into a long one. The exact
    // comparison that follows also shows that the notice comes once and not once for each retry.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(store.retryPending(), SaveResult::Waiting);
    EXPECT_EQ(store.takeNotices(), std::vector<Notice>{Notice::SaveDelayed});
    EXPECT_TRUE(logHas("prefs: saving " + file + " must wait (database is locked); 2 values are kept"));
    // The run still sees what it saved.
    EXPECT_EQ(store.getInt("coins"), 500);
  }
  // The holder is gone with its scope, so one retry writes both values. The notice about catching
  // up answers the earlier one about the delay.
  EXPECT_EQ(store.retryPending(), SaveResult::Saved);
  EXPECT_EQ(store.waitingWrites(), 0u);
  EXPECT_EQ(store.takeNotices(), std::vector<Notice>{Notice::SaveCaughtUp});
  // A second store has to read the file, so it proves the values left the first store's memory.
  PrefStore other(file);
  EXPECT_EQ(other.getInt("coins"), 500);
  EXPECT_EQ(other.getString("gun"), "sniper");
}

TEST_F(PrefStoreSharing, SavesStillWaitingAtCloseAreWrittenOnceTheLockGoes) {
  {
    auto store = std::make_unique<PrefStore>(file);
    store->setInt("coins", 77);
    store->save();
    auto other = std::make_unique<Holder>(file, "BEGIN EXCLUSIVE");
    // The delete is saved too, so it waits along with level and has to reach the file as well. If
    // it were dropped, coins would turn up again below.
    store->deleteAll();
    store->setInt("level", 3);
    ASSERT_EQ(store->save(), SaveResult::Waiting);
    store->setInt("unsaved", 1);  // never saved: dropped at close as a crash would
    // The lock must be released from another thread, because this one is blocked inside the
    // store's destructor meanwhile. The lambda holds other by reference, so the join has to come
    // before the end of the block.
    std::thread release([&other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->release();
    });
    // The close waits for the lock rather than dropping the saved values.
    store.reset();
    release.join();
  }
  PrefStore reopened(file);
  // One comparison covers three outcomes: coins was deleted, level was written and unsaved was
  // dropped.
  EXPECT_EQ(reopened.keys(), std::vector<std::string>{"level"});
  EXPECT_EQ(reopened.getInt("level"), 3);
}

// The lock is taken before the store is opened, so it is the constructor that has to sit out the
// 1500 ms.
TEST_F(PrefStoreSharing, ALockHeldForASecondAtStartUpIsWaitedFor) {
  {
    PrefStore seed(file);
    seed.setInt("coins", 900);
    seed.save();
  }
  auto other = std::make_unique<Holder>(file, "BEGIN EXCLUSIVE");
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    other->release();
  });
  PrefStore store(file);
  release.join();
  // An empty path would mean the constructor gave up and went on in memory, where the 900 on disk
  // could be neither updated nor kept in step.
  EXPECT_EQ(store.path(), file) << "fell back to memory";
  EXPECT_TRUE(store.takeNotices().empty());
  EXPECT_EQ(store.getInt("coins"), 900);
  store.setInt("coins", 901);
  EXPECT_EQ(store.save(), SaveResult::Saved);
  EXPECT_EQ(PrefStore(file).getInt("coins"), 901);
}

TEST_F(PrefStoreSharing, AStoreThatCannotReachItsFileSaysSoOnEverySave) {
  PrefStore store(dir.file("no/such/dir/prefs.db"));
  // The notice is there right after construction, before anything is saved. Reading and writing
  // still work for the length of the run, as the check on coins shows.
  EXPECT_EQ(store.takeNotices(), std::vector<Notice>{Notice::MemoryOnly});
  store.setInt("coins", 3);
  EXPECT_EQ(store.save(), SaveResult::Failed);
  EXPECT_EQ(store.retryPending(), SaveResult::Failed);
  EXPECT_EQ(store.getInt("coins"), 3);
  // A store asked to live in memory is not a failure.
  PrefStore memory("");
  memory.setInt("coins", 3);
  // With an empty path there is no file to miss, so a save counts as done and nothing is reported.
  EXPECT_EQ(memory.save(), SaveResult::Saved);
  EXPECT_TRUE(memory.takeNotices().empty());
}

// Both stores stay open for the whole test and save in turn, so each one commits to a file the
// other has changed since its own last save.
TEST_F(PrefStoreSharing, TwoStoresOnOneFileKeepEachOthersSaves) {
  PrefStore a(file);
  PrefStore b(file);
  for (int i = 0; i < 50; ++i) {
    a.setInt("a" + std::to_string(i), i);
    b.setInt("b" + std::to_string(i), -i);
    // Unsaved writes of one store never block the other's save.
    ASSERT_EQ(a.save(), SaveResult::Saved) << i << " " << a.lastError();
    ASSERT_EQ(b.save(), SaveResult::Saved) << i << " " << b.lastError();
  }
  // Both stores hold an unsaved value for the same key. The order of the saves decides, not the
  // order of the writes: b saves 2 first, then a saves 1 over it.
  a.setInt("shared", 1);
  b.setInt("shared", 2);
  b.save();
  a.save();
  PrefStore reopened(file);
  for (int i = 0; i < 50; ++i) {
    // The default 999 lies outside the values written, which run from -49 to 49. With the usual
    // default of 0 a lost a0 or b0 would go unnoticed.
    EXPECT_EQ(reopened.getInt("a" + std::to_string(i), 999), i);
    EXPECT_EQ(reopened.getInt("b" + std::to_string(i), 999), -i);
  }
  EXPECT_EQ(reopened.getInt("shared"), 1) << "the later save wins";
}

// Games sharing one data folder: each process writes its own keys and saves after each one. The
// printed figures are the ones docs/reliability.md quotes.
TEST_F(PrefStoreSharing, SeveralProcessesOnOneFileLoseNoSave) {
  constexpr int kProcesses = 6;
  constexpr int kSaves = 200;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int waited = 0;
      double slowest = 0;
      {
        // Opened after the fork, since an SQLite connection must not be carried into a child
        // process. The inner block makes the destructor run before _exit, which would skip it.
        PrefStore store(file);
        if (store.path() != file) {  // fell back to memory: every save of it is lost
          for (const auto& l : log::tail(3)) std::printf("process %d: %s\n", p, l.c_str());
          // _exit does not flush stdio buffers, so without this the lines would be lost.
          std::fflush(stdout);
          ::_exit(7);
        }
        for (int i = 0; i < kSaves; ++i) {
          // Each save carries one new key and one overwritten key, so both inserts and updates are
          // put under contention.
          store.setInt("p" + std::to_string(p) + " " + std::to_string(i), i);
          store.setInt("p" + std::to_string(p) + " last", i);
          const auto before = std::chrono::steady_clock::now();
          if (store.save() != SaveResult::Saved) ++waited;
          slowest = std::max(
              slowest,
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
          // Gives a save that had to wait another chance before the next round adds to it.
          store.retryPending();
        }
      }  // the close writes whatever still waits
      std::printf("process %d: %d of %d saves had to wait for the file; the slowest save took %.1f ms\n", p,
                  waited, kSaves, slowest);
      std::fflush(stdout);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exit code 7, from a child that fell back to memory, fails here rather than showing up later
    // as lost values.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  PrefStore store(file);
  int lost = 0;
  // All 6 x 200 = 1200 keys are read with a default of -1, which no process writes, so a missing
  // key counts as lost.
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kSaves; ++i)
      if (store.getInt("p" + std::to_string(p) + " " + std::to_string(i), -1) != i) ++lost;
    EXPECT_EQ(store.getInt("p" + std::to_string(p) + " last", -1), kSaves - 1);
  }
  std::printf("%d processes x %d saves on one file: %d values lost\n", kProcesses, kSaves, lost);
  EXPECT_EQ(lost, 0);
  EXPECT_FALSE(logHas("they are lost"));
}

// --- damaged files ---------------------------------------------------------------------------

TEST_F(PrefStoreSharing, OneBadPageCostsOnlyTheRowsOnIt) {
  constexpr int kRows = 600;
  // The number makes each value different, so a row salvaged under the wrong key is noticed. The
  // run of v is the mark by which the page search below recognises table pages.
  auto value = [](int i) { return "value " + std::to_string(i) + " " + std::string(100, 'v'); };
  {
    PrefStore store(file);
    for (int i = 0; i < kRows; ++i) store.setString("key " + std::to_string(i), value(i));
    store.save();
  }
  std::string bytes = test::readFile(file);
  const std::size_t pages = bytes.size() / 4096;
  ASSERT_GE(pages, 20u);
  // A table page from the middle of the file: one holding values, which index pages do not.
  std::size_t bad = 0;
  // Starts in the middle, at page 10 or later, so the header page is not a candidate and 0 can
  // stand for "none found".
  for (std::size_t p = pages / 2; p < pages && !bad; ++p)
    if (bytes.substr(p * 4096, 4096).find(std::string(100, 'v')) != std::string::npos) bad = p;
  ASSERT_NE(bad, 0u);
  // Overwrites exactly one page. For bad = 12 that is bytes 49152 to 53247.
  for (std::size_t i = bad * 4096; i < (bad + 1) * 4096; ++i) bytes[i] = static_cast<char>(0xa5);
  test::writeFile(file, bytes);

  PrefStore store(file);
  EXPECT_EQ(store.path(), file);
  EXPECT_EQ(test::readFile(file + ".corrupt-1"), bytes) << "the damaged copy is kept as it was";
  EXPECT_EQ(store.takeNotices(), std::vector<Notice>{Notice::Salvaged});
  int kept = 0;
  for (int i = 0; i < kRows; ++i) {
    const std::string got = store.getString("key " + std::to_string(i), "");
    // No stored value is empty, so an empty result means the row was lost. Rows that did survive
    // must match in full.
    if (got.empty()) continue;
    EXPECT_EQ(got, value(i));
    ++kept;
  }
  std::printf("%zu-page store, page %zu destroyed: %d of %d rows kept\n", pages, bad, kept, kRows);
  // A row takes at least 110 bytes, so a 4096-byte page holds fewer than 40 of them, well within
  // the 60 that may go missing. The upper bound shows that the damage really cost something.
  EXPECT_GE(kept, kRows * 9 / 10);
  EXPECT_LT(kept, kRows);
  EXPECT_TRUE(logHas("readable rows of " + file + ".corrupt-1")) << log::tail(1).back();

  // The fresh store is a sound one.
  store.setInt("after", 1);
  EXPECT_EQ(store.save(), SaveResult::Saved);
  log::clearTail();
  PrefStore reopened(file);
  EXPECT_EQ(reopened.getInt("after"), 1);
  // The extra key is "after", so salvaged rows last through a further save and reopen.
  EXPECT_EQ(static_cast<int>(reopened.keys().size()), kept + 1);
  EXPECT_TRUE(reopened.takeNotices().empty());
}

TEST_F(PrefStoreSharing, AFileThatIsNotOursIsMovedAsideWithoutSalvage) {
  test::writeFile(file, "not a database at all\n");
  PrefStore store(file);
  EXPECT_TRUE(store.keys().empty());
  EXPECT_TRUE(store.takeNotices().empty()) << "nothing of the player's was in it";
}

// --- read-only places ------------------------------------------------------------------------

// Root writes through permissions, so as root the check runs in a child that gives them up.
TEST_F(PrefStoreSharing, AReadOnlyDirectoryKeepsSavedValuesAndReportsEverySave) {
  const std::string sub = dir.file("ro");
  fs::create_directory(sub);
  const std::string ro = sub + "/prefs.db";
  {
    PrefStore store(ro);
    store.setInt("coins", 500);
    store.save();
  }
  // The child may run as another user, who needs the execute bit on the outer directory to get to
  // the inner one.
  fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                           fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    PrefStore store(ro);
    // A gtest failure in the child would not reach the parent, so each check has an exit code of
    // its own.
    if (!store.path().empty()) ::_exit(11);
    if (store.getInt("coins") != 500) ::_exit(12);
    if (store.takeNotices() != std::vector<Notice>{Notice::MemoryOnly}) ::_exit(13);
    store.setInt("coins", 1);
    if (store.save() != SaveResult::Failed) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Comes before the assertion, so the directory can be cleaned up even if the test stops there.
  fs::permissions(sub, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root; 11 on: see the checks in the child";
  PrefStore reopened(ro);
  // The child's failed save must have left the file alone.
  EXPECT_EQ(reopened.getInt("coins"), 500);
}

}  // namespace
}  // namespace dl
