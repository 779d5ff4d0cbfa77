/*
 * Checks the door from aiming to swinging: the button appears when the door is in reach, and a
 * toggle flips DoorState, the animator's flag and the audio clip together. The fixture places a
 * door at a given distance, then a test toggles it by the button, by a direct openDoor call or by
 * the pad. A short lock follows each toggle, so a test that wants a second one has to let time
 * pass first.
 */
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Animator.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/DoorInteraction.hpp"
#include "world/DoorState.hpp"
#include "world/WorldFixture.hpp"

using namespace engine;

namespace {

struct DoorTest : vtest::WorldTest {
    game::DoorState& state() { return *door->getComponent<game::DoorState>(); }
    bool buttonShown() const { return doors.openDoor->object().activeSelf(); }
    AudioSource& audio() { return *door->getComponent<AudioSource>(); }
};

// 2.4 and 2.6 bracket the reach of 2.5. The last case, 0.8, follows a hidden one, so it also shows
// that the button comes back.
TEST_F(DoorTest, TheButtonShowsForADoorWithinTwoAndAHalfUnits) {
    struct Case {
        float distance;
        bool shown;
    };
    for (Case c : {Case{2.4f, true}, Case{2.6f, false}, Case{0.8f, true}}) {
        placeDoor(c.distance);
        EXPECT_EQ(buttonShown(), c.shown) << c.distance;
        EXPECT_EQ(doors.interaction->isAimingDoor, c.shown) << c.distance;
    }
}

TEST_F(DoorTest, AToggleSwingsTheDoorPlaysItsClipAndLocksForATenthOfASecond) {
    placeDoor(1.5f);
    doors.openDoor->click();
    EXPECT_TRUE(state().doorIsOpen);
    EXPECT_TRUE(door->getComponent<Animator>()->getBool("isOpen"));
    EXPECT_EQ(audio().clip, content::SoundBank::shared().doorOpen());
    EXPECT_TRUE(audio().isPlaying());

    // Within the lock: neither the button nor a direct call toggles again, in this frame or the next.
    doors.interaction->openDoor();
    // A second toggle would have closed the door again, so a door still open means the call was
    // refused.
    EXPECT_TRUE(state().doorIsOpen);
    h.step();
    EXPECT_FALSE(buttonShown());
    doors.interaction->openDoor();
    EXPECT_TRUE(state().doorIsOpen);

    // Once the lock is over, the leaf (a few degrees into its swing) closes again.
    h.stepSeconds(0.12);
    EXPECT_TRUE(state().doorIsOpen);
    EXPECT_TRUE(buttonShown());
    // 0.12 seconds and one frame have passed, more than the lock's 0.1, so this call goes through
    // and picks the closing clip.
    doors.interaction->openDoor();
    EXPECT_FALSE(state().doorIsOpen);
    EXPECT_EQ(audio().clip, content::SoundBank::shared().doorClose());
}

TEST_F(DoorTest, TheLeafSwingsOpenWithItsCollider) {
    placeDoor(1.5f);
    doors.openDoor->click();
    h.stepSeconds(1.5);
    // Swung inward about the hinge: the crosshair now looks past it.
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(door->getComponent<Animator>()->currentState(), "open");
}

struct OpenDoorTest : DoorTest {
    // Set in the constructor because gtest runs it before SetUp, so the flag is in place before
    // any scene is set up there.
    OpenDoorTest() { doorStartsOpen = true; }
};

TEST_F(OpenDoorTest, ADoorThatStartsOpenClosesFirstWithTheClosingClip) {
    placeDoor(1.5f);
    ASSERT_TRUE(buttonShown());
    doors.interaction->openDoor();
    EXPECT_FALSE(state().doorIsOpen);
    EXPECT_EQ(audio().clip, content::SoundBank::shared().doorClose());
}

TEST_F(DoorTest, PadButtonTwoTogglesOnlyInGamepadModeAndUnpaused) {
    struct Case {
        bool gamepad, paused, toggles;
    };
    for (Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        vtest::menu().MainMenu.isUsingGamepad = c.gamepad;
        // Each case loads the scene again, so the door starts closed and doorIsOpen equals whether
        // this one tap toggled it. The input mode is chosen before the load, the pause after it.
        h.load(3);
        vtest::match().GameMenu.isPaused = c.paused;
        placeDoor(1.5f);
        tapPad(PadButton::South);
        EXPECT_EQ(state().doorIsOpen, c.toggles) << c.gamepad << c.paused;
    }
}

}  // namespace
