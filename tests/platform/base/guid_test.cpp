/*
 * Draws 2000 ids and checks each one's length, dashes, lower-case hex digits and version; the set
 * drops duplicates, so its final size proves them all different.
 */
#include "platform/base/guid.h"

#include <gtest/gtest.h>
#include <set>

TEST(Guid, StandardTextFormAndUnique) {
    std::set<std::string> seen;
    for (int n = 0; n < 2000; n++) {
        std::string g = NewGuid();
        ASSERT_EQ(g.size(), 36u) << g;
        for (size_t i = 0; i < g.size(); i++) {
            if (i == 8 || i == 13 || i == 18 || i == 23)
                ASSERT_EQ(g[i], '-') << g;
            else
                ASSERT_TRUE((g[i] >= '0' && g[i] <= '9') || (g[i] >= 'a' && g[i] <= 'f')) << g;
        }
        // Random (version 4) ids of the standard variant.
        ASSERT_EQ(g[14], '4') << g;
        // The variant fixes this digit's top two bits to 10, leaving 8 to b.
        ASSERT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 2000u);
}
