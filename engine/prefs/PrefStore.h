#pragma once
// The key-value preference store: typed int, float and string values in one SQLite file.
// Writes between two save() calls sit in one open transaction; save() commits it, so a crash
// loses at most the unsaved writes and never damages what was saved.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dl {

class PrefStore {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };

  // Opens (or creates) the store at `path`. A file that is not a readable store is moved aside
  // (a log line names the new name) and a fresh store starts in its place.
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
  // Commits every write since the last save.
  void save();

  // The file in use; empty when the store lives in memory (asked for, or fallen back to).
  const std::string& path() const;

  static const char* typeName(Type type);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
