/*
 * Works on UTF-8 text byte by byte and without the locale, for white space, case, splitting and
 * number reading. Only ReplaceWhitespaceRuns knows the Unicode spaces; Trim looks at ASCII white
 * space, and the case functions change or compare only ASCII letters by case.
 */
#include "platform/base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Byte length of the white-space character starting at `i`, or 0 when there is none.
size_t WhitespaceLength(std::string_view s, size_t i) {
    // Positions past the end read as 0, so a multi-byte character cut off at the end matches none
    // of the patterns below.
    auto b = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    if (IsAsciiSpace(b(0))) return 1;
    // U+0085 next line, U+00A0 no-break space.
    if (b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    // U+1680 ogham space mark.
    if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;
    if (b(0) == 0xE2 && b(1) == 0x80) {
        // U+2000..U+200A spaces, U+2028 line and U+2029 paragraph separators, U+202F narrow space.
        unsigned char c = b(2);
        if ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF) return 3;
    }
    // U+205F medium mathematical space.
    if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;
    // U+3000 ideographic space.
    if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;
    return 0;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string ReplaceWhitespaceRuns(std::string_view text, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t n = WhitespaceLength(text, i);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        // Swallows the whole run before writing once: a space, a no-break space and another space
        // are 4 bytes but give one replacement.
        while (n > 0) {
            i += n;
            n = WhitespaceLength(text, i);
        }
        out += replacement;
    }
    return out;
}

// Text made up of white space alone lets b reach e and gives an empty string.
std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsAsciiSpace(static_cast<unsigned char>(text[b]))) b++;
    while (e > b && IsAsciiSpace(static_cast<unsigned char>(text[e - 1]))) e--;
    return std::string(text.substr(b, e - b));
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Passing both ends makes a difference in length unequal, so a prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is always added, so empty text gives one empty
            // part and "a," gives "a" and "".
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Leading spaces and a plus sign are refused, as from_chars does. Text such as "1.5x" still writes
// 1.5 to `out` before it is rejected, so use `out` only after Ok.
NumberText ParseDouble(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return NumberText::NotANumber;
    if (ec == std::errc::result_out_of_range) {
        // strtod rounds an underflow to the nearest value (zero or a denormal) and says HUGE_VAL
        // for an overflow.
        out = std::strtod(std::string(text).c_str(), nullptr);
        if (std::isinf(out)) return NumberText::OutOfRange;
    }
    // from_chars accepts "inf" and "nan" without an error, so they are caught here.
    return std::isfinite(out) ? NumberText::Ok : NumberText::OutOfRange;
}
