/*
 * Checks width 5 - 1 = 4 and vertical centre (2 + 10) / 2 = 6.
 */
#include <gtest/gtest.h>
#include "engine/Display.h"

TEST(EngineSmoke, BoundsHelpers) {
    eng::Bounds b{1, 2, 5, 10};
    EXPECT_DOUBLE_EQ(b.width(), 4);
    EXPECT_DOUBLE_EQ(b.centerY(), 6);
    EXPECT_TRUE(b.contains(3, 3));
}
