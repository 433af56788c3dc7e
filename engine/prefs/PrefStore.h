#pragma once
// The key-value preference store: typed int, float and string values in one SQLite file.
// Writes between two save() calls sit in one open transaction; save() commits it, so a crash
// loses at most the unsaved writes and never damages what was saved.
#include <memory>
#include <string>

namespace dl {

class PrefStore {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };

  // Opens (or creates) the store at `path`. A file that is not a readable store is moved aside
  // (a log line names the new name) and a fresh store starts in its place.
  // An empty path opens a store in memory (tests, or when no data directory can be made).
  explicit PrefStore(const std::string& path);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A missing key, or a key stored with another type, yields the given default (the second
  // case is logged).
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;

  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  // Commits every write since the last save.
  void save();

  const std::string& path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
