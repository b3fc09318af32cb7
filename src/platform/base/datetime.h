#pragma once
// Calendar date and time of day, the device clock and a settable "now" for tests.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateKind { Local, Utc };

// A wall-clock reading in local time or UTC, to the millisecond. Years 1..9999.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DateKind kind = DateKind::Local;

    // The device clock, or the clock override when one is set.
    static DateTime Now();
    static DateTime UtcNow();
    // The local date of Now() at midnight.
    static DateTime Today();

    // Milliseconds since 1970-01-01 00:00 of the wall fields, read in this value's own kind.
    int64_t WallMs() const;
    static DateTime FromWallMs(int64_t ms, DateKind kind);

    bool IsValid() const;
    // This date at midnight.
    DateTime Date() const;
    // Wall-clock arithmetic in the value's own kind (a local day is 24 hours of wall time).
    DateTime AddDays(int days) const;
    DateTime AddSeconds(double seconds) const;
    DateTime ToUtc() const;
    DateTime ToLocal() const;
    // 1 for the 1st of January.
    int DayOfYear() const;
    // Signed difference this - earlier; values of different kinds are compared as moments.
    int64_t MillisecondsSince(const DateTime& earlier) const;
    double SecondsSince(const DateTime& earlier) const;
    double DaysSince(const DateTime& earlier) const;

    // The one stored text form, "MM/dd/yyyy HH:mm:ss"; milliseconds are dropped.
    std::string ToString() const;
    // Reads "MM/dd/yyyy HH:mm:ss" and "yyyy-MM-dd HH:mm:ss" (or with 'T' before the time).
    // Month, day and time fields may have one digit; the time may be left out (midnight).
    // The result is a local time. Surrounding white space is ignored; anything else fails.
    static bool TryParse(std::string_view text, DateTime& out);

    // Moments are compared, so a local and a UTC reading of the same instant are equal.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.MillisecondsSince(b) == 0; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.MillisecondsSince(b) <=> 0;
    }
};

// Lets tests fix "now": Now, UtcNow and Today answer from the override while one is set.
class Clock {
public:
    static void SetOverride(std::optional<DateTime> now);
    static const std::optional<DateTime>& Override();
};
