// A child process writes and saves at random and is killed with SIGKILL at random moments, round
// after round on the same file; after every kill each value it saved must read back exactly.
// DUSTLINE_PREFS_KILLS sets the number of rounds (scripts/prefs-kill-test runs a thousand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// What a key holds, as text with its type, so one map models all three kinds.
using Model = std::map<std::string, std::string>;

constexpr int kKeys = 40;

// One step of the child's random work; the parent replays the same steps to know what was saved.
struct Step {
  enum Kind { SetInt, SetString, Delete, DeleteAll, Save } kind;
  std::string key;
  int number = 0;
  std::string text;
};

Step nextStep(std::mt19937& rng) {
  Step s{};
  const unsigned roll = rng() % 100;
  s.key = "key " + std::to_string(rng() % kKeys);
  if (roll < 50) {
    s.kind = Step::SetInt;
    s.number = static_cast<int>(rng());
  } else if (roll < 70) {
    s.kind = Step::SetString;
    // Up to a few pages, so a save spans several pages of the file.
    s.text.assign(rng() % 6000, static_cast<char>('a' + rng() % 26));
  } else if (roll < 76) {
    s.kind = Step::Delete;
  } else if (roll < 77) {
    s.kind = Step::DeleteAll;
  } else {
    s.kind = Step::Save;
  }
  return s;
}

void apply(const Step& s, Model& m) {
  switch (s.kind) {
    case Step::SetInt:
      m[s.key] = "i" + std::to_string(s.number);
      break;
    case Step::SetString:
      m[s.key] = "s" + s.text;
      break;
    case Step::Delete:
      m.erase(s.key);
      break;
    case Step::DeleteAll:
      m.clear();
      break;
    case Step::Save:
      break;
  }
}

// The saved state after `saves` saves of the round that starts from `start`.
Model replay(const Model& start, std::uint32_t seed, int saves) {
  std::mt19937 rng(seed);
  Model saved = start, working = start;
  for (int done = 0; done < saves;) {
    const Step s = nextStep(rng);
    apply(s, working);
    if (s.kind == Step::Save) saved = working, ++done;
  }
  return saved;
}

Model read(const PrefStore& store) {
  Model m;
  for (const std::string& k : store.keys()) {
    if (store.typeOf(k) == PrefStore::Type::Int) m[k] = "i" + std::to_string(store.getInt(k));
    if (store.typeOf(k) == PrefStore::Type::String) m[k] = "s" + store.getString(k);
  }
  return m;
}

[[noreturn]] void child(const std::string& file, std::uint32_t seed, int fd) {
  std::mt19937 rng(seed);
  PrefStore store(file);
  for (std::int32_t saves = 0;;) {
    const Step s = nextStep(rng);
    switch (s.kind) {
      case Step::SetInt:
        store.setInt(s.key, s.number);
        break;
      case Step::SetString:
        store.setString(s.key, s.text);
        break;
      case Step::Delete:
        store.deleteKey(s.key);
        break;
      case Step::DeleteAll:
        store.deleteAll();
        break;
      case Step::Save:
        if (store.save() != PrefStore::SaveResult::Saved) ::_exit(4);
        ++saves;
        if (::write(fd, &saves, sizeof saves) != sizeof saves) ::_exit(3);
        break;
    }
  }
}

int rounds() {
  const char* env = std::getenv("DUSTLINE_PREFS_KILLS");
  return env ? std::max(1, std::atoi(env)) : 40;
}

TEST(PrefStoreKill, EverySavedValueSurvivesRandomKills) {
  log::setConsoleEnabled(false);
  test::TempDir dir;
  const std::string file = dir.file("prefs.db");
  std::mt19937 rng(20270101u);
  Model onDisk;
  int killedMidSave = 0;
  long totalSaves = 0;
  const int n = rounds();
  for (int round = 0; round < n; ++round) {
    SCOPED_TRACE(round);
    const std::uint32_t seed = rng();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      child(file, seed, fds[1]);
    }
    ::close(fds[1]);
    // Kill after a random number of saves, then a random few hundred microseconds more.
    const std::int32_t target = 1 + static_cast<std::int32_t>(rng() % 20);
    std::int32_t last = 0, v = 0;
    while (last < target && ::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    const timespec pause{0, static_cast<long>(rng() % 400) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(pid, SIGKILL);
    while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended: " << status;
    ASSERT_GE(last, target);

    // The save after the last report may have reached the disk before the kill.
    const Model reported = replay(onDisk, seed, last);
    const Model next = replay(onDisk, seed, last + 1);
    PrefStore store(file);
    ASSERT_EQ(store.path(), file);
    const Model got = read(store);
    if (got == next && got != reported) ++killedMidSave;
    ASSERT_TRUE(got == reported || got == next) << "after " << last << " saves, " << got.size() << " keys";
    onDisk = got;
    totalSaves += last;
  }
  std::printf("%d kills, %ld saves checked, %d kills landed after a commit and before its report\n", n,
              totalSaves, killedMidSave);
}

}  // namespace
}  // namespace dl
