/*
 * Pins down the basic types: reference counts with delayed release, transforms and rectangles, the
 * variant value and the log sink. The reference tests share one static count of live probes, so
 * each has to bring it back to zero or the next one starts from a wrong number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tide/base/AutoreleasePool.h"
#include "tide/base/Geometry.h"
#include "tide/base/Log.h"
#include "tide/base/Ref.h"
#include "tide/base/Value.h"

using namespace tide;

namespace {

struct Probe : Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init() { return true; }
};
int Probe::alive = 0;

TEST(RefTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    AutoreleasePool pool;
    Probe* p = createAutoreleased<Probe>();
    // The pool and this pointer each hold a reference, so draining the pool takes the count from 2
    // to 1 and the object stays.
    RefPtr<Probe> held(p);
    pool.clear();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    held.reset();
    EXPECT_EQ(Probe::alive, 0);
}

// An object autoreleased while the pool drains (by a destructor the drain ran) waits for the next
// drain instead of going in the same one.
TEST(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    struct Parent : Ref {
        ~Parent() override { createAutoreleased<Probe>(); }
        bool init() { return true; }
    };
    AutoreleasePool pool;
    // Nothing else holds the parent, so the first drain destroys it, and its destructor adds a
    // Probe to the pool being drained.
    createAutoreleased<Parent>();
    pool.clear();
    EXPECT_EQ(Probe::alive, 1) << "made during the drain, kept for the next";
    pool.clear();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(RefTest, RefPtrCopiesAndMovesKeepCountsRight) {
    AutoreleasePool pool;
    RefPtr<Probe> a(createAutoreleased<Probe>());
    // With the pool's reference gone, the counts below are those of the RefPtrs alone: a and b
    // make 2, and moving b into c hands its reference over without adding one.
    pool.clear();
    RefPtr<Probe> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Probe> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c->getReferenceCount(), 2u);
    a = c;  // self-equal target
    EXPECT_EQ(c->getReferenceCount(), 2u);
    a.reset();
    c.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(GeometryTest, ClockwiseRotationWithYUp) {
    AffineTransform r = AffineTransform::rotationClockwise(90);
    Vec2 p = r.apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    // The right-hand transform applies first: (1, 1) is scaled to (2, 3) and then moved to (12,
    // 23). The other order would give (22, 63).
    AffineTransform t = AffineTransform::translation(10, 20).concat(AffineTransform::scale(2, 3));
    Vec2 q = t.apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(q.x, 12);
    EXPECT_FLOAT_EQ(q.y, 23);
    Vec2 back = t.invert().apply(q);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(GeometryTest, RectEdgesAndCircles) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    // Touching counts: the centre is exactly 3 from the right edge. In the next line the nearest
    // point is the corner (10, 10), about 4.24 away, so a radius of 3 falls short.
    EXPECT_TRUE(r.intersectsCircle(Vec2(13, 5), 3));
    EXPECT_FALSE(r.intersectsCircle(Vec2(13, 13), 3));
}

TEST(ValueTest, ConversionsNeverFail) {
    EXPECT_EQ(Value("12ab").asInt(), 12);
    EXPECT_EQ(Value().asInt(), 0);
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value(ValueVector{}).asValueMap().empty());
    Value v;
    // Asking an empty value for its map turns it into one, and the copy made next has a map of its
    // own.
    v.asValueMap()["a"] = Value(1);
    Value copy = v;
    copy.asValueMap()["a"] = Value(2);
    EXPECT_EQ(v.asValueMap().at("a").asInt(), 1);
}

TEST(LogTest, SinkReceivesFormattedLines) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    tide::log("coins %d of %s", 5, "ten");
    // The sink captures a local by reference, so it must come off before the test returns.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "coins 5 of ten");
}

}  // namespace
