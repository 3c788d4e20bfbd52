#pragma once

#include <map>
#include <string>

namespace tide {

// The figures --stats prints about frames. A frame here is the whole of it: the update, the
// drawing and, in a window, clearing and presenting; only the wait for the next frame's turn is
// left out. CPU time is the process's, every thread included, from the first frame on. The
// frame times are kept as counts per microsecond (per millisecond above 100 ms), so an hour-long
// headless run costs a bounded table instead of four bytes a frame.
class FrameStats {
  public:
    FrameStats();

    void addFrame(double seconds, int drawCalls, long long filledPixels, bool presented);

    int frames() const { return static_cast<int>(_frames); }
    // 0..1 quantile of the frame times, in seconds (0 without frames): the nearest rank, read as
    // the longest frame of its microsecond.
    double quantile(double q) const;
    double worst() const;
    double drawCallsPerFrame() const;
    double filledPixelsPerFrame() const;
    // Frames presented per second of wall time since the first frame.
    double presentedPerSecond() const;
    // CPU seconds the process used per second of game time.
    double cpuPerGameSecond(double gameSeconds) const;

    // One line for --stats.
    std::string report(double gameSeconds) const;

  private:
    struct Bucket {
        long long count = 0;
        float longest = 0;
    };
    std::map<unsigned, Bucket> _buckets;  // by frame time (see bucketOf)
    long long _frames = 0;
    float _worst = 0;
    long long _drawCalls = 0;
    long long _filledPixels = 0;
    int _presented = 0;
    double _startWall = 0;
    double _startCpu = 0;
};

}  // namespace tide
