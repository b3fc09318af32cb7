/*
 * Converts between calendar fields and a count of milliseconds since 1970, and does its date
 * arithmetic on that count: a value goes through WallMs, is shifted, and comes back through
 * FromWallMs, which normalizes the fields. Crossing between local time and UTC goes through the C
 * library's time zone functions. Now and UtcNow first look at one override slot shared by the
 * whole process, which Clock sets and reads, and use the system clock when it is empty.
 */
#include "platform/base/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>

#include "platform/base/resets.h"
#include "platform/base/text.h"

namespace {
constexpr int64_t MsPerDay = 86400000;

// A function-local static is built on first use, so the slot is ready even when another file's
// static initializer asks for it.
std::optional<DateTime>& OverrideSlot() {
    static std::optional<DateTime> now;
    return now;
}

// Rounds toward negative infinity where plain division rounds toward zero, so moments before 1970
// land on the right day: FloorDiv(-1, 86400000) is -1, not 0, because the remainder is nonzero and
// the signs differ.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t DaysFromCivil(int y, int m, int d) {
    using namespace std::chrono;
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
        .time_since_epoch()
        .count();
}

// std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
DateTime FromTm(const std::tm& t, int ms, DateKind kind) {
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms, kind};
}

// Reads 1..maxDigits decimal digits (exactly `maxDigits` when `exact`) at `pos`.
bool ReadNumber(std::string_view s, size_t& pos, int maxDigits, bool exact, int& value) {
    size_t start = pos;
    value = 0;
    // The digit limit ends the read without failing it: given "123/" and two digits, 12 is taken
    // and the caller's Expect then fails on the 3.
    while (pos < s.size() && pos - start < static_cast<size_t>(maxDigits) && s[pos] >= '0' && s[pos] <= '9')
        value = value * 10 + (s[pos++] - '0');
    size_t n = pos - start;
    return exact ? n == static_cast<size_t>(maxDigits) : n > 0;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    pos++;
    return true;
}
}  // namespace

DateTime DateTime::Now() {
    if (const auto& o = Clock::Override()) return o->ToLocal();
    return UtcNow().ToLocal();
}

DateTime DateTime::UtcNow() {
    if (const auto& o = Clock::Override()) return o->ToUtc();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return FromWallMs(ms, DateKind::Utc);
}

DateTime DateTime::Today() { return Now().Date(); }

int64_t DateTime::WallMs() const {
    int64_t days = DaysFromCivil(year, month, day);
    return days * MsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
}

DateTime DateTime::FromWallMs(int64_t ms, DateKind kind) {
    using namespace std::chrono;
    int64_t days = FloorDiv(ms, MsPerDay);
    // Because the days were floored, this remainder stays in 0..86399999 and no time field can go
    // negative: -1 ms gives day -1 and 86399999, read as 1969-12-31 23:59:59.999.
    int64_t rest = ms - days * MsPerDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    t.kind = kind;
    return t;
}

bool DateTime::IsValid() const {
    using namespace std::chrono;
    // The ranges are checked before the casts to unsigned below; ok() then rejects days the month
    // lacks, such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (!year_month_day{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}}
             .ok())
        return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::Date() const { return DateTime{year, month, day, 0, 0, 0, 0, kind}; }

DateTime DateTime::AddDays(int days) const { return FromWallMs(WallMs() + days * MsPerDay, kind); }

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds to the nearest millisecond, so 0.0016 adds 2 ms and 0.0004 adds nothing.
    return FromWallMs(WallMs() + static_cast<int64_t>(std::llround(seconds * 1000.0)), kind);
}

DateTime DateTime::ToUtc() const {
    if (kind == DateKind::Utc) return *this;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out from the date whether daylight saving applies; 0 would force
    // standard time.
    t.tm_isdst = -1;
    std::time_t secs = std::mktime(&t);
    return FromWallMs(static_cast<int64_t>(secs) * 1000 + millisecond, DateKind::Utc);
}

DateTime DateTime::ToLocal() const {
    if (kind == DateKind::Local) return *this;
    int64_t ms = WallMs();
    std::time_t secs = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm t{};
    localtime_r(&secs, &t);
    // std::tm has no milliseconds, so they are carried around the conversion. Flooring keeps them
    // in 0..999: -1 ms is second -1 plus 999 ms.
    return FromTm(t, static_cast<int>(ms - FloorDiv(ms, 1000) * 1000), DateKind::Local);
}

int DateTime::DayOfYear() const {
    // The difference is 0 on 1 January, hence the 1 added: 1 March of a leap year is 60 + 1 = 61.
    return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

int64_t DateTime::MillisecondsSince(const DateTime& earlier) const {
    // Two local readings are subtracted as wall time, so a daylight saving change between them is
    // not counted.
    if (kind == earlier.kind) return WallMs() - earlier.WallMs();
    return ToUtc().WallMs() - earlier.ToUtc().WallMs();
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(MillisecondsSince(earlier)) / 1000.0;
}

double DateTime::DaysSince(const DateTime& earlier) const { return SecondsSince(earlier) / 86400.0; }

std::string DateTime::ToString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", month, day, year, hour, minute, second);
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    std::string s = Trim(text);
    size_t pos = 0;
    DateTime t;
    bool ok;
    // A hyphen at index 4 can only follow a four-digit year in an accepted text, so it picks the
    // year-first form.
    if (s.size() > 4 && s[4] == '-') {
        ok = ReadNumber(s, pos, 4, true, t.year) && Expect(s, pos, '-') && ReadNumber(s, pos, 2, false, t.month) &&
             Expect(s, pos, '-') && ReadNumber(s, pos, 2, false, t.day);
    } else {
        ok = ReadNumber(s, pos, 2, false, t.month) && Expect(s, pos, '/') && ReadNumber(s, pos, 2, false, t.day) &&
             Expect(s, pos, '/') && ReadNumber(s, pos, 4, true, t.year);
    }
    // With nothing left after the date, the time fields keep their zero defaults.
    if (ok && pos < s.size()) {
        ok = (Expect(s, pos, ' ') || Expect(s, pos, 'T')) && ReadNumber(s, pos, 2, false, t.hour) &&
             Expect(s, pos, ':') && ReadNumber(s, pos, 2, false, t.minute) && Expect(s, pos, ':') &&
             ReadNumber(s, pos, 2, false, t.second);
    }
    // Text left over after the seconds fails here, and out is written only once the fields have
    // passed IsValid.
    if (!ok || pos != s.size() || !t.IsValid()) return false;
    out = t;
    return true;
}

void Clock::SetOverride(std::optional<DateTime> now) { OverrideSlot() = now; }

const std::optional<DateTime>& Clock::Override() { return OverrideSlot(); }

namespace {
// The bool exists so that its initializer runs at program start and hands Resets a callback that
// clears the override.
[[maybe_unused]] const bool kResetJoined = Resets::Join("clock override", [] { Clock::SetOverride(std::nullopt); });
}  // namespace
