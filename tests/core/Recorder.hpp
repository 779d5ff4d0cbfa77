#pragma once
// A behaviour that writes what the engine called on it into a shared log, for order tests.
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"

namespace vtest {

struct CallLog {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    void clear() { lines.clear(); }
};

class Recorder : public engine::Behaviour {
public:
    Recorder(CallLog& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void create() override { log_->add(name_ + ".create"); }
    void update() override { log_->add(name_ + ".update"); }
    void lateUpdate() override { log_->add(name_ + ".late"); }
    void onEnable() override { log_->add(name_ + ".enable"); }
    void onDisable() override { log_->add(name_ + ".disable"); }

    CallLog* log_;
    std::string name_;
};

}  // namespace vtest
