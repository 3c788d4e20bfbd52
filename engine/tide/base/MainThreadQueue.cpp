/*
 * Collects tasks from any thread under a mutex and runs them, in posting order, on the thread that
 * calls drain().
 */
#include "tide/base/MainThreadQueue.h"

namespace tide {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Tasks run outside the lock, so they may post more; those wait for the next drain.
        running.swap(_tasks);
    }
    for (auto& task : running) task();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _tasks.size();
}

}  // namespace tide
