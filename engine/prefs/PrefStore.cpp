#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace dl {
namespace {

// Floats are kept as their 32-bit pattern in an integer cell: a REAL cell would turn NaN into NULL
// and store -0.0 as integer 0, so neither would read back as it was written.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
// Marks the file as ours; writing it at open also proves the directory takes a journal.
constexpr std::int64_t kAppId = 1146442572;  // "DUSL"
constexpr const char* kSetAppId = "PRAGMA application_id = 1146442572";
constexpr int kMaxAsideTries = 10000;
// How long a call waits for a file another process holds. Start-up may wait: losing the whole
// run's progress is worse than a late first frame. A save in a frame waits briefly and is retried
// on later frames; the close waits long, as it is the last chance.
constexpr int kOpenWaitMs = 15000;
// One try at open waits this long in SQLite's own handler; the retries between tries give a reader
// its turn among writers that keep the file busy.
constexpr int kOpenTryMs = 200;
constexpr int kSaveWaitMs = 5;
constexpr int kReadWaitMs = 200;
constexpr int kCloseWaitMs = 5000;

// sqlite3_close refuses a connection that still has unfinalized statements, so a Stmt has to be
// gone before its connection is closed.
struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Extended result codes keep the general error in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Needed because openFile turns extended codes on.
int primary(int rc) {
  return rc & 0xff;
}

// A failed open may leave no handle, and then only the code can be described. With a handle, the
// text belongs to its latest call, so fetch it before using the connection again.
std::string lastError(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool isBusy(int rc) {
  return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED;
}

// The busy handler is not called where waiting could deadlock (a reader wanting to write while
// another writer waits for readers, a hot journal another process is rolling back); such calls
// fail at once, so whatever must not give up on a busy file also retries on a clock.
constexpr int kRetryPauseMs = 10;

template <typename F>
bool retryWhileBusy(int waitMs, F&& attempt) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int rc = SQLITE_OK;
    if (attempt(&rc)) return true;
    if (!isBusy(rc) || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
  }
}

bool exec(sqlite3* db, const char* sql, std::string* why = nullptr, int* rcOut = nullptr) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && why) *why = err ? err : sqlite3_errstr(rc);
  if (rc != SQLITE_OK && rcOut) *rcOut = rc;
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

// Returns null on failure. `rcOut` is written on success too, so a caller can reuse one variable
// across calls.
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

// SQLITE_TRANSIENT makes SQLite take its own copy, so the key need not outlive this call.
// Parameter indexes start at 1.
void bindKey(sqlite3_stmt* s, int index, const std::string& key) {
  sqlite3_bind_text(s, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

enum class Health { Ok, Corrupt, Failed };
struct Verdict {
  Health health;
  std::string why;
  bool damaged = false;  // our store with bad pages, rather than a file that is not ours
  int rc = SQLITE_OK;    // the failing call's code
};

// Reads every page header and the table layout. Only "this is not our store" counts as corrupt;
// errors like a locked or unreadable file are failures, and such a file is left alone.
Verdict inspect(sqlite3* db) {
  auto fromRc = [db](int rc) {
    const int p = primary(rc);
    return Verdict{p == SQLITE_NOTADB || p == SQLITE_CORRUPT ? Health::Corrupt : Health::Failed,
                   lastError(db, rc), p == SQLITE_CORRUPT, rc};
  };

  int rc = SQLITE_OK;
  Stmt check = prepare(db, "PRAGMA quick_check", &rc);
  if (!check) return fromRc(rc);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return fromRc(rc);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!first || std::strcmp(first, "ok") != 0)
    return {Health::Corrupt, first ? first : "quick_check failed", true};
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
// A file of ours in a place that takes writes needs no write at open, so opening never queues for
// the write lock behind other games saving into the same file.
bool readyForWrites(sqlite3* db, const std::string& path) {
  if (sqlite3_db_readonly(db, "main") != 0) return false;
  const std::string dir = std::filesystem::path(path).parent_path().string();
  if (::access(dir.empty() ? "." : dir.c_str(), W_OK) != 0) return false;
  Stmt id = prepare(db, "PRAGMA application_id");
  if (!id || sqlite3_step(id.get()) != SQLITE_ROW || sqlite3_column_int64(id.get(), 0) != kAppId)
    return false;
  id.reset();
  Stmt table = prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  return table && sqlite3_step(table.get()) == SQLITE_ROW;
}

bool prepareForWrites(sqlite3* db, bool onDisk, std::string* why, int* rc = nullptr,
                      const std::string& path = "") {
  if (onDisk) {
    // A rollback journal plus FULL sync: a commit is on disk before save() returns, and a process
    // killed mid-transaction leaves a hot journal that the next open rolls back.
    if (!exec(db, "PRAGMA journal_mode = DELETE", why, rc) || !exec(db, "PRAGMA synchronous = FULL", why, rc))
      return false;
    if (readyForWrites(db, path)) return true;
  }
  if (!exec(db, "BEGIN IMMEDIATE", why, rc)) return false;
  if (!exec(db, kCreateTable, why, rc) || !exec(db, kSetAppId, why, rc) || !exec(db, "COMMIT", why, rc)) {
    exec(db, "ROLLBACK");
    return false;
  }
  return true;
}

// symlink_status does not follow links, so a dangling symlink counts as occupied too. A failed
// lookup counts as free.
bool occupied(const std::string& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// 0, or an errno. Never replaces an existing file, even if one appears between check and rename.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL means the filesystem does not support the flag and ENOSYS that the kernel lacks the
  // call; only these lead to the link fallback. Other errors, EEXIST among them, go to the caller.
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
  sqlite3_busy_timeout(db, kOpenTryMs);
  return db;
}

}  // namespace

struct PrefStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  bool onDiskWanted = false;  // a file was asked for; a memory store then means lost progress
  Stmt get, put, del, delAll, list;

  struct Row {
    int type = -1;
    int storage = SQLITE_NULL;
    std::int64_t number = 0;
    std::string text;
  };
  static Row numberRow(Type type, std::int64_t n) {
    Row r;
    r.type = static_cast<int>(type);
    r.storage = SQLITE_INTEGER;
    r.number = n;
    return r;
  }
  // Writes not yet committed: nullopt marks a deletion; `cleared` a deleteAll before them.
  struct Changes {
    std::map<std::string, std::optional<Row>> rows;
    bool cleared = false;
    bool empty() const { return rows.empty() && !cleared; }
    void clear() { rows.clear(), cleared = false; }
  };
  Changes unsaved;  // since the last save(); dropped at close like a crash would
  Changes waiting;  // saved but not yet on disk (the file was busy)
  std::vector<Notice> notices;
  std::string lastError;
  int failedTries = 0;  // attempts in a row that found the file busy

  ~Impl() {
    if (!waiting.empty() &&
        !retryWhileBusy(kCloseWaitMs, [this](int* rc) { return commit(kSaveWaitMs, rc); }))
      log::error("prefs: {} saved values could not be written to {} ({}); they are lost", waiting.rows.size(),
                 path, lastError);
    get.reset(), put.reset(), del.reset(), delAll.reset(), list.reset();
    if (db && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    sqlite3_close(db);
  }

  void open(const std::string& requested);
  void fallBackToMemory(sqlite3* readable);
  void prepareStatements();
  bool fetchFile(const std::string& key, Row& row) const;
  bool fetch(const std::string& key, Row& row) const;
  void change(const std::string& key, std::optional<Row> row);
  bool apply(const Changes& c);
  bool commit(int waitMs, int* rc = nullptr);
  SaveResult attempt(int waitMs);
  std::size_t salvage(const std::string& from);
};

void PrefStore::Impl::open(const std::string& requested) {
  if (requested.empty()) {
    fallBackToMemory(nullptr);
    return;
  }
  onDiskWanted = true;
  std::string why;
  sqlite3* file = openFile(requested, &why);
  if (!file) {
    log::error("prefs: cannot open {} ({}); keeping preferences in memory for this run", requested, why);
    fallBackToMemory(nullptr);
    return;
  }

  Verdict verdict{Health::Failed, ""};
  retryWhileBusy(kOpenWaitMs, [&](int* rc) {
    verdict = inspect(file);
    *rc = verdict.health == Health::Failed ? verdict.rc : SQLITE_OK;
    return verdict.health != Health::Failed;
  });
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
    const bool damaged = verdict.damaged;
    verdict = inspect(file);
    if (verdict.health == Health::Ok && prepareForWrites(file, true, &why)) {
      db = file;
      path = requested;
      prepareStatements();
      const std::size_t rows = damaged ? salvage(aside) : 0;
      if (rows > 0) log::warn("prefs: kept {} readable rows of {} in the fresh store", rows, aside);
      if (damaged) notices.push_back(rows > 0 ? Notice::Salvaged : Notice::DamagedStarted);
      return;
    }
  }
  if (verdict.health == Health::Failed) {
    log::error("prefs: cannot read {} ({}); keeping preferences in memory for this run", requested,
               verdict.why);
    sqlite3_close(file);
    fallBackToMemory(nullptr);
    return;
  }
  if (!retryWhileBusy(kOpenWaitMs,
                      [&](int* rc) { return prepareForWrites(file, true, &why, rc, requested); })) {
    // Readable but not writable: carry the saved values into memory so this run still sees them.
    log::error("prefs: cannot write {} ({}); keeping preferences in memory for this run", requested, why);
    fallBackToMemory(file);
    sqlite3_close(file);
    return;
  }
  db = file;
  path = requested;
  sqlite3_busy_timeout(db, kReadWaitMs);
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
  if (onDiskWanted) {
    lastError = "the preference file could not be used";
    notices.push_back(Notice::MemoryOnly);
  }
}

// Runs after prepareForWrites because preparing a statement fails while its table is missing. A
// statement that fails stays null, which its users check for.
void PrefStore::Impl::prepareStatements() {
  get = prepare(db, "SELECT type, value FROM prefs WHERE key = ?1");
  // Replaces type and value together, so setFloat on a key that held an int turns it into a float.
  put = prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  del = prepare(db, "DELETE FROM prefs WHERE key = ?1");
  delAll = prepare(db, "DELETE FROM prefs");
  // Keys compare byte by byte, so "Zebra" comes before "apple".
  list = prepare(db, "SELECT key FROM prefs ORDER BY key");
  if (!get || !put || !del || !delAll || !list)
    log::error("prefs: statements failed: {}", sqlite3_errmsg(db));
}

bool PrefStore::Impl::fetchFile(const std::string& key, Row& row) const {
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

// Unsaved writes first, then saved ones still waiting for the file, then the file.
bool PrefStore::Impl::fetch(const std::string& key, Row& row) const {
  for (const Changes* c : {&unsaved, &waiting}) {
    if (auto it = c->rows.find(key); it != c->rows.end()) {
      if (!it->second) return false;
      row = *it->second;
      return true;
    }
    if (c->cleared) return false;
  }
  return fetchFile(key, row);
}

void PrefStore::Impl::change(const std::string& key, std::optional<Row> row) {
  unsaved.rows.insert_or_assign(key, std::move(row));
}

bool PrefStore::Impl::apply(const Changes& c) {
  if (c.cleared) {
    sqlite3_reset(delAll.get());
    if (sqlite3_step(delAll.get()) != SQLITE_DONE) return false;
    sqlite3_reset(delAll.get());
  }
  for (const auto& [key, row] : c.rows) {
    sqlite3_stmt* s = row ? put.get() : del.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    bindKey(s, 1, key);
    if (row) {
      sqlite3_bind_int(s, 2, row->type);
      if (row->storage == SQLITE_TEXT)
        sqlite3_bind_text(s, 3, row->text.data(), static_cast<int>(row->text.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(s, 3, row->number);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

// One transaction for everything waiting; on any failure nothing is written and it all waits on.
bool PrefStore::Impl::commit(int waitMs, int* rcOut) {
  if (waiting.empty()) return true;
  if (!db || !put || !del || !delAll) {
    lastError = "the store has no database";
    return false;
  }
  sqlite3_busy_timeout(db, waitMs);
  std::string why;
  int rc = SQLITE_OK;
  bool ok = exec(db, "BEGIN IMMEDIATE", &why, &rc);
  if (ok) {
    ok = apply(waiting);
    if (!ok) why = sqlite3_errmsg(db), rc = sqlite3_extended_errcode(db);
    if (ok && !exec(db, "COMMIT", &why, &rc)) ok = false;
    if (!ok && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  }
  sqlite3_busy_timeout(db, kReadWaitMs);
  if (!ok) {
    lastError = why;
    if (rcOut) *rcOut = rc;
    return false;
  }
  waiting.clear();
  lastError.clear();
  return true;
}

// Another game's commit holds the file for a few milliseconds; the player hears of a wait only
// once it has outlasted that many retries (about half a second of frames).
constexpr int kNoticeAfterTries = 30;

PrefStore::SaveResult PrefStore::Impl::attempt(int waitMs) {
  if (commit(waitMs)) {
    if (failedTries >= kNoticeAfterTries) {
      notices.push_back(Notice::SaveCaughtUp);
      log::info("prefs: delayed saves reached {}", path);
    }
    failedTries = 0;
    return onDiskWanted && path.empty() ? SaveResult::Failed : SaveResult::Saved;
  }
  if (++failedTries == kNoticeAfterTries) {
    notices.push_back(Notice::SaveDelayed);
    log::warn("prefs: saving {} must wait ({}); {} values are kept and retried", path, lastError,
              waiting.rows.size());
  }
  return SaveResult::Waiting;
}

// Copies every row the damaged file still gives into this (fresh, empty) store, walking the table
// by rowid and stepping over the pages that fail.
std::size_t PrefStore::Impl::salvage(const std::string& from) {
  sqlite3* src = nullptr;
  if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(src);
    return 0;
  }
  Stmt scan = prepare(src, "SELECT rowid, key, type, value FROM prefs WHERE rowid > ?1 ORDER BY rowid");
  Stmt last = prepare(src, "SELECT max(rowid) FROM prefs");
  std::int64_t end = std::int64_t{1} << 62;
  if (last && sqlite3_step(last.get()) == SQLITE_ROW && sqlite3_column_type(last.get(), 0) == SQLITE_INTEGER)
    end = sqlite3_column_int64(last.get(), 0);
  last.reset();
  std::size_t kept = 0;
  if (scan) {
    sqlite3_stmt* q = scan.get();
    auto seek = [q](std::int64_t after) {
      sqlite3_reset(q);
      sqlite3_bind_int64(q, 1, after);
      return sqlite3_step(q);
    };
    auto readable = [](int rc) { return rc == SQLITE_ROW || rc == SQLITE_DONE; };
    exec(db, "BEGIN IMMEDIATE");
    std::int64_t after = 0;
    int rc = seek(after);
    for (;;) {
      for (; rc == SQLITE_ROW; rc = sqlite3_step(q)) {
        after = sqlite3_column_int64(q, 0);
        if (sqlite3_column_type(q, 1) != SQLITE_TEXT) continue;
        sqlite3_stmt* p = put.get();
        sqlite3_reset(p);
        sqlite3_bind_value(p, 1, sqlite3_column_value(q, 1));
        sqlite3_bind_value(p, 2, sqlite3_column_value(q, 2));
        sqlite3_bind_value(p, 3, sqlite3_column_value(q, 3));
        if (sqlite3_step(p) == SQLITE_DONE) ++kept;
        sqlite3_reset(p);
        sqlite3_clear_bindings(p);
      }
      if (rc == SQLITE_DONE) break;
      // A bad page after `after`: find a rowid to seek from that lands past it (doubling the
      // jump), then the smallest such, so the good rows behind the bad page are kept.
      std::int64_t bad = after, good = -1;
      for (std::int64_t jump = 1; bad<end; jump = jump> end / 2 ? end : jump * 2) {
        const std::int64_t at = end - bad <= jump ? end : bad + jump;
        if (readable(seek(at))) {
          good = at;
          break;
        }
        bad = at;
      }
      if (good < 0) break;
      while (good - bad > 1) {
        const std::int64_t mid = bad + (good - bad) / 2;
        (readable(seek(mid)) ? good : bad) = mid;
      }
      after = good;
      rc = seek(after);
    }
    scan.reset();
    std::string why;
    if (!exec(db, "COMMIT", &why)) {
      log::error("prefs: keeping the readable rows of {} failed: {}", from, why);
      exec(db, "ROLLBACK");
      kept = 0;
    }
  }
  sqlite3_close(src);
  return kept;
}

namespace {

// Both the type number and the storage class must agree. Float expects an INTEGER cell, because
// floats are stored as bit patterns.
bool rowIs(const PrefStore::Type type, int rowType, int storage) {
  if (rowType != static_cast<int>(type)) return false;
  return storage == (type == PrefStore::Type::String ? SQLITE_TEXT : SQLITE_INTEGER);
}

// Words a stored type for the mismatch warning. A row marked String whose value cell is an integer
// matches no type and gives "an unreadable value".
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
  // If this throws before the statements are prepared, they stay null: getters return their
  // defaults and setters do nothing.
  try {
    impl_->open(path);
  } catch (const std::exception& e) {
    // Only allocation can throw in here; a store of some kind must still come out.
    log::error("prefs: opening {} failed: {}", path, e.what());
  }
}

PrefStore::~PrefStore() = default;

// A missing key gives the default silently; a value of another type or out of range gives it with
// a warning. The stored row is not changed.
int PrefStore::getInt(const std::string& key, int def) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return def;
  if (!rowIs(Type::Int, row.type, row.storage)) {
    warnMismatch(key, storedAs(row.type, row.storage), Type::Int);
    return def;
  }
  // The cell holds 64 bits. Without this check 3000000000 would be cut to -1294967296 by the cast.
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
  // A bit pattern lies between 0 and 4294967295; 1.0f, for example, is stored as 1065353216.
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
  impl_->change(key, Impl::numberRow(Type::Int, value));
}

void PrefStore::setFloat(const std::string& key, float value) {
  impl_->change(key,
                Impl::numberRow(Type::Float, static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value))));
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  Impl::Row r;
  r.type = static_cast<int>(Type::String);
  r.storage = SQLITE_TEXT;
  r.text = value;
  impl_->change(key, std::move(r));
}

// Also true for a row whose type and value do not fit together, for which typeOf() returns nullopt
// and the getters return their defaults.
bool PrefStore::hasKey(const std::string& key) const {
  Impl::Row row;
  return impl_->fetch(key, row);
}

// Uses the same test as the getters, so a returned type means the row's marker and its value cell
// agree.
std::optional<PrefStore::Type> PrefStore::typeOf(const std::string& key) const {
  Impl::Row row;
  if (!impl_->fetch(key, row)) return std::nullopt;
  for (auto t : {Type::Int, Type::Float, Type::String})
    if (rowIs(t, row.type, row.storage)) return t;
  return std::nullopt;
}

std::vector<std::string> PrefStore::keys() const {
  std::set<std::string> out;
  const bool cleared = impl_->unsaved.cleared || impl_->waiting.cleared;
  if (sqlite3_stmt* s = impl_->list.get(); s && !cleared) {
    sqlite3_reset(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out.emplace(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_reset(s);
  }
  // Older changes first, so the unsaved ones have the last word.
  for (const Impl::Changes* c : {&impl_->waiting, &impl_->unsaved}) {
    if (c->cleared && c == &impl_->unsaved) out.clear();
    for (const auto& [key, row] : c->rows) {
      if (row)
        out.insert(key);
      else
        out.erase(key);
    }
  }
  return {out.begin(), out.end()};
}

void PrefStore::deleteKey(const std::string& key) {
  impl_->change(key, std::nullopt);
}

void PrefStore::deleteAll() {
  impl_->unsaved.rows.clear();
  impl_->unsaved.cleared = true;
}

PrefStore::SaveResult PrefStore::save() {
  Impl& i = *impl_;
  if (!i.unsaved.empty()) {
    if (i.unsaved.cleared) i.waiting.clear(), i.waiting.cleared = true;
    for (auto& [key, row] : i.unsaved.rows) i.waiting.rows.insert_or_assign(key, std::move(row));
    i.unsaved.clear();
  }
  return i.attempt(kSaveWaitMs);
}

PrefStore::SaveResult PrefStore::retryPending() {
  if (impl_->waiting.empty())
    return impl_->onDiskWanted && impl_->path.empty() ? SaveResult::Failed : SaveResult::Saved;
  return impl_->attempt(kSaveWaitMs);
}

std::size_t PrefStore::waitingWrites() const {
  return impl_->waiting.rows.size() + (impl_->waiting.cleared ? 1 : 0);
}

std::vector<PrefStore::Notice> PrefStore::takeNotices() {
  return std::exchange(impl_->notices, {});
}

const std::string& PrefStore::lastError() const {
  return impl_->lastError;
}

const char* PrefStore::noticeText(Notice notice, bool chinese) {
  switch (notice) {
    case Notice::SaveDelayed:
      return chinese ? "存档暂时无法写入，稍后重试" : "Progress could not be saved yet; retrying";
    case Notice::SaveCaughtUp:
      return chinese ? "存档已保存" : "Progress saved";
    case Notice::MemoryOnly:
      return chinese ? "无法保存存档，本次进度不会保留"
                     : "Progress cannot be saved; this run will not be kept";
    case Notice::Salvaged:
      return chinese ? "存档已损坏，已恢复可读取的部分"
                     : "Saved data was damaged; what could be read was recovered";
    case Notice::DamagedStarted:
      return chinese ? "存档已损坏，无法恢复，已重新开始"
                     : "Saved data was damaged and could not be read; starting fresh";
  }
  return "";
}

const std::string& PrefStore::path() const {
  return impl_->path;
}

// Returns string literals, so the pointer stays valid for the whole run. "unknown" is reached only
// by a value outside the enumerators, such as one cast from an integer.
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
