/*
 * Checks that the preference store gives back exactly what was saved, falls back to the caller's
 * default otherwise, and survives damaged files, unusable paths and killed processes. Most tests
 * write through one store, let its destructor run and open a second one on the same path, so what
 * is read must come from the disk. The fixture gives each test its own directory and an emptied
 * log, and the log is checked as closely as the values. Tables of cases feed the parameterised
 * tests. The last part forks a child that reports its progress through a pipe until the parent
 * kills it.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using Type = PrefStore::Type;

using test::readFile;
using test::writeFile;

// Used in failure messages. The check for an empty log is needed because back() on an empty vector
// is undefined.
std::string lastLine() {
  const auto lines = log::tail(1);
  return lines.empty() ? "(log empty)" : lines.back();
}

// Looks for a fragment, so a test can search for a bare path or for the "prefs:" prefix that marks
// the store's own lines.
bool logHas(const std::string& needle) {
  for (const auto& line : log::tail(4096))
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

// Runs SQL on a file directly, as a person editing the store with a database tool would.
void rawSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // err stays null on success, and streaming a null char pointer is not allowed, hence the
  // fallback to an empty text.
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  // The message was allocated by SQLite and must go back through its own function, which accepts
  // null.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Emptying the log in SetUp matters for the tests which require that nothing was logged at all.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsoleEnabled(false);
    log::clearTail();
  }
  test::TempDir dir;
  std::string file = dir.file("prefs.db");
};

// --- values and defaults -------------------------------------------------------------------

struct ValueCase {
  // Serves both as the key in the store and as the gtest case name, so it may hold only letters
  // and digits.
  const char* name;
  Type type;
  // Only the field that matches type is read. The other two are fillers.
  int i;
  float f;
  const char* s;
};
// gtest finds this overload by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from Test.
// TestWithParam would bring in a second Test base.
class ValueRoundTrip : public PrefStoreTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueRoundTrip, ReadsBackBeforeAndAfterReopen) {
  const ValueCase& c = GetParam();
  // Run on the store before it is saved and again on a reopened one. The defaults passed in
  // (12345, 9.0 and "default") appear in none of the cases, so a value that was lost cannot pass
  // for one that was kept.
  auto check = [&](const PrefStore& store, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(store.hasKey(c.name));
    EXPECT_EQ(store.typeOf(c.name), c.type);
    switch (c.type) {
      case Type::Int:
        EXPECT_EQ(store.getInt(c.name, 12345), c.i);
        break;
      case Type::Float:
        // Bit-for-bit: NaN and -0 compare badly as floats.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(c.name, 9.0f)),
                  std::bit_cast<std::uint32_t>(c.f));
        break;
      case Type::String:
        EXPECT_EQ(store.getString(c.name, "default"), c.s);
        break;
    }
  };
  {
    PrefStore store(file);
    switch (c.type) {
      case Type::Int:
        store.setInt(c.name, c.i);
        break;
      case Type::Float:
        store.setFloat(c.name, c.f);
        break;
      case Type::String:
        store.setString(c.name, c.s);
        break;
    }
    check(store, "unsaved");
    store.save();
  }
  PrefStore reopened(file);
  check(reopened, "reopened");
  // A clean round trip leaves no line from the store in the log, neither at opening nor at
  // reading.
  EXPECT_FALSE(logHas("prefs:")) << lastLine();
}

// A quiet NaN with a payload: a REAL cell would turn any NaN into NULL.
const float kNan = std::bit_cast<float>(0x7fc01234u);
// The values sit at the edges of each type, where a detour through text, a wider number or pasted
// SQL would change them. Negative zero, for example, equals 0.0 as a float but differs from it in
// the sign bit, which the comparison of bits catches.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRoundTrip,
    ::testing::Values(ValueCase{"zero", Type::Int, 0, 0, ""}, ValueCase{"negative", Type::Int, -1, 0, ""},
                      ValueCase{"intMax", Type::Int, std::numeric_limits<int>::max(), 0, ""},
                      ValueCase{"intMin", Type::Int, std::numeric_limits<int>::min(), 0, ""},
                      ValueCase{"half", Type::Float, 0, 0.5f, ""},
                      ValueCase{"tenth", Type::Float, 0, 0.1f, ""},  // not exact in decimal text
                      ValueCase{"third", Type::Float, 0, 1.0f / 3.0f, ""},
                      ValueCase{"whole", Type::Float, 0, 3.0f, ""},  // REAL would store this as integer 3
                      ValueCase{"negZero", Type::Float, 0, -0.0f, ""},
                      ValueCase{"denormal", Type::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
                      ValueCase{"floatMax", Type::Float, 0, std::numeric_limits<float>::max(), ""},
                      ValueCase{"inf", Type::Float, 0, -std::numeric_limits<float>::infinity(), ""},
                      ValueCase{"nan", Type::Float, 0, kNan, ""}, ValueCase{"empty", Type::String, 0, 0, ""},
                      ValueCase{"text", Type::String, 0, 0, "2026/12/22 10:00:00"},
                      ValueCase{"quotes", Type::String, 0, 0, "it's \"quoted\"; DROP TABLE prefs;--"},
                      ValueCase{"utf8", Type::String, 0, 0, "体力 ✓ émigré"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefStoreTest, MissingKeyYieldsTheCallersDefaultSilently) {
  PrefStore store(file);
  EXPECT_FALSE(store.hasKey("nothing"));
  // An absent key has no type. The same answer comes back for a key that is present but
  // unreadable, so hasKey is what tells the two apart.
  EXPECT_EQ(store.typeOf("nothing"), std::nullopt);
  EXPECT_EQ(store.getInt("nothing"), 0);
  EXPECT_EQ(store.getInt("nothing", -7), -7);
  EXPECT_EQ(store.getFloat("nothing"), 0.0f);
  EXPECT_EQ(store.getFloat("nothing", 0.5f), 0.5f);
  EXPECT_EQ(store.getString("nothing"), "");
  EXPECT_EQ(store.getString("nothing", "x"), "x");
  // A missing key is normal on a first run, unlike a key of the wrong type, and so is not logged.
  EXPECT_TRUE(log::tail(10).empty());
}

// The line holds the whole expected message, including the key, so it has to change together with
// the key used in the test body.
struct MismatchCase {
  Type stored;
  Type asked;
  const char* line;
};
void PrintTo(const MismatchCase& c, std::ostream* os) {
  *os << PrefStore::typeName(c.stored) << " read as " << PrefStore::typeName(c.asked);
}

class TypeMismatch : public PrefStoreTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(TypeMismatch, YieldsTheDefaultAndLogsBothTypes) {
  const MismatchCase& c = GetParam();
  // The type check does not depend on a file, so the store lives in memory.
  PrefStore store("");
  const std::string key = "gun 3";
  switch (c.stored) {
    case Type::Int:
      store.setInt(key, 42);
      break;
    case Type::Float:
      store.setFloat(key, 4.25f);
      break;
    case Type::String:
      // The text looks like a number on purpose: reading it as an int must still give the default
      // and not 42.
      store.setString(key, "42");
      break;
  }
  switch (c.asked) {
    case Type::Int:
      EXPECT_EQ(store.getInt(key, -5), -5);
      break;
    case Type::Float:
      EXPECT_EQ(store.getFloat(key, -5.0f), -5.0f);
      break;
    case Type::String:
      EXPECT_EQ(store.getString(key, "def"), "def");
      break;
  }
  EXPECT_TRUE(log::contains(c.line)) << lastLine();
  // The stored value is left as it was.
  EXPECT_EQ(store.typeOf(key), c.stored);
}

// Three types give 3 x 2 = 6 ordered pairs of different types, and all six are listed.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TypeMismatch,
    ::testing::Values(
        MismatchCase{Type::Int, Type::Float,
                     "prefs: key \"gun 3\" is stored as int but was read as float; using the default"},
        MismatchCase{Type::Int, Type::String,
                     "prefs: key \"gun 3\" is stored as int but was read as string; using the default"},
        MismatchCase{Type::Float, Type::Int,
                     "prefs: key \"gun 3\" is stored as float but was read as int; using the default"},
        MismatchCase{Type::Float, Type::String,
                     "prefs: key \"gun 3\" is stored as float but was read as string; using the default"},
        MismatchCase{Type::String, Type::Int,
                     "prefs: key \"gun 3\" is stored as string but was read as int; using the default"},
        MismatchCase{Type::String, Type::Float,
                     "prefs: key \"gun 3\" is stored as string but was read as float; using the default"}));

TEST_F(PrefStoreTest, RowsEditedFromOutsideYieldTheDefaultAndALogLine) {
  { PrefStore create(file); }
  // The columns are key, type and value. The rows use type 0 for int, 1 for float and 2 for
  // string, and each row breaks the pairing of type and value in its own way. The large number is
  // 2 to the power of 33: cut to 32 bits it would read as 0, so the default of -1 shows that it
  // was refused.
  rawSql(file,
         "INSERT INTO prefs VALUES('unknown type', 7, 1);"
         "INSERT INTO prefs VALUES('text type', 'int', 1);"
         "INSERT INTO prefs VALUES('int as text', 0, '12');"
         "INSERT INTO prefs VALUES('huge int', 0, 8589934592);"
         "INSERT INTO prefs VALUES('wide float', 1, 8589934592);"
         "INSERT INTO prefs VALUES('real float', 1, 0.5);"
         "INSERT INTO prefs VALUES('null string', 2, NULL);");
  PrefStore store(file);
  EXPECT_EQ(store.path(), file);  // odd rows are not a corrupt file
  EXPECT_EQ(store.getInt("unknown type", -1), -1);
  EXPECT_EQ(store.getInt("text type", -1), -1);
  EXPECT_EQ(store.getInt("int as text", -1), -1);
  EXPECT_EQ(store.getInt("huge int", -1), -1);
  EXPECT_EQ(store.getFloat("wide float", -1.0f), -1.0f);
  EXPECT_EQ(store.getFloat("real float", -1.0f), -1.0f);
  EXPECT_EQ(store.getString("null string", "def"), "def");
  // The row exists but its type number is unknown, so the store admits to the key without naming a
  // type.
  EXPECT_EQ(store.typeOf("unknown type"), std::nullopt);
  EXPECT_TRUE(store.hasKey("unknown type"));
  EXPECT_TRUE(
      log::contains("prefs: key \"unknown type\" is stored as an unreadable value but was read as int; using "
                    "the default"));
  EXPECT_TRUE(
      log::contains("prefs: key \"huge int\" is stored as an int out of range but was read as int; using the "
                    "default"));
  // One line for each of the seven reads above. Opening the file, typeOf and hasKey add none.
  EXPECT_EQ(log::tail(100).size(), 7u);
}

TEST_F(PrefStoreTest, OverwritingWithAnotherTypeReplacesTheValue) {
  PrefStore store(file);
  store.setInt("k", 1);
  store.setString("k", "one");
  EXPECT_EQ(store.getString("k"), "one");
  EXPECT_EQ(store.typeOf("k"), Type::String);
  // The key is listed once, so the string took the place of the int and was not stored next to it.
  EXPECT_EQ(store.keys(), std::vector<std::string>{"k"});
}

// --- transactions ----------------------------------------------------------------------------

TEST_F(PrefStoreTest, SavedWritesSurviveReopenAndUnsavedOnesAreRolledBack) {
  {
    PrefStore store(file);
    store.setInt("coins", 500);
    store.setString("clock", "2026/12/22 10:00:00");
    store.save();
    // The three unsaved writes are an update, an insert and a delete, so the reopen below has to
    // find each kind undone.
    store.setInt("coins", 999);  // changes a saved key
    store.setInt("fresh", 1);    // adds a key
    store.deleteKey("clock");    // removes a saved key
    // Before the save the store already answers with its own pending writes.
    EXPECT_EQ(store.getInt("coins"), 999);
    EXPECT_FALSE(store.hasKey("clock"));
  }
  PrefStore reopened(file);
  EXPECT_EQ(reopened.getInt("coins"), 500);
  EXPECT_EQ(reopened.getString("clock"), "2026/12/22 10:00:00");
  EXPECT_FALSE(reopened.hasKey("fresh"));
}

TEST_F(PrefStoreTest, SaveCanBeRepeatedAndWritesAfterASaveNeedTheirOwn) {
  {
    PrefStore store(file);
    // A save with nothing to write must do no harm, either on a fresh store or straight after
    // another save.
    store.save();  // nothing pending
    store.setInt("a", 1);
    store.save();
    store.save();
    store.setInt("b", 2);
    store.save();
    // Stays unsaved, which shows that an earlier save does not cover later writes.
    store.setInt("c", 3);
  }
  PrefStore reopened(file);
  EXPECT_EQ(reopened.getInt("a"), 1);
  EXPECT_EQ(reopened.getInt("b"), 2);
  EXPECT_FALSE(reopened.hasKey("c"));
}

TEST_F(PrefStoreTest, DeleteAllClearsSavedAndUnsavedKeys) {
  {
    PrefStore store(file);
    store.setInt("a", 1);
    store.setFloat("b", 2.0f);
    store.save();
    store.setString("c", "3");
    // At this point a and b are on disk and c is only pending. All three have to go.
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(store.getInt("a", -1), -1);
    // Written after the delete and saved with it, so the order of the two must be kept: the other
    // way round, this key would vanish as well.
    store.setInt("after", 4);
    store.save();
  }
  PrefStore reopened(file);
  EXPECT_EQ(reopened.keys(), std::vector<std::string>{"after"});
}

// Deleting everything is a pending change like any other and needs a save to last.
TEST_F(PrefStoreTest, DeleteAllWithoutSaveIsUndoneOnReopen) {
  {
    PrefStore store(file);
    store.setInt("a", 1);
    store.save();
    store.deleteAll();
  }
  PrefStore reopened(file);
  EXPECT_EQ(reopened.getInt("a"), 1);
}

TEST_F(PrefStoreTest, DeleteKeyTouchesOnlyThatKey) {
  PrefStore store(file);
  store.setInt("gun1", 1);
  store.setInt("gun10", 10);
  store.setInt("gun%", 99);
  store.deleteKey("gun%");  // a LIKE pattern would take the others too
  // Deleting a key that does not exist is allowed and changes nothing.
  store.deleteKey("missing");
  // The comparison depends on order. Sorted order and insertion order agree for these two keys, so
  // it does not tell which one keys() uses.
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"gun1", "gun10"}));
}

// --- keys ------------------------------------------------------------------------------------

TEST_F(PrefStoreTest, OddKeysAreDistinctAndSurviveReopen) {
  // Covers quotes, SQL fragments, wildcards, non-ASCII text, blanks and case. The two keys with a
  // NUL inside are built with an explicit length (3 + 1 + 6 = 10 and 3 + 1 + 5 = 9), because a
  // plain literal would stop at the NUL and make both of them "nul".
  const std::vector<std::string> keys = {
      "Agree to the privacy policy",
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "key = ?1",
      "%",
      "_",
      "*",
      "体力恢复时间",
      "🎯 target",
      "",
      " ",
      "trailing ",
      "Case",
      "case",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
  };
  {
    PrefStore store(file);
    // Each key gets its own number, so two keys that fall together are noticed. "Case" holds 113
    // and "case" holds 114.
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    store.save();
  }
  PrefStore reopened(file);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reopened.getInt(keys[i], -1), static_cast<int>(i) + 100);
  }
  EXPECT_EQ(reopened.keys().size(), keys.size());
  // Neither of these was written. Finding one would mean that keys are compared without regard to
  // case or cut off at a NUL.
  EXPECT_FALSE(reopened.hasKey("CASE"));
  EXPECT_FALSE(reopened.hasKey("nul"));
}

// --- damaged files ---------------------------------------------------------------------------

// Builds a database file with raw SQL, for shapes the store itself would never write.
std::string databaseWith(const std::string& scratch, const char* sql) {
  // Without this, CREATE TABLE would fail on a scratch file that already has the table.
  fs::remove(scratch);
  rawSql(scratch, sql);
  return readFile(scratch);
}

// Two hundred values of 100 bytes need several pages, which the cases that damage or cut off later
// pages rely on. The store is closed before the file is read, so the bytes are those of a finished
// file.
std::string validStoreBytes(const std::string& scratch) {
  {
    PrefStore store(scratch);
    for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
    store.save();
  }
  return readFile(scratch);
}

struct CorruptCase {
  const char* name;
  // Returns the damaged bytes and may use the scratch path to build them. A plain function pointer
  // is enough because the lambdas in the table capture nothing.
  std::string (*make)(const std::string& scratch);
};
void PrintTo(const CorruptCase& c, std::ostream* os) {
  *os << c.name;
}

const CorruptCase kCorruptCases[] = {
    {"TextFile", [](const std::string&) { return std::string("not a database at all\n"); }},
    {"TruncatedHeader", [](const std::string& s) { return validStoreBytes(s).substr(0, 50); }},
    {"ScrambledPages",
     [](const std::string& s) {
       // The header page survives so it opens as a database; the b-tree pages behind it do not.
       std::string bytes = validStoreBytes(s);
       // Starts 8 bytes into the second page and changes each seventh byte: 4104, 4111, 4118 and
       // so on. XOR with a value other than zero always alters the byte, so no step is wasted.
       for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
       return bytes;
     }},
    {"TruncatedPages", [](const std::string& s) { return validStoreBytes(s).substr(0, 4096 + 100); }},
    {"PrefsTableOfOtherColumns",
     [](const std::string& s) {
       // A sound database with a table of the right name, so only a look at its columns can tell
       // that it is not a store.
       return databaseWith(s, "CREATE TABLE prefs(name TEXT, val); INSERT INTO prefs VALUES('a', 1)");
     }},
    {"PrefsTableWithoutPrimaryKey",
     [](const std::string& s) {
       // The column names fit but nothing keeps a key unique, so this is not accepted as a store
       // either.
       return databaseWith(s, "CREATE TABLE prefs(key TEXT, type INTEGER, value)");
     }},
    {"SomeoneElsesDatabase",
     [](const std::string& s) {
       // Belongs to another program. It has to be kept, and the store must not add its own table
       // to it.
       return databaseWith(s, "CREATE TABLE scores(player TEXT, points INTEGER)");
     }},
};

class CorruptFile : public PrefStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideIntactAndAFreshStoreStarts) {
  // Built under a scratch name, so the path under test holds nothing but the bytes written below.
  const std::string bytes = GetParam().make(dir.file("scratch.db"));
  // An empty file counts as a fresh store, so a case that produced no bytes would not test damage
  // at all.
  ASSERT_FALSE(bytes.empty());
  writeFile(file, bytes);
  const std::string aside = file + ".corrupt-1";
  {
    PrefStore store(file);
    EXPECT_EQ(store.path(), file);
    EXPECT_TRUE(store.keys().empty());
    store.setInt("coins", 7);
    store.save();
  }
  ASSERT_TRUE(fs::exists(aside));
  // The copy set aside must match byte for byte, so nothing may have been repaired or written
  // before the move.
  EXPECT_EQ(readFile(aside), bytes);
  EXPECT_TRUE(logHas(file + " is not a readable store")) << lastLine();
  EXPECT_TRUE(logHas("moved it to " + aside));

  // The first opening logged the move. With the log cleared, the last check speaks for the second
  // opening alone.
  log::clearTail();
  PrefStore reopened(file);
  EXPECT_EQ(reopened.getInt("coins"), 7);
  EXPECT_FALSE(fs::exists(file + ".corrupt-2"));
  EXPECT_FALSE(logHas("prefs:"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptFile, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& p) { return std::string(p.param.name); });

// SQLite takes a file of zero length for a new database, so there is nothing to set aside.
TEST_F(PrefStoreTest, EmptyFileIsAFreshStoreNotACorruptOne) {
  writeFile(file, "");
  PrefStore store(file);
  store.setInt("a", 1);
  store.save();
  EXPECT_EQ(store.path(), file);
  EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
  EXPECT_FALSE(logHas("prefs:"));
}

TEST_F(PrefStoreTest, ExistingAsideNamesAreNeverOverwritten) {
  writeFile(file + ".corrupt-1", "first damaged file");
  // Only the journal of number 2 exists, yet the number counts as taken. A database moved next to
  // it would have that journal as its own, and SQLite could try to roll it back into the file.
  writeFile(file + ".corrupt-2-journal", "journal of a second one");
  writeFile(file, "third damaged file");
  {
    PrefStore store(file);
    store.setInt("a", 1);
    store.save();
  }
  EXPECT_EQ(readFile(file + ".corrupt-1"), "first damaged file");
  EXPECT_EQ(readFile(file + ".corrupt-2-journal"), "journal of a second one");
  // Number 2 was skipped and not filled, so the damaged file went straight to 3.
  EXPECT_FALSE(fs::exists(file + ".corrupt-2"));
  EXPECT_EQ(readFile(file + ".corrupt-3"), "third damaged file");
  EXPECT_TRUE(logHas("moved it to " + file + ".corrupt-3"));

  // Damaged again later: the next free name, the earlier ones untouched.
  writeFile(file, "fourth damaged file");
  // Names 1 to 3 are now in use in one form or another, so this file must go to 4.
  PrefStore again(file);
  EXPECT_EQ(readFile(file + ".corrupt-3"), "third damaged file");
  EXPECT_EQ(readFile(file + ".corrupt-4"), "fourth damaged file");
}

// --- places that cannot hold a store ---------------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Prepares whatever the case needs inside the temporary directory and returns the path to open.
  std::string (*place)(const test::TempDir& dir);
};
void PrintTo(const UnwritableCase& c, std::ostream* os) {
  *os << c.name;
}

const UnwritableCase kUnwritableCases[] = {
    {"MissingDirectory", [](const test::TempDir& d) { return d.file("no/such/dir/prefs.db"); }},
    {"ParentIsAFile",
     [](const test::TempDir& d) {
       // A regular file stands where a directory is needed, so nothing below that path can be
       // created.
       writeFile(d.file("plain"), "x");
       return d.file("plain") + "/prefs.db";
     }},
    {"PathIsADirectory",
     [](const test::TempDir& d) {
       // The path exists but cannot be opened as a file. It must not be mistaken for a damaged
       // store and moved aside.
       fs::create_directory(d.file("adir"));
       return d.file("adir");
     }},
};

class Unwritable : public PrefStoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(Unwritable, FallsBackToMemoryWithAnErrorAndStillWorks) {
  const std::string place = GetParam().place(dir);
  PrefStore store(place);
  // An empty path is how a store shows that it has no file behind it.
  EXPECT_EQ(store.path(), "");
  // The log has to name the path that was asked for, since path() no longer gives it.
  EXPECT_TRUE(logHas(place)) << lastLine();
  EXPECT_TRUE(logHas("keeping preferences in memory"));
  store.setInt("coins", 3);
  store.save();
  EXPECT_EQ(store.getInt("coins"), 3);
  // Nothing was moved aside or created in its place.
  EXPECT_FALSE(fs::exists(place + ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(Places, Unwritable, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefStoreTest, ReadOnlyDirectoryKeepsTheSavedValuesInMemory) {
  // The test depends on permissions that do not bind root, so it would fail there for the wrong
  // reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through directory permissions";
  const std::string sub = dir.file("ro");
  fs::create_directory(sub);
  const std::string ro = sub + "/prefs.db";
  {
    PrefStore store(ro);
    store.setInt("coins", 500);
    store.save();
  }
  // Takes the write bit from the directory only. The file can still be read, but SQLite cannot
  // create the journal it needs beside it for a write.
  fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
  {
    PrefStore store(ro);
    EXPECT_EQ(store.path(), "");
    // The saved values are carried over into memory, so the run starts from 500 and not from the
    // default.
    EXPECT_EQ(store.getInt("coins"), 500);
    store.setInt("coins", 1);
    store.save();
  }
  // Write access comes back before the reopen, and the temporary directory needs it to be removed.
  fs::permissions(sub, fs::perms::owner_all);
  PrefStore reopened(ro);
  EXPECT_EQ(reopened.getInt("coins"), 500);
}

// --- killed processes ------------------------------------------------------------------------

enum class AfterSave { UnsavedWrites, SaveLoop };
// Supplies both the printed parameter and the suffix of the test name, so it must stay letters
// only.
const char* nameOf(AfterSave m) {
  return m == AfterSave::UnsavedWrites ? "UnsavedWrites" : "SaveLoop";
}
void PrintTo(AfterSave m, std::ostream* os) {
  *os << nameOf(m);
}

constexpr int kBaseKeys = 100;
// The loop counts from 1 upwards, so a negative number cannot be confused with a step.
constexpr std::int32_t kBaseSaved = -1;

std::string baseKey(int i) {
  return "base " + std::to_string(i);
}
// Depends on n alone, so the parent can work out the expected text by itself. The letter repeats
// after 26 steps, but neighbouring numbers always differ.
std::string bigText(int n) {
  return std::string(1000, static_cast<char>('a' + n % 26));
}

// A failed write ends the child with a normal exit, which the parent tells apart from a kill by
// the wait status.
void report(int fd, std::int32_t v) {
  if (::write(fd, &v, sizeof v) != sizeof v) ::_exit(3);
}

// The child never returns: it runs until the parent kills it.
[[noreturn]] void childMain(const std::string& file, int fd, AfterSave mode) {
  // Opened in the child and not before the fork, because an SQLite connection must not be used
  // across one.
  PrefStore store(file);
  for (int i = 0; i < kBaseKeys; ++i) {
    store.setInt(baseKey(i), i * 7);
    store.setFloat(baseKey(i) + " f", static_cast<float>(i) / 3.0f);
  }
  store.setString("name", "saved");
  store.save();
  // Sent after the save has returned, so once the parent reads it the base values ought to be on
  // disk.
  report(fd, kBaseSaved);
  for (std::int32_t n = 1;; ++n) {
    if (mode == AfterSave::UnsavedWrites) {
      // Big enough to spill pages into the file before any commit, and touching saved keys.
      store.setString("junk " + std::to_string(n), bigText(n));
      // Overwrites values that were saved. At n = 107, for example, "base 7" goes from 49 to -107,
      // which the parent must never see after the kill.
      store.setInt(baseKey(n % kBaseKeys), -n);
      // Every tenth step deletes one saved float: n = 120 removes "base 12 f".
      if (n % 10 == 0) store.deleteKey(baseKey((n / 10) % kBaseKeys) + " f");
      // First happens at step 5000, before the 8000 the parent waits for, so the kill comes after
      // a pending delete of everything.
      if (n % 5000 == 0) store.deleteAll();
      // Reporting each hundredth step keeps the pipe traffic low, and 8000 is a multiple of 100,
      // so the parent's limit is met exactly.
      if (n % 100 == 0) report(fd, n);
    } else {
      store.setInt("counter", n);
      // The text and the counter belong to the same save, which lets the parent check that a
      // commit is all or nothing.
      store.setString("saved " + std::to_string(n), bigText(n));
      store.save();
      report(fd, n);
    }
  }
}

class KilledMidWrite : public PrefStoreTest, public ::testing::WithParamInterface<AfterSave> {};

TEST_P(KilledMidWrite, LeavesEverySavedValueReadable) {
  const AfterSave mode = GetParam();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    // Does not return, so the child cannot run on into the parent's half of the test.
    childMain(file, fds[1], mode);
  }
  ::close(fds[1]);

  // Kill once the child is well into its loop; the read blocks, nothing here is timed.
  const std::int32_t killAfter = mode == AfterSave::UnsavedWrites ? 8000 : 300;
  std::int32_t last = 0;
  bool baseSaved = false;
  std::int32_t v = 0;
  // Also ends if the child dies early, because the parent has closed its own write end. With that
  // end still open, the read would wait forever.
  while (::read(fds[0], &v, sizeof v) == sizeof v) {
    if (v == kBaseSaved)
      baseSaved = true;
    else
      last = v;
    if (last >= killAfter) break;
  }
  ::kill(pid, SIGKILL);
  // Reports written before the kill landed are proof of saves too.
  while (::read(fds[0], &v, sizeof v) == sizeof v) last = std::max(last, v);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child that left through _exit or crashed would prove nothing about a kill, so any other
  // ending stops the test.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
  ASSERT_TRUE(baseSaved);
  ASSERT_GE(last, killAfter);

  PrefStore store(file);
  EXPECT_EQ(store.path(), file);
  // A file left behind by a killed writer has to be recovered in place, not treated as damaged and
  // moved aside.
  EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
  EXPECT_FALSE(logHas("prefs:")) << lastLine();
  for (int i = 0; i < kBaseKeys; ++i) {
    SCOPED_TRACE(i);
    // The default cannot be mistaken for a saved value, as those run from 0 to 99 x 7 = 693.
    ASSERT_EQ(store.getInt(baseKey(i), -99999), i * 7);
    ASSERT_EQ(store.getFloat(baseKey(i) + " f", -1.0f), static_cast<float>(i) / 3.0f);
  }
  EXPECT_EQ(store.getString("name"), "saved");

  if (mode == AfterSave::UnsavedWrites) {
    // 100 ints, 100 floats and the name make 201 keys. Any junk key that reached the store, or any
    // base key still deleted, would change the count.
    EXPECT_EQ(store.keys().size(), 2u * kBaseKeys + 1);
  } else {
    // Each save commits the counter and its text together: all of them up to the counter, none past.
    const int counter = store.getInt("counter");
    // The counter may be ahead of the last report, since the kill can land after a commit and
    // before its report is written.
    EXPECT_GE(counter, last);
    for (int n = 1; n <= counter; ++n)
      ASSERT_EQ(store.getString("saved " + std::to_string(n)), bigText(n)) << n;
    // A text beyond the counter would mean that half of an unfinished save had become visible.
    EXPECT_FALSE(store.hasKey("saved " + std::to_string(counter + 1)));
  }

  // The recovered store must also take new writes. The second store below reads them while the
  // first is still open.
  store.setInt("after the crash", 1);
  store.save();
  EXPECT_EQ(PrefStore(file).getInt("after the crash"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledMidWrite,
                         ::testing::Values(AfterSave::UnsavedWrites, AfterSave::SaveLoop),
                         [](const auto& p) { return std::string(nameOf(p.param)); });

}  // namespace
}  // namespace dl
