// The hunt's captions in a game played as a person plays it: captions on in the options' store, the
// forest from the main menu, one page, then the player stands and stares the Vantor down until the meter
// kills. What the plate shows, frame by frame, is the hunt told in words: its presence when the page
// wakes it, the sting when it is first seen after a teleport, the heart once the meter reaches the
// heartbeat's line, and its nearness once it stands within reach; each in the player's language, none
// told again within its rest, and no caption taken away before it could be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/GameStateAccess.hpp"
#include "localization/TextTable.hpp"
#include "match/Captions.hpp"
#include "monster/DreadSound.hpp"
#include "monster/VantorAI.hpp"
#include "playthrough/ScriptedPlayer.hpp"
#include "state/SettingsKeys.hpp"

namespace {

using loc::TextId;

/// What happened in the match, as the frames went.
struct Record {
    struct Shown {
        double at;
        std::string text;
    };
    std::vector<Shown> shown;  ///< each caption as it came on the plate
    std::optional<double> hunted, firstSting, heartLine, near;
    double end = 0;
};

/// Watches the plate and the hunt after every frame's behaviours, as the player's eyes would.
class Watcher : public engine::Behaviour {
public:
    Record* record = nullptr;
    void create() override {
        const engine::SceneManager& scenes = engine::Engine::current().scenes();
        captions = scenes.findObjectOfType<game::Captions>(true);
        dread = scenes.findObjectOfType<game::DreadSound>(true);
        ai = scenes.findObjectOfType<game::VantorAI>(true);
    }
    void lateUpdate() override {
        if (!captions || !dread || !ai) return;
        const double now = engine::Engine::current().time().time;
        const std::string text(captions->shownText());
        if (!text.empty() && (text != last_ || wasEmpty_)) record->shown.push_back({now, text});
        wasEmpty_ = text.empty();
        if (!text.empty()) last_ = text;
        const game::MatchState& m = vtest::match();
        if (!m.Dead.isDead) {
            if (m.VantorAI.canTeleport && !record->hunted) record->hunted = now;
            if (dread->stingsPlayed() > 0 && !record->firstSting) record->firstSting = now;
            if (m.VantorAI.fear >= game::DreadSound::kHeartFrom && !record->heartLine) record->heartLine = now;
            // Standing well inside the nearness for a while: the presence has had the time to swell.
            const bool close = m.VantorAI.canTeleport && ai->vantorDistance < game::DreadSound::kNearMetres - 2.0f;
            closeSince_ = close ? (closeSince_ < 0 ? now : closeSince_) : -1.0;
            if (close && now - closeSince_ >= 2.0 && !record->near) record->near = closeSince_;
        }
        record->end = now;
    }

private:
    const game::Captions* captions = nullptr;
    const game::DreadSound* dread = nullptr;
    const game::VantorAI* ai = nullptr;
    std::string last_;
    bool wasEmpty_ = true;
    double closeSince_ = -1.0;
};

struct Case {
    int language;
    bool captions;
    friend std::ostream& operator<<(std::ostream& o, const Case& c) {
        return o << "language " << c.language << (c.captions ? " captions on" : " captions off");
    }
};

class HuntCaptions : public ::testing::TestWithParam<Case> {
protected:
    /// A whole losing game on the forest with the seed's dice; what the plate showed along the way.
    Record play() {
        Record record;
        vtest::GameHarness h(vtest::seededScenes(kSeed));
        auto& store = h.engine.settings();
        store.setInt(keys::currentLanguage.name, GetParam().language);
        store.setInt(keys::captions.name, GetParam().captions ? 1 : 0);
        h.load(content::kMainMenu);
        vtest::ScriptedPlayer player(h);
        player.keepsAway = false;
        player.staresAfterPages = 1;
        player.takesRevive = false;
        std::string why;
        EXPECT_TRUE(player.unlockMaps(why)) << why;
        EXPECT_TRUE(player.startMap(content::kForest, why)) << why;
        h.engine.scenes().activeScene().createObject("Caption Watcher").addComponent<Watcher>().record = &record;
        const vtest::MatchOutcome out = player.playMatch(240.0);
        EXPECT_GE(out.deaths, 1) << out.note;
        return record;
    }
    // Its Vantor lands near enough, after the page, to be told of.
    static constexpr std::uint32_t kSeed = 4;
};

/// The first time `caption` came on the plate at or after `from`, if it did.
std::optional<double> shownAt(const Record& r, TextId caption, int language, double from) {
    const std::string words(loc::text(caption, language));
    for (const auto& s : r.shown)
        if (s.text == words && s.at >= from - 1e-6) return s.at;
    return std::nullopt;
}

TEST_P(HuntCaptions, ThePresenceTheStingTheHeartAndItsNearnessAreEachToldOnceInThePlayersLanguage) {
    const Case c = GetParam();
    const Record r = play();
    if (HasFailure()) return;
    ASSERT_TRUE(r.hunted) << "the page never woke the Vantor";
    ASSERT_TRUE(r.firstSting) << "never seen after a teleport";
    ASSERT_TRUE(r.heartLine) << "the meter never reached the heart's line";
    ASSERT_TRUE(r.near) << "the seed's Vantor never stood near: pick another seed";
    if (!c.captions) {
        EXPECT_TRUE(r.shown.empty()) << "shown with captions off: " << r.shown.front().text;
        return;
    }
    // Whatever else is on the plate first, its turn comes within the time two captions take to be read.
    const double turn = game::Captions::kLeastShownSeconds * static_cast<double>(game::Captions::kMostWaiting) + 0.1;
    const struct {
        const char* what;
        TextId caption;
        double since;
    } told[] = {
        {"the hunt's presence", TextId::CaptionPresence, *r.hunted},
        {"the sting", TextId::CaptionSting, *r.firstSting},
        {"the heartbeat", TextId::CaptionHeartbeat, *r.heartLine},
        {"its nearness", TextId::CaptionVantorNear, *r.near},
    };
    for (const auto& t : told) {
        SCOPED_TRACE(t.what);
        const auto at = shownAt(r, t.caption, c.language, 0.0);
        ASSERT_TRUE(at) << "never shown";
        // Nearness is told as the presence swells, up to the two seconds the record waits for it.
        EXPECT_GE(*at, t.since - (t.caption == TextId::CaptionVantorNear ? 2.0 : 1e-6)) << "shown before the sound";
        EXPECT_LE(*at, t.since + (t.caption == TextId::CaptionVantorNear ? 2.0 : 0.0) + turn) << "shown late";
    }
    // Every line in the player's language, and one of the match's captions.
    std::vector<std::string> words;
    for (int id = static_cast<int>(TextId::CaptionStaticRising); id <= static_cast<int>(TextId::CaptionVantorNear); ++id)
        words.emplace_back(loc::text(static_cast<TextId>(id), c.language));
    for (const auto& s : r.shown)
        EXPECT_NE(std::find(words.begin(), words.end(), s.text), words.end()) << "not a caption in this language: " << s.text;
    // No caption is replaced before it has been up long enough to read, and the hunt's own are not told
    // again within their rest.
    for (std::size_t i = 1; i < r.shown.size(); ++i)
        EXPECT_GE(r.shown[i].at - r.shown[i - 1].at, game::Captions::kLeastShownSeconds - 0.05)
            << r.shown[i - 1].text << " replaced by " << r.shown[i].text << " at " << r.shown[i].at;
    for (TextId id : {TextId::CaptionPresence, TextId::CaptionSting, TextId::CaptionHeartbeat, TextId::CaptionVantorNear}) {
        std::optional<double> previous;
        for (const auto& s : r.shown) {
            if (s.text != loc::text(id, c.language)) continue;
            if (previous) {
                EXPECT_GE(s.at - *previous, game::Captions::kRetellSeconds - 0.05) << s.text << " told again at " << s.at;
            }
            previous = s.at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forest, HuntCaptions,
                         ::testing::Values(Case{loc::kEnglish, true}, Case{loc::kPortuguese, true}, Case{loc::kSpanish, true},
                                           Case{loc::kPortuguese, false}),
                         [](const auto& row) {
                             return std::string("language") + std::to_string(row.param.language) + (row.param.captions ? "_on" : "_off");
                         });

}  // namespace
