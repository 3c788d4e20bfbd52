/*
 * Condenses frame times into a histogram, so long runs need no list of every frame, and keeps
 * totals beside it for the averages. The first addFrame() restarts the wall and CPU clocks that
 * the rates are measured against. Quantiles are found by walking the buckets, which must therefore
 * iterate in ascending key order. With no frames added, the quantiles and per-frame averages are
 * 0.
 */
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

// User plus system time of the whole process, so with several busy threads it can grow faster than
// wall time.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The nearest microsecond up to 100 ms, millisecond beyond, and everything from about 65 minutes
// on in one.
unsigned bucketOf(double seconds) {
    // A frame of 16.7 ms gets key 16700; one of 250 ms gets 100000 + 150 = 100150. Keys never fall
    // as times grow, which quantile() depends on.
    const double us = std::max(0.0, seconds) * 1e6;
    if (us < 100000) return static_cast<unsigned>(std::lround(us));
    return static_cast<unsigned>(std::lround(std::min(100000.0 + (us - 100000) / 1000, 4.0e6)));
}

}  // namespace

FrameStats::FrameStats() : _startWall(wallSeconds()), _startCpu(cpuSeconds()) {}

void FrameStats::addFrame(double seconds, int drawCalls, long long filledPixels, bool presented) {
    if (_frames == 0) {
        // Start-up (loading the pack, opening the window) is not a frame: count from here.
        _startWall = wallSeconds() - seconds;
        _startCpu = cpuSeconds();
    }
    const float time = static_cast<float>(seconds);
    Bucket& bucket = _buckets[bucketOf(seconds)];
    bucket.count += 1;
    // Keeping the longest measured time lets quantile() return a time that occurred instead of a
    // rounded key, which matters most in the open-ended last bucket.
    bucket.longest = std::max(bucket.longest, time);
    _worst = std::max(_worst, time);
    ++_frames;
    _drawCalls += drawCalls;
    _filledPixels += filledPixels;
    if (presented) ++_presented;
}

double FrameStats::quantile(double q) const {
    if (_frames == 0) return 0;
    // The nearest-rank quantile: the smallest time that q of the frames do not exceed.
    const long long rank = std::max(
        1LL,
        static_cast<long long>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(_frames))));
    // With 10 frames in buckets of 3, 6 and 1, the median has rank 5 and is met in the second
    // bucket, where seen reaches 9. For q = 0.99 the rank is 9.9 rounded up to 10, the slowest
    // frame.
    long long seen = 0;
    for (const auto& [key, bucket] : _buckets) {
        seen += bucket.count;
        if (seen >= rank) return bucket.longest;
    }
    return _worst;
}

double FrameStats::worst() const {
    return _worst;
}

double FrameStats::drawCallsPerFrame() const {
    return _frames == 0 ? 0 : static_cast<double>(_drawCalls) / static_cast<double>(_frames);
}

double FrameStats::filledPixelsPerFrame() const {
    return _frames == 0 ? 0 : static_cast<double>(_filledPixels) / static_cast<double>(_frames);
}

double FrameStats::presentedPerSecond() const {
    // The span ends at this call, not at the last frame, so the rate sinks the later it is asked
    // for.
    double wall = wallSeconds() - _startWall;
    return wall > 0 ? _presented / wall : 0;
}

double FrameStats::cpuPerGameSecond(double gameSeconds) const {
    return gameSeconds > 0 ? (cpuSeconds() - _startCpu) / gameSeconds : 0;
}

std::string FrameStats::report(double gameSeconds) const {
    // snprintf cuts longer text to fit and still terminates it.
    char line[400];
    std::snprintf(line, sizeof(line),
                  "frame time (update, drawing and presenting): median %.3f ms, p99 %.3f ms, "
                  "worst %.3f ms; %.1f frames presented a second; %.1f draw calls a frame; "
                  "%.3f CPU seconds a game second; %.0f design pixels filled a frame",
                  quantile(0.5) * 1000, quantile(0.99) * 1000, worst() * 1000, presentedPerSecond(),
                  drawCallsPerFrame(), cpuPerGameSecond(gameSeconds), filledPixelsPerFrame());
    return line;
}

}  // namespace tide
