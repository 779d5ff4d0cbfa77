/*
 * Covers the two ways an engine holds things by type: services, which refer to objects owned
 * elsewhere, and locals, which the engine creates and destroys itself. A service slot is filled by
 * provide and emptied by withdraw, and both the engine's lookup and the free function read it.
 * Locals are checked through a count of living instances across two engines.
 */
#include <gtest/gtest.h>

#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

struct Radio {
    int channel = 0;
};
struct LoudRadio : Radio {};
struct Cache {
    // Shared by all instances, so it can still be read after the engine that held one is gone.
    static inline int alive = 0;
    int hits = 0;
    Cache() { ++alive; }
    ~Cache() { --alive; }
};

TEST(Services, ASlotHoldsWhatWasProvidedUntilItsOwnerWithdrawsIt) {
    vtest::EngineHarness h;
    Radio a, b;
    LoudRadio loud;
    EXPECT_EQ(h.engine.tryService<Radio>(), nullptr);
    EXPECT_EQ(tryService<Radio>(), nullptr);

    h.engine.provide<Radio>(a);
    // Comparing addresses shows that the slot refers to the provided object and holds no copy.
    EXPECT_EQ(&h.engine.service<Radio>(), &a);
    EXPECT_EQ(tryService<Radio>(), &a) << "the free form reads the current engine";

    // A newer provider replaces the old; the old one leaving must not empty the newer one's slot.
    h.engine.provide<Radio>(b);
    h.engine.withdraw<Radio>(a);
    EXPECT_EQ(h.engine.tryService<Radio>(), &b);
    h.engine.withdraw<Radio>(b);
    EXPECT_EQ(h.engine.tryService<Radio>(), nullptr);

    // A derived object fills its interface's slot, not a slot of its own type.
    h.engine.provide<Radio>(loud);
    EXPECT_EQ(h.engine.tryService<Radio>(), &loud);
    // Slots are keyed by the type named in provide, which was Radio.
    EXPECT_EQ(h.engine.tryService<LoudRadio>(), nullptr);
}

TEST(ServicesDeathTest, AskingForAMissingServiceStopsWithItsName) {
    // In this style the death test runs the test again in a fresh child process instead of
    // continuing a fork, which matters when other threads may exist. The flag must be set before
    // EXPECT_DEATH.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vtest::EngineHarness h;
    // The .* lets a namespace stand before Radio in the message.
    EXPECT_DEATH(h.engine.service<Radio>().channel = 1, "no .*Radio service on this engine");
}

TEST(Services, EngineLocalsAreOnePerEngineAndGoWithIt) {
    {
        vtest::EngineHarness first;
        first.engine.local<Cache>().hits = 3;
        // The first use creates the object; later uses must return that same one.
        EXPECT_EQ(&first.engine.local<Cache>(), &first.engine.local<Cache>());
        EXPECT_EQ(Cache::alive, 1);
    }
    EXPECT_EQ(Cache::alive, 0) << "the engine's state leaves with it";
    vtest::EngineHarness second;
    EXPECT_EQ(second.engine.local<Cache>().hits, 0) << "a new engine starts clean";
}

}  // namespace
