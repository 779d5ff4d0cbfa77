#pragma once
#include <string>
#include <vector>

#include "engine/core/Platform.hpp"

namespace engine {

/// @brief A platform with no window, no GL and no sound card: tests and servers.
///
/// Events are queued by the caller, the clock is set by hand, and what the game asks of the device
/// (web addresses, quitting) is recorded so a test can check it.
class HeadlessPlatform : public Platform {
public:
    /// @brief `settingsPath` is the store's file; empty keeps the store in memory only.
    explicit HeadlessPlatform(std::string settingsPath = {}, int width = 1280, int height = 720);

    void pollEvents(std::vector<PlatformEvent>& out) override;
    double clockSeconds() override { return clock; }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    PixelRect safeArea() const override;
    std::string deviceLanguage() const override { return language; }
    void openUrl(std::string_view url) override { openedUrls.emplace_back(url); }
    void quit() override { quitCalled = true; }
    bool quitRequested() const override { return quitCalled; }
    std::unique_ptr<SettingsStorage> openSettingsStorage() override;

    /// @brief Queues an event for the next frame.
    void push(PlatformEvent e) { queued.push_back(e); }

    double clock = 0;
    int width;
    int height;
    /// @brief Insets of the safe area from each edge, in pixels.
    float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
    std::string language = "en-US";
    std::string settingsPath;
    std::vector<std::string> openedUrls;
    bool quitCalled = false;
    std::vector<PlatformEvent> queued;
};

}  // namespace engine
