// The captions on the real forest: each sound that matters, made the way its own part makes it, shows its
// caption in the player's language on the plate at the bottom, for a few seconds; with the option off
// (as it comes) nothing ever shows; and the plate stands inside the window, clear of every control.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Scenes.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "harness/GameHarness.hpp"
#include "harness/GameStateAccess.hpp"
#include "localization/TextTable.hpp"
#include "match/Captions.hpp"
#include "monster/StaticEffect.hpp"
#include "monster/VantorAI.hpp"
#include "world/DoorInteraction.hpp"
#include "world/RainManager.hpp"
#include "world/WorldRandom.hpp"

namespace {

using loc::TextId;

struct Sound {
    const char* name;
    TextId caption;
    bool rainy;  ///< needs a rainy match
    /// Makes the sound happen; returns false when the match has nothing to make it with.
    std::function<bool(vtest::GameHarness&)> make;
};

template <class T>
T* find(vtest::GameHarness& h) {
    return h.engine.scenes().findObjectOfType<T>(true);
}

// The meter held where the static sounds it, against the Vantor's own recovery, for a few frames.
bool holdFear(vtest::GameHarness& h, float fear, double seconds) {
    auto* ai = find<game::VantorAI>(h);
    if (!ai) return false;
    const double until = h.engine.time().time + seconds;
    while (h.engine.time().time < until) {
        vtest::match().VantorAI.fear = fear + ai->recoverFear;
        h.step();
    }
    return true;
}

bool playDoor(vtest::GameHarness& h, std::size_t clip) {
    auto* doors = find<game::DoorInteraction>(h);
    if (!doors || doors->doorClips.size() <= clip) return false;
    for (const auto& o : h.engine.scenes().activeScene().objects()) {
        if (o->name() != "Door") continue;
        auto* source = o->getComponent<engine::AudioSource>();
        if (!source) continue;
        // As the door does when it swings.
        source->clip = doors->doorClips[clip];
        source->play();
        h.step();
        return true;
    }
    return false;
}

const Sound kSounds[] = {
    {"StaticRising", TextId::CaptionStaticRising, false, [](vtest::GameHarness& h) { return holdFear(h, 0.5f, 0.1); }},
    {"SecondStatic", TextId::CaptionSecondStatic, false, [](vtest::GameHarness& h) {
         // Past 0.72 the second static swells at 0.6 a second: a fifth of a second past its level.
         return holdFear(h, 0.8f, 0.5);
     }},
    {"DoorOpens", TextId::CaptionDoorOpens, false, [](vtest::GameHarness& h) { return playDoor(h, 1); }},
    {"DoorCloses", TextId::CaptionDoorCloses, false, [](vtest::GameHarness& h) { return playDoor(h, 0); }},
    {"Jumpscare", TextId::CaptionJumpscare, false, [](vtest::GameHarness& h) {
         auto* ai = find<game::VantorAI>(h);
         if (!ai || !ai->jumpscareAudio) return false;
         // As the Vantor does when it lands close and in view.
         ai->jumpscareAudio->play();
         h.step();
         return true;
     }},
    {"Thunder", TextId::CaptionThunder, true, [](vtest::GameHarness& h) {
         // The storm's own timer: the flash comes 42.6 s into the match.
         auto* rain = find<game::RainManager>(h);
         if (!rain || !rain->thunderStormLight) return false;
         return h.stepUntil([&] { return rain->thunderStormLight->enabled(); }, 50.0) && (h.step(), true);
     }},
};

struct Case {
    Sound sound;
    int language;
    bool on;
    friend std::ostream& operator<<(std::ostream& o, const Case& c) {
        return o << c.sound.name << " language " << c.language << (c.on ? " on" : " off");
    }
};

class CaptionedSound : public ::testing::TestWithParam<Case> {
protected:
    void loadForest(bool rainy) {
        if (GetParam().on) h.engine.settings().setInt("captions", 1);
        for (std::uint32_t seed = 1;; ++seed) {
            game::world_random::seed(seed);
            h.load(content::kForest);
            auto* rain = find<game::RainManager>(h);
            if (!rainy || (rain && rain->canRain == 1)) break;
        }
        vtest::menu().LanguageManager.currentLanguage = GetParam().language;
        h.stepSeconds(0.5);
    }
    vtest::GameHarness h;
};

TEST_P(CaptionedSound, ShowsItsCaptionInThePlayersLanguageForAFewSecondsOnlyWhenAskedFor) {
    const Case& c = GetParam();
    loadForest(c.sound.rainy);
    auto* captions = find<game::Captions>(h);
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->isOn(), c.on);
    EXPECT_TRUE(captions->shownText().empty()) << "a caption before any sound: " << captions->shownText();
    ASSERT_TRUE(c.sound.make(h)) << "the forest has nothing that makes this sound";
    engine::SceneObject* plate = h.engine.scenes().activeScene().find("Captions Plate");
    ASSERT_NE(plate, nullptr);
    // Whatever the same moment also brought (the meter that raises the static raises the heart) is read
    // first: its turn comes within the time the captions waiting before it take.
    const double turn = game::Captions::kLeastShownSeconds * static_cast<double>(game::Captions::kMostWaiting);
    const double everyoneRead = turn + game::Captions::kShownSeconds + 0.2;
    const std::string words(loc::text(c.sound.caption, c.language));
    if (!c.on) {
        EXPECT_TRUE(captions->shownText().empty()) << "shown with captions off: " << captions->shownText();
        EXPECT_FALSE(plate->activeInHierarchy());
        EXPECT_FALSE(h.stepUntil([&] { return !captions->shownText().empty(); }, everyoneRead))
            << "shown with captions off: " << captions->shownText();
        return;
    }
    EXPECT_TRUE(h.stepUntil([&] { return captions->shownText() == words; }, turn))
        << "never shown; on the plate: " << captions->shownText();
    EXPECT_TRUE(plate->activeInHierarchy());
    holdFear(h, 0.0f, game::Captions::kShownSeconds + 0.2);
    EXPECT_NE(captions->shownText(), words) << "still shown after its seconds";
    holdFear(h, 0.0f, everyoneRead);
    EXPECT_TRUE(captions->shownText().empty()) << "still shown after its seconds: " << captions->shownText();
    EXPECT_FALSE(plate->activeInHierarchy());
}

std::vector<Case> cases() {
    std::vector<Case> out;
    int language = 0;
    for (const Sound& s : kSounds) {
        out.push_back({s, language, true});
        out.push_back({s, (language + 1) % 3, false});
        language = (language + 1) % 3;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Forest, CaptionedSound, ::testing::ValuesIn(cases()), [](const auto& row) {
    return std::string(row.param.sound.name) + "_language" + std::to_string(row.param.language) + (row.param.on ? "_on" : "_off");
});

// A stalled phone draws a few frames of a second and more: a caption is not gone before it was seen.
TEST(CaptionsPlate, ACaptionOutlastsAStalledPhonesLongFrames) {
    vtest::GameHarness h;
    h.engine.settings().setInt("captions", 1);
    h.load(content::kForest);
    h.stepSeconds(0.5);
    ASSERT_TRUE(playDoor(h, 1));
    auto* captions = find<game::Captions>(h);
    ASSERT_FALSE(captions->shownText().empty());
    const int frames = static_cast<int>(game::Captions::kShownSeconds / game::Captions::kLongestCountedFrame);
    h.step(frames - 2, 1.2f);
    EXPECT_FALSE(captions->shownText().empty()) << "gone after " << frames - 2 << " long frames";
    h.step(3, 1.2f);
    EXPECT_TRUE(captions->shownText().empty());
}

// A caption sits on the bottom edge, centred, inside the safe area, clear of every control the match
// shows, and its words fit on its plate, at every window shape and with a notch and a home bar.
TEST(CaptionsPlate, SitsAtTheBottomCentreInsideTheSafeAreaClearOfEveryControl) {
    vtest::GameHarness h;
    h.engine.settings().setInt("captions", 1);
    h.load(content::kForest);
    const char* controls[] = {"Joystick",       "Run Button",    "Stamina Slider",   "Pause Button",    "Pickup Button",
                              "Light Off Button", "Reload Button", "Pickup Battery Button", "Open Door Button",
                              "Battery Counter", "Pages Counter"};
    const struct {
        int w, h;
        float notch, bottom;
    } shapes[] = {{640, 480, 0, 0}, {1024, 768, 0, 0}, {1280, 720, 0, 0}, {844, 390, 0, 0}, {2400, 1080, 96, 40}, {3000, 600, 0, 0}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        h.platform.width = s.w;
        h.platform.height = s.h;
        h.platform.safeLeft = s.notch;
        h.platform.safeBottom = s.bottom;
        h.step();
        const engine::PixelRect safe = h.engine.interfaceArea();
        engine::SceneObject* plate = h.engine.scenes().activeScene().find("Captions Plate");
        ASSERT_NE(plate, nullptr);
        // At its widest, as built: a caption only ever narrows it.
        const engine::PixelRect r = plate->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, safe.x - 0.5f);
        EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f);
        // Pixels from the bottom-left: the safe area's bottom edge is above the home bar.
        EXPECT_GE(r.y, safe.y - 0.5f) << "under the home bar";
        EXPECT_LE(r.y, safe.y + r.height) << "not at the bottom";
        EXPECT_NEAR(r.x + r.width * 0.5f, safe.x + safe.width * 0.5f, 1.0f) << "not centred";
        for (const char* name : controls) {
            engine::SceneObject* o = h.engine.scenes().activeScene().find(name);
            ASSERT_NE(o, nullptr) << name;
            const engine::PixelRect c = o->getComponent<engine::RectTransform>()->screenRect();
            const bool overlap = r.x < c.x + c.width && c.x < r.x + r.width && r.y < c.y + c.height && c.y < r.y + r.height;
            EXPECT_FALSE(overlap) << "the plate covers " << name;
        }
        // Every caption in every language fits on the widest plate.
        auto* label = h.engine.scenes().activeScene().find("Caption")->getComponent<engine::Text>();
        const auto layout = engine::layoutOf(label->object());
        const float px = label->fontSize * layout.pixelsPerUnit().y;
        EXPECT_GE(px, 12.0f) << "too small to read";
        for (int id = static_cast<int>(TextId::CaptionStaticRising); id <= static_cast<int>(TextId::CaptionVantorNear); ++id)
            for (int l = 0; l < 3; ++l)
                EXPECT_LE(h.systems.renderer.measureText(loc::text(static_cast<TextId>(id), l), px), r.width - 2 * game::Captions::kPadding * layout.pixelsPerUnit().x)
                    << loc::text(static_cast<TextId>(id), l);
    }
}

}  // namespace
