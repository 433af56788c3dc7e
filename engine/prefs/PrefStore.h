#pragma once
// The key-value preference store: typed int, float and string values in one SQLite file.
// Writes are kept in memory until save(); save() commits them in one short transaction, so a
// crash loses at most the unsaved writes and never damages what was saved. The file holds no lock
// between saves, so several processes can share it: each commit carries only its own changes.
// A save that finds the file busy is kept and retried (retryPending, and again at close) instead of
// being dropped; see docs/reliability.md.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dl {

class PrefStore {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };

  // Opens (or creates) the store at `path`, waiting a bounded time for a file another process
  // holds. A file that is not a readable store is moved aside (a log line names the new name) and
  // a fresh store starts in its place, holding every row that could still be read from it.
  // An empty path opens a store in memory (tests, or when no data directory can be made).
  // A path that cannot be written falls back to memory (logged as an error); the constructor
  // never throws.
  explicit PrefStore(const std::string& path);
  // Writes not yet saved are rolled back, exactly as if the process had died here.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A missing key, or a key stored with another type, yields the given default (the second
  // case is logged). Reads see this store's unsaved writes.
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;

  // Keys are any UTF-8 text. A float reads back bit for bit, NaN and -0 included.
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  // The type a key is stored with; nullopt when missing or when the stored row is unreadable.
  std::optional<Type> typeOf(const std::string& key) const;
  // Every key, sorted bytewise.
  std::vector<std::string> keys() const;
  void deleteKey(const std::string& key);
  void deleteAll();
  enum class SaveResult {
    Saved,    // on disk (or in a store that was asked to live in memory)
    Waiting,  // the file is busy: kept in memory and retried by retryPending() and at close
    Failed,   // the store could not be opened on disk: this run keeps values in memory only
  };
  // Commits every write since the last save. Waits at most a few milliseconds for a busy file.
  SaveResult save();
  // Retries saves that found the file busy; cheap when none wait. The frame loop calls it.
  SaveResult retryPending();
  // Saved values not yet on disk.
  std::size_t waitingWrites() const;

  // Things the player should hear about, taken once each (the frame loop shows them).
  enum class Notice {
    SaveDelayed,     // a save found the file busy and waits
    SaveCaughtUp,    // every delayed save reached the disk
    MemoryOnly,      // the file could not be used: nothing this run saves is kept
    Salvaged,        // the file was damaged; readable rows were kept in a fresh store
    DamagedStarted,  // the file was damaged and nothing in it could be read
  };
  std::vector<Notice> takeNotices();
  // A line for the player, in English or Chinese.
  static const char* noticeText(Notice notice, bool chinese);
  // The last reason a save did not reach the disk ("" when the last one did).
  const std::string& lastError() const;

  // The file in use; empty when the store lives in memory (asked for, or fallen back to).
  const std::string& path() const;

  static const char* typeName(Type type);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
