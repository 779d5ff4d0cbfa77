// settingscheck: drives the settings store the way two copies of the game and a crash would.
//   settingscheck seed   <file>                 writes a store holding unlocks
//   settingscheck writer <file> <name> <seconds> saves <name>.count = i and <name>.check = -i in a loop,
//                                               and whatever is pending at the end
//   settingscheck reader <file> <seconds>        reads in a loop; counts torn or incomplete stores
//   settingscheck verify <file> [name=count...]  one read: whole, unlocks kept, counts at least these
// Exit code 0 when everything read was whole, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/settings/SettingsStore.hpp"

using engine::FileSettingsStorage;
using engine::SettingsStore;

namespace {

const char* const kUnlocks[] = {"desertUnlocked", "farmingUnlocked", "pumpkinSkin", "endermanSkin", "removeADS"};

// Empty when the text is a whole store: no damaged line, every unlock, every count with its check.
std::string problem(const std::optional<std::string>& text, const std::string& error) {
    if (!error.empty()) return "read failed: " + error;
    if (!text) return "no file";
    auto r = SettingsStore::parse(*text);
    if (r.dropped) return std::to_string(r.dropped) + " damaged line(s)";
    for (const char* k : kUnlocks)
        if (r.values[k] != 1) return std::string(k) + " lost";
    for (const auto& [key, value] : r.values) {
        auto dot = key.rfind(".count");
        if (dot == std::string::npos || dot + 6 != key.size()) continue;
        auto check = r.values.find(key.substr(0, dot) + ".check");
        if (check == r.values.end() || check->second != -value) return key + " without its check";
    }
    return {};
}

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3) {
        std::fprintf(stderr, "usage: settingscheck seed|writer|reader|verify <file> ...\n");
        return 2;
    }
    const std::string path = argv[2];
    if (mode == "seed") {
        SettingsStore store(std::make_unique<FileSettingsStorage>(path));
        for (const char* k : kUnlocks) store.setInt(k, 1);
        store.setInt("sensitivity", 20);
        return store.save() ? 0 : 1;
    }
    if (mode == "writer" && argc == 5) {
        const std::string name = argv[3];
        const double end = now() + std::atof(argv[4]);
        SettingsStore store(std::make_unique<FileSettingsStorage>(path));
        long saves = 0, failed = 0, last = 0;
        for (long i = 1; now() < end; ++i) {
            store.setInt(name + ".count", static_cast<int>(i));
            store.setInt(name + ".check", static_cast<int>(-i));
            if (store.save()) ++saves, last = i;
            else ++failed;
        }
        // As the game does at quit: what is still pending is saved now.
        for (int tries = 0; tries < 10 && store.hasPendingChanges(); ++tries)
            if (store.save()) last = store.getInt(name + ".count");
        std::printf("writer %s: %ld saves, %ld kept pending for a later save (the other copy held the lock), last %ld\n",
                    name.c_str(), saves, failed, last);
        return store.hasPendingChanges() ? 1 : 0;
    }
    if (mode == "reader" && argc == 4) {
        const double end = now() + std::atof(argv[3]);
        FileSettingsStorage storage(path);
        long reads = 0, bad = 0;
        std::string first;
        while (now() < end) {
            std::string error;
            auto text = storage.read(error);
            ++reads;
            std::string p = problem(text, error);
            if (!p.empty() && bad++ == 0) first = p;
        }
        std::printf("reader: %ld reads, %ld torn or incomplete%s%s\n", reads, bad, bad ? ", first: " : "", first.c_str());
        return bad == 0 ? 0 : 1;
    }
    if (mode == "verify") {
        FileSettingsStorage storage(path);
        std::string error;
        auto text = storage.read(error);
        std::string p = problem(text, error);
        auto values = text ? SettingsStore::parse(*text).values : decltype(SettingsStore::parse("").values){};
        for (int i = 3; p.empty() && i < argc; ++i) {
            std::string arg = argv[i];
            auto eq = arg.find('=');
            if (eq == std::string::npos) continue;
            std::string key = arg.substr(0, eq) + ".count";
            if (values[key] < std::atoi(arg.c_str() + eq + 1)) p = key + " went back to " + std::to_string(values[key]);
        }
        if (!p.empty()) std::printf("verify: %s\n", p.c_str());
        return p.empty() ? 0 : 1;
    }
    std::fprintf(stderr, "settingscheck: unknown mode or arguments\n");
    return 2;
}
