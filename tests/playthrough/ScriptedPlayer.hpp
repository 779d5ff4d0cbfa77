#pragma once
// A player that plays the game from the main menu as a person would: taps the menu's buttons, watches
// the advertisements that unlock the maps, and in a match walks with the on-screen stick, looks with
// a finger on the right side, runs with the run button, opens doors, picks up pages and batteries,
// reloads the flashlight and keeps away from the Vantor, all by touches. It reads the world only to
// decide (where pages lie, where it stands, where the Vantor is); it never moves anything itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "harness/GameHarness.hpp"
#include "playthrough/NavGrid.hpp"

namespace game {
class VantorAI;
}

namespace vtest {

/// A map as the player meets it: its scene, its button on the map panel, the lock that hides it.
struct MapChoice {
    int buildIndex;
    const char* name;          ///< for the table
    const char* mapButton;     ///< on the map panel
    const char* unlockButton;  ///< empty for a map that is never locked
};
const MapChoice& mapChoice(int buildIndex);

/// The moments a picture is taken at.
enum class Moment { Menu, Intro, FirstPage, VantorClose, Death, ReviveOffer, Win };
const char* momentName(Moment m);

struct MatchOutcome {
    bool won = false;
    bool died = false;       ///< the match ended on the death screen
    int deaths = 0;          ///< revived ones included
    int pages = 0;
    double seconds = 0;      ///< game time from the match's first frame to its end screen
    std::string note;        ///< why it ended, for a failure message
    int doorsOpened = 0, timesStuck = 0, standsGivenUp = 0, reloads = 0, batteries = 0;
};

/// The game's own scene table, with each match's dice (the teleports, the pages' spots) drawn from `seed`.
engine::SceneTable seededScenes(std::uint32_t seed);

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(GameHarness& h);

    /// @brief Waits for the main menu and unlocks each locked map by its advertisement, watched to the end.
    bool unlockMaps(std::string& why);
    /// @brief Moves the options' difficulty slider to `difficulty` (0..2) and goes back to the main panel.
    bool chooseDifficulty(int difficulty, std::string& why);
    /// @brief START GAME, the map, YES; through the loading panel and the walk-in, to the first frame in control.
    bool startMap(int buildIndex, std::string& why);
    /// @brief Plays the match to its end screen (win or death), for at most `limitSeconds` of game time.
    MatchOutcome playMatch(double limitSeconds);
    /// @brief On an end screen: CONTINUE, then waits for the main menu.
    bool backToMenu(std::string& why);

    /// Called at each moment worth a picture, once per match (the menu once per visit).
    std::function<void(Moment)> onMoment;
    /// False: stands and faces the Vantor instead of keeping away (the losing picture run), once it
    /// holds `staresAfterPages` pages (the more pages, the closer the Vantor comes).
    bool keepsAway = true;
    int staresAfterPages = 4;
    /// False: gives up on the revive offer by its main-menu button.
    bool takesRevive = true;

private:
    struct Target;
    struct Seen {
        engine::SceneObject* player = nullptr;
        engine::SceneObject* camera = nullptr;
        engine::SceneObject* vantor = nullptr;
        game::VantorAI* ai = nullptr;
    };
    Seen see() const;
    engine::SceneObject* object(const char* name) const;
    engine::SceneObject* shown(const char* name) const;
    bool usable(const char* name) const;
    // Touches.
    void look(float yawDegrees, float pitchDegrees);
    void stick(engine::Vec2 bodyFrame);
    void run(bool on);
    void releaseAll();
    bool tapIfShown(const char* name);
    // One frame of play.
    void frame(MatchOutcome& out);
    void steer(engine::Vec3 goal, bool mayRun);
    void chooseTarget();
    bool planTo(const Target& t);
    bool aimAt(engine::Vec3 point, float tolerance);
    float yawErrorTo(engine::Vec3 point) const;
    bool dangerous() const;
    bool staring() const;
    bool seesMe() const;
    engine::Vec3 fleeHeading() const;
    void handleRevive();
    void moment(Moment m);

    GameHarness& h_;
    std::unique_ptr<NavGrid> grid_;
    // Fingers.
    bool lookHeld_ = false, stickHeld_ = false, runHeld_ = false;
    engine::Vec2 lookAt_{0}, lookHome_{0};
    int runWait_ = 0;
    // The match.
    struct Target {
        int kind = 0;  // 0 none, 1 page, 2 battery, 3 the finish run, 4 the Vantor (to be seen by it)
        std::string name;
        engine::Vec3 point{0};
        std::vector<int> stands;
    };
    Target target_;
    std::vector<engine::Vec3> path_;
    std::size_t pathAt_ = 0;
    std::vector<std::string> bannedStands_;
    double aimSince_ = -1, stuckSince_ = 0, lastReplan_ = 0, backOffUntil_ = 0, fleeUntil_ = 0;
    engine::Vec3 stuckFrom_{0};
    bool sawFirstPage_ = false, sawVantor_ = false, sawDeath_ = false, sawOffer_ = false;
    int lastDeaths_ = 0;
    double matchStart_ = 0;
    bool trace_ = false;
    mutable std::unordered_map<std::string, engine::SceneObject*> cache_;
    mutable int cachedIndex_ = -2;
    mutable std::string cachedName_;
    bool revivePressed_ = false;
    double lastTrace_ = 0;
};

}  // namespace vtest
