#pragma once
// The device's local date and time, kept apart from the game clocks: pausing or scaling game
// time never moves it, and headless runs drive it virtually so a test can jump minutes or days.
#include <cstdint>
#include <optional>
#include <string>

namespace dl {

// A local calendar time, no time zone attached (the device's own local time).
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// Seconds since 1970-01-01 00:00:00 of the local calendar; differences are plain subtraction.
using LocalSeconds = std::int64_t;

LocalSeconds toLocalSeconds(const LocalDateTime& t);
LocalDateTime fromLocalSeconds(LocalSeconds s);

// "2026/12/22 21:45:03": the device's date-time text form, which parseDateTime reads back.
std::string formatDateTime(LocalSeconds s);
// "2026/12/22": the short-date text form.
std::string formatShortDate(LocalSeconds s);
// Accepts the forms above (date alone means midnight); nullopt for anything else.
std::optional<LocalSeconds> parseDateTime(const std::string& text);

class DeviceClock {
 public:
  // Real mode reads the system's local time; virtual mode starts at the given time and moves
  // only by advance().
  static DeviceClock real();
  static DeviceClock virtualAt(LocalSeconds start);

  LocalSeconds now() const;
  LocalDateTime nowLocal() const { return fromLocalSeconds(now()); }

  bool isVirtual() const { return virtual_; }
  // Virtual mode only (ignored in real mode): jump to a time, or move forward by seconds.
  void set(LocalSeconds t);
  void advance(double seconds);

 private:
  bool virtual_ = false;
  double virtualNow_ = 0.0;
};

}  // namespace dl
