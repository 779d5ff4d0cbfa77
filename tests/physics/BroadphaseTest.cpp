// The broadphase grid: whatever is filed, moved, refiled or removed, a box query and a ray visit the same
// bodies as checking every box by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/Broadphase.hpp"

using engine::Vec3;
using engine::physics_detail::Broadphase;
using engine::physics_detail::BroadphaseEntry;

namespace {

// The grid works on the box in broad; id and present are the test's own record of what it should
// find.
struct Item {
    BroadphaseEntry broad;
    int id = 0;
    bool present = false;
};

// Sides that merely touch count as overlapping. The grid's query is held to the same rule, because
// its results are compared with this one for equality.
bool overlaps(const BroadphaseEntry& e, Vec3 lo, Vec3 hi) {
    return e.lo.x <= hi.x && e.hi.x >= lo.x && e.lo.y <= hi.y && e.hi.y >= lo.y && e.lo.z <= hi.z && e.hi.z >= lo.z;
}

// Does the ray o + d·t, 0 <= t <= reach, pass through the box's x-z footprint?
bool rayMeetsFootprint(const BroadphaseEntry& e, Vec3 o, Vec3 d, float reach) {
    // t0 and t1 bound the stretch of the ray that is inside the box on the axes seen so far. Each
    // axis can only shorten it, and an empty stretch means a miss. A box from x 2 to 3 and a ray
    // from the origin along +x leave 2 to 3. Height is left out, so a ray straight down meets each
    // box whose footprint contains its start.
    float t0 = 0, t1 = reach;
    const int axes[2] = {0, 2};
    for (int i : axes) {
        // Parallel to this pair of sides: dividing would give infinities or NaN, and the start
        // point alone decides.
        if (d[i] == 0) {
            if (o[i] < e.lo[i] || o[i] > e.hi[i]) return false;
            continue;
        }
        float a = (e.lo[i] - o[i]) / d[i], b = (e.hi[i] - o[i]) / d[i];
        // A ray towards the negative side meets the high side first.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a), t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct Scenario {
    const char* name;
    float spread;    // boxes are placed in [-spread, spread]² …
    float maxSize;   // … with sizes up to this
    int count;
    float farShare;  // share of moves that carry a box far outside the grid
};

class BroadphaseAgrees : public ::testing::TestWithParam<Scenario> {};

TEST_P(BroadphaseAgrees, WithCheckingEveryBoxThroughMovesAndRemovals) {
    const Scenario& sc = GetParam();
    // A fixed seed repeats the same sequence, so a failing round can be run again.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-sc.spread, sc.spread), size(0.01f, sc.maxSize), unit(0, 1);
    // Sized once and not grown afterwards, so the references handed to the grid stay valid
    // throughout the test.
    std::vector<Item> items(static_cast<std::size_t>(sc.count));
    Broadphase<Item> grid;
    auto randomBox = [&](Item& it) {
        Vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        if (unit(rng) < sc.farShare) c *= 50.0f;
        Vec3 half(size(rng), size(rng), size(rng));
        it.broad.lo = c - half;
        it.broad.hi = c + half;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].id = static_cast<int>(i);
        randomBox(items[i]);
        grid.place(items[i]);
        items[i].present = true;
    }
    for (int round = 0; round < 30; ++round) {
        // Move some, remove some, bring some back.
        for (auto& it : items) {
            // In each round a filed box has a 20% chance to move and a 5% chance to be removed,
            // and a removed one has a 50% chance to return.
            float roll = unit(rng);
            if (it.present && roll < 0.2f) {
                // Mostly small steps (same cells), sometimes a jump.
                if (unit(rng) < 0.7f) {
                    Vec3 step(0.1f * (unit(rng) - 0.5f), 0, 0.1f * (unit(rng) - 0.5f));
                    it.broad.lo += step;
                    it.broad.hi += step;
                } else {
                    randomBox(it);
                }
                // Placing an item that is already filed must move its entry and not add a second
                // one. The size check and the multisets below would both show a duplicate.
                grid.place(it);
            } else if (it.present && roll < 0.25f) {
                grid.remove(it);
                it.present = false;
            } else if (!it.present && roll < 0.5f) {
                randomBox(it);
                grid.place(it);
                it.present = true;
            }
        }
        ASSERT_EQ(grid.size(), static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.present; })));
        for (int q = 0; q < 20; ++q) {
            Vec3 c(pos(rng), 0, pos(rng));
            Vec3 half(sc.maxSize * unit(rng) + 0.5f, 2, sc.maxSize * unit(rng) + 0.5f);
            // Multisets keep repeats, so a box that spans several cells and is reported twice
            // gives {3, 3} against {3} and fails.
            std::multiset<int> got, want;
            grid.query(c - half, c + half, [&](Item& it) { got.insert(it.id); });
            for (const auto& it : items)
                if (it.present && overlaps(it.broad, c - half, c + half)) want.insert(it.id);
            ASSERT_EQ(got, want) << "round " << round << " query " << q;

            // Rays: every box whose footprint the ray crosses must be offered, each once.
            Vec3 d(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f);
            if (q % 5 == 0) d = Vec3(0, -1, 0);  // straight down: one column of cells
            // Query 0 meets both conditions and ends up along the axis, since this line comes
            // last.
            if (q % 7 == 0) d = Vec3(1, 0, 0);   // along an axis
            d = glm::normalize(d);
            // The long reach goes far beyond the boxes thrown outside the grid, the short one
            // stops among the nearer ones.
            float reach = q % 3 == 0 ? 100000.0f : 30.0f;
            std::multiset<int> offered;
            grid.ray(c, d, reach, [&](Item& it) { offered.insert(it.id); });
            for (int id : offered) ASSERT_EQ(offered.count(id), 1u);
            for (const auto& it : items) {
                // A ray may offer boxes that it does not cross, as the caller is left to test them
                // exactly. What it may not do is leave out one that it does cross.
                if (it.present && rayMeetsFootprint(it.broad, c, d, reach)) {
                    ASSERT_EQ(offered.count(it.id), 1u) << "ray missed box " << it.id << " in round " << round;
                }
            }
        }
    }
    for (auto& it : items)
        if (it.present) grid.remove(it);
    EXPECT_EQ(grid.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, BroadphaseAgrees,
                         ::testing::Values(Scenario{"forest", 120, 0.6f, 400, 0},
                                           Scenario{"bigAndSmallMixed", 60, 40, 150, 0},
                                           Scenario{"manyWanderFarOff", 50, 1, 200, 0.3f},
                                           Scenario{"fewBodies", 5, 1, 3, 0.5f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The boxes stand in a row along the ray, 5 apart, from x 2 to x 197. With the first reach of 1000
// all forty would be offered.
TEST(Broadphase, RayStopsVisitingCellsBeyondAShortenedReach) {
    Broadphase<Item> grid;
    std::vector<Item> items(40);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].id = static_cast<int>(i);
        const float x = 2.0f + 5.0f * static_cast<float>(i);
        items[i].broad.lo = {x, -1, -0.5f};
        items[i].broad.hi = {x + 1, 1, 0.5f};
        grid.place(items[i]);
    }
    float reach = 1000;
    std::vector<int> seen;
    // The first body met "hits" at its near face: nothing past the next cell may be offered.
    grid.ray({0, 0, 0}, {1, 0, 0}, reach, [&](Item& it) {
        seen.push_back(it.id);
        // This is the same variable that was passed to ray, so lowering it to 2 here shortens the
        // walk already under way. The count of up to two allows for a neighbour met before the new
        // reach takes effect.
        reach = std::min(reach, it.broad.lo.x);
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_LE(seen.size(), 2u);
}

// Comparisons with NaN are false, so such a box overlaps no query. It must still be filed and
// removed like the others, and the size of zero at the end shows that its entry did not stay
// behind.
TEST(Broadphase, BoxesWithNaNStayFindableByNothingButDoNotBreakTheGrid) {
    Broadphase<Item> grid;
    Item bad, good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bad.broad.lo = Vec3(nan);
    bad.broad.hi = Vec3(nan);
    good.id = 1;
    good.broad.lo = {0, 0, 0};
    good.broad.hi = {1, 1, 1};
    grid.place(bad);
    grid.place(good);
    int found = 0;
    // The good box adds 1 and anything else adds 100, so a total of 1 means the good one was found
    // once and the bad one was not.
    grid.query({-5, -5, -5}, {5, 5, 5}, [&](Item& it) { found += it.id == 1 ? 1 : 100; });
    EXPECT_EQ(found, 1);
    grid.remove(bad);
    grid.remove(good);
    EXPECT_EQ(grid.size(), 0u);
}

}  // namespace
