/*
 * Keeps one process-wide list of failed lookups behind a mutex, adding each pair of kind and name
 * once.
 */
#include "tide/resources/MissingAssets.h"

#include <mutex>

namespace tide {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<MissingAssets::Miss>& misses() {
    static std::vector<MissingAssets::Miss> all;
    return all;
}
}  // namespace

void MissingAssets::record(Kind kind, const std::string& name) {
    std::lock_guard<std::mutex> guard(lock());
    for (const Miss& m : misses())
        if (m.kind == kind && m.name == name) return;
    misses().push_back({kind, name});
}

std::vector<MissingAssets::Miss> MissingAssets::list() {
    std::lock_guard<std::mutex> guard(lock());
    // The copy is made while the guard is held, so callers can walk it without locking.
    return misses();
}

void MissingAssets::clear() {
    std::lock_guard<std::mutex> guard(lock());
    misses().clear();
}

}  // namespace tide
