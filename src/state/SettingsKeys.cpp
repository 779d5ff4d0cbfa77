/*
 * Reads integers and flags from the settings store, falling back to the key's own default when
 * nothing is stored.
 */
#include "state/SettingsKeys.hpp"

#include "engine/settings/SettingsStore.hpp"

namespace keys {

std::int32_t readOr(const engine::SettingsStore& store, const Key& key) {
    if (store.hasKey(key.name)) return store.getInt(key.name);
    return key.whenMissing.value_or(0);
}

bool readFlag(const engine::SettingsStore& store, const Key& key) { return readOr(store, key) == 1; }

}  // namespace keys
