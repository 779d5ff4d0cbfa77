// A seed replays one game: the same page spots and the same landings of the Vantor each time, here and
// in the browser (tests/web pins the same lines for the phone build).
#include <gtest/gtest.h>

#include "content/match/SeededMatch.hpp"

namespace {

// Pinned: the browser's build must print these very lines. If a change to the dice is meant, play the
// seed, then pin the new lines here and in tests/web/run-tests.mjs.
constexpr const char* kSeed7 =
    "page 01 31.60 29.94\npage 02 35.46 24.52\npage 03 38.76 -39.84\npage 04 15.54 -38.01\npage 05 -11.37 -47.95\n"
    "page 06 -20.00 -29.39\nlanding 1 teleport 1 -3.22 25.03\nlanding 2 teleport 2 -1.95 20.99\n"
    "landing 3 teleport 5 -9.92 -20.75\n";

TEST(SeededMatch, ASeedGivesThePinnedPageSpotsAndLandings) {
    const std::string trace = content::seededForestTrace(7, 3);
    EXPECT_EQ(trace, kSeed7);
    // And again in the same process, on a fresh engine: nothing of the first game carries over.
    EXPECT_EQ(content::seededForestTrace(7, 3), trace);
}

TEST(SeededMatch, OtherSeedsMoveThePagesOrTheVantor) {
    const std::string seven = content::seededForestTrace(7, 1);
    int differ = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) differ += content::seededForestTrace(seed, 1) != seven ? 1 : 0;
    EXPECT_EQ(differ, 3);
}

}  // namespace
