/*
 * Picks a waypoint that leads a mover around obstacles until it can see its target. Awake collects
 * the child objects as waypoints and publishes the component for Instance; GetPCNearPoint then
 * casts rays between mover, points and target to choose one. Points that see both win over two-leg
 * routes, and those over a greedy walk that remembers reached points in list_Path between calls.
 */
#include "combat/monsters/MoveObjectInfo.h"

#include <algorithm>
#include <map>

#include "combat/actions/PCActor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace {

bool InSight(engine::Vector3 a, engine::Vector3 b)
{
    return Single::Physics()->CheckRayCollision(a, b).empty();
}

// Looser than InSight: the ray may hit things as long as each hit carries one of these three tags,
// and with no hit at all the result is true as well.
bool PassSight(engine::Vector3 a, engine::Vector3 b)
{
    const std::vector<engine::PhysicsHit> hits = Single::Physics()->CheckRayCollision(a, b);
    return std::all_of(hits.begin(), hits.end(), [](const engine::PhysicsHit& hit) {
        return hit.tag == "ThrowObjectPass" || hit.tag == "Open" || hit.tag == "Close";
    });
}

/// Values by index in insertion order (ties go to the earlier entry).
using Table = std::vector<std::pair<int, float>>;

void Put(Table& table, int k, float value)
{
    for (auto& entry : table) {
        if (entry.first == k) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(k, value);
}

}  // namespace

MoveObjectInfo* MoveObjectInfo::Instance()
{
    return Registered<MoveObjectInfo>::get();
}

void MoveObjectInfo::Awake()
{
    const std::vector<PCActor*> heroes = world().findObjectsOfType<PCActor>();
    pPCActor = heroes.empty() ? nullptr : heroes.front();
    Registered<MoveObjectInfo>::set(this);
    for (engine::Transform* child : transform().children()) {
        list_MovePoint.emplace_back(&child->gameObject());
    }
}

engine::Vector3 MoveObjectInfo::GetPCNearPoint(engine::Vector3 vMePos, engine::Vector3 vTargetPos, bool bPassThrow)
{
    Table a;
    Table b;
    Table c;
    std::vector<engine::Vector3> points;
    for (const auto& ref : list_MovePoint) {
        // An empty reference still takes a slot, as the origin, so that an index means the same
        // point here and in list_Path.
        points.push_back(ref ? ref->transform().position() : engine::Vector3{});
    }
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
        const engine::Vector3 p = points[static_cast<std::size_t>(k)];
        const float len = engine::Vector3::Distance(p, vTargetPos);
        const bool seesMe = InSight(p, vMePos);
        const bool seesTarget = InSight(p, vTargetPos);
        if (seesMe) {
            Put(a, k, len);
        }
        if (seesTarget || (bPassThrow && PassSight(p, vTargetPos))) {
            Put(b, k, len);
        }
        // This needs a strictly clear line to the target; a point that sees it only through
        // passable objects counts for b but not for c.
        if (seesMe && seesTarget) {
            Put(c, k, len);
        }
    }
    // With no direct point, a first point seen by the mover is joined to a second one that sees
    // the target. The first is scored by its shortest link alone: links of 4 and 7 give it 4,
    // whatever way remains to the target.
    if (c.empty()) {
        for (const auto& [k1, v1] : a) {
            for (const auto& [k2, v2] : b) {
                const engine::Vector3 p1 = points[static_cast<std::size_t>(k1)];
                const engine::Vector3 p2 = points[static_cast<std::size_t>(k2)];
                if (k1 == k2 || !InSight(p1, p2)) {
                    continue;
                }
                const float len = engine::Vector3::Distance(p1, p2);
                auto it = std::find_if(c.begin(), c.end(), [&](const auto& e) { return e.first == k1; });
                if (it == c.end()) {
                    c.emplace_back(k1, len);
                } else {
                    it->second = std::min(it->second, len);
                }
            }
        }
    }
    const auto least = [](const Table& t) {
        return std::min_element(t.begin(), t.end(), [](const auto& l, const auto& r) { return l.second < r.second; });
    };
    if (!c.empty()) {
        list_Path.clear();
        return points[static_cast<std::size_t>(least(c)->first)];
    }
    if (bPassThrow && !a.empty()) {
        int best = -1;
        float bestLen = 0.0f;
        for (const auto& [k, v] : a) {
            if (std::find(list_Path.begin(), list_Path.end(), k) != list_Path.end()) {
                continue;
            }
            if (best == -1 || v < bestLen) {
                best = k;
                bestLen = v;
                // A point is recorded once the mover is within 0.2 of it, yet this call can still
                // return it; the next call skips it and moves on.
                if (engine::Vector3::Distance(points[static_cast<std::size_t>(k)], vMePos) <= 0.2f) {
                    list_Path.push_back(k);
                }
            }
        }
        if (best != -1) {
            return points[static_cast<std::size_t>(best)];
        }
    }
    // Emptying the list lets a later search use every point again.
    list_Path.clear();
    return vMePos;
}
