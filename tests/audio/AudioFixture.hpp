/*
 * Builds the pieces the audio tests share: generated tones, a capture of log lines, an engine with
 * one small audio scene, and a capture of standard error. A test sets the clip and options on the
 * scene first and then calls load(), which creates the objects and fills in the pointers the test
 * works with. Log and standard error are process-wide, so their captures have to be ended before
 * others rely on them.
 */
#pragma once
// An engine with an audio system and one scene holding a source (and a listener) to play with.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "harness/EngineHarness.hpp"

#include <unistd.h>

namespace vtest {

/// A mono sine of `seconds` at `hz`, amplitude 0.5.
inline engine::AudioClipPtr toneClip(float seconds, float hz = 440.0f, int rate = 22050) {
    // Adding 0.5 rounds to the nearest sample: 0.25 s at 22050 is 5512.5, which gives 5513.
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return engine::makeAudioClip("tone", rate, std::move(s));
}

/// Collects debug-log lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink is a plain function pointer, so the lambda captures nothing and gets the object
        // through the user pointer. The object must stay at its address while it is installed.
        engine::setLogSink([](std::string_view l, void* u) { static_cast<LogCapture*>(u)->lines.emplace_back(l); },
                           this);
    }
    // Removes the sink altogether instead of restoring an earlier one, so captures must not be
    // nested.
    ~LogCapture() { engine::setLogSink(nullptr, nullptr); }
    int count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

inline engine::AudioOptions optionsFor(engine::AudioBackend backend) {
    engine::AudioOptions o;
    o.backend = backend;
    return o;
}

// The build function captures this and reads clip and playOnEnable at load time, so changes to
// them take effect only at the next load(). The object pointers are null until then.
struct AudioScene {
    explicit AudioScene(engine::AudioOptions options = optionsFor(engine::AudioBackend::Simulated))
        : audio(std::move(options)),
          h({{0, "Audio", [this](engine::Scene& s) {
                  parent = &s.createObject("parent");
                  object = &s.createObject("source", parent);
                  source = &object->addComponent<engine::AudioSource>();
                  source->clip = clip;
                  source->playOnEnable = playOnEnable;
                  ears = &s.createObject("camera");
                  listener = &ears->addComponent<engine::AudioListener>();
              }}}) {
        h.engine.addSubsystem(audio);
        h.engine.provide<engine::AudioSystem>(audio);
    }
    void load() { h.load(0); }

    engine::AudioClipPtr clip = toneClip(1.0f);
    bool playOnEnable = false;
    engine::AudioSystem audio;  // before the harness: the engine and its objects go first
    EngineHarness h;
    engine::SceneObject* parent = nullptr;
    engine::SceneObject* object = nullptr;
    engine::AudioSource* source = nullptr;
    engine::SceneObject* ears = nullptr;
    engine::AudioListener* listener = nullptr;
};

/// @brief Everything written to standard error while `body` runs (the sound libraries write there).
inline std::string standardErrorDuring(const std::function<void()>& body) {
    std::fflush(stderr);
    std::FILE* sink = std::tmpfile();
    if (!sink) {
        body();
        return "(no temporary file to catch standard error)";
    }
    // Swapping descriptor 2 itself also catches output from C libraries, which replacing a C++
    // stream buffer would miss. The flushes on both sides keep buffered text on the right side of
    // the swap.
    const int saved = dup(2);
    dup2(fileno(sink), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string printed;
    std::rewind(sink);
    for (int c; (c = std::fgetc(sink)) != EOF;) printed += static_cast<char>(c);
    std::fclose(sink);
    return printed;
}

}  // namespace vtest
