#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tide/backend/headless/HeadlessDriver.h"

// Runs headless frames until `done` holds or a generous real-time limit passes, pausing between
// frames: for work that finishes on other threads (loaders, transfers).
inline void stepUntil(tide::HeadlessDriver& driver, const std::function<bool()>& done,
                      std::chrono::seconds limit, std::chrono::milliseconds pause) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        driver.step();
        std::this_thread::sleep_for(pause);
    }
}
