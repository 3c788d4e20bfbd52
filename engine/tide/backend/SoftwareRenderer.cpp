#include "tide/backend/SoftwareRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "tide/backend/SpanFill.h"
#include "tide/resources/Image.h"
#include "tide/resources/Texture2D.h"

namespace tide {

namespace {

// Vertex positions are snapped to 1/256 of a pixel; coverage is decided at pixel centres.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr int64_t kHalf = kSub / 2;
// Farther than this the fixed-point edge products could overflow; nothing there is visible.
constexpr float kMaxCoordinate = float(1 << 20);
// Rows handed out to one thread at a time; small enough to balance clustered sprites.
constexpr int kRowsPerBand = 16;

int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// One edge a -> b of a triangle wound so that its inside is where every edge function is
// positive. A pixel centre exactly on the edge is inside only for one of the two directions,
// which is what hands each pixel of a shared edge to exactly one triangle.
struct Edge {
    int64_t dx = 0, dy = 0, ax = 0, ay = 0, bias = 0;

    Edge() = default;
    Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
        : dx(x1 - x0), dy(y1 - y0), ax(x0), ay(y0) {
        bool ownsTies = dy > 0 || (dy == 0 && dx < 0);
        bias = ownsTies ? 0 : -1;
    }

    // The edge's test at the centre of row y, solved for the column: on each row the columns
    // inside are those up to floor(R / D) (dy > 0) or from -floor(R / D) on (dy < 0), with
    // D = |dy| * kSub; a level edge (dy == 0) lets every column in when R >= 0 and none otherwise.
    int64_t rowTerm(int64_t y) const {
        int64_t centreY = y * kSub + kHalf;
        return dx * (centreY - ay) + dy * ax + bias - dy * kHalf;
    }
};

// Follows one edge down the rows of a triangle: floor(R / D) kept as a quotient and remainder
// that only add from row to row, so a row costs no division and rounds exactly as one would.
// The steps are worked out once per triangle; starting on a row costs one division. Kept small:
// every band a triangle reaches reads it again.
struct EdgeWalk {
    int64_t firstRowTerm = 0;  // R on row 0
    int64_t divisor = 0, stepQuotient = 0, stepRemainder = 0;
    int64_t quotient = 0;  // for a level edge, R itself
    int64_t remainder = 0;
    int side = 0;  // +1 bounds the right end, -1 the left end, 0 level

    EdgeWalk() = default;
    explicit EdgeWalk(const Edge& e) : firstRowTerm(e.rowTerm(0)) {
        int64_t step = e.dx * kSub;
        if (e.dy == 0) {
            stepQuotient = step;
            return;
        }
        side = e.dy > 0 ? 1 : -1;
        divisor = (e.dy > 0 ? e.dy : -e.dy) * kSub;
        stepQuotient = floorDiv(step, divisor);
        stepRemainder = step - stepQuotient * divisor;
    }
    void startAt(int64_t row) {
        // R grows by dx * kSub a row, which is what the steps add up to.
        const int64_t step = side == 0 ? stepQuotient : stepQuotient * divisor + stepRemainder;
        const int64_t r = firstRowTerm + step * row;
        if (side == 0) {
            quotient = r;
            return;
        }
        quotient = floorDiv(r, divisor);
        remainder = r - quotient * divisor;
    }
    void clampSpan(int64_t& left, int64_t& right) const {
        if (side > 0)
            right = std::min(right, quotient);
        else if (side < 0)
            left = std::max(left, -quotient);
        else if (quotient < 0)
            right = left - 1;
    }
    void nextRow() {
        quotient += stepQuotient;
        if (side == 0) return;
        remainder += stepRemainder;
        // Whether the remainder carries follows the edge's slope, which no branch predicts.
        const bool carry = remainder >= divisor;
        quotient += carry;
        remainder -= carry ? divisor : 0;
    }
};

// An attribute's plane over the triangle: value(px, py) = base + ddx * px + ddy * py.
struct Plane {
    double base = 0, ddx = 0, ddy = 0;
    double at(double px, double py) const { return base + ddx * px + ddy * py; }
};

Plane makePlane(double x0, double y0, double x1, double y1, double x2, double y2, double f0,
                double f1, double f2, double area) {
    Plane p;
    p.ddx = ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) / area;
    p.ddy = ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) / area;
    p.base = f0 - p.ddx * x0 - p.ddy * y0;
    return p;
}

// Rounds to the nearest 1/65536 without a library call per row.
int64_t toFixed16(double value) {
    double scaled = value * 65536.0 + 0.5;
    int64_t truncated = static_cast<int64_t>(scaled);
    return truncated - (scaled < static_cast<double>(truncated) ? 1 : 0);
}

}  // namespace

struct SoftwareRenderer::PreparedTriangle {
    EdgeWalk edges[3];
    Plane u, v, r, g, b, a;
    span::State state;  // steps along a row, and the colour where it is flat
    span::Fill fill;
    span::TextureView texture;
    bool textured, flat;
    int firstRow, lastRow, firstColumn, lastColumn;
};

namespace {

void setColour(const SoftwareRenderer::PreparedTriangle& t, double px, double py,
               span::State& state) {
    // Colours round to the nearest step rather than down.
    state.r = static_cast<int32_t>(toFixed16(t.r.at(px, py) + 0.5));
    state.g = static_cast<int32_t>(toFixed16(t.g.at(px, py) + 0.5));
    state.b = static_cast<int32_t>(toFixed16(t.b.at(px, py) + 0.5));
    state.a = static_cast<int32_t>(toFixed16(t.a.at(px, py) + 0.5));
}

}  // namespace

// A small pool that shares the items of one job among its threads; the calling thread takes
// part. The job is done when its last item is, not when every thread has looked at it: on a busy
// machine a thread that the system has not woken yet must not hold up the frame. Items are
// claimed from one counter tagged with the job's number, so a thread that wakes late finds
// nothing left of a job that has gone and never calls it.
class SoftwareRenderer::Workers {
  public:
    explicit Workers(int threads) {
        for (int i = 1; i < threads; ++i) _threads.emplace_back([this] { loop(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& t : _threads) t.join();
    }
    int size() const { return static_cast<int>(_threads.size()) + 1; }

    // Calls item(i) once for each i in [0, count), in any order and on any thread.
    void run(int count, const std::function<void(int)>& item) {
        if (_threads.empty()) {
            for (int i = 0; i < count; ++i) item(i);
            return;
        }
        uint32_t job;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            job = ++_job;
            _item = &item;
            _count = count;
            _finished.store(0);
            _next.store(static_cast<uint64_t>(job) << 32);
        }
        _wake.notify_all();
        work(job, item, count);
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [&] { return _finished.load() == count; });
    }

  private:
    void loop() {
        uint32_t seen = 0;
        for (;;) {
            uint32_t job;
            const std::function<void(int)>* item;
            int count;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _wake.wait(lock, [&] { return _stopping || _job != seen; });
                if (_stopping) return;
                seen = job = _job;
                item = _item;
                count = _count;
            }
            work(job, *item, count);
        }
    }

    // Claims and does items of the given job while it has any left.
    void work(uint32_t job, const std::function<void(int)>& item, int count) {
        for (;;) {
            uint64_t next = _next.load();
            do {
                if (static_cast<uint32_t>(next >> 32) != job ||
                    static_cast<int>(next & 0xffffffffu) >= count)
                    return;
            } while (!_next.compare_exchange_weak(next, next + 1));
            item(static_cast<int>(next & 0xffffffffu));
            if (_finished.fetch_add(1) + 1 == count) {
                std::lock_guard<std::mutex> lock(_mutex);
                _done.notify_one();
            }
        }
    }

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    // The job being shared out: its number, its items and how many there are.
    uint32_t _job = 0;
    const std::function<void(int)>* _item = nullptr;
    int _count = 0;
    std::atomic<uint64_t> _next{0};  // the job's number, then the next item to claim
    std::atomic<int> _finished{0};
    bool _stopping = false;
};

namespace {

int defaultThreadCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, int threads)
    : _workers(std::make_unique<Workers>(threads > 0 ? threads : defaultThreadCount())) {
    resize(width, height);
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::dropPending() const {
    _pending.clear();
    _pendingTextures.clear();
    for (std::vector<uint32_t>& band : _bands) band.clear();
}

void SoftwareRenderer::resize(int width, int height) {
    dropPending();
    _clearPending = false;
    _width = std::max(0, width);
    _height = std::max(0, height);
    _bands.resize((_height + kRowsPerBand - 1) / kRowsPerBand);
    _pixels.assign(static_cast<size_t>(_width) * _height, 0);
    _clips.clear();
    setDesignViewport(Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)));
}

void SoftwareRenderer::setDesignViewport(const Rect& designArea) {
    _viewport = designArea;
    _scaleX = designArea.size.width > 0 ? _width / designArea.size.width : 0;
    _scaleY = designArea.size.height > 0 ? _height / designArea.size.height : 0;
}

void SoftwareRenderer::clear(const Color4B& color) {
    // Draws still pending were covered by the clear: they need no rasterising.
    dropPending();
    // Done band by band with the draws that follow, while the rows are in the cache.
    _clearPending = true;
    _clearPixel = static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) |
                  (static_cast<uint32_t>(color.b) << 16) | (static_cast<uint32_t>(color.a) << 24);
}

void SoftwareRenderer::flush() const {
    if (_pending.empty() && !_clearPending) return;
    const int bands = static_cast<int>(_bands.size());
    if (_pending.size() < 4 || _workers->size() == 1) {
        for (int band = 0; band < bands; ++band) rasteriseBand(band);
    } else {
        _workers->run(bands, [this](int band) { rasteriseBand(band); });
    }
    _clearPending = false;
    dropPending();
}

Color4B SoftwareRenderer::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    flush();
    uint32_t p = _pixels[static_cast<size_t>(y) * _width + x];
    return Color4B(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24);
}

Image* SoftwareRenderer::createImage() const {
    Image* image = Image::create();
    if (!image || !image->initWithRawData(getPixels(), _width, _height)) return nullptr;
    return image;
}
void SoftwareRenderer::pushClip(const Rect& rect) {
    // A pixel is inside when its centre is, and a centre exactly on an edge goes the way the
    // triangles' edges hand it (out on the left and top edges, in on the right and bottom ones),
    // so a clip and a quad over the same rectangle cover the same pixels.
    auto firstInside = [](float edge) { return std::floor(edge - 0.5f) + 1.0f; };
    auto column = [this, &firstInside](float designX) {
        return static_cast<int>(std::clamp(firstInside((designX - _viewport.origin.x) * _scaleX),
                                           -1.0f, static_cast<float>(_width) + 1));
    };
    auto row = [this, &firstInside](float designY) {
        float top = _viewport.origin.y + _viewport.size.height;
        return static_cast<int>(std::clamp(firstInside((top - designY) * _scaleY), -1.0f,
                                           static_cast<float>(_height) + 1));
    };
    PixelBox current = getClipBox();
    PixelBox box;
    box.x0 = std::max(current.x0, column(rect.getMinX()));
    box.x1 = std::min(current.x1, column(rect.getMaxX()));
    box.y0 = std::max(current.y0, row(rect.getMaxY()));
    box.y1 = std::min(current.y1, row(rect.getMinY()));
    box.x1 = std::max(box.x1, box.x0);
    box.y1 = std::max(box.y1, box.y0);
    _clips.push_back(box);
}

void SoftwareRenderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

bool SoftwareRenderer::toScreen(const Vertex& in, const Texture2D* texture,
                                ScreenVertex& out) const {
    float px = (in.x - _viewport.origin.x) * _scaleX;
    float py = (_viewport.origin.y + _viewport.size.height - in.y) * _scaleY;
    if (!(std::fabs(px) < kMaxCoordinate && std::fabs(py) < kMaxCoordinate)) return false;
    out.x = std::llround(px * kSub);
    out.y = std::llround(py * kSub);
    out.u = texture ? in.u * texture->getPixelsWide() : 0;
    out.v = texture ? in.v * texture->getPixelsHigh() : 0;
    out.r = in.color.r;
    out.g = in.color.g;
    out.b = in.color.b;
    out.a = in.color.a;
    return true;
}

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                     size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                     BlendMode blend) {
    if (!vertices || !indices || _pixels.empty()) return;
    if (texture && (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)) return;
    PixelBox clip = getClipBox();
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    if (texture) _pendingTextures.emplace_back(const_cast<Texture2D*>(texture));
    ScreenVertex corner[3];
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        bool valid = true;
        for (int k = 0; k < 3 && valid; ++k) {
            uint16_t index = indices[i + k];
            valid = index < vertexCount && toScreen(vertices[index], texture, corner[k]);
        }
        if (valid) prepareTriangle(texture, corner[0], corner[1], corner[2], blend, clip);
    }
}

void SoftwareRenderer::prepareTriangle(const Texture2D* texture, const ScreenVertex& a,
                                       const ScreenVertex& b0, const ScreenVertex& c0,
                                       BlendMode blend, const PixelBox& clip) {
    int64_t area2 = (b0.x - a.x) * (c0.y - a.y) - (b0.y - a.y) * (c0.x - a.x);
    if (area2 == 0) return;
    const ScreenVertex& b = area2 > 0 ? b0 : c0;
    const ScreenVertex& c = area2 > 0 ? c0 : b0;

    PreparedTriangle t;
    int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    t.firstRow = static_cast<int>(std::max<int64_t>(clip.y0, ceilDiv(minY - kHalf, kSub)));
    t.lastRow = static_cast<int>(std::min<int64_t>(clip.y1 - 1, floorDiv(maxY - kHalf, kSub)));
    t.firstColumn = static_cast<int>(std::max<int64_t>(clip.x0, ceilDiv(minX - kHalf, kSub)));
    t.lastColumn = static_cast<int>(std::min<int64_t>(clip.x1 - 1, floorDiv(maxX - kHalf, kSub)));
    if (t.firstRow > t.lastRow || t.firstColumn > t.lastColumn) return;
    t.edges[0] = EdgeWalk(Edge(a.x, a.y, b.x, b.y));
    t.edges[1] = EdgeWalk(Edge(b.x, b.y, c.x, c.y));
    t.edges[2] = EdgeWalk(Edge(c.x, c.y, a.x, a.y));

    const double s = 1.0 / kSub;
    double x0 = a.x * s, y0 = a.y * s, x1 = b.x * s, y1 = b.y * s, x2 = c.x * s, y2 = c.y * s;
    double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    auto plane = [&](float ScreenVertex::*field) {
        return makePlane(x0, y0, x1, y1, x2, y2, a.*field, b.*field, c.*field, area);
    };
    t.u = plane(&ScreenVertex::u);
    t.v = plane(&ScreenVertex::v);
    t.r = plane(&ScreenVertex::r);
    t.g = plane(&ScreenVertex::g);
    t.b = plane(&ScreenVertex::b);
    t.a = plane(&ScreenVertex::a);

    if (texture) {
        t.texture.texels = texture->getPixels();
        if (!t.texture.texels) return;  // its picture could not be read again
        t.texture.width = texture->getPixelsWide();
        t.texture.height = texture->getPixelsHigh();
    }
    bool flat = a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                a.a == b.a && a.a == c.a;
    span::Kind kind;
    kind.textured = texture != nullptr;
    kind.additive = blend == BlendMode::Additive;
    kind.tint = !flat                                                    ? span::Tint::Varying
                : (a.r == 255 && a.g == 255 && a.b == 255 && a.a == 255) ? span::Tint::White
                                                                         : span::Tint::Flat;
    // One texel to a pixel, unturned and with texel centres on pixel centres: filtering would
    // give back the texels themselves, so nearest sampling draws the same picture faster.
    bool bilinear = _filter == Filter::Bilinear;
    if (bilinear && texture) {
        auto whole = [](double value) { return std::fabs(value - std::round(value)) < 1e-3; };
        bool oneToOne = std::fabs(t.u.ddx - 1) < 1e-4 && std::fabs(t.v.ddy - 1) < 1e-4 &&
                        std::fabs(t.u.ddy) < 1e-4 && std::fabs(t.v.ddx) < 1e-4;
        bilinear = !(oneToOne && whole(t.u.at(0.5, 0.5) - 0.5) && whole(t.v.at(0.5, 0.5) - 0.5));
    }
    kind.bilinear = bilinear;
    t.fill = span::pick(kind);
    t.textured = kind.textured;
    t.flat = flat;
    t.state.du = toFixed16(t.u.ddx);
    t.state.dv = toFixed16(t.v.ddx);
    t.state.dr = static_cast<int32_t>(toFixed16(t.r.ddx));
    t.state.dg = static_cast<int32_t>(toFixed16(t.g.ddx));
    t.state.db = static_cast<int32_t>(toFixed16(t.b.ddx));
    t.state.da = static_cast<int32_t>(toFixed16(t.a.ddx));
    // A flat colour's planes are level, so every pixel gets what the first one would.
    if (flat) setColour(t, 0.5, 0.5, t.state);
    const auto index = static_cast<uint32_t>(_pending.size());
    _pending.push_back(t);
    for (int band = t.firstRow / kRowsPerBand; band <= t.lastRow / kRowsPerBand; ++band)
        _bands[band].push_back(index);
}

void SoftwareRenderer::rasteriseBand(int band) const {
    const int firstRow = band * kRowsPerBand, endRow = std::min(_height, firstRow + kRowsPerBand);
    if (_clearPending)
        std::fill(_pixels.begin() + static_cast<ptrdiff_t>(firstRow) * _width,
                  _pixels.begin() + static_cast<ptrdiff_t>(endRow) * _width, _clearPixel);
    for (uint32_t index : _bands[band]) {
        const PreparedTriangle& t = _pending[index];
        int from = std::max(firstRow, t.firstRow), to = std::min(endRow - 1, t.lastRow);
        if (from > to) continue;
        span::State state = t.state;
        EdgeWalk walks[3] = {t.edges[0], t.edges[1], t.edges[2]};
        for (EdgeWalk& w : walks) w.startAt(from);
        for (int y = from; y <= to; ++y) {
            int64_t left = t.firstColumn, right = t.lastColumn;
            for (EdgeWalk& w : walks) {
                w.clampSpan(left, right);
                w.nextRow();
            }
            if (left > right) continue;
            double px = left + 0.5, py = y + 0.5;
            if (t.textured) {
                state.u = toFixed16(t.u.at(px, py));
                state.v = toFixed16(t.v.at(px, py));
            }
            if (!t.flat) setColour(t, px, py, state);
            t.fill(&_pixels[static_cast<size_t>(y) * _width + left],
                   static_cast<int>(right - left + 1), state, t.texture);
        }
    }
}

}  // namespace tide
