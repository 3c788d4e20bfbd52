#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tide {

using SchedulerCallback = std::function<void(float)>;

// Timers and per-frame update callbacks, owned by the Director and advanced once per frame.
//
// The timer rules the game counts on: a timer fires at most once per frame; when it fires its
// elapsed count restarts at zero (a long frame is not caught up) and the callback receives the
// time since the timer last fired (or since it was scheduled). A timer with a delay fires first
// once the delay has passed, then every interval. A callback may schedule or unschedule
// anything, itself included: timers added during a frame start counting with the next frame,
// removed ones never fire again.
//
// A target is any address that groups callbacks (a Node passes itself); keys name the timers
// of one target. Scheduling an existing key again replaces that timer.
class Scheduler {
  public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    // Priority of the update callback a node gets from scheduleUpdate().
    static constexpr int DEFAULT_UPDATE_PRIORITY = 0;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeat: how many more times the timer fires after its first firing (REPEAT_FOREVER:
    // until unscheduled). interval 0 fires every frame.
    void schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void schedule(SchedulerCallback callback, void* target, float interval,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, key);
    }
    void scheduleOnce(SchedulerCallback callback, void* target, float delay,
                      const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame callbacks run before the timers, lower priority first, then in the order they
    // were added. One update callback per target; scheduling again replaces it.
    void scheduleUpdate(void* target, int priority, SchedulerCallback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes the target's timers and update callback; its paused state is forgotten too.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target's timers and update stand still (their elapsed time does not advance).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt the scheduler (and, through the Director, the actions) sees. 1 = normal.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    size_t getTimerCount() const;

  private:
    struct Timer;
    struct UpdateEntry;

    void insertUpdate(std::shared_ptr<UpdateEntry> entry);
    void compact();

    std::vector<std::shared_ptr<Timer>> _timers;  // in scheduling order
    std::unordered_map<const void*, std::vector<std::shared_ptr<Timer>>> _timersByTarget;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;         // sorted by priority, then arrival
    std::vector<std::shared_ptr<UpdateEntry>> _pendingUpdates;  // added during update()
    std::unordered_map<const void*, std::shared_ptr<UpdateEntry>> _updateByTarget;
    std::unordered_set<const void*> _pausedTargets;
    float _timeScale = 1.0f;
    bool _updating = false;
    bool _needsCompact = false;
    unsigned long long _frame = 0;
};

}  // namespace tide
