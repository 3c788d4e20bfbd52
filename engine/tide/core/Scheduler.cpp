/*
 * Runs per-frame update callbacks in priority order and then the timers in the order they were
 * scheduled. Each timer is shared by _timers, which sets the firing order, and _timersByTarget,
 * which serves lookups. Removal only clears the alive flag; compact drops dead entries after the
 * outermost update, so the loops do not see elements shift. Update entries added during a pass
 * wait in _pendingUpdates, while new timers are appended at once and skipped for that frame.
 */
#include "tide/core/Scheduler.h"

#include <algorithm>

namespace tide {

struct Scheduler::Timer {
    SchedulerCallback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned remaining = 0;  // firings left after the next one
    float elapsed = 0;
    // While set, the next firing waits for delay instead of interval.
    bool delayPending = false;
    bool alive = true;
    unsigned long long addedInFrame = 0;
};

struct Scheduler::UpdateEntry {
    SchedulerCallback callback;
    void* target = nullptr;
    int priority = 0;
    bool alive = true;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (!callback) return;
    // Creates the list for a new target; a null target is a key like any other.
    auto& own = _timersByTarget[target];
    for (auto& t : own) {
        if (t->alive && t->key == key) {
            // A fresh timer replaces the old one, so a callback rescheduling itself keeps running
            // on the old object until it returns.
            t->alive = false;
            _needsCompact = true;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    // Negative times count as 0, and an interval of 0 fires on each update.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->delayPending = timer->delay > 0;
    // Counts the firings after the first: a repeat of 2 fires three times.
    timer->remaining = repeat;
    timer->addedInFrame = _updating ? _frame : 0;
    own.push_back(timer);
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) return;
    for (auto& t : it->second) {
        if (t->alive && t->key == key) {
            t->alive = false;
            _needsCompact = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) return false;
    for (const auto& t : it->second)
        if (t->alive && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, SchedulerCallback callback) {
    if (!callback) return;
    // A target has at most one update callback; the new one replaces it.
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    _updateByTarget[target] = entry;
    if (_updating)
        _pendingUpdates.push_back(std::move(entry));  // joins after this frame's pass
    else
        insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> entry) {
    // After every entry of the same or a lower priority: equal priorities keep arrival order.
    auto pos = std::upper_bound(
        _updates.begin(), _updates.end(), entry->priority,
        [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    // With priorities 0, 0, 5 in the list, a new 0 goes in at index 2.
    _updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) return;
    // The flag also covers an entry still pending, which update then leaves out.
    it->second->alive = false;
    _updateByTarget.erase(it);
    _needsCompact = true;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return _updateByTarget.count(target) != 0;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _timersByTarget.find(target);
    if (it != _timersByTarget.end()) {
        for (auto& t : it->second) t->alive = false;
        _timersByTarget.erase(it);
        _needsCompact = true;
    }
    unscheduleUpdate(target);
    // The pause goes too, so a new object at the same address does not start out paused.
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->alive = false;
    for (auto& u : _updates) u->alive = false;
    for (auto& u : _pendingUpdates) u->alive = false;
    _timersByTarget.clear();
    _updateByTarget.clear();
    _pausedTargets.clear();
    _needsCompact = true;
    // During a pass the vectors are being walked, so update compacts them at its end.
    if (!_updating) compact();
}

// A paused timer gathers no time and goes on from where it stood. The mark is kept even for a
// target with nothing scheduled.
void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) != 0;
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (const auto& t : _timers)
        if (t->alive) ++n;
    return n;
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    // A callback may call update again. The inner call restores the flag and leaves pending
    // entries and compaction to the outer one.
    const bool nested = _updating;
    _updating = true;
    ++_frame;
    // A nested update advances _frame, so this pass compares with its own number.
    const unsigned long long frame = _frame;

    // Index loops: callbacks may append entries; the ones added during this frame wait.
    for (size_t i = 0; i < _updates.size(); ++i) {
        std::shared_ptr<UpdateEntry> entry = _updates[i];
        if (!entry->alive) continue;
        if (_pausedTargets.count(entry->target)) continue;
        entry->callback(dt);
    }

    for (size_t i = 0; i < _timers.size(); ++i) {
        // Copied out, because a callback may append to _timers and move its storage.
        std::shared_ptr<Timer> timer = _timers[i];
        if (!timer->alive || timer->addedInFrame == frame) continue;
        if (_pausedTargets.count(timer->target)) continue;
        timer->elapsed += dt;
        const float due = timer->delayPending ? timer->delay : timer->interval;
        if (timer->elapsed < due) continue;
        const float sinceLast = timer->elapsed;
        // The excess is dropped: with an interval of 1 and steps of 0.4 the timer fires at the
        // third step, is told about 1.2, and starts again from 0. It fires at most once per pass.
        timer->elapsed = 0;
        timer->delayPending = false;
        const bool last = timer->remaining == 0;
        if (!last && timer->remaining != REPEAT_FOREVER) --timer->remaining;
        if (last) {
            // Marked dead before its last callback, which can then schedule the same key again as
            // a fresh timer.
            timer->alive = false;
            _needsCompact = true;
        }
        // The local shared_ptr keeps the callback alive even if it unschedules itself.
        timer->callback(sinceLast);
    }

    _updating = nested;
    if (_updating) return;
    std::vector<std::shared_ptr<UpdateEntry>> pending;
    pending.swap(_pendingUpdates);
    for (auto& entry : pending)
        if (entry->alive) insertUpdate(std::move(entry));
    compact();
}

void Scheduler::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    auto dead = [](const auto& e) { return !e->alive; };
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), dead), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), dead), _updates.end());
    // Targets without live timers lose their map entry, so the map does not grow with targets long
    // gone.
    for (auto it = _timersByTarget.begin(); it != _timersByTarget.end();) {
        auto& v = it->second;
        v.erase(std::remove_if(v.begin(), v.end(), dead), v.end());
        if (v.empty())
            it = _timersByTarget.erase(it);
        else
            ++it;
    }
}

}  // namespace tide
