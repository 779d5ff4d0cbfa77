/*
 * Carries suspended sequences across frames: an await stores its resume time and frame and puts
 * the handle in waiting_, and tick resumes those that are due. A finished sequence is freed at
 * once, a stopped one when tick reaches it.
 */
#include "engine/core/Sequence.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.resumeAt = p.scheduler->time_->time + seconds;
    p.resumeFrame = p.scheduler->time_->frameCount + 1;
    p.scheduler->suspend(h);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.resumeAt = 0;
    p.resumeFrame = p.scheduler->time_->frameCount + 1;
    p.scheduler->suspend(h);
}

Scheduler::~Scheduler() {
    for (auto h : waiting_) {
        if (h.promise().owner) h.promise().owner->forgetSequence(h);
        h.destroy();
    }
}

void Scheduler::start(Behaviour* owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    // Scheduler and owner are set before the first step, which may already wait or finish.
    h.promise().scheduler = this;
    h.promise().owner = owner;
    if (owner) owner->sequences_.push_back(h);
    resume(h);
}

void Scheduler::resume(Sequence::Handle h) {
    h.resume();
    if (h.done()) finish(h);
}

void Scheduler::finish(Sequence::Handle h) {
    if (Behaviour* o = h.promise().owner) o->forgetSequence(h);
    h.destroy();
}

// Only marks them: a running sequence may cause this call, and destroying its frame would pull it
// away mid-step.
void Scheduler::stopAll(Behaviour* owner) {
    for (auto h : owner->sequences_) {
        h.promise().cancelled = true;
        h.promise().owner = nullptr;
    }
    owner->sequences_.clear();
}

void Scheduler::tick() {
    swap_.clear();
    // Swapped out first, so a sequence that waits again lands in waiting_ and is resumed at most
    // once per tick.
    std::swap(swap_, waiting_);
    const double now = time_->time + kWaitSlack;
    const auto frame = time_->frameCount;
    for (std::size_t i = 0; i < swap_.size(); ++i) {
        Sequence::Handle h = swap_[i];
        auto& p = h.promise();
        if (p.cancelled) {
            h.destroy();
        } else if (frame >= p.resumeFrame && now >= p.resumeAt) {
            resume(h);
        } else {
            waiting_.push_back(h);
        }
    }
    swap_.clear();
}

}  // namespace engine
