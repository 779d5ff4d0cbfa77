// The options' second panel: reached from Options by its button and back, it shows what is stored (or
// the game as it played before these options), and its Back stores each under its own key, which the
// next start shows again.
#include <functional>
#include <ostream>
#include <string>

#include "frontend/MenuFixture.hpp"
#include "frontend/MoreOptions.hpp"
#include "state/SettingsKeys.hpp"

namespace {

// The steps that use ASSERT are void helpers because those macros return without a value. A failed
// one leaves its own helper, and the test body that called it carries on.
struct MoreOptionsTest : vtest::MenuTest {
    // Looked up anew at each call, so a test that opens the menu twice asks the second menu and
    // not the first. The result is dereferenced unchecked, so call it after open().
    game::MoreOptions& more() { return *h.engine.scenes().findObjectOfType<game::MoreOptions>(true); }
    /// From the main panel to the second options panel, by the buttons a player taps.
    void reachMore() {
        ASSERT_TRUE(h.tap("Options Button"));
        // tap() has already stepped two frames. This adds 0.2 s of game time, about twelve frames
        // at 1/60 s, before the next button is looked for.
        h.stepSeconds(0.2);
        ASSERT_TRUE(h.tap("More Button"));
        h.stepSeconds(0.2);
        ASSERT_TRUE(shown("More Panel"));
        ASSERT_FALSE(shown("Options Panel"));
    }
    void back() {
        ASSERT_TRUE(h.tap("More Back Button"));
        h.stepSeconds(0.2);
        ASSERT_TRUE(shown("Options Panel")) << "Back leads to the options it came from";
        ASSERT_FALSE(shown("More Panel"));
    }
    std::string value(const char* name) { return object(name).getComponent<engine::Text>()->text; }
};

TEST_F(MoreOptionsTest, NothingStoredShowsTheGameAsItPlayedAndBackStoresThat) {
    open();
    reachMore();
    EXPECT_EQ(more().sensitivitySlider->value(), 12.0f) << "the pause menu's own default";
    EXPECT_EQ(value("Look Sensitivity Value"), "12");
    EXPECT_EQ(value("Pad Look Value"), "100%");
    EXPECT_EQ(value("Dead Zone Value"), "10%");
    EXPECT_FALSE(more().invertToggle->isOn());
    EXPECT_FALSE(more().floatingToggle->isOn());
    EXPECT_FALSE(more().leftHandedToggle->isOn());
    EXPECT_TRUE(more().vibrationToggle->isOn());
    back();
    // These are the numbers in the store's own units: the pad's look speed and the dead zone are
    // kept as percentages, the toggles as 0 or 1. Back must write all seven, though nothing on the
    // panel was touched.
    const std::pair<keys::Key, int> stored[] = {{keys::sensitivity, 12},   {keys::padSensitivity, 100},
                                                {keys::stickDeadZone, 10}, {keys::invertLook, 0},
                                                {keys::floatingStick, 0},  {keys::leftHanded, 0},
                                                {keys::vibration, 1}};
    for (auto [key, v] : stored) {
        ASSERT_TRUE(store().hasKey(key.name)) << key.name;
        EXPECT_EQ(store().getInt(key.name), v) << key.name;
        // A key without a default of its own counts as 0 here, so the rows that expect 12, 100, 10
        // and 1 need whenMissing to be set.
        EXPECT_EQ(key.whenMissing.value_or(0), v) << key.name << ": its default is not today's game";
    }
}

// One row of the test below: `set` changes the panel, `stored` is what Back must then have written
// under `key`, and `shownAgain` asks the panel of the second start.
struct Change {
    const char* name;
    std::function<void(game::MoreOptions&)> set;
    keys::Key key;
    int stored;
    std::function<bool(game::MoreOptions&)> shownAgain;
};
// Makes a failed row print its name, as the functions in it have no readable form.
std::ostream& operator<<(std::ostream& o, const Change& c) { return o << c.name; }

struct MoreOptionsKeys : MoreOptionsTest, ::testing::WithParamInterface<Change> {};

TEST_P(MoreOptionsKeys, BackStoresTheChangeAndTheNextStartShowsIt) {
    open();
    reachMore();
    GetParam().set(more());
    back();
    EXPECT_EQ(store().getInt(GetParam().key.name), GetParam().stored);
    // Saved, not only held: a new start reads the file.
    EXPECT_FALSE(store().hasPendingChanges());
    // Opened on the same store, so the panel has to build its state from the key and not from the
    // widget changed above.
    open();
    reachMore();
    EXPECT_TRUE(GetParam().shownAgain(more()));
}

using M = game::MoreOptions;
// Each row moves its control away from the value shown with nothing stored, so a change that got
// lost would be noticed. The pad slider counts in steps of 25 percent (1 gives 25, 12 gives 300)
// and the dead zone in steps of 5 (8 gives 40). The row's name becomes part of the test's name, so
// it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EachKey, MoreOptionsKeys,
    ::testing::Values(
        Change{"Sensitivity", [](M& m) { m.sensitivitySlider->setValue(27); }, keys::sensitivity, 27,
               [](M& m) { return m.sensitivitySlider->value() == 27.0f; }},
        Change{"PadLookQuarter", [](M& m) { m.padLookSlider->setValue(1); }, keys::padSensitivity, 25,
               [](M& m) { return m.padLookSlider->value() == 1.0f; }},
        Change{"PadLookTriple", [](M& m) { m.padLookSlider->setValue(12); }, keys::padSensitivity, 300,
               [](M& m) { return m.padLookSlider->value() == 12.0f; }},
        Change{"NoDeadZone", [](M& m) { m.deadZoneSlider->setValue(0); }, keys::stickDeadZone, 0,
               [](M& m) { return m.deadZoneSlider->value() == 0.0f; }},
        Change{"WideDeadZone", [](M& m) { m.deadZoneSlider->setValue(8); }, keys::stickDeadZone, 40,
               [](M& m) { return m.deadZoneSlider->value() == 8.0f; }},
        Change{"InvertLook", [](M& m) { m.invertToggle->setIsOn(true); }, keys::invertLook, 1,
               [](M& m) { return m.invertToggle->isOn(); }},
        Change{"FloatingStick", [](M& m) { m.floatingToggle->setIsOn(true); }, keys::floatingStick, 1,
               [](M& m) { return m.floatingToggle->isOn(); }},
        Change{"LeftHanded", [](M& m) { m.leftHandedToggle->setIsOn(true); }, keys::leftHanded, 1,
               [](M& m) { return m.leftHandedToggle->isOn(); }},
        Change{"VibrationOff", [](M& m) { m.vibrationToggle->setIsOn(false); }, keys::vibration, 0,
               [](M& m) { return !m.vibrationToggle->isOn(); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MoreOptionsTest, ShowsWhatThePauseMenuStoredAndANearStepForOddValues) {
    // The pause menu's slider stores the same key; values between two steps (an older or edited file)
    // show at the nearest step, and out of range at the end.
    store().setInt(keys::sensitivity.name, 19);
    // 90 lies between the steps 75 and 100; 90 / 25 = 3.6, which rounds to step 4 and reads 100%.
    store().setInt(keys::padSensitivity.name, 90);
    // 900 is far past the last step, 8, so the slider stops there and reads 40%.
    store().setInt(keys::stickDeadZone.name, 900);
    open();
    reachMore();
    EXPECT_EQ(more().sensitivitySlider->value(), 19.0f);
    EXPECT_EQ(value("Pad Look Value"), "100%");
    EXPECT_EQ(value("Dead Zone Value"), "40%");
}

}  // namespace
