#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// Casts longer than this are cut (the broadphase needs finite bounds).
constexpr float MaxCastDistance = 100000.0f;
// A sphere overlapping a convex collider deeper than this where it starts does not hit it.
constexpr float StartOverlapDepth = 0.001f;
// Hit fractions at or below this are "at the start".
constexpr float StartFraction = 1e-6f;

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

enum class TriggerEvent { Enter, Stay, Exit };

Collider* colliderOf(const btCollisionObject* object)
{
    return object != nullptr ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

Collider* colliderOf(const GridBroadphase::Shape& shape)
{
    return static_cast<Collider*>(const_cast<void*>(shape.owner));
}

/// The object of a collider, as the physics world filed it in the broadphase.
SceneObject* objectOf(const GridBroadphase::Shape& shape)
{
    return static_cast<SceneObject*>(const_cast<void*>(shape.group));
}

Collider* colliderOf(const btBroadphaseProxy* proxy)
{
    return proxy != nullptr ? colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

bool accepts(const Collider* c, const QueryFilter& filter)
{
    if (c == nullptr || c->isDestroyed() || c == filter.ignore) {
        return false;
    }
    if (filter.ignoreTriggers && c->isTrigger()) {
        return false;
    }
    const unsigned layer = static_cast<unsigned>(c->layer()) & 31u;
    return ((static_cast<unsigned>(filter.layerMask) >> layer) & 1u) != 0;
}

PhysicsHit makeHit(Collider& c, Vector3 point, Vector3 normal, float distance)
{
    PhysicsHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = Ref<Collider>(&c);
    hit.object = Ref<SceneObject>(&c.gameObject());
    hit.tag = c.tag();
    hit.layer = c.layer();
    return hit;
}

/// Keeps the nearest hit of each collider, in the order colliders were first met.
class HitList {
public:
    void add(Collider& c, float fraction, Vector3 point, Vector3 normal, float castLength)
    {
        for (auto& entry : entries_) {
            if (entry.collider == &c) {
                if (fraction < entry.fraction) {
                    entry = {&c, fraction, makeHit(c, point, normal, fraction * castLength)};
                }
                return;
            }
        }
        entries_.push_back({&c, fraction, makeHit(c, point, normal, fraction * castLength)});
    }
    /// The hits sorted nearest first; equal distances keep their order.
    std::vector<PhysicsHit> sorted()
    {
        // Most casts meet one collider or none: nothing to order, and no buffer for the sort to take.
        if (entries_.size() > 1) {
            std::stable_sort(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.fraction < b.fraction; });
        }
        std::vector<PhysicsHit> out;
        out.reserve(entries_.size());
        for (auto& entry : entries_) {
            out.push_back(std::move(entry.hit));
        }
        return out;
    }

private:
    struct Entry {
        Collider* collider;
        float fraction;
        PhysicsHit hit;
    };
    std::vector<Entry> entries_;
};

/// Records whether two objects touch and how deep they overlap (negative distance).
struct TouchCallback : public btCollisionWorld::ContactResultCallback {
    bool touching = false;
    float deepest = std::numeric_limits<float>::infinity();

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        touching = true;
        deepest = std::min(deepest, static_cast<float>(point.getDistance()));
        return 0;
    }
};

bool sphereTouchesBox(const GridBroadphase::Shape& sphere, const GridBroadphase::Shape& box)
{
    const float r = sphere.radius;
    const btVector3 h = box.half();
    const btVector3 c = box.pose().invXform(sphere.origin);
    const btVector3 nearest(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()),
                            std::clamp(c.z(), -h.z(), h.z()));
    return (c - nearest).length2() <= r * r;
}

enum class BoxTest { Apart, Touching, Unsure };

/// Whether two turned boxes of half extents `ea` and `eb` overlap, by the separating axis test (the three
/// axes of each box and their nine cross products). A small allowance leans towards overlap.
bool boxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb)
{
    constexpr btScalar allowance = 1e-5f;
    const btMatrix3x3& a = ta.getBasis();
    const btMatrix3x3& b = tb.getBasis();
    btScalar r[3][3];
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = a.getColumn(i).dot(b.getColumn(j));
            absR[i][j] = std::fabs(r[i][j]) + allowance;
        }
    }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btScalar t[3] = {d.dot(a.getColumn(0)), d.dot(a.getColumn(1)), d.dot(a.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

/// Two boxes as the contact test sees them: cores (the boxes shrunk by their margins) grown by the margins,
/// so rounded at the edges. Boxes apart in full are apart; cores that overlap touch; otherwise only the
/// distance of the cores tells.
BoxTest boxesTouch(const GridBroadphase::Shape& a, const GridBroadphase::Shape& b)
{
    if (a.basis == b.basis) {
        // Turned alike (trigger volumes mostly stand square): the faces' axes alone separate.
        const btVector3 d = (b.origin - a.origin) * a.basis;  // in the boxes' own axes
        const auto within = [&](const btVector3& ea, const btVector3& eb) {
            // The allowance of the general test below.
            const btScalar lean = 1e-5f * (eb.x() + eb.y() + eb.z());
            return std::fabs(d.x()) <= ea.x() + eb.x() + lean && std::fabs(d.y()) <= ea.y() + eb.y() + lean &&
                   std::fabs(d.z()) <= ea.z() + eb.z() + lean;
        };
        if (!within(a.half(), b.half())) {
            return BoxTest::Apart;
        }
        return within(a.core, b.core) ? BoxTest::Touching : BoxTest::Unsure;
    }
    const btTransform pa = a.pose();
    const btTransform pb = b.pose();
    if (!boxesOverlap(pa, a.half(), pb, b.half())) {
        return BoxTest::Apart;
    }
    if (boxesOverlap(pa, a.core, pb, b.core)) {
        return BoxTest::Touching;
    }
    return BoxTest::Unsure;
}

/// Whether two shapes touch, for the pairs worked out here (spheres and boxes, boxes away from edges and
/// corners); nothing for the others.
std::optional<bool> quickTouch(const GridBroadphase::Shape& a, const GridBroadphase::Shape& b)
{
    const int ta = a.type;
    const int tb = b.type;
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        const float r = a.radius + b.radius;
        return (a.origin - b.origin).length2() <= r * r;
    }
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        return sphereTouchesBox(a, b);
    }
    if (tb == SPHERE_SHAPE_PROXYTYPE && ta == BOX_SHAPE_PROXYTYPE) {
        return sphereTouchesBox(b, a);
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        if (const BoxTest quick = boxesTouch(a, b); quick != BoxTest::Unsure) {
            return quick == BoxTest::Touching;
        }
    }
    return std::nullopt;
}

/// True when two collision objects touch or overlap. Only a yes or no is wanted, so convex pairs skip the
/// penetration depth (the costly part of Bullet's contact test); spheres against boxes, and boxes against boxes
/// away from edges and corners, are worked out here.
bool touching(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b)
{
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    if (sa->isConvex() && sb->isConvex()) {
        if (const std::optional<bool> quick = quickTouch(GridBroadphase::shapeOf(a), GridBroadphase::shapeOf(b))) {
            return *quick;
        }
        // Distance between the shapes' cores; they touch when it is within the two margins.
        const auto* ca = static_cast<const btConvexShape*>(sa);
        const auto* cb = static_cast<const btConvexShape*>(sb);
        btVector3 guess = a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
        if (guess.length2() < 1e-12f) {
            guess = btVector3(1, 0, 0);
        }
        btGjkEpaSolver2::sResults result;
        if (btGjkEpaSolver2::Distance(ca, a.getWorldTransform(), cb, b.getWorldTransform(), guess, result)) {
            return result.distance <= ca->getMargin() + cb->getMargin();
        }
        if (result.status == btGjkEpaSolver2::sResults::Penetrating) {
            return true;
        }
    }
    TouchCallback touch;
    world.contactPairTest(&a, &b, touch);
    return touch.touching;
}

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(btCollisionWorld& world, btCollisionObject& start, const QueryFilter& filter, bool all,
                  Vector3 direction, float length)
        : world_(world), start_(start), filter_(filter), all_(all), direction_(direction), length_(length)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(colliderOf(proxy), filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        Collider* c = colliderOf(result.m_hitCollisionObject);
        if (c == nullptr) {
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto* mesh = dynamic_cast<MeshCollider*>(c);
        if (mesh != nullptr && result.m_localShapeInfo != nullptr) {
            // Triangles count only when met from the front.
            const Vector3 front = mesh->worldFrontNormal(result.m_localShapeInfo->m_triangleIndex);
            if (Vector3::Dot(front, direction_) >= 0.0f) {
                return m_closestHitFraction;
            }
        } else if (result.m_hitFraction <= StartFraction && overlapsAtStart(*result.m_hitCollisionObject)) {
            return m_closestHitFraction;
        }
        hits.add(*c, result.m_hitFraction, bullet::fromBt(result.m_hitPointLocal), bullet::fromBt(n), length_);
        if (!all_) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return result.m_hitFraction;
    }

    HitList hits;

private:
    bool overlapsAtStart(const btCollisionObject& other)
    {
        TouchCallback touch;
        world_.contactPairTest(&start_, const_cast<btCollisionObject*>(&other), touch);
        return touch.touching && touch.deepest < -StartOverlapDepth;
    }

    btCollisionWorld& world_;
    btCollisionObject& start_;
    const QueryFilter& filter_;
    bool all_;
    Vector3 direction_;
    float length_;
};

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const QueryFilter& filter, bool all, Vector3 from, Vector3 to, float length)
        : filter_(filter), all_(all), from_(from), to_(to), length_(length)
    {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(colliderOf(proxy), filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        Collider* c = colliderOf(result.m_collisionObject);
        if (c == nullptr) {
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const Vector3 point = Vector3::LerpUnclamped(from_, to_, result.m_hitFraction);
        hits.add(*c, result.m_hitFraction, point, bullet::fromBt(n), length_);
        if (!all_) {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
        }
        return all_ ? m_closestHitFraction : result.m_hitFraction;
    }

    HitList hits;

private:
    const QueryFilter& filter_;
    bool all_;
    Vector3 from_;
    Vector3 to_;
    float length_;
};

struct CandidateCallback : public btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;

    bool process(const btBroadphaseProxy* proxy) override
    {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

unsigned char hookOf(TriggerEvent event)
{
    switch (event) {
    case TriggerEvent::Enter:
        return Component::TriggerEnterHook;
    case TriggerEvent::Stay:
        return Component::TriggerStayHook;
    case TriggerEvent::Exit:
        break;
    }
    return Component::TriggerExitHook;
}

void callTrigger(Component& c, TriggerEvent event, Collider& other)
{
    switch (event) {
    case TriggerEvent::Enter:
        c.OnTriggerEnter(other);
        break;
    case TriggerEvent::Stay:
        c.OnTriggerStay(other);
        break;
    case TriggerEvent::Exit:
        c.OnTriggerExit(other);
        break;
    }
}

/// What a trigger event needs of the object of a collider, in one word: the trigger hooks its components
/// take in the low bits and, when a single component takes the enter and stay hooks (the events of every
/// step), that component (components are aligned to more than the bits). Exits, and objects whose enters or
/// stays more components take, go through the object's list.
struct Receiver {
    static_assert(alignof(Component) > Component::AllTriggerHooks, "room for the hook bits");
    static constexpr unsigned char ByWord = Component::TriggerEnterHook | Component::TriggerStayHook;

    static std::uintptr_t of(const SceneObject& o)
    {
        // As the object's takers count them: live components only, the first 64 (past them, the list).
        const auto& components = o.components();
        Component* only = nullptr;
        int takers = 0;
        for (const auto& c : components) {
            if (!c->isDestroyed() && (c->takesTriggerHooks() & ByWord) != 0) {
                only = c.get();
                ++takers;
            }
        }
        std::uintptr_t word = o.triggerHooks();
        if (takers == 1 && components.size() <= 64) {
            word |= reinterpret_cast<std::uintptr_t>(only);
        }
        return word;
    }
    static unsigned char hooks(std::uintptr_t word) { return static_cast<unsigned char>(word & Component::AllTriggerHooks); }
    static Component* component(std::uintptr_t word)
    {
        return reinterpret_cast<Component*>(word & ~static_cast<std::uintptr_t>(Component::AllTriggerHooks));
    }
};

/// Sends one trigger event to every live component of `target` that takes its hook, while `other` still
/// exists (`otherThere()`). `receivers` is scratch space, empty on entry and on return.
template <class There>
void sendTrigger(SceneObject& target, TriggerEvent event, Collider& other, There&& otherThere,
                 std::vector<Ref<Component>>& receivers)
{
    const unsigned char hook = hookOf(event);
    if ((target.triggerHooks() & hook) == 0) {
        return;
    }
    const auto& components = target.components();
    const std::uint64_t takers = target.triggerTakers();
    const auto mayTake = [&](std::size_t i) { return i >= 64 || ((takers >> i) & 1u) != 0; };
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (mayTake(i)) {
            __builtin_prefetch(components[i].get());
        }
    }
    const auto call = [&](Component& c) { callTrigger(c, event, other); };
    Component* only = nullptr;
    std::size_t onlyAt = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (mayTake(i) && (c->takesTriggerHooks() & hook) != 0) {
            if (only == nullptr && receivers.empty()) {
                only = c;
                onlyAt = i;
                continue;
            }
            if (only != nullptr) {
                receivers.emplace_back(only);
                only = nullptr;
            }
            receivers.emplace_back(c);
        }
    }
    // One receiver needs no handle, as no hook runs before it; the takers leave out destroyed components.
    if (only != nullptr) {
        if (otherThere() && (onlyAt < 64 || !only->isDestroyed())) {
            call(*only);
        }
        return;
    }
    for (const auto& ref : receivers) {
        if (!otherThere()) {
            break;
        }
        Component* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        call(*c);
    }
    receivers.clear();
}

}  // namespace

/// What the sync of a registered collider reads and writes, by the collider's slot: a moved collider
/// costs one line here instead of lines of the collider and its collision object. While the collider is
/// registered its last synced pose lives here; the collider's own copy is brought up to date before it
/// syncs itself (a new shape) and when it leaves.
struct alignas(64) PhysicsWorld::ColliderPose {
    Vector3 center;    // the collider's centre, object space
    Vector3 position;  // world pose of the last sync
    Quaternion rotation;
    Vector3 scale;      // absolute world scale the shape was made for
    int next = -1;      // slot of the next registered collider of the same transform
    int entry = -1;     // the collider's slot in the broadphase, as of Impl::layoutSeen
    bool objectBehind = false;  // the collision object is not yet at this pose (see Impl::bringObjects)
};

/// The registered colliders of each transform: the slot of the first kept on the transform itself (so a moved
/// transform finds them without a lookup), the others through ColliderPose::next. A transform with colliders
/// is followed on the move list.
class PhysicsWorld::ColliderTable {
public:
    static int first(const Transform& t) { return t.colliderSlot_; }

    static void link(Transform& t, int slot, std::vector<ColliderPose>& poses)
    {
        poses[static_cast<std::size_t>(slot)].next = t.colliderSlot_;
        t.colliderSlot_ = slot;
        TransformMoves::setFollowed(t, true);
    }

    static void unlink(Transform& t, int slot, std::vector<ColliderPose>& poses)
    {
        for (int* link = &t.colliderSlot_; *link >= 0; link = &poses[static_cast<std::size_t>(*link)].next) {
            if (*link == slot) {
                *link = poses[static_cast<std::size_t>(slot)].next;
                break;
            }
        }
        poses[static_cast<std::size_t>(slot)].next = -1;
        TransformMoves::setFollowed(t, t.colliderSlot_ >= 0);
    }
};

struct PhysicsWorld::Impl : TriggerHooksListener {
    /// A touching pair as the trigger pass finds it, before it is known whether it is new.
    struct Found {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        SceneObject* aObject = nullptr;  // the colliders' objects, so that events need not read the colliders
        SceneObject* bObject = nullptr;
        std::uintptr_t aReceiver = 0;  // the objects' Receiver words as of the trigger pass, so that events
        std::uintptr_t bReceiver = 0;  // need not read the objects either
    };
    static_assert(sizeof(Found) == 64, "one line a pair");
    struct Pair : Found {
        std::shared_ptr<ObjectControl> aControl;
        std::shared_ptr<ObjectControl> bControl;
    };
    /// An event of the step's trigger pass. It holds no liveness: until a collider leaves the world during the
    /// delivery, every collider of the step's events is there (see takeControls).
    struct Event {
        TriggerEvent event;
        unsigned char reads = 0;  // what its delivery reads of each side, so that it is asked for ahead (below)
        std::size_t at = 0;  // enter, stay: where the pair stood in `pairs` when the event was made; exit: its
                             // place in `closing`, the open pairs of the step before
        Found pair;

        static constexpr unsigned char AObject = 1;  // the object: an exit, or more than one taker
        static constexpr unsigned char BObject = 2;
        static constexpr unsigned char ATaker = 4;   // the one component taking the hook, by the Receiver word
        static constexpr unsigned char BTaker = 8;

        Event(TriggerEvent e, std::size_t place, const Found& p) : event(e), at(place), pair(p)
        {
            const auto side = [&](std::uintptr_t word, unsigned char object, unsigned char taker) {
                if (e == TriggerEvent::Exit) {
                    reads |= object;
                } else if ((Receiver::hooks(word) & hookOf(e)) != 0) {
                    reads |= Receiver::component(word) != nullptr ? taker : object;
                }
            };
            side(p.aReceiver, AObject, ATaker);
            side(p.bReceiver, BObject, BTaker);
        }
    };

    static bool byKey(const Pair& p, const PairKey& key) { return p.key < key; }

    static std::size_t hashOf(const PairKey& key)
    {
        return static_cast<std::size_t>((key.first * 0x9E3779B97F4A7C15ull) ^ (key.second * 0xC2B2AE3D27D4EB4Full));
    }

    /// Files the open pairs in `openIndex` (open addressing, kept between steps).
    void indexOpen()
    {
        // Sized from the list's capacity, which only grows, so that the index is not made again each time a
        // step has one pair more.
        std::size_t size = 16;
        while (size < 2 * pairs.capacity()) {
            size *= 2;
        }
        openIndex.assign(size, -1);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::size_t h = hashOf(pairs[i].key) >> 7 & mask;
            while (openIndex[h] >= 0) {
                h = (h + 1) & mask;
            }
            openIndex[h] = static_cast<int>(i);
        }
    }

    /// Where an open pair stands in `pairs` (as filed by indexOpen); -1 when it is not open.
    int openAt(const PairKey& key) const
    {
        const std::size_t mask = openIndex.size() - 1;
        for (std::size_t h = hashOf(key) >> 7 & mask;; h = (h + 1) & mask) {
            const int at = openIndex[h];
            if (at < 0 || pairs[static_cast<std::size_t>(at)].key == key) {
                return at;
            }
        }
    }

    /// `at`: where the pair is expected (its place when the step's events were made); found there unless a
    /// hook ended overlaps since.
    bool isOpen(const PairKey& key, std::size_t at) const
    {
        if (at < pairs.size() && pairs[at].key == key) {
            return true;
        }
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, byKey);
        return it != pairs.end() && it->key == key;
    }

    /// Delivers an event to both sides while both colliders exist (`aThere()`, `bThere()`); enters and stays
    /// only while the pair is still open.
    template <class ThereA, class ThereB>
    void deliver(TriggerEvent event, const Found& pair, std::size_t at, ThereA&& aThere, ThereB&& bThere)
    {
        const auto stillOpen = [&] {
            if (!aThere() || !bThere()) {
                return false;
            }
            return event == TriggerEvent::Exit || isOpen(pair.key, at);
        };
        if (!stillOpen()) {
            return;
        }
        // Exits may be of pairs found in an earlier step: those read the objects.
        const bool known = event != TriggerEvent::Exit && receiversKnown();
        send(*pair.aObject, known ? std::optional<std::uintptr_t>(pair.aReceiver) : std::nullopt, event, *pair.b,
             bThere);
        if (!stillOpen()) {
            return;
        }
        send(*pair.bObject, known ? std::optional<std::uintptr_t>(pair.bReceiver) : std::nullopt, event, *pair.a,
             aThere);
    }

    /// Delivers an exit of a pair ended outside the trigger pass, by the liveness the pair holds.
    void deliverExit(const Pair& pair)
    {
        deliver(TriggerEvent::Exit, pair, 0, [&] { return pair.aControl->object != nullptr; },
                [&] { return pair.bControl->object != nullptr; });
    }

    /// Delivers the step's event `i`.
    void deliverEvent(std::size_t i)
    {
        const Event& e = (*delivering)[i];
        const Found pair = e.pair;  // a copy: a hook may end overlaps and so take the controls (see below)
        const TriggerEvent event = e.event;
        deliver(event, pair, e.at, [this, i] { return !controlsTaken || eventControls[i].first->object != nullptr; },
                [this, i] { return !controlsTaken || eventControls[i].second->object != nullptr; });
    }

    /// Called before a collider leaves the world during a delivery: the events not yet delivered take the
    /// liveness of their colliders, from the lists that still hold it unchanged.
    void takeControls()
    {
        if (delivering == nullptr || controlsTaken) {
            return;
        }
        const std::vector<Event>& events = *delivering;
        eventControls.resize(events.size());
        for (std::size_t i = deliveredUpTo; i < events.size(); ++i) {
            const Event& e = events[i];
            const Pair& p = e.event == TriggerEvent::Exit ? closing[e.at] : pairs[e.at];
            eventControls[i] = {p.aControl, p.bControl};
        }
        controlsTaken = true;
    }

    /// True while the Receiver words of this step's pairs hold: no object's trigger hooks changed since the
    /// trigger pass read them (a hook of an earlier event may add or destroy components).
    bool receiversKnown() const { return receiverChanges == receiversRead; }

    /// Keeps the Receiver word of the object's colliders up to date.
    void triggerHooksChanged(SceneObject& object) override
    {
        ++receiverChanges;
        const std::uintptr_t word = Receiver::of(object);
        for (int slot = ColliderTable::first(object.transform()); slot >= 0;
             slot = poses[static_cast<std::size_t>(slot)].next) {
            broadphase.setReceiver(owner.colliders_[static_cast<std::size_t>(slot)]->object_->getBroadphaseHandle(), word);
        }
    }

    /// Sends an event to `target`'s components, by `receiver` (its Receiver word) when that is known.
    template <class There>
    void send(SceneObject& target, std::optional<std::uintptr_t> receiver, TriggerEvent event, Collider& other,
              There&& otherThere)
    {
        if (receiver.has_value()) {
            const unsigned char hook = hookOf(event);
            if ((Receiver::hooks(*receiver) & hook) == 0) {
                return;
            }
            // The only component taking enters and stays: no hook runs before its own, so it needs no handle.
            if (Component* c = Receiver::component(*receiver)) {
                if ((c->takesTriggerHooks() & hook) != 0 && otherThere()) {
                    callTrigger(*c, event, other);
                }
                return;
            }
        }
        // A receiver may end overlaps (and so send exits) from its hook: one scratch list per depth.
        if (sendDepth == receiverLists.size()) {
            receiverLists.emplace_back();
        }
        ++sendDepth;
        sendTrigger(target, event, other, otherThere, receiverLists[sendDepth - 1]);
        --sendDepth;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    GridBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Open overlaps sorted by key; the lists below are kept between steps so a steady step allocates nothing.
    std::vector<Pair> pairs;
    std::vector<Pair> now;
    std::vector<Pair> closing;  // during a delivery: the open pairs of the step before (for its exits)
    // During a delivery: its events, how far it got, and once a collider left the world, the events' liveness.
    const std::vector<Event>* delivering = nullptr;
    std::size_t deliveredUpTo = 0;
    bool controlsTaken = false;
    std::vector<std::pair<std::shared_ptr<ObjectControl>, std::shared_ptr<ObjectControl>>> eventControls;
    std::vector<Found> found;
    std::vector<Found> fresh;
    // What each trigger found in the last pass, so that one around which nothing changed since (see
    // GridBroadphase::quietSince) takes that again instead of asking the broadphase and testing touches.
    struct Asked {
        int slot = -1;
        GridBroadphase::Look look;
        std::size_t begin = 0;  // its pairs in `lastFound`
        std::size_t end = 0;
    };
    std::vector<Asked> asked;  // the last pass's, in slot order
    std::vector<Asked> asking;
    std::vector<std::size_t> askingAt;  // by query of the pass: its asker in `asking`
    std::vector<Found> lastFound;
    std::uint64_t askedAt = 0;  // the broadphase's version in the last pass

    /// Takes into `found` what the trigger of `slot` found in the last pass, when nothing it would look at
    /// changed since (`last`: where the walk through the last pass's askers, in slot order, stands). Kept
    /// apart from the trigger pass, which most triggers of a busy scene do not take this way.
    [[gnu::noinline]] bool findAgain(int slot, std::size_t& last, std::uint64_t since)
    {
        while (last < asked.size() && asked[last].slot < slot) {
            ++last;
        }
        if (last == asked.size() || asked[last].slot != slot || !broadphase.quietSince(asked[last].look, slot, since)) {
            return false;
        }
        Asked& again = asking.emplace_back(asked[last]);
        again.begin = found.size();
        found.insert(found.end(), lastFound.begin() + static_cast<std::ptrdiff_t>(asked[last].begin),
                     lastFound.begin() + static_cast<std::ptrdiff_t>(asked[last].end));
        again.end = found.size();
        return true;
    }
    std::vector<int> openIndex;
    std::vector<unsigned char> stays;
    std::vector<GridBroadphase::Query> queries;  // the trigger pass's, by asker
    std::vector<int> askers;                     // the live triggers' slots
    std::vector<int> near;
    std::vector<std::size_t> nearEnds;
    std::vector<Event> events;
    std::deque<std::vector<Ref<Component>>> receiverLists;  // a deque: lists stay put as it grows
    std::size_t sendDepth = 0;
    // The transforms moved since the last sync: only their colliders are looked at.
    TransformMoves::Reader moved;
    std::vector<ColliderPose> poses;  // by collider slot
    static_assert(sizeof(ColliderPose) == 64, "one line a collider");

    ColliderPose& poseOf(const Collider& c) { return poses[static_cast<std::size_t>(c.slot_)]; }
    const ColliderPose& poseOf(const Collider& c) const { return poses[static_cast<std::size_t>(c.slot_)]; }
    /// The collider's own copy of its synced pose, from the pose kept here.
    void pull(Collider& c)
    {
        const ColliderPose& p = poseOf(c);
        c.syncedPosition_ = p.position;
        c.syncedRotation_ = p.rotation;
        c.syncedScale_ = p.scale;
    }
    /// The pose kept here, from the collider.
    void push(const Collider& c)
    {
        ColliderPose& p = poseOf(c);
        p.center = c.center_;
        p.position = c.syncedPosition_;
        p.rotation = c.syncedRotation_;
        p.scale = c.syncedScale_;
    }
    /// Syncs a collider by its own code (its shape is remade); the pose kept here follows.
    Collider::PoseChange syncThroughCollider(Collider& c)
    {
        pull(c);
        const Collider::PoseChange change = c.syncPose();
        push(c);
        return change;
    }
    std::uint32_t layoutSeen = 0;          // the broadphase's layout the poses' entries are of
    // Colliders (by slot) whose collision object lags their pose. A move changes the pose and the broadphase;
    // the collision object, which only Bullet's own tests read, is brought along before one runs.
    std::vector<int> objectsBehind;
    std::vector<const Transform*> movedNow;  // syncTransforms' scratch: the moved transforms holding colliders

    /// Moves every lagging collision object to its pose. Called before anything reads collision objects'
    /// placements (queries, Bullet's contact tests, a box worked out by the collision world) and before slots
    /// change.
    void bringObjects(const std::vector<Collider*>& colliders)
    {
        for (const int slot : objectsBehind) {
            ColliderPose& p = poses[static_cast<std::size_t>(slot)];
            if (p.objectBehind) {
                p.objectBehind = false;
                colliders[static_cast<std::size_t>(slot)]->object_->setWorldTransform(bullet::pose(p.position, p.rotation));
            }
        }
        objectsBehind.clear();
    }

    /// The poses' broadphase slots, looked up again once the broadphase renumbered its slots.
    void followLayout(const std::vector<Collider*>& colliders)
    {
        if (broadphase.layout() == layoutSeen) {
            return;
        }
        layoutSeen = broadphase.layout();
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            poses[i].entry = GridBroadphase::slotOf(colliders[i]->object_->getBroadphaseHandle());
        }
    }

    PhysicsWorld& owner;
    // Changes of receivers so far, and their number when the step's trigger pass read the Receiver words.
    std::uint64_t receiverChanges = 0;
    std::uint64_t receiversRead = 0;

    Impl(World& world, PhysicsWorld& physics) : moved(world.transformMoves()), owner(physics)
    {
        receiverLists.emplace_back();  // made now, so that the first event sent through a list allocates nothing
    }
};

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(world, *this))
{
    world.setTriggerHooksListener(impl_.get());
}

PhysicsWorld::~PhysicsWorld()
{
    world().setTriggerHooksListener(nullptr);
    impl_->bringObjects(colliders_);
    for (Collider* c : colliders_) {
        impl_->world.removeCollisionObject(c->object_.get());
        c->transform().colliderSlot_ = -1;
        TransformMoves::setFollowed(c->transform(), false);
        impl_->pull(*c);
        c->physics_ = nullptr;
        c->slot_ = -1;
    }
    for (PhysicsBody* b : bodies_) {
        b->physics_ = nullptr;
        b->slot_ = -1;
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& collider)
{
    if (collider.physics_ == this || collider.isDestroyed()) {
        return;
    }
    btCollisionObject& object = collider.bulletObject();
    collider.syncPose();
    impl_->world.addCollisionObject(&object);
    impl_->broadphase.setOwner(object.getBroadphaseHandle(), &collider.gameObject(), collider.serial_);
    impl_->broadphase.setReceiver(object.getBroadphaseHandle(), Receiver::of(collider.gameObject()));
    collider.physics_ = this;
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    impl_->poses.emplace_back().entry = GridBroadphase::slotOf(object.getBroadphaseHandle());
    impl_->push(collider);
    ColliderTable::link(collider.transform(), collider.slot_, impl_->poses);
    if (collider.isTrigger()) {
        listTrigger(collider);
    }
}

void PhysicsWorld::colliderDestroyed(Collider& collider)
{
    if (collider.physics_ == this) {
        impl_->broadphase.setAlive(collider.object_->getBroadphaseHandle(), false);
    }
}

void PhysicsWorld::listTrigger(Collider& collider)
{
    impl_->broadphase.setTrigger(collider.object_->getBroadphaseHandle(), true);
}

void PhysicsWorld::unlistTrigger(Collider& collider)
{
    impl_->broadphase.setTrigger(collider.object_->getBroadphaseHandle(), false);
}

void PhysicsWorld::removeCollider(Collider& collider, bool deliverExits)
{
    if (collider.physics_ != this) {
        return;
    }
    impl_->takeControls();
    impl_->bringObjects(colliders_);
    impl_->world.removeCollisionObject(collider.object_.get());  // its trigger mark goes with it
    impl_->pull(collider);
    std::vector<ColliderPose>& poses = impl_->poses;
    const auto slot = static_cast<size_t>(collider.slot_);
    ColliderTable::unlink(collider.transform(), collider.slot_, poses);
    Collider* last = colliders_.back();
    if (last != &collider) {
        // The last collider takes the freed slot, under which the table files it again.
        ColliderTable::unlink(last->transform(), last->slot_, poses);
        poses[slot] = poses.back();
        colliders_[slot] = last;
        last->slot_ = static_cast<int>(slot);
        ColliderTable::link(last->transform(), last->slot_, poses);
    }
    colliders_.pop_back();
    poses.pop_back();
    collider.physics_ = nullptr;
    collider.slot_ = -1;

    std::vector<Impl::Pair> ended;
    const auto involved = [&](const Impl::Pair& p) { return p.a == &collider || p.b == &collider; };
    for (const Impl::Pair& p : impl_->pairs) {
        if (involved(p)) {
            ended.push_back(p);
        }
    }
    if (ended.empty()) {
        return;
    }
    std::erase_if(impl_->pairs, involved);
    if (!deliverExits) {
        return;
    }
    for (const Impl::Pair& pair : ended) {
        impl_->deliverExit(pair);
    }
}

void PhysicsWorld::refreshCollider(Collider& collider)
{
    if (collider.physics_ == this && impl_->syncThroughCollider(collider) != Collider::PoseChange::None) {
        impl_->world.updateSingleAabb(collider.object_.get());
    }
}

Quaternion PhysicsWorld::syncedRotationOf(const Collider& collider) const
{
    return impl_->poseOf(collider).rotation;
}

Vector3 PhysicsWorld::syncedScaleOf(const Collider& collider) const
{
    return impl_->poseOf(collider).scale;
}

void PhysicsWorld::addBody(PhysicsBody& body)
{
    if (body.physics_ == this || body.isDestroyed()) {
        return;
    }
    body.physics_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(PhysicsBody& body)
{
    if (body.physics_ != this) {
        return;
    }
    const auto slot = static_cast<size_t>(body.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    body.physics_ = nullptr;
    body.slot_ = -1;
}

int PhysicsWorld::overlapCount() const
{
    return static_cast<int>(impl_->pairs.size());
}

// ---------------------------------------------------------------- physics step

void PhysicsWorld::onInput()
{
    syncTransforms();
}

void PhysicsWorld::onPhysicsStep()
{
    const float dt = world().clock().fixedDeltaTime();
    for (PhysicsBody* body : bodies_) {
        if (!body->isDestroyed()) {
            body->integrate(dt, gravity_);
        }
    }
    syncTransforms();
    updateTriggers();
}

void PhysicsWorld::syncTransforms()
{
    if (!impl_->moved.hasMoves()) {
        return;
    }
    std::vector<ColliderPose>& poses = impl_->poses;
    GridBroadphase& broadphase = impl_->broadphase;
    // The moved transforms that hold colliders first, then their colliders in the same order: the moved objects
    // lie apart in memory, so that each one's first pose is asked for some moves ahead of its turn, and what
    // the broadphase reads of its collider a few moves ahead.
    std::vector<const Transform*>& moved = impl_->movedNow;
    moved.clear();
    impl_->moved.read([&](const Transform& t) {
        if (ColliderTable::first(t) >= 0) {
            moved.push_back(&t);
        }
    });
    constexpr std::size_t PosesAhead = 8;
    constexpr std::size_t EntriesAhead = 4;
    const std::size_t count = moved.size();
    impl_->followLayout(colliders_);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + PosesAhead < count) {
            __builtin_prefetch(&poses[static_cast<std::size_t>(ColliderTable::first(*moved[i + PosesAhead]))]);
        }
        if (i + EntriesAhead < count) {
            broadphase.warm(poses[static_cast<std::size_t>(ColliderTable::first(*moved[i + EntriesAhead]))].entry);
        }
        const Transform& t = *moved[i];
        for (int slot = ColliderTable::first(t); slot >= 0;) {
            impl_->followLayout(colliders_);
            ColliderPose& p = poses[static_cast<std::size_t>(slot)];
            const int next = p.next;
            if (bullet::same(bullet::absolute(t.lossyScale()), p.scale)) {
                const Vector3 position = t.transformPoint(p.center);
                const Quaternion rotation = t.rotation();
                if (bullet::same(position, p.position) && bullet::same(rotation, p.rotation)) {
                    slot = next;
                    continue;
                }
                p.position = position;
                p.rotation = rotation;
                const btTransform pose = bullet::pose(position, rotation);
                if (broadphase.movePose(p.entry, pose)) {
                    if (!p.objectBehind) {
                        p.objectBehind = true;
                        impl_->objectsBehind.push_back(slot);
                    }
                } else {
                    // The collision world works the box out from the collision object itself.
                    btCollisionObject* object = broadphase.shape(p.entry).object;
                    object->setWorldTransform(pose);
                    p.objectBehind = false;
                    impl_->world.updateSingleAabb(object);
                }
            } else {
                // A new scale needs a new shape, which the collider makes.
                Collider& c = *colliders_[static_cast<std::size_t>(slot)];
                const Collider::PoseChange change = impl_->syncThroughCollider(c);
                if (change == Collider::PoseChange::Reshaped ||
                    (change == Collider::PoseChange::Moved &&
                     !broadphase.movePose(c.object_->getBroadphaseHandle(), c.object_->getWorldTransform()))) {
                    impl_->world.updateSingleAabb(c.object_.get());
                }
            }
            slot = next;
        }
    }
}

void PhysicsWorld::updateTriggers()
{
    std::vector<Impl::Found>& found = impl_->found;
    found.clear();
    GridBroadphase& broadphase = impl_->broadphase;
    // Triggers in slot order, which follows the grid; neighbours are read from the broadphase's shapes, a
    // collider itself only once its pair touches. The triggers' queries go to the broadphase in one batch,
    // which asks for what they read ahead; here each trigger's shape, and each neighbour's, is asked for a
    // few ahead of its turn. The order found does not matter: the pairs are sorted below.
    // (Nothing changes the broadphase until the events are delivered, after the list is done with.)
    const std::vector<int>& triggers = broadphase.triggerSlots();
    const auto warmShape = [&](int slot) {
        // Every line: a box's bounds and tests read its turn and extents too.
        const auto* shape = reinterpret_cast<const char*>(&broadphase.shape(slot));
        for (std::size_t line = 0; line < sizeof(GridBroadphase::Shape); line += 64) {
            __builtin_prefetch(shape + line);
        }
    };
    std::vector<GridBroadphase::Query>& queries = impl_->queries;
    std::vector<int>& askers = impl_->askers;
    std::vector<Impl::Asked>& asking = impl_->asking;
    std::vector<std::size_t>& askingAt = impl_->askingAt;
    queries.clear();
    askers.clear();
    asking.clear();
    askingAt.clear();
    const std::uint64_t since = impl_->askedAt;
    impl_->askedAt = broadphase.version();
    std::size_t last = 0;
    constexpr std::size_t ShapesAhead = 4;
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        if (t + ShapesAhead < triggers.size()) {
            warmShape(triggers[t + ShapesAhead]);
        }
        const int slot = triggers[t];
        const GridBroadphase::Shape& self = broadphase.shape(slot);
        if (!self.alive) {
            continue;
        }
        if (impl_->findAgain(slot, last, since)) {
            continue;
        }
        askingAt.push_back(asking.size());
        asking.push_back({slot, {}, 0, 0});
        GridBroadphase::Query& q = queries.emplace_back();
        GridBroadphase::boundsOf(self, q.lo, q.hi);
        q.skip = slot;
        askers.push_back(slot);
    }
    std::vector<int>& near = impl_->near;
    std::vector<std::size_t>& nearEnds = impl_->nearEnds;
    broadphase.overlappingEach(queries, near, nearEnds);
    impl_->receiversRead = impl_->receiverChanges;
    constexpr std::size_t AskersAhead = 2;
    constexpr std::size_t NeighboursAhead = 4;
    const std::size_t nearCount = near.size();
    std::size_t k = 0;
    const std::size_t askerCount = askers.size();
    const std::vector<GridBroadphase::Look>& looks = broadphase.looks();
    for (std::size_t a = 0; a < askerCount; ++a) {
        if (a + AskersAhead < askerCount) {
            warmShape(askers[a + AskersAhead]);
        }
        const GridBroadphase::Shape& self = broadphase.shape(askers[a]);
        Impl::Asked& asker = asking[askingAt[a]];
        asker.look = looks[a];
        asker.begin = found.size();
        for (const std::size_t end = nearEnds[a]; k < end; ++k) {
            if (k + NeighboursAhead < nearCount) {
                __builtin_prefetch(&broadphase.shape(near[k + NeighboursAhead]));
            }
            const GridBroadphase::Shape& shape = broadphase.shape(near[k]);
            // Colliders of one object never trigger each other.
            if (shape.owner == nullptr || shape.group == self.group) {
                continue;
            }
            const std::optional<bool> quick = quickTouch(self, shape);
            if (!quick.has_value()) {
                impl_->bringObjects(colliders_);
            }
            if (quick.has_value() ? !*quick : !touching(impl_->world, *self.object, *shape.object)) {
                continue;
            }
            if (!shape.alive) {
                continue;
            }
            Impl::Found f{{self.serial, shape.serial}, colliderOf(self), colliderOf(shape), objectOf(self), objectOf(shape),
                          self.receiver, shape.receiver};
            if (shape.serial < self.serial) {
                std::swap(f.key.first, f.key.second);
                std::swap(f.a, f.b);
                std::swap(f.aObject, f.bObject);
                std::swap(f.aReceiver, f.bReceiver);
            }
            found.push_back(f);
        }
        asker.end = found.size();
    }
    // The pairs sorted by key: those open in the step before keep their order, only new ones are sorted
    // (two triggers find each other: one entry a pair).
    std::vector<Impl::Pair>& open = impl_->pairs;
    impl_->indexOpen();
    std::vector<unsigned char>& stays = impl_->stays;
    stays.reserve(open.capacity());
    stays.assign(open.size(), 0);
    std::vector<Impl::Found>& fresh = impl_->fresh;
    fresh.clear();
    for (const Impl::Found& f : found) {
        if (const int at = impl_->openAt(f.key); at >= 0) {
            stays[static_cast<std::size_t>(at)] = 1;
            // The objects may have changed their receivers since the step before.
            open[static_cast<std::size_t>(at)].aReceiver = f.aReceiver;
            open[static_cast<std::size_t>(at)].bReceiver = f.bReceiver;
        } else {
            fresh.push_back(f);
        }
    }
    // Kept for the next pass (nothing changes the broadphase before this one is done with it).
    impl_->lastFound.swap(found);
    impl_->asked.swap(asking);
    std::sort(fresh.begin(), fresh.end(), [](const Impl::Found& x, const Impl::Found& y) { return x.key < y.key; });
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](const Impl::Found& x, const Impl::Found& y) { return x.key == y.key; }),
                fresh.end());
    std::vector<Impl::Pair>& now = impl_->now;
    now.clear();
    {
        auto f = fresh.begin();
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (stays[i] == 0) {
                continue;
            }
            for (; f != fresh.end() && f->key < open[i].key; ++f) {
                now.push_back({*f, nullptr, nullptr});
            }
            now.push_back({open[i], nullptr, nullptr});
        }
        for (; f != fresh.end(); ++f) {
            now.push_back({*f, nullptr, nullptr});
        }
    }

    // Exits first, so that leaving one volume and entering another in a step ends in the new one.
    std::vector<Impl::Event> events;
    events.swap(impl_->events);
    std::vector<Impl::Pair>& before = impl_->pairs;
    {
        auto n = now.begin();
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Impl::Pair& p = before[i];
            while (n != now.end() && n->key < p.key) {
                ++n;
            }
            if (n == now.end() || n->key != p.key) {
                events.emplace_back(TriggerEvent::Exit, i, p);
            }
        }
        auto b = before.begin();
        for (std::size_t i = 0; i < now.size(); ++i) {
            Impl::Pair& p = now[i];
            while (b != before.end() && b->key < p.key) {
                ++b;
            }
            const bool stays = b != before.end() && b->key == p.key;
            if (stays) {
                // The pair of the step before is not needed again: its control blocks move over.
                p.aControl = std::move(b->aControl);
                p.bControl = std::move(b->bControl);
            } else {
                p.aControl = p.a->control();
                p.bControl = p.b->control();
            }
            events.emplace_back(stays ? TriggerEvent::Stay : TriggerEvent::Enter, i, p);
        }
    }
    // The pairs of the step before stay put for the delivery (their exits' liveness); the new ones are open.
    impl_->closing.swap(impl_->pairs);
    impl_->pairs.swap(now);
    // An enter or stay goes by its sides' Receiver words: a side whose object takes its hook by one component
    // reads that component alone, asked for a few events ahead. The other sides (exits, objects with more
    // takers) read their objects, which lie far apart in memory: each object is asked for some events ahead of
    // its turn, its list of components a few events later and the first component taking a trigger hook a few
    // ahead of its turn.
    constexpr std::size_t ObjectsAhead = 12;
    constexpr std::size_t ListsAhead = 6;
    constexpr std::size_t WordsAhead = 6;
    constexpr std::size_t TakersAhead = 3;
    const auto eachSide = [&](std::size_t i, unsigned char aRead, auto&& warm) {
        if (i < events.size()) {
            const Impl::Event& e = events[i];
            if ((e.reads & aRead) != 0) {
                warm(*e.pair.aObject, e.pair.aReceiver);
            }
            if ((e.reads & (aRead << 1)) != 0) {
                warm(*e.pair.bObject, e.pair.bReceiver);
            }
        }
    };
    const auto warmObjects = [&](std::size_t i) {
        eachSide(i, Impl::Event::AObject, [](const SceneObject& o, std::uintptr_t) { __builtin_prefetch(&o.components()); });
    };
    // These read the objects: only while no collider left the world (a hook of an earlier event may have
    // destroyed an object).
    const auto warmLists = [&](std::size_t i) {
        if (!impl_->controlsTaken) {
            eachSide(i, Impl::Event::AObject,
                     [](const SceneObject& o, std::uintptr_t) { __builtin_prefetch(o.components().data()); });
        }
    };
    const auto warmTakers = [&](std::size_t i) {
        if (!impl_->controlsTaken) {
            eachSide(i, Impl::Event::AObject, [](const SceneObject& o, std::uintptr_t) {
                const std::uint64_t takers = o.triggerTakers();
                const auto first = static_cast<std::size_t>(std::countr_zero(takers));
                if (takers != 0 && first < o.components().size()) {
                    __builtin_prefetch(o.components()[first].get());
                }
            });
        }
    };
    const auto warmWords = [&](std::size_t i) {
        eachSide(i, Impl::Event::ATaker,
                 [](const SceneObject&, std::uintptr_t word) { __builtin_prefetch(Receiver::component(word)); });
    };
    for (std::size_t i = 0; i < ObjectsAhead; ++i) {
        warmObjects(i);
    }
    for (std::size_t i = 0; i < ListsAhead; ++i) {
        warmLists(i);
    }
    for (std::size_t i = 0; i < WordsAhead; ++i) {
        warmWords(i);
    }
    for (std::size_t i = 0; i < TakersAhead; ++i) {
        warmTakers(i);
    }
    impl_->delivering = &events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!impl_->controlsTaken) {
            warmObjects(i + ObjectsAhead);
        }
        warmLists(i + ListsAhead);
        warmWords(i + WordsAhead);
        warmTakers(i + TakersAhead);
        impl_->deliveredUpTo = i;
        impl_->deliverEvent(i);
    }
    impl_->delivering = nullptr;
    impl_->controlsTaken = false;
    impl_->eventControls.clear();
    impl_->closing.clear();
    events.clear();
    impl_->events.swap(events);
}

// ---------------------------------------------------------------- queries

std::vector<PhysicsHit> PhysicsWorld::cast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                           const QueryFilter& filter, bool all) const
{
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) {
        return {};
    }
    impl_->bringObjects(colliders_);
    const float length = std::min(maxDistance, MaxCastDistance);
    const Vector3 end = origin + dir * length;
    if (!(radius > 0.0f)) {
        RayCallback ray(filter, all, origin, end, length);
        impl_->world.rayTest(bullet::toBt(origin), bullet::toBt(end), ray);
        return ray.hits.sorted();
    }
    btSphereShape sphere(radius);
    const btTransform from = bullet::pose(origin, Quaternion::identity());
    const btTransform to = bullet::pose(end, Quaternion::identity());
    btCollisionObject start;
    start.setCollisionShape(&sphere);
    start.setWorldTransform(from);
    SweepCallback sweep(impl_->world, start, filter, all, dir, length);
    impl_->world.convexSweepTest(&sphere, from, to, sweep);
    return sweep.hits.sorted();
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, PhysicsHit& hit,
                              const QueryFilter& filter) const
{
    std::vector<PhysicsHit> hits = cast(origin, radius, direction, maxDistance, filter, false);
    if (hits.empty()) {
        return false;
    }
    hit = std::move(hits.front());
    return true;
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                    const QueryFilter& filter) const
{
    return cast(origin, radius, direction, maxDistance, filter, true);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, PhysicsHit& hit,
                           const QueryFilter& filter) const
{
    std::vector<PhysicsHit> hits = cast(origin, 0.0f, direction, maxDistance, filter, false);
    if (hits.empty()) {
        return false;
    }
    hit = std::move(hits.front());
    return true;
}

std::vector<PhysicsHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 const QueryFilter& filter) const
{
    return cast(origin, 0.0f, direction, maxDistance, filter, true);
}

void PhysicsWorld::boundsTouching(const Box& box, const QueryFilter& filter, std::vector<Box>& out) const
{
    struct Accepted : public btBroadphaseAabbCallback {
        Accepted(const GridBroadphase& b, const QueryFilter& f, std::vector<Box>& o) : broadphase(b), filter(f), out(o) {}
        bool process(const btBroadphaseProxy* proxy) override
        {
            if (accepts(colliderOf(proxy), filter)) {
                // The broadphase's own box: moves by pose keep theirs there only.
                btVector3 lo;
                btVector3 hi;
                broadphase.getAabb(const_cast<btBroadphaseProxy*>(proxy), lo, hi);
                out.push_back({bullet::fromBt(lo), bullet::fromBt(hi)});
            }
            return true;
        }
        const GridBroadphase& broadphase;
        const QueryFilter& filter;
        std::vector<Box>& out;
    } accepted(impl_->broadphase, filter, out);
    impl_->broadphase.aabbTest(bullet::toBt(box.lo), bullet::toBt(box.hi), accepted);
}

std::vector<Collider*> PhysicsWorld::overlap(btCollisionShape& shape, Vector3 center, Quaternion orientation,
                                             const QueryFilter& filter, bool firstOnly) const
{
    impl_->bringObjects(colliders_);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bullet::pose(center, orientation));
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(probe.getWorldTransform(), lo, hi);
    CandidateCallback candidates;
    impl_->broadphase.aabbTest(lo, hi, candidates);
    std::vector<Collider*> found;
    for (btCollisionObject* object : candidates.found) {
        Collider* c = colliderOf(object);
        if (!accepts(c, filter) || std::find(found.begin(), found.end(), c) != found.end()) {
            continue;
        }
        if (touching(impl_->world, probe, *object)) {
            found.push_back(c);
            if (firstOnly) {
                break;
            }
        }
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                const QueryFilter& filter) const
{
    const auto box = BoxCollider::MakeBox(halfExtents);
    return overlap(*box, center, orientation, filter, false);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, const QueryFilter& filter) const
{
    btSphereShape sphere(std::max(radius, 0.0f));
    return overlap(sphere, center, Quaternion::identity(), filter, false);
}

bool PhysicsWorld::checkBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, const QueryFilter& filter) const
{
    const auto box = BoxCollider::MakeBox(halfExtents);
    return !overlap(*box, center, orientation, filter, true).empty();
}

}  // namespace engine
