// The grid broadphase against a scan of every box: the same colliders found by box and segment queries, one
// by one and in batches, while boxes are added, moved (near and far), grown to cover the level, crowded into
// one cell and removed.

#include <gtest/gtest.h>

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/GridBroadphase.h"

namespace {

using engine::GridBroadphase;

struct Collect : public btBroadphaseRayCallback {
    std::vector<const btBroadphaseProxy*> found;
    bool process(const btBroadphaseProxy* proxy) override
    {
        found.push_back(proxy);
        return true;
    }
};

/// Sets the cached ray data the way the collision world's casts do.
void aim(Collect& ray, const btVector3& from, const btVector3& to)
{
    const btVector3 d = to - from;
    const btVector3 dir = d.fuzzyZero() ? btVector3(0, 0, 0) : d.normalized();
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    }
    ray.m_signs[0] = ray.m_rayDirectionInverse[0] < 0;
    ray.m_signs[1] = ray.m_rayDirectionInverse[1] < 0;
    ray.m_signs[2] = ray.m_rayDirectionInverse[2] < 0;
    ray.m_lambda_max = dir.dot(d);
}

struct Box {
    btBroadphaseProxy* proxy = nullptr;
    btVector3 lo;
    btVector3 hi;
};

class BroadphaseTest : public ::testing::Test {
protected:
    std::set<const btBroadphaseProxy*> found(std::vector<const btBroadphaseProxy*> list)
    {
        const std::set<const btBroadphaseProxy*> out(list.begin(), list.end());
        EXPECT_EQ(out.size(), list.size()) << "a collider was reported twice";
        return out;
    }

    void expectBoxQuery(const btVector3& lo, const btVector3& hi)
    {
        Collect got;
        grid.aabbTest(lo, hi, got);
        std::set<const btBroadphaseProxy*> want;
        for (const Box& b : boxes) {
            if (TestAabbAgainstAabb2(b.lo, b.hi, lo, hi)) {
                want.insert(b.proxy);
            }
        }
        EXPECT_EQ(found(got.found), want) << "box " << lo.x() << "," << lo.z() << " .. " << hi.x() << "," << hi.z();
    }

    void expectSegmentQuery(const btVector3& from, const btVector3& to, const btVector3& grow)
    {
        Collect got;
        aim(got, from, to);
        grid.rayTest(from, to, got, -grow, grow);
        std::set<const btBroadphaseProxy*> want;
        for (const Box& b : boxes) {
            const btVector3 bounds[2] = {b.lo - grow, b.hi + grow};
            btScalar t = 0;
            if (btRayAabb2(from, got.m_rayDirectionInverse, got.m_signs, bounds, t, 0, got.m_lambda_max)) {
                want.insert(b.proxy);
            }
        }
        EXPECT_EQ(found(got.found), want) << "segment " << from.x() << "," << from.z() << " -> " << to.x() << ","
                                          << to.z();
    }

    /// A batch of the given boxes, each skipping one collider in turn: each finds what its own scan finds.
    void expectBatch(const std::vector<std::pair<btVector3, btVector3>>& queries)
    {
        std::vector<GridBroadphase::Query> batch;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const int skip = boxes.empty() ? -1 : GridBroadphase::slotOf(boxes[i % boxes.size()].proxy);
            batch.push_back({queries[i].first, queries[i].second, skip});
        }
        std::vector<int> got;
        std::vector<std::size_t> ends;
        grid.overlappingEach(batch, got, ends);
        ASSERT_EQ(ends.size(), batch.size());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const std::vector<int> run(got.begin() + static_cast<std::ptrdiff_t>(begin),
                                       got.begin() + static_cast<std::ptrdiff_t>(ends[i]));
            const std::set<int> slots(run.begin(), run.end());
            EXPECT_EQ(slots.size(), run.size()) << "a collider was reported twice";
            // A box not finite touches nothing the scan can tell: it is asked of the grid alone.
            std::set<int> want;
            if (std::isfinite(batch[i].lo.x())) {
                for (const Box& b : boxes) {
                    const int slot = GridBroadphase::slotOf(b.proxy);
                    if (slot != batch[i].skip && TestAabbAgainstAabb2(b.lo, b.hi, batch[i].lo, batch[i].hi)) {
                        want.insert(slot);
                    }
                }
            } else {
                std::vector<int> alone;
                grid.overlapping(batch[i].lo, batch[i].hi, batch[i].skip, alone);
                want.insert(alone.begin(), alone.end());
            }
            EXPECT_EQ(slots, want) << "query " << i;
            begin = ends[i];
        }
    }

    GridBroadphase grid;
    std::vector<Box> boxes;
};

TEST_F(BroadphaseTest, QueriesFindWhatAScanOfEveryBoxFinds)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.2f, 4.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto randomBox = [&](btVector3 centre) {
        const btVector3 half(size(rng), size(rng) * 0.5f, size(rng));
        return std::pair{centre - half, centre + half};
    };
    const auto add = [&](btVector3 lo, btVector3 hi) {
        boxes.push_back({grid.createProxy(lo, hi, 0, nullptr, 1, -1, nullptr), lo, hi});
    };
    const auto move = [&](Box& b, btVector3 lo, btVector3 hi) {
        grid.setAabb(b.proxy, lo, hi, nullptr);
        b.lo = lo;
        b.hi = hi;
    };
    const auto check = [&] {
        std::vector<std::pair<btVector3, btVector3>> batch;
        for (int i = 0; i < 40; ++i) {
            const btVector3 c(place(rng), 0.0f, place(rng));
            const auto [lo, hi] = randomBox(c);
            expectBoxQuery(lo, hi);
            batch.emplace_back(lo, hi);
            const btVector3 to = c + btVector3(place(rng), place(rng) * 0.05f, place(rng)) * unit(rng);
            expectSegmentQuery(c, to, btVector3(0, 0, 0));
            expectSegmentQuery(c, to, btVector3(0.5f, 0.5f, 0.5f));
        }
        // Beyond every collider, across the whole field, of no length, and covering everything.
        expectSegmentQuery({-500, 0, -500}, {-400, 0, -400}, {1, 1, 1});
        expectSegmentQuery({-200, 0.5f, 3}, {200, -0.5f, -3}, {0.3f, 0.3f, 0.3f});
        expectSegmentQuery({1, 0, 1}, {1, 0, 1}, {2, 2, 2});
        expectBoxQuery({-1000, -1000, -1000}, {1000, 1000, 1000});
        // The same boxes in one batch, with one covering everything (more cells than colliders), one not finite
        // and one about the crowd among them.
        batch.insert(batch.begin() + 3, {btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000)});
        const float nan = std::numeric_limits<float>::quiet_NaN();
        batch.insert(batch.begin() + 7, {btVector3(nan, 0, 0), btVector3(1, 1, 1)});
        batch.insert(batch.begin() + 11, {btVector3(4.9f, -1, 4.9f), btVector3(5.3f, 1, 5.3f)});
        expectBatch(batch);
    };

    for (int i = 0; i < 300; ++i) {
        const auto [lo, hi] = randomBox(btVector3(place(rng), 0.0f, place(rng)));
        add(lo, hi);
    }
    // A crowd in one cell (more than a cell holds in place) and a ground box over the whole level.
    for (int i = 0; i < 20; ++i) {
        add({5.0f, -0.1f, 5.0f}, {5.2f, 0.1f, 5.2f});
    }
    add({-70, -1, -70}, {70, 0, 70});
    check();

    // Moves: small steps, jumps far outside the field (the grid is laid out again), and back.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < boxes.size(); i += 3) {
            btVector3 c = (boxes[i].lo + boxes[i].hi) * 0.5f + btVector3(unit(rng) - 0.5f, 0, unit(rng) - 0.5f);
            if (i % 30 == 0) {
                c = btVector3(place(rng) * 20.0f, 0.0f, place(rng) * 20.0f);
            }
            const auto [lo, hi] = randomBox(c);
            move(boxes[i], lo, hi);
        }
        // The ground box shrinks to a normal size for a round and grows back.
        move(boxes.back(), round == 1 ? btVector3(0, -1, 0) : btVector3(-70, -1, -70),
             round == 1 ? btVector3(1, 0, 1) : btVector3(70, 0, 70));
        check();
    }

    // Removals (part of the crowd included), then new colliders in the freed slots.
    for (std::size_t i = boxes.size(); i-- > 0;) {
        if (i % 4 == 1) {
            grid.destroyProxy(boxes[i].proxy, nullptr);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    check();
    for (int i = 0; i < 100; ++i) {
        const auto [lo, hi] = randomBox(btVector3(place(rng), 0.0f, place(rng)));
        add(lo, hi);
    }
    check();
    for (const Box& b : boxes) {
        grid.destroyProxy(b.proxy, nullptr);
    }
    boxes.clear();
    check();
}

TEST_F(BroadphaseTest, SegmentsFindWhatTheSlabTestFindsAtTheirEndsAndBehindTheirOrigins)
{
    // Boxes a hair's breadth from either end of each segment, on both sides, near the origin and far from it.
    const std::vector<std::pair<btVector3, btVector3>> segments = {
        {{0, 0.5f, 0}, {0.3f, 0.5f, 0}},
        {{2, 0.5f, 2}, {1.7f, 0.6f, 2.2f}},
        {{1000, 1, -1000}, {1000.4f, 1, -999.8f}},
        {{-3, 0, 5}, {-3, 0, 5.000001f}},
        {{7, 0.2f, 7}, {7.3f, 0.2f, 7.0000001f}},
        {{-40, 2, 40}, {-40, 2, 40}},
        // Segments whose slab test meets a box one step of float past the end on every axis.
        {{-0.86951828f, 0.163077548f, -0.787162781f}, {-1.70767844f, 0.0426028743f, -1.96816254f}},
        {{2.15544891f, 0.586680233f, -0.364337921f}, {3.36823153f, 0.396276414f, -2.14080667f}},
        {{-0.0138053894f, -0.030544281f, 1.08372116f}, {1.31828499f, 0.00853550434f, 1.69475698f}},
    };
    // Offsets in steps of float (negative: toward the segment's inside).
    const int steps[] = {-1000, -3, -1, 0, 1, 2, 4, 16, 1000, 100000};
    const auto nudge = [](float v, int n, bool outward) {
        const float toward = (n >= 0) == outward ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        for (int i = 0; i < std::abs(n); ++i) {
            v = std::nextafter(v, toward);
        }
        return v;
    };
    for (const auto& [from, to] : segments) {
        for (const int n : steps) {
            btVector3 pastLo;
            btVector3 pastHi;
            btVector3 behindLo;
            btVector3 behindHi;
            for (int k = 0; k < 3; ++k) {
                const bool up = to[k] >= from[k];
                const float end = nudge(to[k], n, up);
                const float start = nudge(from[k], n, !up);
                pastLo[k] = up ? end : end - 0.5f;
                pastHi[k] = up ? end + 0.5f : end;
                behindLo[k] = up ? start - 0.5f : start;
                behindHi[k] = up ? start : start + 0.5f;
            }
            for (const auto& [lo, hi] : {std::pair{pastLo, pastHi}, std::pair{behindLo, behindHi}}) {
                boxes.push_back({grid.createProxy(lo, hi, 0, nullptr, 1, -1, nullptr), lo, hi});
            }
        }
    }
    for (const auto& [from, to] : segments) {
        expectSegmentQuery(from, to, btVector3(0, 0, 0));
        expectSegmentQuery(from, to, btVector3(0.25f, 0.25f, 0.25f));
        expectSegmentQuery(to, from, btVector3(0, 0, 0));
    }
    for (const Box& b : boxes) {
        grid.destroyProxy(b.proxy, nullptr);
    }
}

TEST_F(BroadphaseTest, ShapesGroupsAndTriggerMarksFollowTheirCollidersWhenSlotsAreOrderedAgain)
{
    // Colliders made in an order unlike their places, so that each new grid moves them to other slots.
    constexpr int Count = 90;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btBroadphaseProxy*> proxies;
    const std::uint32_t layout = grid.layout();
    for (int i = 0; i < Count; ++i) {
        const float x = static_cast<float>((i * 37) % Count) - 45.0f;
        if (i % 2 == 0) {
            shapes.push_back(std::make_unique<btSphereShape>(0.25f + 0.01f * static_cast<float>(i)));
        } else {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.01f * static_cast<float>(i))));
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0, 0)));
        object->setUserPointer(object.get());
        btVector3 lo;
        btVector3 hi;
        shapes.back()->getAabb(object->getWorldTransform(), lo, hi);
        proxies.push_back(grid.createProxy(lo, hi, 0, object.get(), 1, -1, nullptr));
        grid.setOwner(proxies.back(), shapes.back().get(), static_cast<std::uint64_t>(1000 + i));
        grid.setAlive(proxies.back(), i % 5 != 0);
        grid.setTrigger(proxies.back(), i % 3 == 0);
        objects.push_back(std::move(object));
    }
    // One collider moves; its shape reads the new place.
    objects[7]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3, 4, 5)));
    grid.setAabb(proxies[7], {2, 3, 4}, {4, 5, 6}, nullptr);

    std::set<int> slots;
    for (int i = 0; i < Count; ++i) {
        const int slot = GridBroadphase::slotOf(proxies[static_cast<std::size_t>(i)]);
        slots.insert(slot);
        const GridBroadphase::Shape& s = grid.shape(slot);
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(s.object, objects[at].get()) << i;
        EXPECT_EQ(s.owner, objects[at].get()) << i;
        EXPECT_EQ(s.group, shapes[at].get()) << i;
        EXPECT_EQ(s.serial, static_cast<std::uint64_t>(1000 + i)) << i;
        EXPECT_EQ(s.alive, i % 5 != 0) << i;
        EXPECT_EQ(s.type, i % 2 == 0 ? SPHERE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE) << i;
        EXPECT_EQ(s.origin, objects[at]->getWorldTransform().getOrigin()) << i;
        EXPECT_EQ(grid.triggers()[static_cast<std::size_t>(slot)], i % 3 == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(Count));
    EXPECT_NE(grid.layout(), layout);  // so holders of slots know to look them up again

    // A box query finds the moved collider by its slot, and no collider twice.
    std::vector<int> near;
    grid.overlapping({2.5f, 3.5f, 4.5f}, {3.5f, 4.5f, 5.5f}, -1, near);
    EXPECT_EQ(near, std::vector<int>{GridBroadphase::slotOf(proxies[7])});
    for (btBroadphaseProxy* p : proxies) {
        grid.destroyProxy(p, nullptr);
    }
}

}  // namespace
