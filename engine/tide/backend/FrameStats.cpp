#include "tide/backend/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tide {

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

FrameStats::FrameStats() : _startWall(wallSeconds()), _startCpu(cpuSeconds()) {}

void FrameStats::addFrame(double seconds, int drawCalls, bool presented) {
    if (_frameSeconds.empty()) {
        // Start-up (loading the pack, opening the window) is not a frame: count from here.
        _startWall = wallSeconds() - seconds;
        _startCpu = cpuSeconds();
    }
    _frameSeconds.push_back(static_cast<float>(seconds));
    _drawCalls += drawCalls;
    if (presented) ++_presented;
}

double FrameStats::quantile(double q) const {
    if (_frameSeconds.empty()) return 0;
    std::vector<float> sorted = _frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    // The nearest-rank quantile: the smallest time that q of the frames do not exceed.
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * sorted.size()));
    return sorted[rank == 0 ? 0 : rank - 1];
}

double FrameStats::worst() const {
    return _frameSeconds.empty() ? 0
                                 : *std::max_element(_frameSeconds.begin(), _frameSeconds.end());
}

double FrameStats::drawCallsPerFrame() const {
    return _frameSeconds.empty() ? 0 : static_cast<double>(_drawCalls) / _frameSeconds.size();
}

double FrameStats::presentedPerSecond() const {
    double wall = wallSeconds() - _startWall;
    return wall > 0 ? _presented / wall : 0;
}

double FrameStats::cpuPerGameSecond(double gameSeconds) const {
    return gameSeconds > 0 ? (cpuSeconds() - _startCpu) / gameSeconds : 0;
}

std::string FrameStats::report(double gameSeconds) const {
    char line[320];
    std::snprintf(line, sizeof(line),
                  "frame time (update, drawing and presenting): median %.3f ms, p99 %.3f ms, "
                  "worst %.3f ms; %.1f frames presented a second; %.1f draw calls a frame; "
                  "%.3f CPU seconds a game second",
                  quantile(0.5) * 1000, quantile(0.99) * 1000, worst() * 1000, presentedPerSecond(),
                  drawCallsPerFrame(), cpuPerGameSecond(gameSeconds));
    return line;
}

}  // namespace tide
