/*
 * Table tests for the string helpers: collapsing white space, trimming, lower-casing, comparing
 * without case and splitting. The rows concentrate on the edges, such as empty text, UTF-8 and
 * characters that lie next to the letters.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

TEST(Text, ReplaceWhitespaceRunsCollapsesEveryKindOfSpace) {
    struct Case {
        const char* in;
        const char* replacement;
        const char* out;
    };
    // A run is replaced once, however long it is. The last row ends with two bytes of a three-byte
    // sequence, which must be copied as they are.
    const Case cases[] = {
        {"", " ", ""},
        {"no-space", " ", "no-space"},
        {"a  b\t\n c", " ", "a b c"},
        {"  both ends  ", " ", " both ends "},
        {"x\r\n\r\n\v\fy", " ", "x y"},
        {"<root>\n  <item>1</item>\n</root>\n", " ", "<root> <item>1</item> </root> "},
        {"a b  c", "--", "a--b--c"},
        {"a b", "", "ab"},
        // No-break, ideographic and narrow spaces, next line and the line separator count too.
        {"a\u00A0\u3000b\u202Fc\u0085d\u2028e", "_", "a_b_c_d_e"},
        // Zero-width space and accented letters are not white space; a cut-off sequence stays.
        {"a\u200Bb \u00E9t\u00E9 \xE2\x80", "_", "a\u200Bb_\u00E9t\u00E9_\xE2\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceWhitespaceRuns(c.in, c.replacement), c.out) << c.in;
}

TEST(Text, TrimLowerAndCompare) {
    EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(Trim(" \n\t "), "");
    EXPECT_EQ(Trim("x"), "x");
    // Only ASCII letters change; the accented capital stays.
    EXPECT_EQ(ToLower("UNIT Running_42 \u00C4"), "unit running_42 \u00C4");

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // "[" and "{", like "@" and "`", differ only in the bit that separates upper from lower case,
    // so flipping that bit without checking for a letter would call them equal.
    const Case cases[] = {
        {"complete", "Complete", true}, {"ALIEN_TECH", "alien_tech", true}, {"", "", true},
        {"BOX", "BOXES", false},        {"BOXES", "BOX", false},            {"[", "{", false},
        {"@", "`", false},
    };
    for (const Case& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Text, SplitKeepsEmptyParts) {
    using Parts = std::vector<std::string>;
    struct Case {
        const char* in;
        Parts out;
    };
    // There is always one part more than there are separators, so empty text gives one empty part.
    const Case cases[] = {
        {"3|7", {"3", "7"}},      {"", {""}},
        {"|", {"", ""}},          {"a||b|", {"a", "", "b", ""}},
        {"-12|0", {"-12", "0"}},  {"single", {"single"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.in, '|'), c.out) << c.in;
}
