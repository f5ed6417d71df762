/*
 * Checks that PaneTable numbers its five panes from 1, returns the very objects it was given, and
 * throws on 0 and 6.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Choosers.h"

namespace vr {
namespace {

TEST(PaneTable, CountsFromOne) {
    ListPane p1, p2, p3, p4, p5;
    PaneTable memos(p1, p2, p3, p4, p5);
    EXPECT_EQ(&memos[1], &p1);
    EXPECT_EQ(&memos[3], &p3);
    EXPECT_EQ(&memos[5], &p5);
    EXPECT_THROW(memos[0], std::out_of_range);
    EXPECT_THROW(memos[6], std::out_of_range);
}

}  // namespace
}  // namespace vr
