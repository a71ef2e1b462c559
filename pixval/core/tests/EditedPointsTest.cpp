/*
 * Checks how an edit made in the table of points affects the modified flag. Numbers are compared
 * by the text the table shows, so digits lost in display do not count as an edit. The flag
 * decision builds on that idea: it is kept for the same texts, set for a change, and cleared when
 * no complete point is left.
 */
#include "core/EditedPoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using List = std::vector<double>;

TEST(SameNumberTexts, ComparesAsTheTableShowsTheValues)
{
    struct Case {
        List a, b;
        bool same;
    };
    // Lists of different lengths differ even if the extra value is 0, and 0.10001 differs from 0.1
    // because its fifth digit is still shown.
    const Case cases[] = {
        {{1.23456789, 2}, {1.23457, 2}, true}, // the seventh digit is never shown
        {{1234567}, {1234570}, true},          // both 1.23457e+006
        {{1.5, 2}, {1.5, 2.5}, false},         {{1.5}, {1.5, 0}, false}, {{0.1}, {0.10001}, false}, {{}, {}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameNumberTexts(c.a, c.b), c.same)
            << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(SameNumberTexts(c.b, c.a), c.same);
    }
}

TEST(ModifiedFlagAfterEdit, FollowsWhatTheTableDidToThePoints)
{
    struct Case {
        const char *what;
        List newX, newY;
        ModifiedFlagChange change;
    };
    // The old X has more digits than the table shows. It comes back as 1.23457, which alone must
    // leave the flag as it was.
    const List oldX = {1.23456789, 2};
    const List oldY = {3, 4};
    // Order counts, so swapping two points is a change. One empty list is enough for Clear, even
    // if the other still has values.
    const Case cases[] = {
        {"nothing edited", {1.23457, 2}, {3, 4}, ModifiedFlagChange::Keep},
        {"an X value edited", {1.23457, 7}, {3, 4}, ModifiedFlagChange::Set},
        {"a Y value edited", {1.23457, 2}, {3, 4.5}, ModifiedFlagChange::Set},
        {"a point added", {1.23457, 2, 1}, {3, 4, 0}, ModifiedFlagChange::Set},
        {"a point deleted", {2}, {4}, ModifiedFlagChange::Set},
        {"the points swapped", {2, 1.23457}, {4, 3}, ModifiedFlagChange::Set},
        {"every point gone", {}, {}, ModifiedFlagChange::Clear},
        {"no Y values left", {1.23457, 2}, {}, ModifiedFlagChange::Clear},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModifiedFlagAfterEdit(oldX, oldY, c.newX, c.newY), c.change) << c.what;
}

TEST(ModifiedFlagAfterEdit, PointsTypedIntoAnEmptyTableAreAChange)
{
    EXPECT_EQ(ModifiedFlagAfterEdit({}, {}, {1}, {2}), ModifiedFlagChange::Set);
    // Nothing before and nothing after gives Clear, not Keep.
    EXPECT_EQ(ModifiedFlagAfterEdit({}, {}, {}, {}), ModifiedFlagChange::Clear);
}

} // namespace
