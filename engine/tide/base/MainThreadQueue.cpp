/*
 * Collects callbacks under one mutex and runs them on the thread that calls drain(). Plain tasks
 * wait in one list, while a ticketed one holds its place in a map from expect() until a drain
 * takes it; posting under its ticket wakes a drain that is waiting for it.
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

MainThreadQueue::Ticket MainThreadQueue::expect() {
    std::lock_guard<std::mutex> lock(_mutex);
    const Ticket ticket = _nextTicket++;
    // With a pace of 2, a ticket taken after drain 5 is due at drain 7, even if the pace changes
    // later.
    _expected[ticket].dueDrain = _drains + static_cast<std::uint64_t>(_paceFrames);
    return ticket;
}

void MainThreadQueue::post(Ticket ticket, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _expected.find(ticket);
        if (it == _expected.end()) {
            _tasks.push_back(std::move(task));  // never announced: delivered as it comes
            return;
        }
        it->second.arrived = true;
        it->second.task = std::move(task);
    }
    _arrivals.notify_all();
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        ++_drains;
        running.swap(_tasks);
        for (auto it = _expected.begin(); it != _expected.end();) {
            Expected& e = it->second;
            if (_paceFrames > 0 && e.dueDrain > _drains) {
                ++it;
                continue;
            }
            // Waiting gives up the mutex so the worker can post. A due ticket that is never posted
            // blocks the drain here.
            if (_paceFrames > 0) _arrivals.wait(lock, [&e] { return e.arrived; });
            if (!e.arrived) {
                ++it;
                continue;
            }
            running.push_back(std::move(e.task));
            it = _expected.erase(it);
        }
    }
    // Run without the lock, so a task may itself post or take a ticket.
    for (auto& task : running) task();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _tasks.size() + _expected.size();
}

void MainThreadQueue::setPaceFrames(int frames) {
    std::lock_guard<std::mutex> lock(_mutex);
    _paceFrames = frames < 0 ? 0 : frames;
}

}  // namespace tide
