#pragma once

// Track geometry for the data archive: smooth paths across the reef, sampled at one point per
// movement step, each point carrying the rotation that makes a fish face its motion.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct PathPoint {
    double x = 0, y = 0;
};

struct TrackSample {
    int x = 0, y = 0;
    double angle = 0;  // degrees, clockwise, 0 = facing +x
};

// A path as a function of t in [0, 1].
using PathFn = std::function<PathPoint(double t)>;

// Samples path at equal arc-length steps of stepLength pixels, from t = 0 to t = 1, with the
// heading of the path at each point (rotation clockwise, y up, so heading = -atan2(dy, dx)).
std::vector<TrackSample> sampleTrack(const PathFn& path, double stepLength);

// Path families. Every one runs from x0 to x1 (off screen on both sides).
// A crossing whose height drifts from y0 to y1 with a sine swell of the given amplitude and
// number of cycles.
PathFn waveCrossing(double x0, double y0, double x1, double y1, double amplitude, double cycles,
                    double phase);
// A cubic Bezier S-curve from (x0, y0) to (x1, y1) with its inner control heights.
PathFn sCurve(double x0, double y0, double x1, double y1, double c1y, double c2y);
// A crossing that bows by height h in its middle (an arc over or under the reef).
PathFn arcCrossing(double x0, double y0, double x1, double y1, double h);
// A crossing with one full loop of radius r in its middle.
PathFn loopCrossing(double x0, double y0, double x1, double y1, double r);

// A small deterministic generator (splitmix64): the same seed gives the same archive anywhere.
class DesignRandom {
  public:
    explicit DesignRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double unit();                       // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int pick(int lo, int hi);            // lo .. hi inclusive

  private:
    std::uint64_t state_;
};

}  // namespace content
