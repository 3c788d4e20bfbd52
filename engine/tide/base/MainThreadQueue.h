#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace tide {

// Work handed from worker threads (HTTP replies, background texture loads) to the main thread.
// Any thread may post; the Director drains the queue once per frame, after the actions, so every
// completion callback runs on the main thread in the frame loop.
//
// Work that a worker finishes is announced first: the main thread takes a ticket with expect()
// when it starts the work, and the worker posts its completion under that ticket. In real time
// (the default, and every window run) a ticketed completion runs at the first drain after it
// arrives. Paced (headless runs), it runs at the drain `paceFrames` drains after its ticket was
// taken, that drain waiting for it when the worker is late; so the frame a reply or a load lands
// in is decided by the run, never by how busy the machine is.
class MainThreadQueue {
  public:
    using Ticket = std::uint64_t;

    static MainThreadQueue& getInstance();

    void post(std::function<void()> task);
    // Main thread: a completion that a worker will post under the returned ticket.
    Ticket expect();
    // Any thread: the completion of `ticket`; each ticket is posted exactly once.
    void post(Ticket ticket, std::function<void()> task);

    // Runs the tasks posted before the call, and (paced) the ticketed ones due at this drain;
    // tasks they post wait for the next drain.
    void drain();
    size_t pending() const;

    // 0: real time. Otherwise each ticketed completion is delivered that many drains after its
    // ticket was taken.
    void setPaceFrames(int frames);
    int paceFrames() const { return _paceFrames; }

  private:
    struct Expected {
        std::uint64_t dueDrain = 0;
        bool arrived = false;
        std::function<void()> task;
    };

    mutable std::mutex _mutex;
    std::condition_variable _arrivals;
    std::vector<std::function<void()>> _tasks;
    std::map<Ticket, Expected> _expected;  // in ticket order: completions run as they were asked
    Ticket _nextTicket = 1;
    std::uint64_t _drains = 0;  // main thread only
    int _paceFrames = 0;
};

}  // namespace tide
