// The SDL backend: event translation, web addresses, locale tags, the settings folder, no-display failure.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Keys.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/platform/sdl/SdlVibration.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"

namespace {

using T = engine::PlatformEvent::Type;

// Each test gets its own platform with a hidden 200 by 100 window, the size the expected pixel
// positions below are worked out from. Where that window can't be opened, the test is skipped
// rather than failed.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a driver already chosen in the environment alone. The
        // variable is not put back afterwards, so later tests in the same process see it unless
        // they clear it themselves.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatform::Options o;
        o.width = 200;
        o.height = 100;
        o.hidden = true;
        if (!p.open(o)) GTEST_SKIP() << "no offscreen display: " << p.error();
    }
    // Calls the translation directly, bypassing SDL's queue, so the result holds only what this
    // one event produced. An empty result means the event was dropped.
    std::vector<engine::PlatformEvent> feed(const SDL_Event& e) {
        std::vector<engine::PlatformEvent> out;
        p.translate(e, out);
        return out;
    }
    engine::SdlPlatform p;
};

TEST_F(SdlEvents, FingersBecomePixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.1f;  // near the top
    auto out = feed(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::TouchDown);
    EXPECT_EQ(out[0].id, 7);
    // SDL gives fingers as fractions of the window counted from the top left. Across, 0.25 * 200 =
    // 50; upwards, (1 - 0.1) * 100 = 90.
    EXPECT_FLOAT_EQ(out[0].x, 50);
    EXPECT_FLOAT_EQ(out[0].y, 90);
    e.type = SDL_FINGERUP;
    EXPECT_EQ(feed(e).at(0).type, T::TouchUp);
}

TEST_F(SdlEvents, PushedFingersComeBackThroughPolling) {
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 1;
    e.tfinger.y = 1;
    // Goes through SDL's real queue this time. Opening the window may have queued events of its
    // own, so the test searches for the move instead of expecting it to be first or alone.
    SDL_PushEvent(&e);
    std::vector<engine::PlatformEvent> out;
    p.pollEvents(out);
    auto it = std::find_if(out.begin(), out.end(), [](auto& ev) { return ev.type == T::TouchMove; });
    ASSERT_NE(it, out.end());
    EXPECT_EQ(it->id, 3);
    // A fraction of 1 is the bottom edge, so the flipped height is (1 - 1) * 100 = 0.
    EXPECT_FLOAT_EQ(it->y, 0);
}

TEST_F(SdlEvents, MouseStaysAMouseAndTouchMiceAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 0;
    auto out = feed(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::MouseDown);
    EXPECT_EQ(out[0].button, 1);
    // The mouse counts whole pixel rows from the top, so row 0 of 100 becomes 100 - 1 - 0 = 99. A
    // finger's fraction has no such minus one.
    EXPECT_FLOAT_EQ(out[0].y, 99);
    // SDL can also report a touch as a made-up mouse event carrying this id. Letting it through
    // would deliver one finger twice, as a touch and as a mouse press.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(feed(e).empty());
}

TEST_F(SdlEvents, KeysMapToEngineKeysAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sdl;
        engine::Key key;
    };
    for (Case c : {Case{SDLK_w, engine::Key::W}, Case{SDLK_F1, engine::Key::F1}, Case{SDLK_F2, engine::Key::F2},
                   Case{SDLK_ESCAPE, engine::Key::Escape}, Case{SDLK_LSHIFT, engine::Key::LeftShift},
                   Case{SDLK_p, engine::Key::P}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        auto out = feed(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].button, static_cast<int>(c.key));
        // The same key event, now flagged as sent because the key is being held down. It must
        // yield nothing, so one press gives one KeyDown however long it lasts.
        e.key.repeat = 1;
        EXPECT_TRUE(feed(e).empty());
    }
    SDL_Event unknown{};
    unknown.type = SDL_KEYDOWN;
    // A key with no engine counterpart gives no event at all, not one with a placeholder key
    // number.
    unknown.key.keysym.sym = SDLK_F24;
    EXPECT_TRUE(feed(unknown).empty());
}

TEST_F(SdlEvents, StickYIsPositiveUpAndButtonsKeepTheirNumbers) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick axis is negative when pushed up, and its range is lopsided: -32768 to 32767.
    // Flipping the sign and dividing by 32767 alone would give about 1.00003, which the comparison
    // rejects, so both ends have to come out as 1.
    e.caxis.value = -32768;  // pushed up
    auto out = feed(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 4);
    EXPECT_EQ(out[0].button, static_cast<int>(engine::PadAxis::LeftY));
    EXPECT_FLOAT_EQ(out[0].value, 1);
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = 32767;
    EXPECT_FLOAT_EQ(feed(e).at(0).value, 1);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 4;
    // SDL names face buttons by letter, the engine by position: Y is the top one, hence North.
    b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    EXPECT_EQ(feed(b).at(0).button, static_cast<int>(engine::PadButton::North));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 4;
    EXPECT_EQ(feed(gone).at(0).type, T::GamepadRemoved);
}

// A desktop with no pad that rumbles: every pulse does nothing, and says so once, not at each page and
// heartbeat.
TEST_F(SdlEvents, WithNoRumblingPadAPulseDoesNothingAndIsToldOnce) {
    std::vector<std::string> lines;
    // The vector travels through the user pointer. The sink has to be reset before the vector goes
    // out of scope, or later log lines would be written to a dead object.
    engine::setLogSink([](std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); },
                       &lines);
    engine::SdlVibration vibration(p);
    // Asked directly, ahead of the pulses, with the sink already in place. A line logged here
    // would count towards the single one allowed below.
    EXPECT_EQ(p.rumble(1.0f, 100), 0);
    for (int i = 0; i < 5; ++i) vibration.pulse(0.5f, 0.08f);
    engine::setLogSink(nullptr, nullptr);
    // Counts only lines that mention rumble, so unrelated log output can't upset the result.
    const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("rumble") != std::string::npos; });
    EXPECT_EQ(told, 1);
}

TEST_F(SdlEvents, WindowAndLifecycleEvents) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        T expected;
    };
    for (Case c : {Case{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, T::FocusLost},
                   Case{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, T::FocusGained},
                   Case{SDL_APP_WILLENTERBACKGROUND, 0, T::Background},
                   Case{SDL_APP_DIDENTERFOREGROUND, 0, T::Foreground}, Case{SDL_QUIT, 0, T::Quit}}) {
        SDL_Event e{};
        e.type = c.type;
        // SDL_Event is a union, so this also writes into the events that are not window events.
        // For those the value is 0 over bytes already zeroed, which changes nothing.
        e.window.event = c.windowEvent;
        auto out = feed(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, c.expected);
    }
}

TEST(SdlPlatform, OnlyWebAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched whatever its case, something must follow the slashes, and a space
    // anywhere in these addresses rules them out. Other schemes are refused, ftp included.
    for (Case c : {Case{"https://example.org/game", true}, Case{"HTTP://example.org", true}, Case{"http://", false},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false},
                   Case{"https://a.org/ --flag", false}, Case{"ftp://example.org", false}})
        EXPECT_EQ(engine::SdlPlatform::isWebAddress(c.url), c.ok) << c.url;
}

TEST(SdlPlatform, OpenUrlRunsTheOpenerOnlyForWebAddresses) {
    vtest::TempDir dir;
    std::string marker = dir.file("opened.txt");
    {
        std::ofstream s(dir.file("xdg-open"));
        s << "#!/bin/sh\necho \"$1\" >> " << marker << "\n";
    }
    std::filesystem::permissions(dir.file("xdg-open"), std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    engine::SdlPlatform p;
    // The refused address is asked for first: only the first line of the marker is read, so a
    // wrongly opened file address would be expected to show up there.
    p.openUrl("file:///etc/passwd");
    p.openUrl("https://example.org/vantor");
    std::string text;
    // The opener is a separate process that may finish after openUrl returns, so the marker is
    // polled every 10 ms, for about 2 seconds at most, until a line appears.
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(marker);
        std::getline(in, text);
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(text, "https://example.org/vantor");
}

TEST(SdlPlatform, LocaleTags) {
    EXPECT_EQ(engine::SdlPlatform::localeTag("pt", "BR"), "pt-BR");
    EXPECT_EQ(engine::SdlPlatform::localeTag("es", nullptr), "es");
    // Without a language there is no tag, even when the country is known.
    EXPECT_EQ(engine::SdlPlatform::localeTag(nullptr, "US"), "");
}

TEST(SdlPlatform, SettingsLiveInThePerUserFolder) {
    vtest::TempDir home;
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    // With this unset the folder has to be derived from HOME, which now points at the temporary
    // folder, so the real user's settings are not touched.
    unsetenv("XDG_DATA_HOME");
    engine::SdlPlatform p;
    {
        engine::SettingsStore store(p.openSettingsStorage());
        store.setInt("graphics", 1);
        EXPECT_TRUE(store.save());
    }
    setenv("HOME", oldHome.c_str(), 1);
    if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/Vantor Studio/Vantor/settings.txt"));
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name records the old value. Setting the same name twice in a
        // scope must still restore what was there before the first.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set, which is kept apart from set but empty.
    // The text is copied because a later setenv may invalidate what getenv returned.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SdlPlatform, WindowLessDriversAreRefusedUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* asked;
        bool refused;
    };
    // A driver without a window passes only when it was asked for by name. An empty request counts
    // as none, and having no driver at all is refused too.
    for (Case c : {Case{"offscreen", nullptr, true}, Case{"dummy", nullptr, true}, Case{"offscreen", "", true},
                   Case{"offscreen", "offscreen", false}, Case{"dummy", "dummy", false}, Case{"x11", nullptr, false},
                   Case{"wayland", nullptr, false}, Case{nullptr, nullptr, true}})
        EXPECT_EQ(engine::SdlPlatform::refusesVideoDriver(c.driver, c.asked), c.refused)
            << (c.driver ? c.driver : "null") << " asked " << (c.asked ? c.asked : "null");
}

TEST(SdlPlatform, NoDisplayAtAllFailsAtStartInsteadOfRunningUnseen) {
    ScopedEnv env;
    // SDL_VIDEODRIVER must be cleared as well: an earlier test may have left it at offscreen,
    // which would count as asking for a windowless driver.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.set(name, nullptr);
    engine::SdlPlatform p;
    engine::SdlPlatform::Options o;
    o.hidden = true;
    EXPECT_FALSE(p.open(o));
    EXPECT_NE(p.error().find("no display"), std::string::npos) << p.error();
    EXPECT_FALSE(p.hasDisplay());
}

TEST(SdlPlatform, ARelativeDataHomeIsIgnored) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string want;
    };
    // Only an absolute XDG path is used; otherwise the folder under HOME is. When HOME is missing
    // or relative too, the result is empty instead of a path that depends on the current folder.
    for (const Case& c : {Case{"/data", "/home/p", "/data"}, Case{"data", "/home/p", "/home/p/.local/share"},
                          Case{"./x", "/home/p", "/home/p/.local/share"}, Case{nullptr, "/home/p", "/home/p/.local/share"},
                          Case{"", "/home/p", "/home/p/.local/share"}, Case{"data", nullptr, ""}, Case{"data", "rel", ""}})
        EXPECT_EQ(engine::SdlPlatform::dataHome(c.xdg, c.home), c.want) << (c.xdg ? c.xdg : "null");
    // The caches (the kept shader programs) follow the same rule under their own folder.
    for (const Case& c : {Case{"/cache", "/home/p", "/cache"}, Case{"cache", "/home/p", "/home/p/.cache"},
                          Case{nullptr, "/home/p", "/home/p/.cache"}, Case{"", "rel", ""}})
        EXPECT_EQ(engine::SdlPlatform::cacheHome(c.xdg, c.home), c.want) << (c.xdg ? c.xdg : "null");

    // End to end: from another folder, the settings still land in the home folder and nowhere else.
    vtest::TempDir home, cwd;
    // Declared after the temporary folders, so it is destroyed first and the variables are back
    // before the folders go.
    ScopedEnv env;
    env.set("HOME", home.path().c_str());
    env.set("XDG_DATA_HOME", "relative-data");
    auto oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    {
        engine::SdlPlatform p;
        engine::SettingsStore store(p.openSettingsStorage());
        store.setInt("desertUnlocked", 1);
        EXPECT_TRUE(store.save());
    }
    // Leaves the temporary folder before the checks, so the process is not standing in it when it
    // is removed.
    std::filesystem::current_path(oldCwd);
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/Vantor Studio/Vantor/settings.txt"));
    // Had the relative XDG value been followed, a relative-data folder would now exist here.
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST(SdlPlatform, NoDisplayIsAClearErrorNotACrash) {
    // A driver that does not exist stands in for a machine with no display at all.
    std::string old = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    engine::SdlPlatform p;
    EXPECT_FALSE(p.open({}));
    EXPECT_NE(p.error().find("no display"), std::string::npos) << p.error();
    EXPECT_FALSE(p.hasDisplay());
    std::vector<engine::PlatformEvent> out;
    // Polling and presenting after a failed open must simply return, although there is no window.
    p.pollEvents(out);
    p.present();
    if (old.empty()) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", old.c_str(), 1);
}

}  // namespace

namespace {

bool hasEvent(const std::vector<engine::PlatformEvent>& events, T type) {
    return std::any_of(events.begin(), events.end(), [&](const engine::PlatformEvent& e) { return e.type == type; });
}

// The game controllers open only after the first frame is shown: a pad plugged in before the start must
// still arrive (as added, at the first poll after that frame), and go when it is pulled out.
TEST(SdlGamepads, APadPluggedInBeforeTheStartArrivesAfterTheFirstFrameAndLeavesWhenPulled) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The joystick subsystem must be up before a virtual pad can be attached, and the pad must
    // exist before the platform opens to count as plugged in before the start.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << "no joystick subsystem: " << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    }
    {
        engine::SdlPlatform p;
        engine::SdlPlatform::Options o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        if (!p.open(o)) {
            // Takes the virtual pad away again before skipping, so it does not linger for later
            // tests.
            SDL_JoystickDetachVirtual(index);
            GTEST_SKIP() << "no offscreen display: " << p.error();
        }
        std::vector<engine::PlatformEvent> first;
        p.pollEvents(first);  // the first frame's poll: the controllers are not open yet
        EXPECT_FALSE(hasEvent(first, T::GamepadAdded));
        p.present();
        std::vector<engine::PlatformEvent> later;
        // Allows a few polls and stops at the first sighting, since other events may arrive
        // alongside.
        for (int i = 0; i < 5 && !hasEvent(later, T::GamepadAdded); ++i) p.pollEvents(later);
        EXPECT_TRUE(hasEvent(later, T::GamepadAdded));

        SDL_JoystickDetachVirtual(index);
        std::vector<engine::PlatformEvent> gone;
        for (int i = 0; i < 5 && !hasEvent(gone, T::GamepadRemoved); ++i) p.pollEvents(gone);
        EXPECT_TRUE(hasEvent(gone, T::GamepadRemoved));
    }
}

}  // namespace
