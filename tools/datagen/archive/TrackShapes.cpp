#include "archive/TrackShapes.h"

#include <cmath>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

std::vector<TrackSample> sampleTrack(const PathFn& path, double stepLength) {
    // Dense samples, then walk them at equal arc length.
    const int dense = 20000;
    std::vector<PathPoint> pts(dense + 1);
    std::vector<double> length(dense + 1, 0.0);
    for (int i = 0; i <= dense; ++i) {
        pts[i] = path(static_cast<double>(i) / dense);
        if (i > 0)
            length[i] =
                length[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    std::vector<TrackSample> out;
    int j = 0;
    for (double s = 0.0; s <= length[dense]; s += stepLength) {
        while (j < dense - 1 && length[j + 1] < s) ++j;
        const double span = length[j + 1] - length[j];
        const double f = span > 0 ? (s - length[j]) / span : 0.0;
        const double x = lerp(pts[j].x, pts[j + 1].x, f);
        const double y = lerp(pts[j].y, pts[j + 1].y, f);
        // Heading from a short chord around the point, so it follows the curve, not the
        // rounding of the stored integers.
        const int a = j > 20 ? j - 20 : 0;
        const int b = j + 21 < dense ? j + 21 : dense;
        const double dx = pts[b].x - pts[a].x;
        const double dy = pts[b].y - pts[a].y;
        double angle = -std::atan2(dy, dx) * 180.0 / kPi;
        angle = std::round(angle * 10.0) / 10.0;
        if (angle <= -180.0) angle += 360.0;
        if (angle == -0.0) angle = 0.0;
        TrackSample sample;
        sample.x = static_cast<int>(std::lround(x));
        sample.y = static_cast<int>(std::lround(y));
        sample.angle = angle;
        out.push_back(sample);
    }
    return out;
}

PathFn waveCrossing(double x0, double y0, double x1, double y1, double amplitude, double cycles,
                    double phase) {
    return [=](double t) {
        // The swell fades in and out so the fish enters and leaves on a straight heading.
        const double envelope = std::sin(kPi * t);
        return PathPoint{
            lerp(x0, x1, t),
            lerp(y0, y1, t) + amplitude * envelope * std::sin(2 * kPi * cycles * t + phase)};
    };
}

PathFn sCurve(double x0, double y0, double x1, double y1, double c1y, double c2y) {
    return [=](double t) {
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const double c1x = lerp(x0, x1, 0.33), c2x = lerp(x0, x1, 0.67);
        return PathPoint{b0 * x0 + b1 * c1x + b2 * c2x + b3 * x1,
                         b0 * y0 + b1 * c1y + b2 * c2y + b3 * y1};
    };
}

PathFn arcCrossing(double x0, double y0, double x1, double y1, double h) {
    return [=](double t) {
        return PathPoint{lerp(x0, x1, t), lerp(y0, y1, t) + h * std::sin(kPi * t)};
    };
}

PathFn loopCrossing(double x0, double y0, double x1, double y1, double r) {
    // Straight in, one full circle of radius r halfway, straight out. The circle starts and
    // ends tangent to the line, so a level line (y0 == y1) gives a smooth heading throughout.
    return [=](double t) {
        const double dir = x1 > x0 ? 1.0 : -1.0;
        const double lineLength = std::abs(x1 - x0);
        const double loopLength = 2 * kPi * r;
        const double total = lineLength + loopLength;
        // Map t to distance along a line that pauses while the fish circles.
        const double s = t * total;
        const double before = (lineLength / 2);
        if (s <= before || s >= before + loopLength) {
            const double along = s <= before ? s : s - loopLength;
            const double f = along / lineLength;
            return PathPoint{lerp(x0, x1, f), lerp(y0, y1, f)};
        }
        const double theta = (s - before) / r;  // 0 .. 2 pi
        const double f = before / lineLength;
        const double cx = lerp(x0, x1, f), cy = lerp(y0, y1, f) + r;
        return PathPoint{cx + dir * r * std::sin(theta), cy - r * std::cos(theta)};
    };
}

std::uint64_t DesignRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double DesignRandom::unit() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double DesignRandom::range(double lo, double hi) {
    return lo + (hi - lo) * unit();
}

int DesignRandom::pick(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

}  // namespace content
