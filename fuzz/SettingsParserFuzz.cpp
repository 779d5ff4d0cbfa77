// Feeds arbitrary bytes to the settings parser, and checks that whatever it keeps survives a save and
// a second parse unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/settings/SettingsStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto first = engine::SettingsStore::parse(text);
    for (const auto& [key, value] : first.values)
        if (!engine::SettingsStore::validKey(key)) std::abort();
    auto again = engine::SettingsStore::parse(engine::SettingsStore::serialize(first.values));
    if (again.values != first.values || again.dropped != 0) std::abort();
    return 0;
}
