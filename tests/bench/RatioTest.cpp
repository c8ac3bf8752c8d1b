/*
 * Pins down the text that the benchmark report prints for a ratio: three significant digits, a
 * verdict where there is a target, and detail lines indented by four spaces.
 */
#include "bench/Ratio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    double ratio;
    double target;
    const char* line;
};

TEST(BenchLine, TheVerdictIsThatOfTheRatioAsPrinted)
{
    // The ratio is rounded first and compared afterwards. So 1.1549 prints as 1.15 and meets the
    // target 1.15 although it is larger, while 1.1551 prints as 1.16 and misses. A ratio equal to
    // its target as printed counts as met.
    const Case cases[] = {
        {1.1504, 1.15, "a ratio 1.15 target 1.15 met"},    {1.1549, 1.15, "a ratio 1.15 target 1.15 met"},
        {1.1551, 1.15, "a ratio 1.16 target 1.15 MISSED"}, {0.99951, 1, "a ratio 1.00 target 1 met"},
        {1.00499, 1, "a ratio 1.00 target 1 met"},         {1.0051, 1, "a ratio 1.01 target 1 MISSED"},
        {1.4, 1.3, "a ratio 1.40 target 1.3 MISSED"},      {0.9084, 1.15, "a ratio 0.908 target 1.15 met"},
        {0.0312, 0.05, "a ratio 0.0312 target 0.05 met"},  {25.34, 1.3, "a ratio 25.3 target 1.3 MISSED"},
        {312.6, 1.3, "a ratio 313 target 1.3 MISSED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bench::lineOf("a", c.ratio, c.target), c.line) << c.ratio << " against " << c.target;
}

TEST(BenchLine, AComparisonHasNoTargetAndNoVerdict)
{
    EXPECT_EQ(Bench::comparisonLineOf("markup-pugixml", 25.34), "markup-pugixml ratio 25.3 (comparison, no target)");
}

TEST(BenchLine, EachLineOfTheDetailIsIndentedUnderTheLine)
{
    EXPECT_EQ(Bench::detailLinesOf(""), "");
    EXPECT_EQ(Bench::detailLinesOf("over 3 rounds\nfloor: a file a tile"),
              "    over 3 rounds\n    floor: a file a tile\n");
}

} // namespace
