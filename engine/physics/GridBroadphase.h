#pragma once
// The broadphase of the collision world: a uniform grid over the colliders, its cells in one array. Each
// collider's box is filed in the cells it overlaps, so moving a collider or asking what lies in a box costs
// what the box touches, whatever the number of colliders. Used only inside the physics area.
//
// The cell edge follows the colliders: twice the median of their largest extents, chosen again whenever a
// quarter of the colliders are new or many lie beyond the grid (larger when the colliders lie so far apart
// that the grid would hold more than 2 cells a collider); the slots are then ordered along the grid, so that
// neighbours lie close in memory. A box beyond the grid is filed in its edge cells. A box that would cover
// many cells (a level's ground mesh) is kept on a short list of its own that every query tests. Callbacks
// handed to the queries must not add, move or remove colliders.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>


namespace engine {

class GridBroadphase : public btBroadphaseInterface {
public:
    GridBroadphase();
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    /// Moves the collider of `proxy`, a sphere or box whose shape is unchanged since its box was last set, to
    /// `pose` (its collision object's new world transform): its box is worked out from the shape kept here, as
    /// the collision world would work it out, without a look at the collision object. False, and nothing done,
    /// for other shapes.
    bool movePose(btBroadphaseProxy* proxy, const btTransform& pose);
    /// The same by slot (see layout()).
    bool movePose(int slot, const btTransform& pose);
    /// Asks for what a move of the collider of `slot` reads here, ahead of the move.
    void warm(int slot) const
    {
        const auto s = static_cast<std::size_t>(slot);
        __builtin_prefetch(&shapes_[s]);
        __builtin_prefetch(&entries_[s]);
        __builtin_prefetch(&filed_[s]);
    }
    /// Changes whenever slots are renumbered, so that a holder of slots knows to look them up again.
    std::uint32_t layout() const { return layout_; }
    /// Hands the callback every collider whose box, grown by the swept shape's box (`aabbMin`, `aabbMax`,
    /// relative to the ray), the segment crosses; those near the start tend to come first.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    /// Hands the callback every collider whose box touches the given one, each once.
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// Pairs are never cached: the physics world asks for overlaps when it needs them.
    void calculateOverlappingPairs(btDispatcher*) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairCache_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairCache_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    /// Edge of a grid cell, world units.
    float cellSize() const { return cell_; }

    /// What a touch test reads of a collider, copied from its collision object whenever its box is set, so
    /// that the trigger pass reads neighbours from one array instead of the colliders themselves. What a test
    /// of a sphere reads fills the first cache line; a box reads on into the second.
    struct alignas(64) Shape {
        btVector3 origin{0, 0, 0};  // of the pose
        union {
            float radius = 0.0f;    // sphere
            float margin;           // box
        };
        std::int16_t type = -1;     // the collision shape's type; -1 without one
        bool alive = true;          // false once the owner is marked destroyed (see setAlive)
        const void* owner = nullptr;  // the collision object's user pointer
        const void* group = nullptr;  // members of one group are never paired (see setOwner)
        std::uint64_t serial = 0;
        std::uintptr_t receiver = 0;  // kept for the owner, which reads it with a touching pair (see setReceiver)
        btCollisionObject* object = nullptr;
        btMatrix3x3 basis = btMatrix3x3::getIdentity();  // of the pose; a sphere's is not kept after moves
        btVector3 core{0, 0, 0};    // box: half extents without the margin

        /// A box's half extents with the margin, as its collision shape works them out.
        btVector3 half() const { return core + btVector3(margin, margin, margin); }
        btTransform pose() const { return btTransform(basis, origin); }
        void setPose(const btTransform& pose)
        {
            basis = pose.getBasis();
            origin = pose.getOrigin();
        }
    };
    static_assert(sizeof(Shape) == 128, "two cache lines a shape");
    /// The shape of a collision object as it stands (group and serial left empty).
    static Shape shapeOf(const btCollisionObject& object);
    /// The slot of a proxy made here.
    static int slotOf(const btBroadphaseProxy* proxy);
    const Shape& shape(int slot) const { return shapes_[static_cast<std::size_t>(slot)]; }
    /// Files the collider of `proxy` under a group and a serial number, kept in its shape.
    void setOwner(btBroadphaseProxy* proxy, const void* group, std::uint64_t serial);
    /// The owner's liveness, kept in the shape so that the trigger pass reads it from the line it reads anyway.
    void setAlive(btBroadphaseProxy* proxy, bool alive);
    /// A word the owner keeps with the collider for its pairs, read from the line the trigger pass reads anyway.
    void setReceiver(btBroadphaseProxy* proxy, std::uintptr_t receiver);
    /// The world box of a shape as its collision shape would give it.
    static void boundsOf(const Shape& shape, btVector3& aabbMin, btVector3& aabbMax);
    /// The same at another pose.
    static void boundsAt(const Shape& shape, const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax);
    /// Marks the collider of `proxy` as a trigger, or not.
    void setTrigger(btBroadphaseProxy* proxy, bool trigger);
    /// By slot: 1 for a trigger. Slots are renumbered when the grid is laid out again.
    const std::vector<unsigned char>& triggers() const { return triggers_; }
    /// The slots of the triggers, in slot order; kept between calls until a mark or the slots change.
    const std::vector<int>& triggerSlots();
    /// Appends to `out` the slot of every collider but `skip` whose box touches the given one, each once.
    void overlapping(const btVector3& aabbMin, const btVector3& aabbMax, int skip, std::vector<int>& out);
    /// One query of a batch: a box, and the slot not to report (the asker's own).
    struct Query {
        btVector3 lo;
        btVector3 hi;
        int skip = -1;
    };
    /// What overlapping() finds for each query, query i's slots in `out` up to `ends[i]` (after those of the
    /// query before). The slots filed in every query's cells are gathered first, so that the entries to test
    /// can be asked for a few tests ahead: a batch waits on memory less than the same queries one by one.
    void overlappingEach(const std::vector<Query>& queries, std::vector<int>& out, std::vector<std::size_t>& ends);

    /// Cells a box covers, inclusive on every axis.
    struct CellRange {
        std::array<int, 3> lo{};
        std::array<int, 3> hi{};
        bool operator==(const CellRange&) const = default;
    };
    /// Where a query of the last batch looked: the cells of its box, or (`whole`) every collider.
    struct Look {
        CellRange range;
        bool whole = true;
    };
    /// By query of the last overlappingEach.
    const std::vector<Look>& looks() const { return batchCells_; }
    /// Grows with every change to what a query finds or reads: a collider's box, shape, owner, liveness or
    /// receiver, what the cells hold, the order of the slots.
    std::uint64_t version() const { return version_; }
    /// True when a query that looked at `look` on behalf of the collider of `asker` (its box, skipping it),
    /// made while the version was `since`, would find and read the same now: nothing filed in those cells,
    /// nothing on the large list and not the asker changed since, and the slots kept their order.
    bool quietSince(const Look& look, int asker, std::uint64_t since) const;

private:
    struct Proxy;
    using Vec = std::array<float, 3>;
    struct Box {
        Vec lo;
        Vec hi;
    };
    static bool touches(const Box& a, const Box& b)
    {
        // Every axis is tested, with no way out after the first that fails: most boxes a query meets miss it,
        // on whichever axis, which a branch for each axis would mostly guess wrong.
        return (a.lo[0] <= b.hi[0]) & (a.hi[0] >= b.lo[0]) & (a.lo[1] <= b.hi[1]) & (a.hi[1] >= b.lo[1]) &
               (a.lo[2] <= b.hi[2]) & (a.hi[2] >= b.lo[2]);
    }
    /// What a query reads of each collider, side by side in one array, two to a cache line.
    struct alignas(32) Entry {
        Box box{};
        std::uint32_t mark = 0;
        std::uint32_t live = 0;  // 1 while the slot holds a collider
    };

    /// One cell of the grid: the colliders filed in it, the first few in place, the rest in an overflow list.
    struct alignas(32) Cell {
        static constexpr int InPlace = 6;
        int count = 0;
        int more = -1;  // index of the overflow list, -1 for none yet
        std::array<int, InPlace> items{};
    };

    /// Sets the box of a proxy's collider and files it again where the box leaves its cells.
    /// A proxy's own box (m_aabbMin, m_aabbMax) is the one the collision world last set; moves by pose keep
    /// theirs here only, which getAabb reports.
    void place(int slot, const btVector3& aabbMin, const btVector3& aabbMax);
    /// The cells the entry of `slot` is filed in (not on the large list).
    CellRange filedRange(int slot) const;
    CellRange rangeOf(const Box& box) const;
    std::uint64_t cellCount(const CellRange& range) const;
    bool isLarge(const Box& box, const CellRange& range) const;
    /// Moves `range` into the grid (a range beyond an edge onto the edge cells); false when it was not in.
    bool clamp(CellRange& range) const;
    Cell& cellAt(int x, int y, int z);
    void file(int slot);
    void unfile(int slot, const CellRange& range);
    /// Notes a change to what a query reads of the collider of `slot` (its box within its cells, its shape).
    void changed(int slot)
    {
        const auto s = static_cast<std::size_t>(slot);
        slotChanged_[s] = ++version_;
        if (entries_[s].live != 0 && large_[s] == 1) {
            largeChanged_ = version_;
        }
    }
    /// Twice the median of the colliders' largest extents.
    float targetCell();
    /// Chooses the cell edge and lays the grid over every collider again.
    void regrid();
    void regridWhenDue();
    void takeShape(int slot);
    btBroadphaseProxy* proxyOf(const Entry& e) const;
    static void describe(const btCollisionObject& object, Shape& shape);
    /// Orders the slots along the grid (after the cells are laid out, before they are filled).
    void renumber();
    template <class Visit>
    void query(const Box& query, Visit&& visit);
    std::uint32_t nextMark();
    /// Visits every filed collider in the cells of `range` not yet marked by this query; false when the
    /// budget of cells ran out first (the caller then falls back to a scan of every collider).
    template <class Visit>
    bool visitCells(CellRange range, std::uint32_t mark, std::uint64_t& budget, Visit&& visit);
    template <class Visit>
    void visitAll(std::uint32_t mark, Visit&& visit);

    btNullPairCache pairCache_;
    std::vector<std::unique_ptr<Proxy>> proxies_;  // by slot; a freed slot keeps its proxy for the next collider
    std::vector<Entry> entries_;        // by slot
    std::vector<Shape> shapes_;         // by slot
    std::vector<unsigned char> triggers_;  // by slot
    std::vector<int> triggerSlots_;
    bool triggerSlotsStale_ = true;
    std::vector<unsigned char> large_;  // by slot: 1 kept on the large list instead of in cells, 2 beyond the grid
    std::vector<CellRange> filed_;      // by slot: the cells it is filed in (not on the large list)
    std::vector<int> freeSlots_;
    std::vector<int> largeList_;
    // The grid: cells by x, then y, then z, over the colliders' bounds; a box beyond it is filed in the edge
    // cells, and queries beyond it look there.
    std::vector<Cell> cells_;
    std::array<int, 3> origin_{};
    std::array<int, 3> dims_{};
    std::vector<std::vector<int>> overflow_;
    std::vector<int> freeOverflow_;
    int outside_ = 0;  // filed colliders beyond the grid
    float cell_ = 2.0f;
    float inverseCell_ = 0.5f;
    int live_ = 0;
    int added_ = 0;  // colliders made since the grid was laid out
    std::vector<float> scratch_;
    // overlappingEach's scratch: each query's cells (or that it goes the one-by-one way), the slots filed in them.
    std::vector<Look> batchCells_;
    std::vector<int> batchFiled_;  // larger than what it holds (see overlappingEach)
    std::vector<std::size_t> batchFiledEnds_;
    std::uint32_t mark_ = 0;
    std::uint32_t layout_ = 0;
    // The version at which each cell's list, each slot's collider, the large list and the slots' order last
    // changed (see quietSince).
    std::uint64_t version_ = 0;
    std::vector<std::uint64_t> cellChanged_;  // by cell: a collider filed in it or taken out
    std::vector<std::uint64_t> slotChanged_;  // by slot: its box, shape, owner, liveness or receiver
    std::uint64_t largeChanged_ = 0;
    std::uint64_t layoutChanged_ = 0;
};

}  // namespace engine
