// The comfort options of the menu: the brightness calibration the first start opens (after the
// advertising question), its gamma in the renderer while the slider moves and from the store at each
// start, and the captions and reduced-flashing switches kept by the MORE panel's Back like its others.
#include <cmath>
#include <ostream>

#include "engine/render/Renderer.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "frontend/MenuFixture.hpp"

namespace {

using game::BrightnessCalibration;
using vtest::MenuTest;

// The accessors look their object up again at each call, so a test can go on using them after a
// second open() without holding a reference into the earlier menu.
class ComfortTest : public MenuTest {
protected:
    BrightnessCalibration& calibration() { return *h.engine.scenes().findObjectOfType<BrightnessCalibration>(true); }
    engine::Slider& brightnessSlider() { return *object("Brightness Slider").getComponent<engine::Slider>(); }
    // Reads the red channel alone as the mark's shade, which is enough to compare it with a single
    // grey value.
    float markShade() { return object("Brightness Mark").getComponent<engine::Image>()->color.r; }
    engine::Toggle& toggle(const char* name) { return *object(name).getComponent<engine::Toggle>(); }
    /// A finger on the slider's handle, moved to `share` (0..1) of its track and lifted.
    void drag(engine::Slider& s, float share) {
        // Both rectangles are copied before the first touch. The handle moves during the drag, and
        // the finger has to come down on its middle as it was at the start.
        const engine::PixelRect handle = s.handleRect();
        const engine::PixelRect track = s.screenRect();
        const float y = handle.y + handle.height * 0.5f;
        h.touchDown(5, handle.x + handle.width * 0.5f, y);
        // A frame passes after each touch call, so the slider meets the press, the move and the
        // lift one after another. With share 1 the finger ends at track.x + track.width, the right
        // end, and with share 0 at track.x, the left end.
        h.step();
        h.touchMove(5, track.x + track.width * share, y);
        h.step();
        h.touchUp(5, track.x + track.width * share, y);
        h.step();
    }
};

// The advertising question is left unanswered here, yet the calibration already counts as shown.
// Opening it must not write its default: the brightness key stays absent until DONE.
TEST_F(ComfortTest, AFirstStartLeavesThePictureAsDrawnAndEveryComfortOptionOff) {
    firstStart = true;
    open();
    h.step();
    // Compared exactly rather than nearly, because a gamma even slightly off 1 would alter the
    // picture for players who never touched the setting.
    EXPECT_EQ(h.systems.renderer.pictureGamma(), 1.0f) << "the default must be the picture as drawn";
    EXPECT_FALSE(h.systems.renderer.reducedFlashing());
    EXPECT_EQ(brightnessSlider().value(), static_cast<float>(BrightnessCalibration::kAsDrawn));
    EXPECT_FALSE(toggle("Captions Toggle").isOn());
    EXPECT_FALSE(toggle("Reduced Flashing Toggle").isOn());
    EXPECT_TRUE(shown("Brightness Panel")) << "the first start calibrates the brightness";
    EXPECT_FALSE(store().hasKey("brightness"));
    EXPECT_FALSE(store().hasPendingChanges());
}

// Follows one value through its whole life: the slider moves the gamma at once, DONE writes it to
// the store, a second open() reads it back, and the options lead to the same slider again.
TEST_F(ComfortTest, TheCalibrationLiftsThePictureAsTheSliderMovesAndDoneKeepsItForTheNextStart) {
    firstStart = true;
    open();
    h.stepSeconds(0.2);
    ASSERT_TRUE(h.tap("Consent Not Personalised Button"));
    ASSERT_TRUE(shown("Brightness Panel"));
    // Taken before the drag, while the gamma is still 1, so that the later comparison measures the
    // lift alone.
    const float darkMark = markShade();
    EXPECT_NEAR(darkMark, BrightnessCalibration::kSymbolShade, 1e-6f) << "the mark is not barely above black";
    drag(brightnessSlider(), 1.0f);
    ASSERT_EQ(brightnessSlider().value(), static_cast<float>(BrightnessCalibration::kHighest));
    // Live, before DONE: the player judges the mark as the picture will be.
    EXPECT_NEAR(h.systems.renderer.pictureGamma(), 2.2f, 1e-4f);
    // The mark's own colour is recomputed from kSymbolShade with the new gamma. It must start from
    // that constant and not from the last shade, or repeated moves of the slider would add up.
    EXPECT_NEAR(markShade(), engine::gammaApplied(BrightnessCalibration::kSymbolShade, 2.2f), 1e-6f);
    EXPECT_GT(markShade(), darkMark * 5);
    // Moving the slider changes the picture but not the store; the key appears with DONE.
    EXPECT_FALSE(store().hasKey("brightness"));
    ASSERT_TRUE(h.tap("Brightness Done Button"));
    EXPECT_FALSE(shown("Brightness Panel"));
    EXPECT_EQ(store().getInt("brightness"), BrightnessCalibration::kHighest);
    EXPECT_FALSE(store().hasPendingChanges()) << "DONE saves at once";

    // The next start: no calibration in the way, the picture lifted from the first frame.
    h.systems.renderer.setPictureGamma(1.0f);
    // The renderer outlives the menu and would still hold 2.2 from the drag. With the gamma just
    // put back to 1, the 2.2 expected below has to come from the stored brightness.
    open();
    h.step();
    EXPECT_FALSE(shown("Brightness Panel"));
    EXPECT_NEAR(h.systems.renderer.pictureGamma(), 2.2f, 1e-4f);
    // And the options bring it back, the slider where it was left.
    main().optionsButton();
    // The panels change a tenth of a second after the press, so 0.2 s is waited before the next
    // button is tapped.
    h.stepSeconds(0.2);
    ASSERT_TRUE(h.tap("More Button"));
    h.stepSeconds(0.2);
    ASSERT_TRUE(h.tap("Brightness Button"));
    EXPECT_TRUE(shown("Brightness Panel"));
    EXPECT_EQ(brightnessSlider().value(), static_cast<float>(BrightnessCalibration::kHighest));
    // The left end is position 0, where the gamma is about 0.674: below 1, so the picture can be
    // darkened as well as lifted.
    drag(brightnessSlider(), 0.0f);
    EXPECT_LT(h.systems.renderer.pictureGamma(), 1.0f);
    ASSERT_TRUE(h.tap("Brightness Done Button"));
    EXPECT_EQ(store().getInt("brightness"), BrightnessCalibration::kLowest);
    EXPECT_TRUE(shown("More Panel")) << "DONE leads back where the calibration was opened";
}

// One stored number with the slider position and gamma it must lead to. The two differ when the
// stored number lies outside the slider's range.
struct StoredBrightness {
    int stored, position;
    float gamma;
    friend std::ostream& operator<<(std::ostream& o, const StoredBrightness& b) { return o << "stored " << b.stored; }
};
class StoredBrightnesses : public ComfortTest, public ::testing::WithParamInterface<StoredBrightness> {};

// Nothing touches the slider here, so position and gamma both come from the store when the menu is
// created. A stored value also keeps the calibration from opening by itself.
TEST_P(StoredBrightnesses, SetTheSliderAndTheGammaAtCreation) {
    store().setInt("brightness", GetParam().stored);
    open();
    h.step();
    EXPECT_FALSE(shown("Brightness Panel"));
    EXPECT_EQ(brightnessSlider().value(), static_cast<float>(GetParam().position));
    EXPECT_NEAR(h.systems.renderer.pictureGamma(), GetParam().gamma, 1e-4f);
}

// The gammas follow 2.2 to the power (position - 5) / 10: position 5 gives 1, 10 gives the square
// root of 2.2 or 1.48324, and 0 gives its inverse, 0.67420. Stored 40 is held to 15 and stored -3
// to 0 before the gamma is worked out.
INSTANTIATE_TEST_SUITE_P(Menu, StoredBrightnesses,
                         ::testing::Values(StoredBrightness{5, 5, 1.0f}, StoredBrightness{15, 15, 2.2f},
                                           StoredBrightness{0, 0, 0.67420f}, StoredBrightness{10, 10, 1.48324f},
                                           StoredBrightness{40, 15, 2.2f}, StoredBrightness{-3, 0, 0.67420f}));

struct Switches {
    bool captions, reduced;
    friend std::ostream& operator<<(std::ostream& o, const Switches& s) {
        return o << "captions " << s.captions << " reduced flashing " << s.reduced;
    }
};
class ComfortSwitches : public ComfortTest, public ::testing::WithParamInterface<Switches> {};

// Both switches start off because nothing is stored, so a tap is made just for those that should
// end on. The four cases show that neither switch carries the other along.
TEST_P(ComfortSwitches, AreKeptByTheMorePanelsBackAndRestoredAtTheNextStart) {
    open();
    main().optionsButton();
    h.stepSeconds(0.2);
    ASSERT_TRUE(h.tap("More Button"));
    h.stepSeconds(0.2);
    if (GetParam().captions) {
        ASSERT_TRUE(h.tap("Captions Toggle"));
    }
    if (GetParam().reduced) {
        ASSERT_TRUE(h.tap("Reduced Flashing Toggle"));
    }
    ASSERT_TRUE(h.tap("More Back Button"));
    EXPECT_EQ(store().getInt("captions"), GetParam().captions ? 1 : 0);
    EXPECT_EQ(store().getInt("reducedFlashing"), GetParam().reduced ? 1 : 0);
    EXPECT_FALSE(store().hasPendingChanges());
    EXPECT_EQ(h.systems.renderer.reducedFlashing(), GetParam().reduced);

    // Cleared by hand because the renderer keeps its state across open(). Without this, a true
    // below could be left over from the first menu.
    h.systems.renderer.setReducedFlashing(false);
    open();
    h.step();
    EXPECT_EQ(toggle("Captions Toggle").isOn(), GetParam().captions);
    EXPECT_EQ(toggle("Reduced Flashing Toggle").isOn(), GetParam().reduced);
    EXPECT_EQ(h.systems.renderer.reducedFlashing(), GetParam().reduced) << "not given to the renderer at creation";
}

INSTANTIATE_TEST_SUITE_P(Menu, ComfortSwitches,
                         ::testing::Values(Switches{false, false}, Switches{true, false}, Switches{false, true},
                                           Switches{true, true}));

// The order of the values matters: 2 comes straight after 1, so the renderer enters that round
// with reduced flashing on and the menu has to turn it off, not merely leave it alone.
TEST_F(ComfortTest, OnlyAStoredOneTurnsAComfortSwitchOn) {
    for (int stored : {0, 1, 2, -1}) {
        store().setInt("captions", stored);
        store().setInt("reducedFlashing", stored);
        open();
        h.step();
        EXPECT_EQ(toggle("Captions Toggle").isOn(), stored == 1) << stored;
        EXPECT_EQ(toggle("Reduced Flashing Toggle").isOn(), stored == 1) << stored;
        EXPECT_EQ(h.systems.renderer.reducedFlashing(), stored == 1) << stored;
    }
}

}  // namespace
