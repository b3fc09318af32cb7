#pragma once
// Small string helpers: whitespace runs, trimming, ASCII case, splitting and reading numbers.
#include <string>
#include <string_view>
#include <vector>

// Replaces every run of white space with `replacement`, as the pattern \s+ does: ASCII space, tab,
// line breaks, vertical tab and form feed, and the Unicode spaces and line separators in UTF-8.
std::string ReplaceWhitespaceRuns(std::string_view text, std::string_view replacement);
// Removes ASCII white space at both ends.
std::string Trim(std::string_view text);
// ASCII letters only; other bytes (UTF-8 included) are kept as they are.
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Splits at every `separator`; empty parts are kept, so "a||b" gives three parts.
std::vector<std::string> Split(std::string_view text, char separator);

enum class NumberText { Ok, NotANumber, OutOfRange };
// Reads the whole text as a decimal number, correctly rounded; one too small to hold reads as
// zero of its sign, one too large (and nan, inf) is OutOfRange.
NumberText ParseDouble(std::string_view text, double& out);
