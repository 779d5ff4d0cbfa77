/*
 * Plays back what its caller stored in it: queued events go out once, in the order they were
 * pushed, and the settings path decides between a store in memory and one on file.
 */
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include "engine/settings/SettingsStore.hpp"

namespace engine {

HeadlessPlatform::HeadlessPlatform(std::string path, int w, int h)
    : width(w), height(h), settingsPath(std::move(path)) {}

void HeadlessPlatform::pollEvents(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), queued.begin(), queued.end());
    queued.clear();
}

PixelRect HeadlessPlatform::safeArea() const {
    // With a width of 1280 and side insets of 40 each, the area starts at x = 40 and is 1200 wide.
    return {safeLeft, safeBottom, static_cast<float>(width) - safeLeft - safeRight,
            static_cast<float>(height) - safeTop - safeBottom};
}

std::unique_ptr<SettingsStorage> HeadlessPlatform::openSettingsStorage() {
    if (settingsPath.empty()) return std::make_unique<MemorySettingsStorage>();
    return std::make_unique<FileSettingsStorage>(settingsPath);
}

}  // namespace engine
