/*
 * Checks calendar conversion first, then the clock built on it. A LocalDateTime becomes a
 * LocalSeconds count through toLocalSeconds, the count is formatted to text, and parsing that text
 * must lead back to the same count. Tables of parameters drive those checks, including texts that
 * must give no value at all. The clock tests then start a virtual clock at a known count, move it
 * with advance() or set(), and read it through now() and nowLocal(), while the real clock has to
 * ignore both calls.
 */
#include "engine/platform/DeviceClock.h"

#include <gtest/gtest.h>

#include <string>

namespace dl {
namespace {

// One moment in three spellings. The texts are compared with formatter output exactly, so they
// have to be zero-padded and use slashes.
struct RoundTripCase {
  LocalDateTime time;
  const char* text;
  const char* shortDate;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in a
// failure, so it must stay in the same namespace as the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.text;
}

class DateTimeText : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DateTimeText, FormatsAndParsesBack) {
  const RoundTripCase& c = GetParam();
  const LocalSeconds s = toLocalSeconds(c.time);
  EXPECT_EQ(fromLocalSeconds(s), c.time);
  EXPECT_EQ(formatDateTime(s), c.text);
  EXPECT_EQ(formatShortDate(s), c.shortDate);
  EXPECT_EQ(parseDateTime(c.text), s);
  // The date alone is that day's midnight.
  EXPECT_EQ(parseDateTime(c.shortDate), toLocalSeconds({c.time.year, c.time.month, c.time.day, 0, 0, 0}));
}

// The 1969 row is one second before the 1970 row, 2000 and 2028 have leap days, and the rows for
// 2026/12/31 and 2027/01/01 sit on either side of a year change. 9999 is the last year with four
// digits.
INSTANTIATE_TEST_SUITE_P(
    Times, DateTimeText,
    ::testing::Values(RoundTripCase{{1970, 1, 1, 0, 0, 0}, "1970/01/01 00:00:00", "1970/01/01"},
                      RoundTripCase{{2026, 12, 22, 21, 45, 3}, "2026/12/22 21:45:03", "2026/12/22"},
                      RoundTripCase{{2028, 2, 29, 12, 0, 0}, "2028/02/29 12:00:00", "2028/02/29"},
                      RoundTripCase{{2000, 2, 29, 23, 59, 59}, "2000/02/29 23:59:59", "2000/02/29"},
                      RoundTripCase{{2026, 12, 31, 23, 59, 59}, "2026/12/31 23:59:59", "2026/12/31"},
                      RoundTripCase{{2027, 1, 1, 0, 0, 0}, "2027/01/01 00:00:00", "2027/01/01"},
                      RoundTripCase{{1969, 12, 31, 23, 59, 59}, "1969/12/31 23:59:59", "1969/12/31"},
                      RoundTripCase{{9999, 12, 31, 23, 59, 59}, "9999/12/31 23:59:59", "9999/12/31"}));

struct CrossingCase {
  LocalDateTime before;
  int plusSeconds;
  const char* after;
};
void PrintTo(const CrossingCase& c, std::ostream* os) {
  *os << formatDateTime(toLocalSeconds(c.before)) << " + " << c.plusSeconds << " s";
}

class CalendarCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(CalendarCrossing, AddingSecondsCarriesIntoTheDate) {
  const CrossingCase& c = GetParam();
  EXPECT_EQ(formatDateTime(toLocalSeconds(c.before) + c.plusSeconds), c.after);
  // A difference of parsed texts is the span between them.
  EXPECT_EQ(*parseDateTime(c.after) - toLocalSeconds(c.before), c.plusSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CalendarCrossing,
    ::testing::Values(CrossingCase{{2026, 12, 22, 23, 58, 0}, 5 * 60, "2026/12/23 00:03:00"},  // midnight
                      CrossingCase{{2026, 12, 31, 23, 59, 59}, 1, "2027/01/01 00:00:00"},      // year end
                      CrossingCase{{2028, 2, 28, 23, 0, 0}, 3600, "2028/02/29 00:00:00"},  // into a leap day
                      CrossingCase{{2028, 2, 29, 23, 59, 30}, 30, "2028/03/01 00:00:00"},  // out of it
                      CrossingCase{{2026, 2, 28, 23, 59, 59}, 1, "2026/03/01 00:00:00"},   // no leap day
                      CrossingCase{
                          {2100, 2, 28, 12, 0, 0}, 86400, "2100/03/01 12:00:00"},  // century, no leap
                      CrossingCase{{2026, 12, 22, 10, 0, 0}, 7 * 86400, "2026/12/29 10:00:00"}));

TEST(DateTimeParsing, AcceptsDashesAsDateSeparators) {
  // Either separator works, but both places must use the same one; the table below rejects
  // "2026-12/22".
  EXPECT_EQ(parseDateTime("2026-12-22 21:45:03"), parseDateTime("2026/12/22 21:45:03"));
  EXPECT_EQ(parseDateTime("2026-12-22"), parseDateTime("2026/12/22"));
  // Single digits parse as well; formatting always pads.
  EXPECT_EQ(parseDateTime("2026/1/2 3:4:5"), toLocalSeconds({2026, 1, 2, 3, 4, 5}));
}

class MalformedText : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedText, IsRejected) {
  EXPECT_EQ(parseDateTime(GetParam()), std::nullopt) << GetParam();
}

// Range checks on single fields are not enough here: 04/31 and 02/30 have a valid month and a day
// below 32, so the day must be checked against the month and year. The year runs from 1 to 9999,
// and hour 24 and second 60 are refused.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedText,
                         ::testing::Values("", "now", "yesterday at noon", "2026", "2026/12",
                                           "2026/12/22 10:00",        // no seconds
                                           "2026/12/22 10",           // hour only
                                           "2026/12/22 10:00:00 PM",  // trailing text
                                           "2026/12/22 10:00:00x", "2026/12/22x", "2026/12/22T10:00:00",
                                           "2026-12/22 10:00:00",  // mixed separators
                                           "2026.12.22 10:00:00", "22/12/2026 10:00:00",
                                           "2026/00/10 10:00:00", "2026/13/01 10:00:00",
                                           "2026/12/00 10:00:00", "2026/12/32 10:00:00",
                                           "2026/04/31 10:00:00", "2026/02/29 10:00:00",  // not a leap year
                                           "2100/02/29 10:00:00", "2026/12/22 24:00:00",
                                           "2026/12/22 10:60:00", "2026/12/22 10:00:60",
                                           "2026/12/22 -1:00:00", "0000/01/01 00:00:00",
                                           "10000/01/01 00:00:00", "2026/02/30"));

TEST(DeviceClock, VirtualClockMovesOnlyWhenAdvanced) {
  const LocalSeconds start = toLocalSeconds({2026, 12, 22, 10, 0, 0});
  DeviceClock clock = DeviceClock::virtualAt(start);
  EXPECT_TRUE(clock.isVirtual());
  EXPECT_EQ(clock.now(), start);
  // Reading does not move a virtual clock, so a second read gives the same count.
  EXPECT_EQ(clock.now(), start);

  clock.advance(300);
  EXPECT_EQ(clock.now(), start + 300);
  EXPECT_EQ(formatDateTime(clock.now()), "2026/12/22 10:05:00");

  // 10:05 plus 14 hours is 24:05, which is 00:05 on the 23rd.
  clock.advance(14 * 3600);  // past midnight
  EXPECT_EQ(clock.nowLocal(), (LocalDateTime{2026, 12, 23, 0, 5, 0}));
}

TEST(DeviceClock, FractionalAdvancesAddUpAndNowIsWholeSeconds) {
  DeviceClock clock = DeviceClock::virtualAt(1000);
  clock.advance(0.4);
  EXPECT_EQ(clock.now(), 1000);
  clock.advance(0.4);
  EXPECT_EQ(clock.now(), 1000);
  clock.advance(0.4);
  EXPECT_EQ(clock.now(), 1001);
  // Sixty steps take the elapsed time from 1.2 to about 2.2, far enough from a whole second that
  // rounding in the sum cannot change the result.
  for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60.0);  // a second of frames
  EXPECT_EQ(clock.now(), 1002);
}

TEST(DeviceClock, VirtualClockNeverRunsBackwardByAdvance) {
  DeviceClock clock = DeviceClock::virtualAt(1000);
  clock.advance(-50);
  clock.advance(0);
  EXPECT_EQ(clock.now(), 1000);
  // set() is the way to move it back, as a player changing the device time would.
  clock.set(400);
  EXPECT_EQ(clock.now(), 400);
  // Advances count on from the time that was set, so 400 becomes 410.
  clock.advance(10);
  EXPECT_EQ(clock.now(), 410);
}

TEST(DeviceClock, RealClockIgnoresSetAndAdvance) {
  DeviceClock clock = DeviceClock::real();
  EXPECT_FALSE(clock.isVirtual());
  // A billion seconds is nearly 32 years, so a clock that obeyed either call would show a date far
  // from the machine's.
  clock.set(0);
  clock.advance(-1e9);
  // Whatever the machine's date, it is not 1970 and is a valid calendar time.
  const LocalDateTime t = clock.nowLocal();
  EXPECT_GT(t.year, 2000);
  EXPECT_EQ(parseDateTime(formatDateTime(clock.now())).has_value(), true);
}

}  // namespace
}  // namespace dl
