#pragma once

#include <string>
#include <vector>

namespace tide {

// The figures --stats prints about frames. A frame here is the whole of it: the update, the
// drawing and, in a window, clearing and presenting; only the wait for the next frame's turn is
// left out. CPU time is the process's, every thread included, from the first frame on.
class FrameStats {
  public:
    FrameStats();

    void addFrame(double seconds, int drawCalls, bool presented);

    int frames() const { return static_cast<int>(_frameSeconds.size()); }
    // 0..1 quantile of the frame times, in seconds (0 without frames).
    double quantile(double q) const;
    double worst() const;
    double drawCallsPerFrame() const;
    // Frames presented per second of wall time since the first frame.
    double presentedPerSecond() const;
    // CPU seconds the process used per second of game time.
    double cpuPerGameSecond(double gameSeconds) const;

    // One line for --stats.
    std::string report(double gameSeconds) const;

  private:
    std::vector<float> _frameSeconds;
    long long _drawCalls = 0;
    int _presented = 0;
    double _startWall = 0;
    double _startCpu = 0;
};

}  // namespace tide
