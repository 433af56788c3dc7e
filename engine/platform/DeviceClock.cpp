/*
 * Turns calendar dates into a signed count of seconds and back, reads and writes them as text, and
 * supplies the current local time. Both directions go through a day number: one pair of helpers
 * maps dates to days since 1970-01-01, and the second-based functions add or split off the time of
 * day. Parsing checks ranges before converting, because the conversion itself checks nothing. The
 * clock either asks the system or returns a stored number that moves only when told to.
 */
#include "engine/platform/DeviceClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace dl {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
std::int64_t daysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of the year and needs no special
  // case. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe 135080, and the
  // result is 0.
  y -= m <= 2;
  // Integer division rounds toward zero, so negative years are shifted first to round down; yoe
  // then stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil, with the same March-based years; the final (m <= 2) moves January and
// February back into the next calendar year.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool validDate(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

LocalSeconds toLocalSeconds(const LocalDateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime fromLocalSeconds(LocalSeconds s) {
  std::int64_t days = s / 86400;
  std::int64_t rem = s % 86400;
  // Times before 1970 leave a negative remainder. For s = -1, rem becomes 86399 and days -1, which
  // is 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  LocalDateTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

std::string formatDateTime(LocalSeconds s) {
  const LocalDateTime t = fromLocalSeconds(s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::string formatShortDate(LocalSeconds s) {
  const LocalDateTime t = fromLocalSeconds(s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
  return buf;
}

std::optional<LocalSeconds> parseDateTime(const std::string& text) {
  LocalDateTime t;
  int consumed = 0;
  // '-' is accepted as a date separator too, so ISO-looking input from a console reads back.
  for (const char* form : {"%d/%d/%d %d:%d:%d%n", "%d-%d-%d %d:%d:%d%n"}) {
    consumed = 0;
    // %n stores how many characters were read, so text left over after a match makes the form
    // fail; sscanf alone would accept it.
    if (std::sscanf(text.c_str(), form, &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &consumed) == 6 &&
        consumed == static_cast<int>(text.size())) {
      if (!validDate(t.year, t.month, t.day) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
          t.second < 0 || t.second > 59)
        return std::nullopt;
      return toLocalSeconds(t);
    }
  }
  for (const char* form : {"%d/%d/%d%n", "%d-%d-%d%n"}) {
    consumed = 0;
    // Clears what the longer forms may have partly filled, so a date alone means midnight.
    t = {};
    if (std::sscanf(text.c_str(), form, &t.year, &t.month, &t.day, &consumed) == 3 &&
        consumed == static_cast<int>(text.size())) {
      if (!validDate(t.year, t.month, t.day)) return std::nullopt;
      return toLocalSeconds(t);
    }
  }
  return std::nullopt;
}

DeviceClock DeviceClock::real() {
  return DeviceClock{};
}

DeviceClock DeviceClock::virtualAt(LocalSeconds start) {
  DeviceClock c;
  c.virtual_ = true;
  c.virtualNow_ = static_cast<double>(start);
  return c;
}

LocalSeconds DeviceClock::now() const {
  // Rounds down, so fractions from advance() add up unseen until a whole second has passed, before
  // 1970 as well.
  if (virtual_) return static_cast<LocalSeconds>(std::floor(virtualNow_));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return toLocalSeconds(
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

void DeviceClock::set(LocalSeconds t) {
  if (virtual_) virtualNow_ = static_cast<double>(t);
}

void DeviceClock::advance(double seconds) {
  // Zero and negative steps are ignored; only set() can move the virtual time back.
  if (virtual_ && seconds > 0) virtualNow_ += seconds;
}

}  // namespace dl
