/*
 * Checks DateTime's text form, calendar arithmetic, ordering, field limits and conversion between
 * local time and UTC, mostly with tables whose results are compared field by field. The zone tests
 * share a fixture because the TZ variable and the Clock override belong to the whole process: it
 * sets a known zone before each test, then puts the old zone back and drops the override.
 */
#include "platform/base/datetime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {
// Builds the value without checking it, which the validity test needs for its impossible dates.
// Month and day count from 1, and the defaults give local midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, DateKind k = DateKind::Local) {
    return DateTime{y, mo, d, h, mi, s, ms, k};
}

// Compares fields instead of using ==, because == holds for a local and a UTC time of the same
// moment and would hide a wrong kind or hour. The checks are not fatal, so one run shows every
// field that differs.
void ExpectFields(const DateTime& t, const DateTime& want, const std::string& what) {
    EXPECT_EQ(t.year, want.year) << what;
    EXPECT_EQ(t.month, want.month) << what;
    EXPECT_EQ(t.day, want.day) << what;
    EXPECT_EQ(t.hour, want.hour) << what;
    EXPECT_EQ(t.minute, want.minute) << what;
    EXPECT_EQ(t.second, want.second) << what;
    EXPECT_EQ(t.millisecond, want.millisecond) << what;
    EXPECT_EQ(t.kind, want.kind) << what;
}

// Runs the test in a fixed zone with summer time (UTC-5, UTC-4 in summer), whatever the machine uses.
class DateTimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (const char* tz = std::getenv("TZ")) saved = tz;
        // In this POSIX form the 5 means five hours behind UTC. Summer time runs from the second
        // Sunday in March to the first Sunday in November, and since the rule is spelled out, no
        // zone database is needed. The C library picks it up at tzset.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    // Runs even when an ASSERT ends the test early, so neither the zone nor the override leaks
    // into later tests.
    void TearDown() override {
        if (saved) setenv("TZ", saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        Clock::SetOverride(std::nullopt);
    }
    // Stays empty when TZ was not set at all, which is different from being set to an empty text;
    // TearDown then removes the variable.
    std::optional<std::string> saved;
};
}  // namespace

TEST(DateTime, TextFormRoundTrips) {
    struct Case {
        DateTime t;
        const char* text;
    };
    const Case cases[] = {
        {At(2024, 3, 5, 9, 7, 3), "03/05/2024 09:07:03"},
        {At(1999, 12, 31, 23, 59, 59, 999), "12/31/1999 23:59:59"},
        {At(1, 1, 1), "01/01/0001 00:00:00"},
        {At(9999, 12, 31, 0, 0, 0), "12/31/9999 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToString(), c.text);
        DateTime back;
        ASSERT_TRUE(DateTime::TryParse(c.text, back)) << c.text;
        DateTime want = c.t;
        // The text form stops at whole seconds and cuts instead of rounding: 23:59:59.999 is
        // written as 23:59:59 and reads back with 0 ms.
        want.millisecond = 0;
        ExpectFields(back, want, c.text);
    }
}

TEST(DateTime, ParseAcceptsTheStoredForms) {
    const DateTime want = At(2024, 3, 5, 9, 7, 3);
    // Slashes mean month first, dashes mean year first. Leading zeros are optional, a T may stand
    // for the space, and white space around the whole text is ignored.
    for (const char* text : {"03/05/2024 09:07:03", "3/5/2024 9:7:3", "2024-03-05 09:07:03", "2024-3-5T09:07:03",
                             "  03/05/2024 09:07:03\n"}) {
        DateTime t;
        ASSERT_TRUE(DateTime::TryParse(text, t)) << text;
        ExpectFields(t, want, text);
    }
    DateTime midnight;
    ASSERT_TRUE(DateTime::TryParse("02/29/2024", midnight));
    ExpectFields(midnight, At(2024, 2, 29), "date only");
}

TEST(DateTime, ParseRejectsOtherTextAndLeavesTheResultAlone) {
    for (const char* text : {"", "NONE", "now", "13/01/2024 00:00:00", "00/10/2024 00:00:00", "02/30/2024 00:00:00",
                             "02/29/2023 00:00:00", "03/05/24 09:07:03", "03/05/2024 24:00:00", "03/05/2024 09:60:00",
                             "03/05/2024 09:07", "03/05/2024 09:07:03 PM", "2024-03-05 09:07:03Z",
                             "03/05/2024 09:07:03.250", "03-05-2024 09:07:03", "03/05/2024  09:07:03",
                             "0/0/0000 00:00:00", "03/005/2024 09:07:03"}) {
        // Filled with a recognisable date so that a parser which stores fields before it has
        // accepted the whole text is caught.
        DateTime t = At(2000, 1, 2, 3, 4, 5);
        EXPECT_FALSE(DateTime::TryParse(text, t)) << text;
        ExpectFields(t, At(2000, 1, 2, 3, 4, 5), text);
    }
}

TEST(DateTime, CalendarArithmetic) {
    struct Case {
        DateTime from;
        int days;
        DateTime to;
    };
    // The last row spans a century: 1900-02-28 to 2000-02-28 is 36500 days plus 24 leap days from
    // 1904 to 1996, and one more day reaches the 29th. 1900 itself has no leap day.
    const Case cases[] = {
        {At(2024, 2, 28, 10), 1, At(2024, 2, 29, 10)},   {At(2023, 2, 28, 10), 1, At(2023, 3, 1, 10)},
        {At(2023, 12, 31, 23, 30), 1, At(2024, 1, 1, 23, 30)}, {At(2024, 3, 1), -1, At(2024, 2, 29)},
        {At(2025, 1, 1), -1, At(2024, 12, 31)},          {At(2024, 1, 1), 366, At(2025, 1, 1)},
        {At(1970, 1, 1), -1, At(1969, 12, 31)},          {At(2000, 2, 29), -36525, At(1900, 2, 28)},
    };
    for (const Case& c : cases) {
        std::string what = c.from.ToString() + " + " + std::to_string(c.days);
        ExpectFields(c.from.AddDays(c.days), c.to, what);
        // Each row is also checked backwards: the distance between the two dates must be the
        // number of days added.
        EXPECT_DOUBLE_EQ(c.to.DaysSince(c.from), c.days) << what;
    }

    ExpectFields(At(2024, 12, 31, 23, 59, 59, 500).AddSeconds(0.5), At(2025, 1, 1), "carry into a new year");
    ExpectFields(At(2024, 3, 1, 0, 0, 0, 0).AddSeconds(-0.001), At(2024, 2, 29, 23, 59, 59, 999), "borrow");
    // 90061 = 86400 + 3600 + 60 + 1, so every field from the day down to the second moves by one.
    ExpectFields(At(2024, 3, 1, 12).AddSeconds(90061), At(2024, 3, 2, 13, 1, 1), "a day, an hour, a minute");
    EXPECT_DOUBLE_EQ(At(2024, 3, 1, 12, 0, 1, 500).SecondsSince(At(2024, 3, 1, 12)), 1.5);
    ExpectFields(At(2024, 6, 7, 8, 9, 10, 11).Date(), At(2024, 6, 7), "date");
}

TEST(DateTime, DayOfYearAndOrdering) {
    EXPECT_EQ(At(2023, 1, 1).DayOfYear(), 1);
    // 31 + 28 + 1 = 60; the leap day makes it 61 in 2024.
    EXPECT_EQ(At(2023, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(At(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);

    DateTime a = At(2024, 5, 1, 12, 0, 0, 1), b = At(2024, 5, 1, 12, 0, 0, 2);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a == At(2024, 5, 1, 12, 0, 0, 1));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(At(2023, 12, 31, 23, 59, 59) < At(2024, 1, 1));
}

TEST(DateTime, ValidityOfFields) {
    EXPECT_TRUE(At(2024, 2, 29, 23, 59, 59, 999).IsValid());
    // Each row puts one field just outside its range; years run from 1 to 9999, and 29 February
    // fails only because 2023 is no leap year.
    for (const DateTime& t : {At(2023, 2, 29), At(2024, 4, 31), At(0, 1, 1), At(10000, 1, 1), At(2024, 1, 1, 24),
                              At(2024, 1, 1, 0, 60), At(2024, 1, 1, 0, 0, 60), At(2024, 1, 1, 0, 0, 0, 1000),
                              At(2024, 1, 1, -1)})
        EXPECT_FALSE(t.IsValid()) << t.ToString();
}

TEST_F(DateTimeZone, LocalAndUtcAreTheSameMoment) {
    struct Case {
        DateTime utc;
        DateTime local;
    };
    const Case cases[] = {
        {At(2024, 1, 15, 12, 0, 0, 250, DateKind::Utc), At(2024, 1, 15, 7, 0, 0, 250)},
        {At(2024, 7, 1, 12, 0, 0, 0, DateKind::Utc), At(2024, 7, 1, 8, 0, 0, 0)},
        {At(2024, 1, 1, 3, 0, 0, 0, DateKind::Utc), At(2023, 12, 31, 22, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ExpectFields(c.utc.ToLocal(), c.local, c.utc.ToString());
        ExpectFields(c.local.ToUtc(), c.utc, c.local.ToString());
        EXPECT_TRUE(c.utc == c.local) << c.utc.ToString();
        // The two sides differ in kind, so the difference must be taken between moments.
        // Subtracting the plain fields would be off by the four or five hours of the zone.
        EXPECT_DOUBLE_EQ(c.local.AddSeconds(1).SecondsSince(c.utc), 1.0);
    }
}

TEST_F(DateTimeZone, ClockOverrideSetsNowUtcNowAndToday) {
    Clock::SetOverride(At(2024, 7, 1, 23, 30, 15, 0, DateKind::Utc));
    ExpectFields(DateTime::UtcNow(), At(2024, 7, 1, 23, 30, 15, 0, DateKind::Utc), "utc now");
    ExpectFields(DateTime::Now(), At(2024, 7, 1, 19, 30, 15), "now");
    ExpectFields(DateTime::Today(), At(2024, 7, 1), "today");
    EXPECT_EQ(DateTime::Today().ToString(), "07/01/2024 00:00:00");

    // Late in the local evening, UTC is already on the next day: today is the local date.
    Clock::SetOverride(At(2024, 12, 31, 21, 0, 0));
    // This override was given in local time: 21:00 in winter plus five hours is 02:00 on the next
    // day.
    ExpectFields(DateTime::UtcNow(), At(2025, 1, 1, 2, 0, 0, 0, DateKind::Utc), "utc next year");
    ExpectFields(DateTime::Today(), At(2024, 12, 31), "today stays local");

    Clock::SetOverride(std::nullopt);
    DateTime now = DateTime::UtcNow();
    EXPECT_EQ(now.kind, DateKind::Utc);
    EXPECT_TRUE(now.IsValid());
    // Widened to 64 bits before the multiplication, since the current time in milliseconds does
    // not fit in 32 bits. The five seconds allow for time() counting whole seconds and for a slow
    // machine.
    double drift = now.SecondsSince(DateTime::FromWallMs(int64_t{std::time(nullptr)} * 1000, DateKind::Utc));
    EXPECT_LT(std::abs(drift), 5.0);
    EXPECT_LT(std::abs(DateTime::Now().SecondsSince(now)), 5.0);
}
