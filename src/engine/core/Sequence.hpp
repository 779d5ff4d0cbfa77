#pragma once
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.hpp"

namespace engine {

class Behaviour;
class Scheduler;

/// @brief A timed sequence: a coroutine of one behaviour that waits across frames.
///
/// Write one as a member returning Sequence and start it with Behaviour::startSequence; its first step
/// runs at once, inside that call. Inside, `co_await wait(seconds)` resumes on the first frame at which
/// that much game time has passed, `co_await nextFrame()` on the next frame.
class Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        Behaviour* owner = nullptr;
        double resumeAt = 0;
        std::uint64_t resumeFrame = 0;
        bool cancelled = false;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_{};
};

/// @brief Awaitable: resume once `seconds` of game time have passed (never in the same frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
/// @brief Awaitable: resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

struct Time;

/// @brief Runs every waiting sequence. Resumes those whose wait is over once per frame (after the
/// per-frame steps, before the late ones), and destroys those stopped by their owner.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// @brief Takes the sequence and runs its first step now. `owner` may be null (a free sequence).
    void start(Behaviour* owner, Sequence seq);
    /// @brief Stops every sequence that `owner` started; they never resume.
    void stopAll(Behaviour* owner);
    /// @brief Resumes the sequences whose wait has run out this frame.
    void tick();
    /// @brief Sequences still suspended (waiting or stopped but not yet freed).
    std::size_t waitingCount() const { return waiting_.size(); }

    // Comparing against the target with a small slack keeps float frame times from pushing a wait a
    // whole frame late (150 steps of 1/60 s must reach 2.5 s).
    static constexpr double kWaitSlack = 1e-4;

private:
    friend struct WaitSeconds;
    friend struct NextFrame;
    void suspend(Sequence::Handle h) { waiting_.push_back(h); }
    void resume(Sequence::Handle h);
    void finish(Sequence::Handle h);

    const Time* time_;
    std::vector<Sequence::Handle> waiting_;
    std::vector<Sequence::Handle> swap_;
};

}  // namespace engine
