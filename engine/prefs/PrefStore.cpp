#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace dl {
namespace {

// Floats are kept as their 32-bit pattern in an integer cell: a REAL cell would turn NaN into NULL
// and store -0.0 as integer 0, so neither would read back as it was written.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
// Marks the file as ours; writing it at open also proves the directory takes a journal.
constexpr const char* kSetAppId = "PRAGMA application_id = 1146442572";  // "DUSL"
constexpr int kMaxAsideTries = 10000;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

int primary(int rc) {
  return rc & 0xff;
}

std::string lastError(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool exec(sqlite3* db, const char* sql, std::string* why = nullptr) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && why) *why = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

Stmt prepare(sqlite3* db, const char* sql, int* rcOut = nullptr) {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rcOut) *rcOut = rc;
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

void bindKey(sqlite3_stmt* s, int index, const std::string& key) {
  sqlite3_bind_text(s, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

enum class Health { Ok, Corrupt, Failed };
struct Verdict {
  Health health;
  std::string why;
};

// Reads every page header and the table layout. Only "this is not our store" counts as corrupt;
// errors like a locked or unreadable file are failures, and such a file is left alone.
Verdict inspect(sqlite3* db) {
  auto fromRc = [db](int rc) {
    const int p = primary(rc);
    return Verdict{p == SQLITE_NOTADB || p == SQLITE_CORRUPT ? Health::Corrupt : Health::Failed,
                   lastError(db, rc)};
  };

  int rc = SQLITE_OK;
  Stmt check = prepare(db, "PRAGMA quick_check", &rc);
  if (!check) return fromRc(rc);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return fromRc(rc);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!first || std::strcmp(first, "ok") != 0) return {Health::Corrupt, first ? first : "quick_check failed"};
  check.reset();

  Stmt info = prepare(db, "PRAGMA table_info(prefs)", &rc);
  if (!info) return fromRc(rc);
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
    columns.emplace_back(name ? name : "");
    if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(info.get(), 5) == 1;
  }
  if (rc != SQLITE_DONE) return fromRc(rc);

  if (columns.empty()) {
    // No prefs table: fine for a new file, but a database holding other things is not ours.
    Stmt any = prepare(db, "SELECT count(*) FROM sqlite_schema", &rc);
    if (!any) return fromRc(rc);
    rc = sqlite3_step(any.get());
    if (rc != SQLITE_ROW) return fromRc(rc);
    if (sqlite3_column_int(any.get(), 0) != 0)
      return {Health::Corrupt, "it holds other tables and no prefs table"};
    return {Health::Ok, ""};
  }
  const std::vector<std::string> expected{"key", "type", "value"};
  if (columns != expected || !keyIsPrimary) {
    std::string shape;
    for (const auto& c : columns) shape += (shape.empty() ? "" : ", ") + c;
    return {Health::Corrupt, "its prefs table has columns (" + shape + ")"};
  }
  return {Health::Ok, ""};
}

// Creates the table and writes once, inside one transaction, so an unwritable place shows up now
// rather than at the first save.
bool prepareForWrites(sqlite3* db, bool onDisk, std::string* why) {
  if (onDisk) {
    // A rollback journal plus FULL sync: a commit is on disk before save() returns, and a process
    // killed mid-transaction leaves a hot journal that the next open rolls back.
    if (!exec(db, "PRAGMA journal_mode = DELETE", why) || !exec(db, "PRAGMA synchronous = FULL", why))
      return false;
  }
  if (!exec(db, "BEGIN IMMEDIATE", why)) return false;
  if (!exec(db, kCreateTable, why) || !exec(db, kSetAppId, why) || !exec(db, "COMMIT", why)) {
    exec(db, "ROLLBACK");
    return false;
  }
  return true;
}

bool occupied(const std::string& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// 0, or an errno. Never replaces an existing file, even if one appears between check and rename.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Filesystems without RENAME_NOREPLACE: hard link then unlink fails rather than overwrite.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Journal files SQLite would pair with a database of that name.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Moves the file to the first free "<path>.corrupt-<N>" (free of companions too, or opening the
// kept copy later would replay a stranger's journal into it). Returns the new name, or "" with
// `why` set. SQLite has already dealt with the file's own journal while inspecting it.
std::string moveAside(const std::string& path, std::string* why) {
  for (int n = 1; n <= kMaxAsideTries; ++n) {
    std::string target = path + ".corrupt-" + std::to_string(n);
    bool taken = occupied(target);
    for (const char* c : kCompanions) taken = taken || occupied(target + c);
    if (taken) continue;
    const int err = renameNoReplace(path, target);
    if (err == EEXIST) continue;
    if (err != 0) {
      *why = std::strerror(err);
      return "";
    }
    return target;
  }
  *why = "no free name";
  return "";
}

sqlite3* openFile(const std::string& path, std::string* why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *why = lastError(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 1000);
  return db;
}

}  // namespace

struct PrefStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  Stmt get, put, del, delAll, list;

  struct Row {
    int type = -1;
    int storage = SQLITE_NULL;
    std::int64_t number = 0;
    std::string text;
  };

  ~Impl() {
    // Statements go before the connection; the open transaction is dropped like a crash would.
    get.reset(), put.reset(), del.reset(), delAll.reset(), list.reset();
    if (db && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    sqlite3_close(db);
  }

  void open(const std::string& requested);
  void fallBackToMemory(sqlite3* readable);
  void prepareStatements();
  bool fetch(const std::string& key, Row& row) const;
  void beginIfNeeded();
  void write(const std::string& key, Type type, const auto& bindValue);
  void runWrite(sqlite3_stmt* s, const std::string& what);
};

void PrefStore::Impl::open(const std::string& requested) {
  if (requested.empty()) {
    fallBackToMemory(nullptr);
    return;
  }
  std::string why;
  sqlite3* file = openFile(requested, &why);
  if (!file) {
    log::error("prefs: cannot open {} ({}); keeping preferences in memory for this run", requested, why);
    fallBackToMemory(nullptr);
    return;
  }

  Verdict verdict = inspect(file);
  if (verdict.health == Health::Corrupt) {
    sqlite3_close(file);
    file = nullptr;
    std::string moveWhy;
    const std::string aside = moveAside(requested, &moveWhy);
    if (aside.empty()) {
      log::error(
          "prefs: {} is not a readable store ({}) and could not be moved aside ({}); keeping "
          "preferences in memory for this run",
          requested, verdict.why, moveWhy);
      fallBackToMemory(nullptr);
      return;
    }
    log::warn("prefs: {} is not a readable store ({}); moved it to {} and started a fresh one", requested,
              verdict.why, aside);
    file = openFile(requested, &why);
    if (!file) {
      log::error("prefs: cannot open {} ({}); keeping preferences in memory for this run", requested, why);
      fallBackToMemory(nullptr);
      return;
    }
    verdict = inspect(file);
  }
  if (verdict.health == Health::Failed) {
    log::error("prefs: cannot read {} ({}); keeping preferences in memory for this run", requested,
               verdict.why);
    sqlite3_close(file);
    fallBackToMemory(nullptr);
    return;
  }
  if (!prepareForWrites(file, true, &why)) {
    // Readable but not writable: carry the saved values into memory so this run still sees them.
    log::error("prefs: cannot write {} ({}); keeping preferences in memory for this run", requested, why);
    fallBackToMemory(file);
    sqlite3_close(file);
    return;
  }
  db = file;
  path = requested;
  prepareStatements();
}

void PrefStore::Impl::fallBackToMemory(sqlite3* readable) {
  sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_extended_result_codes(db, 1);
  if (readable) {
    if (sqlite3_backup* b = sqlite3_backup_init(db, "main", readable, "main")) {
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
    }
  }
  std::string why;
  if (!prepareForWrites(db, false, &why)) log::error("prefs: in-memory store failed: {}", why);
  path.clear();
  prepareStatements();
}

void PrefStore::Impl::prepareStatements() {
  get = prepare(db, "SELECT type, value FROM prefs WHERE key = ?1");
  put = prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  del = prepare(db, "DELETE FROM prefs WHERE key = ?1");
  delAll = prepare(db, "DELETE FROM prefs");
  list = prepare(db, "SELECT key FROM prefs ORDER BY key");
  if (!get || !put || !del || !delAll || !list)
    log::error("prefs: statements failed: {}", sqlite3_errmsg(db));
}

bool PrefStore::Impl::fetch(const std::string& key, Row& row) const {
  sqlite3_stmt* s = get.get();
  if (!s) return false;
  sqlite3_reset(s);
  bindKey(s, 1, key);
  const int rc = sqlite3_step(s);
  bool found = false;
  if (rc == SQLITE_ROW) {
    found = true;
    row.type = sqlite3_column_type(s, 0) == SQLITE_INTEGER ? sqlite3_column_int(s, 0) : -1;
    row.storage = sqlite3_column_type(s, 1);
    if (row.storage == SQLITE_INTEGER) row.number = sqlite3_column_int64(s, 1);
    if (row.storage == SQLITE_TEXT) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      row.text.assign(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
  } else if (rc != SQLITE_DONE) {
    log::error("prefs: reading \"{}\" failed: {}", key, sqlite3_errmsg(db));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return found;
}

void PrefStore::Impl::beginIfNeeded() {
  if (!sqlite3_get_autocommit(db)) return;
  std::string why;
  if (!exec(db, "BEGIN IMMEDIATE", &why)) log::error("prefs: cannot start a transaction: {}", why);
}

void PrefStore::Impl::runWrite(sqlite3_stmt* s, const std::string& what) {
  if (!s) return;
  if (sqlite3_step(s) != SQLITE_DONE) log::error("prefs: {} failed: {}", what, sqlite3_errmsg(db));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

void PrefStore::Impl::write(const std::string& key, Type type, const auto& bindValue) {
  sqlite3_stmt* s = put.get();
  if (!s) return;
  beginIfNeeded();
  bindKey(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(type));
  bindValue(s, 3);
  runWrite(s, "writing \"" + key + "\"");
}

namespace {

bool rowIs(const PrefStore::Type type, int rowType, int storage) {
  if (rowType != static_cast<int>(type)) return false;
  return storage == (type == PrefStore::Type::String ? SQLITE_TEXT : SQLITE_INTEGER);
}

std::string storedAs(int rowType, int storage) {
  for (auto t : {PrefStore::Type::Int, PrefStore::Type::Float, PrefStore::Type::String})
    if (rowIs(t, rowType, storage)) return PrefStore::typeName(t);
  return "an unreadable value";
}

void warnMismatch(const std::string& key, const std::string& stored, PrefStore::Type asked) {
  log::warn("prefs: key \"{}\" is stored as {} but was read as {}; using the default", key, stored,
            PrefStore::typeName(asked));
}

}  // namespace

PrefStore::PrefStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  try {
    impl_->open(path);
  } catch (const std::exception& e) {
    // Only allocation can throw in here; a store of some kind must still come out.
    log::error("prefs: opening {} failed: {}", path, e.what());
  }
}

PrefStore::~PrefStore() = default;

int PrefStore::getInt(const std::string& key, int def) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return def;
  if (!rowIs(Type::Int, row.type, row.storage)) {
    warnMismatch(key, storedAs(row.type, row.storage), Type::Int);
    return def;
  }
  if (row.number < std::numeric_limits<int>::min() || row.number > std::numeric_limits<int>::max()) {
    warnMismatch(key, "an int out of range", Type::Int);
    return def;
  }
  return static_cast<int>(row.number);
}

float PrefStore::getFloat(const std::string& key, float def) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return def;
  if (!rowIs(Type::Float, row.type, row.storage)) {
    warnMismatch(key, storedAs(row.type, row.storage), Type::Float);
    return def;
  }
  if (row.number < 0 || row.number > std::numeric_limits<std::uint32_t>::max()) {
    warnMismatch(key, "a float of more than 32 bits", Type::Float);
    return def;
  }
  return std::bit_cast<float>(static_cast<std::uint32_t>(row.number));
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return def;
  if (!rowIs(Type::String, row.type, row.storage)) {
    warnMismatch(key, storedAs(row.type, row.storage), Type::String);
    return def;
  }
  return row.text;
}

void PrefStore::setInt(const std::string& key, int value) {
  impl_->write(key, Type::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

void PrefStore::setFloat(const std::string& key, float value) {
  const auto bits = static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(value));
  impl_->write(key, Type::Float, [bits](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, bits); });
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  impl_->write(key, Type::String, [&value](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool PrefStore::hasKey(const std::string& key) const {
  Impl::Row row;
  return impl_->fetch(key, row);
}

std::optional<PrefStore::Type> PrefStore::typeOf(const std::string& key) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return std::nullopt;
  for (auto t : {Type::Int, Type::Float, Type::String})
    if (rowIs(t, row.type, row.storage)) return t;
  return std::nullopt;
}

std::vector<std::string> PrefStore::keys() const {
  std::vector<std::string> out;
  sqlite3_stmt* s = impl_->list.get();
  if (!s) return out;
  sqlite3_reset(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out.emplace_back(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  }
  sqlite3_reset(s);
  return out;
}

void PrefStore::deleteKey(const std::string& key) {
  sqlite3_stmt* s = impl_->del.get();
  if (!s) return;
  impl_->beginIfNeeded();
  bindKey(s, 1, key);
  impl_->runWrite(s, "deleting \"" + key + "\"");
}

void PrefStore::deleteAll() {
  if (!impl_->delAll) return;
  impl_->beginIfNeeded();
  impl_->runWrite(impl_->delAll.get(), "deleting every key");
}

void PrefStore::save() {
  sqlite3* db = impl_->db;
  if (!db || sqlite3_get_autocommit(db)) return;
  std::string why;
  if (!exec(db, "COMMIT", &why)) log::error("prefs: saving {} failed: {}", impl_->path, why);
}

const std::string& PrefStore::path() const {
  return impl_->path;
}

const char* PrefStore::typeName(Type type) {
  switch (type) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  return "unknown";
}

}  // namespace dl
