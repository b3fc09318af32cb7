/*
 * Checks that record_json writes and reads plain structs without loss and refuses bad text with
 * the place where it went wrong. The structs here describe their fields through a Visit template,
 * which Read and Write drive with visitors of their own. Errors arrive as RecordError, whose
 * where() is a line and column for text that can't be parsed and a field path such as "/x" for a
 * value that doesn't fit its field. The last test covers Dict, the ordered map the records use.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/base/dict.h"
#include "platform/storage/record_json.h"

namespace {
struct Point {
    float x = 0;
    int n = 0;
    // One function serves both directions: the visitor gets each field by reference and either
    // writes it out or fills it in.
    template <typename V> void Visit(V& v) {
        v("x", x);
        v("n", n);
    }
};

// Holds records in a list and in a dictionary, so reading it takes in nested containers.
struct Shelf {
    std::vector<Point> points;
    Dict<Point> named;
    template <typename V> void Visit(V& v) {
        v("points", points);
        v("named", named);
    }
};

// For depth 3 this gives "[[[]]]".
std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(RecordJson, TextNestedTooDeepIsRefusedWithItsPlace) {
    for (int depth : {record_json::MaxDepth + 1, 1000, 100000}) {
        Shelf s;
        try {
            record_json::Read(Nested(depth), s);
            FAIL() << depth << " levels were read";
        } catch (const record_json::RecordError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
            // The place is the same for 1000 and 100000 levels, so reading stops at the first
            // bracket past the limit. On a single line that bracket's column is its depth.
            EXPECT_EQ(e.where(), "line 1, column " + std::to_string(record_json::MaxDepth + 1)) << depth;
        }
    }
    // The deepest allowed text still parses (and then fails as the wrong shape, not as too deep).
    Shelf s;
    try {
        record_json::Read(Nested(record_json::MaxDepth), s);
    } catch (const record_json::RecordError& e) {
        EXPECT_EQ(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
    }
}

TEST(RecordJson, NumbersReadBackAsWritten) {
    // Denormal floats, the edges of float range, and doubles below the smallest denormal.
    const float floats[] = {1e-45f, 1.4e-44f, 1.17549421e-38f, -3.4028235e38f, 0.1f, 123456.789f};
    for (float f : floats) {
        Point p{f, 0}, back;
        record_json::Read(record_json::Write(p), back);
        // Compares bits, which is stricter than ==, since == takes 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&back.x, &f, sizeof f), 0) << record_json::Write(p);
    }
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"4.9406564584124654e-325", 0.0f},
        {"4.9406564584124654e-324", 0.0f},  // a double denormal, far below any float
        {"-1e-400", -0.0f},
        {"1.401298464324817e-45", 1e-45f},
        {"3e0", 3.0f},
    };
    for (const auto& c : cases) {
        Point p;
        // Starting from 7 shows that the field was really written, as several rows expect zero.
        p.x = 7;
        record_json::Read(std::string("{\"x\": ") + c.text + "}", p);
        EXPECT_EQ(p.x, c.expected) << c.text;
        // Needed for the "-1e-400" row: it underflows to -0, which == can't tell from 0.
        EXPECT_EQ(std::signbit(p.x), std::signbit(c.expected)) << c.text;
    }
}

struct Named {
    std::string name;
    template <typename V> void Visit(V& v) { v("name", name); }
};

// Plain ASCII text skips the encoding check; any other byte brings it back for the whole text.
TEST(RecordJson, TextIsReadAsItsEncodingAllowsAndBrokenBytesAreRefusedWithTheirPlace) {
    // Columns count bytes from 1. In the third text the opening quote of the value is byte 10 and
    // Zombi takes 11 to 15, so the broken byte is at 16. In the fourth, C3 announces a second byte
    // but a quote follows, and the place given is that of C3 itself.
    const struct {
        std::string text;
        const char* name;  // null when refused
        const char* where;
    } cases[] = {
        {R"({"name": "Zombie"})", "Zombie", ""},
        {"{\"name\": \"Zombi\xC3\xA9\"}", "Zombi\xC3\xA9", ""},
        {"{\"name\": \"Zombi\xFF\"}", nullptr, "line 1, column 16"},
        {"{\"name\": \"Zo\xC3\"}", nullptr, "line 1, column 13"},
        {"{\"name\": \"Zo\x01mbie\"}", nullptr, "line 1, column 13"},
        {"{\"name\":\"\xFF\"}", nullptr, "line 1, column 10"},  // in the last bytes, short of a word
    };
    for (const auto& c : cases) {
        Named n;
        try {
            record_json::Read(c.text, n);
            EXPECT_TRUE(c.name) << c.text << " was read";
            if (c.name) EXPECT_EQ(n.name, c.name);
        } catch (const record_json::RecordError& e) {
            EXPECT_FALSE(c.name) << c.text << ": " << e.what();
            EXPECT_EQ(e.where(), c.where) << c.text << ": " << e.what();
        }
    }
}

TEST(RecordJson, NumbersOutOfRangeAreRefusedWithTheirPlace) {
    // The kind of place tells which stage refused. 1e400 is too big even for a double, so parsing
    // fails with a line and column. Two hundred nines still fit a double and fail only at the
    // float field, giving "/x". 2147483648 is one more than the largest 32-bit int.
    const struct {
        std::string text;
        const char* where;
    } cases[] = {
        {"{\"x\": 1e39}", "/x"},
        {"{\"x\": -3.5e38}", "/x"},
        {"{\"x\": 1e400}", "line 1, column"},
        {"{\"x\": " + std::string(200, '9') + "}", "/x"},
        {"{\"x\": 3.4028236e38}", "/x"},
        {"{\"n\": 2147483648}", "/n"},
        {"{\"n\": 1e300}", "/n"},
    };
    for (const auto& c : cases) {
        Point p;
        try {
            record_json::Read(c.text, p);
            FAIL() << c.text << " was read";
        } catch (const record_json::RecordError& e) {
            // A prefix test, so the row for 1e400 needn't name the exact column.
            EXPECT_EQ(e.where().rfind(c.where, 0), 0u) << c.text << ": " << e.what();
        }
    }
}

TEST(RecordJson, DictionariesKeepTheirOrderAndFindEveryKeyAfterRemovals) {
    Dict<int> d;
    for (int i = 0; i < 1000; i++) d[std::to_string(i)] = i;
    // Removes 0, 3, 6 and so on up to 999: 334 keys, leaving 666.
    for (int i = 0; i < 1000; i += 3) EXPECT_TRUE(d.erase(std::to_string(i)));
    EXPECT_FALSE(d.erase("0"));
    int expected = 1;
    for (const auto& [k, v] : d) {
        EXPECT_EQ(k, std::to_string(v));
        EXPECT_EQ(v, expected);
        // Steps over the multiples of three: 1, 2, 4, 5, 7. From 1 the remainder is 1, so it adds
        // 1; from 2 it adds 2 and skips 3.
        expected += expected % 3 == 1 ? 1 : 2;
    }
    for (int i = 0; i < 1000; i++) {
        auto it = d.find(std::to_string(i));
        if (i % 3 == 0) {
            EXPECT_EQ(it, d.end()) << i;
        } else {
            ASSERT_NE(it, d.end()) << i;
            EXPECT_EQ(it->second, i);
        }
    }
    // A key added to the copy must not show up in the source.
    Dict<int> copy = d;
    copy["new"] = 5;
    EXPECT_EQ(copy.find("new")->second, 5);
    EXPECT_EQ(d.find("new"), d.end());
}
}  // namespace
