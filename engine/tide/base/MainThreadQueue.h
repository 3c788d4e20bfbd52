#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tide {

// Work handed from worker threads (HTTP replies, background texture loads) to the main thread.
// Any thread may post; the Director drains the queue once per frame, after the actions, so every
// completion callback runs on the main thread in the frame loop.
class MainThreadQueue {
  public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> task);
    // Runs the tasks posted before the call; tasks they post wait for the next drain.
    void drain();
    size_t pending() const;

  private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

}  // namespace tide
