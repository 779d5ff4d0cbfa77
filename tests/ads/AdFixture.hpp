#pragma once
// The whole engine on the headless backend with our built-in network, and a listener that writes down
// every callback it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/core/Log.hpp"
#include "harness/GameHarness.hpp"

namespace vtest {

struct AdRecorder : engine::AdListener {
    std::vector<std::string> calls;
    void onAdReady(std::string_view p) override { calls.push_back("ready " + std::string(p)); }
    void onAdStarted(std::string_view p) override { calls.push_back("started " + std::string(p)); }
    void onAdError(std::string_view m) override { calls.push_back("error " + std::string(m)); }
    void onAdFinished(std::string_view p, engine::ShowResult r) override {
        const char* names[] = {"failed", "skipped", "finished"};
        calls.push_back("finished " + std::string(p) + " " + names[static_cast<int>(r)]);
    }
};

inline const char* resultName(engine::ShowResult r) {
    switch (r) {
        case engine::ShowResult::Failed: return "failed";
        case engine::ShowResult::Skipped: return "skipped";
        case engine::ShowResult::Finished: return "finished";
    }
    return "?";
}

/// Collects debug-log lines while alive.
struct AdLog {
    std::vector<std::string> lines;
    AdLog() {
        engine::setLogSink([](std::string_view l, void* u) { static_cast<AdLog*>(u)->lines.emplace_back(l); }, this);
    }
    ~AdLog() { engine::setLogSink(nullptr, nullptr); }
    AdLog(const AdLog&) = delete;
    AdLog& operator=(const AdLog&) = delete;
};

/// Scenes 0 and 1 are built by whatever the test puts in `build0` and `build1`.
class AdTest : public ::testing::Test {
protected:
    engine::BuiltInAdNetwork& net() { return h.systems.adNetwork; }
    /// Starts the service and makes an advertisement ready at once.
    void startReady() {
        net().initialize("1234567", true);
        net().setReady(true);
        h.step();
    }

    std::function<void(engine::Scene&)> build0 = [](engine::Scene&) {};
    std::function<void(engine::Scene&)> build1 = [](engine::Scene&) {};
    GameHarness h{engine::SceneTable{{0, "Zero", [this](engine::Scene& s) { build0(s); }},
                                     {1, "One", [this](engine::Scene& s) { build1(s); }}}};
};

}  // namespace vtest
