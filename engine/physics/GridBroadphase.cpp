/*
 * Finds the colliders whose boxes meet a query box or a ray, through a dense uniform grid whose
 * cells list the slots they hold. A slot indexes parallel arrays of boxes, shapes, proxies and
 * flags; regrid() may renumber slots, while a proxy keeps its address. Creating or moving a proxy
 * files its box in cells or on the large list. Queries test the large list, then the cells, and
 * scan every entry when cells would cost more; a mark per query prevents repeats. Filing stamps
 * slots, cells and lists from version_, which quietSince() compares with an earlier moment.
 */
#include "engine/physics/GridBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Cell numbers are kept within +-2^20 on each axis; farther boxes share the edge cells.
constexpr int CellLimit = (1 << 20) - 1;
// A box covering more cells than this goes on the large list.
constexpr std::uint64_t MaxCellsPerBox = 64;
// Also the edge used when the median extent is 0, as with point-like boxes; without it regrid()
// would divide by zero to get inverseCell_.
constexpr float MinCell = 0.01f;
// The grid holds at most this many cells a collider (at least MinCells), the cell edge grown to fit.
constexpr std::uint64_t CellsPerCollider = 2;
// The floor for small scenes: 10 colliders may use 256 cells instead of 20. From 129 colliders on,
// twice their number is the larger budget.
constexpr std::uint64_t MinCells = 256;
// Also ends the doubling in regrid(): at this edge the grid is accepted whatever its cell count.
constexpr float MaxCell = 10000.0f;

// x - x is 0 for every finite x, NaN for infinities and NaN.
bool finite(const std::array<float, 3>& v)
{
    return (v[0] - v[0]) + (v[1] - v[1]) + (v[2] - v[2]) == 0.0f;
}

/// 0 for a box that is not finite.
float largestExtent(const std::array<float, 3>& lo, const std::array<float, 3>& hi)
{
    const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    // A NaN extent fails the first comparison and an infinite one the second. A box that gives 0
    // still counts in the median of targetCell().
    return extent >= 0.0f && extent < 1e30f ? extent : 0.0f;
}

std::array<float, 3> toArray(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// The handle given to the collision world. It is allocated on its own, so its address holds when
// slots are renumbered; renumber() then rewrites the slot in it. Code that keeps a collider across
// changes should keep the proxy and ask it for the slot.
struct GridBroadphase::Proxy : public btBroadphaseProxy {
    int slot = -1;
};

// Constructor and destructor are defined here because the proxies are held by unique_ptr, which
// needs the complete Proxy type to delete them.
GridBroadphase::GridBroadphase() = default;

GridBroadphase::~GridBroadphase() = default;

// ---------------------------------------------------------------- cells

GridBroadphase::CellRange GridBroadphase::rangeOf(const Box& box) const
{
    // With an edge of 1, cell 0 spans -0.5 up to 0.5. A v of 0.4 gives c = 0.9 and cell 0; a v of
    // -0.7 gives c = -0.2, which truncates to 0 and is then lowered to -1.
    const auto cell = [this](float v) {
        // Cells are centred on multiples of the edge, so boxes resting on a plane at 0 fill one layer.
        const float c = v * inverseCell_ + 0.5f;
        if (!(c > static_cast<float>(-CellLimit))) {
            return -CellLimit;  // NaN too: such a box goes on the large list
        }
        // Both limits are tested before the cast below, because converting a float outside the
        // range of int is undefined behaviour.
        if (!(c < static_cast<float>(CellLimit))) {
            return CellLimit;
        }
        const int t = static_cast<int>(c);  // rounds toward zero: one less below zero gives the floor
        return static_cast<float>(t) > c ? t - 1 : t;
    };
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.lo[axis] = cell(box.lo[axis]);
        // Even an inverted box gets at least one cell on an axis, so cellCount() never multiplies
        // by zero or a negative number.
        range.hi[axis] = std::max(range.lo[axis], cell(box.hi[axis]));
    }
    return range;
}

// Cannot overflow for ranges from rangeOf(): an axis has at most 2 * 1048575 + 1 = 2097151 cells,
// and the cube of that is below 2^63.
std::uint64_t GridBroadphase::cellCount(const CellRange& range) const
{
    std::uint64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        count *= static_cast<std::uint64_t>(range.hi[axis] - range.lo[axis] + 1);
    }
    return count;
}

// place() passes the clamped range, which is also what file() tests. The two have to agree,
// because place() compares this answer with how file() left the slot.
bool GridBroadphase::isLarge(const Box& box, const CellRange& range) const
{
    return !finite(box.lo) || !finite(box.hi) || cellCount(range) > MaxCellsPerBox;
}

// Pulls a range into the grid and tells whether it was inside already. With cells 0 to 3 on an
// axis, 6..7 becomes 3..3 and 2..9 becomes 2..3. Boxes and queries are clamped alike, so two
// ranges that share a cell before clamping still share one afterwards, and no overlap is lost
// beyond the edge.
bool GridBroadphase::clamp(CellRange& range) const
{
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const int first = origin_[axis];
        const int last = origin_[axis] + dims_[axis] - 1;
        if (range.lo[axis] < first || range.hi[axis] > last) {
            inside = false;
            range.lo[axis] = std::clamp(range.lo[axis], first, last);
            range.hi[axis] = std::clamp(range.hi[axis], first, last);
        }
    }
    return inside;
}

// The coordinates must lie inside the grid; nothing is checked here. z runs fastest, so a row of
// cells along z is contiguous, which quietSince() and overlappingEach() rely on.
GridBroadphase::Cell& GridBroadphase::cellAt(int x, int y, int z)
{
    const auto index = (static_cast<std::size_t>(x - origin_[0]) * static_cast<std::size_t>(dims_[1]) +
                        static_cast<std::size_t>(y - origin_[1])) *
                           static_cast<std::size_t>(dims_[2]) +
                       static_cast<std::size_t>(z - origin_[2]);
    return cells_[index];
}

// Enters a slot under its current box, either on the large list or in each cell of its clamped
// range. The slot must not be filed already, or it would be listed twice; unfile() comes first for
// a move. One version number stamps the slot and everything it is entered in.
void GridBroadphase::file(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    CellRange range = rangeOf(entries_[s].box);
    const bool inside = clamp(range);
    slotChanged_[s] = ++version_;
    if (!finite(entries_[s].box.lo) || !finite(entries_[s].box.hi) || cellCount(range) > MaxCellsPerBox) {
        large_[s] = 1;
        largeList_.push_back(slot);
        largeChanged_ = version_;
        return;
    }
    // The three states of large_: 0 is filed wholly inside the grid, 1 is on the large list, 2 is
    // filed in cells after clamping. outside_ counts the slots in state 2.
    large_[s] = inside ? 0 : 2;
    outside_ += inside ? 0 : 1;
    // unfile() needs exactly this range later, when the entry may already hold a new box.
    filed_[s] = range;
    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
        for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
            for (int z = range.lo[2]; z <= range.hi[2]; ++z) {
                Cell& cell = cellAt(x, y, z);
                cellChanged_[static_cast<std::size_t>(&cell - cells_.data())] = version_;
                if (cell.count < Cell::InPlace) {
                    cell.items[static_cast<std::size_t>(cell.count)] = slot;
                } else {
                    // A full cell takes a list from the shared pool, a returned one if there is
                    // one. It keeps the list even when its count falls again; regrid() gives the
                    // lists back.
                    if (cell.more < 0) {
                        if (freeOverflow_.empty()) {
                            cell.more = static_cast<int>(overflow_.size());
                            overflow_.emplace_back();
                        } else {
                            cell.more = freeOverflow_.back();
                            freeOverflow_.pop_back();
                        }
                    }
                    overflow_[static_cast<std::size_t>(cell.more)].push_back(slot);
                }
                // Counts the in-place items and the overflow together, so the overflow list holds
                // count - InPlace slots.
                ++cell.count;
            }
        }
    }
}

GridBroadphase::CellRange GridBroadphase::filedRange(int slot) const
{
    // Kept from the filing: the grid is the same (laying it out again files every entry afresh).
    return filed_[static_cast<std::size_t>(slot)];
}

// Tells whether an answer the asker got at version "since" can be kept: true only if the layout,
// the large list, the asker, the looked-up cells and the colliders in them all have stamps no
// later than that.
bool GridBroadphase::quietSince(const Look& look, int asker, std::uint64_t since) const
{
    // These tests must come before the loop. After a new layout the range belongs to the former
    // grid, and its cell numbers could index outside cells_.
    if (look.whole || layoutChanged_ > since || largeChanged_ > since ||
        slotChanged_[static_cast<std::size_t>(asker)] > since) {
        return false;
    }
    // Each cell's list, and each collider it holds.
    const CellRange& range = look.range;
    const auto rows = static_cast<std::size_t>(dims_[2]);
    const auto planes = static_cast<std::size_t>(dims_[1]) * rows;
    const auto length = static_cast<std::size_t>(range.hi[2] - range.lo[2] + 1);
    const std::uint64_t* const slots = slotChanged_.data();
    // The index of cellAt() worked out once and then stepped. With dims 4, 3, 5 a plane is 15
    // cells and a row 5, so the cell at offset (2, 1, 3) is 2 * 15 + 1 * 5 + 3 = 38.
    std::size_t plane = static_cast<std::size_t>(range.lo[0] - origin_[0]) * planes +
                        static_cast<std::size_t>(range.lo[1] - origin_[1]) * rows +
                        static_cast<std::size_t>(range.lo[2] - origin_[2]);
    for (int x = range.lo[0]; x <= range.hi[0]; ++x, plane += planes) {
        std::size_t row = plane;
        for (int y = range.lo[1]; y <= range.hi[1]; ++y, row += rows) {
            for (std::size_t at = row; at != row + length; ++at) {
                const Cell& cell = cells_[at];
                // A collider that has left the cell is no longer listed in it, so only the cell's
                // own stamp can show its departure.
                if (cellChanged_[at] > since) {
                    return false;
                }
                const int inPlace = std::min(cell.count, Cell::InPlace);
                std::uint64_t latest = 0;
                for (int i = 0; i < inPlace; ++i) {
                    latest = std::max(latest, slots[cell.items[static_cast<std::size_t>(i)]]);
                }
                if (cell.count > Cell::InPlace) {
                    for (const int slot : overflow_[static_cast<std::size_t>(cell.more)]) {
                        latest = std::max(latest, slots[slot]);
                    }
                }
                if (latest > since) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Takes a slot out of wherever file() put it. The range must be the one it was filed under, not
// that of its new box, or some cells would keep a slot that no longer belongs there. For a slot on
// the large list the range is not read.
void GridBroadphase::unfile(int slot, const CellRange& range)
{
    const auto s = static_cast<std::size_t>(slot);
    slotChanged_[s] = ++version_;
    if (large_[s] == 1) {
        largeChanged_ = version_;
        const auto it = std::find(largeList_.begin(), largeList_.end(), slot);
        if (it != largeList_.end()) {
            *it = largeList_.back();
            largeList_.pop_back();
        }
        // large_ is left as it is: the next file() of this slot sets it.
        return;
    }
    outside_ -= large_[s] == 2 ? 1 : 0;
    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
        for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
            for (int z = range.lo[2]; z <= range.hi[2]; ++z) {
                Cell& cell = cellAt(x, y, z);
                cellChanged_[static_cast<std::size_t>(&cell - cells_.data())] = version_;
                // The last item moves into the freed place.
                const auto at = [&](int i) -> int& {
                    return i < Cell::InPlace ? cell.items[static_cast<std::size_t>(i)]
                                             : overflow_[static_cast<std::size_t>(cell.more)]
                                                        [static_cast<std::size_t>(i - Cell::InPlace)];
                };
                for (int i = 0; i < cell.count; ++i) {
                    if (at(i) == slot) {
                        at(i) = at(cell.count - 1);
                        // The count is still the old one here: above InPlace, the last item was in
                        // the overflow list, and its former place has to go now that it has been
                        // copied.
                        if (cell.count > Cell::InPlace) {
                            overflow_[static_cast<std::size_t>(cell.more)].pop_back();
                        }
                        --cell.count;
                        // file() enters a slot once per cell, so the search can stop at the first
                        // match.
                        break;
                    }
                }
            }
        }
    }
}

// Twice the median extent, so that a box of median size crosses at most one cell border per axis
// and lies in at most eight cells. Extents 1, 1, 2, 1 and 500 have the median 1 and give an edge
// of 2. Without live colliders the present edge stays.
float GridBroadphase::targetCell()
{
    // The median, so that a few level-sized boxes do not coarsen the grid for everything else.
    std::vector<float>& extents = scratch_;
    extents.clear();
    for (const Entry& e : entries_) {
        if (e.live != 0) {
            extents.push_back(largestExtent(e.box.lo, e.box.hi));
        }
    }
    if (extents.empty()) {
        return cell_;
    }
    const auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    return std::clamp(2.0f * *middle, MinCell, MaxCell);
}

// Lays the grid anew over the live boxes: picks the edge, measures the bounds, makes empty cells,
// renumbers the slots and files everything again. Afterwards slot numbers, cell ranges and
// references into the slot arrays from before are void.
void GridBroadphase::regrid()
{
    cell_ = targetCell();
    // The bounds of the boxes the grid is to hold; the cell edge grows until they fit the cell budget.
    const std::uint64_t budget =
        std::max<std::uint64_t>(MinCells, CellsPerCollider * static_cast<std::uint64_t>(live_));
    CellRange bounds;
    // The bounds are measured again for each edge, since a box that was large may fit in few
    // enough cells once they grow. Half-unit boxes along x from 0 to 1000, one layer in y and z,
    // need 1001 cells at edge 1, 501 at 2 and 251 at 4, which fits a budget of 256.
    for (;;) {
        inverseCell_ = 1.0f / cell_;
        bool any = false;
        for (const Entry& e : entries_) {
            if (e.live == 0) {
                continue;
            }
            const CellRange range = rangeOf(e.box);
            if (isLarge(e.box, range)) {
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                bounds.lo[axis] = any ? std::min(bounds.lo[axis], range.lo[axis]) : range.lo[axis];
                bounds.hi[axis] = any ? std::max(bounds.hi[axis], range.hi[axis]) : range.hi[axis];
            }
            any = true;
        }
        if (!any) {
            bounds = CellRange{};
        }
        if (cellCount(bounds) <= budget || cell_ >= MaxCell) {
            break;
        }
        cell_ = std::min(cell_ * 2.0f, MaxCell);
    }
    // The overflow lists go back to the pool before the cells that know their numbers are
    // replaced; otherwise they would be lost to later cells.
    for (const Cell& cell : cells_) {
        if (cell.more >= 0) {
            overflow_[static_cast<std::size_t>(cell.more)].clear();
            freeOverflow_.push_back(cell.more);
        }
    }
    origin_ = bounds.lo;
    for (int axis = 0; axis < 3; ++axis) {
        dims_[axis] = bounds.hi[axis] - bounds.lo[axis] + 1;
    }
    cells_.assign(static_cast<std::size_t>(cellCount(bounds)), Cell{});
    ++version_;
    cellChanged_.assign(cells_.size(), version_);
    // Needs the new origin, dimensions and cells, since it sorts by cell number, and must precede
    // the filing, which writes slot numbers into the cells.
    renumber();
    added_ = 0;
    largeList_.clear();
    outside_ = 0;
    // renumber() does not carry large_, filed_ and slotChanged_ along with the slots; filing each
    // live slot here is what makes them right again.
    for (std::size_t s = 0; s < entries_.size(); ++s) {
        if (entries_[s].live != 0) {
            file(static_cast<int>(s));
        }
    }
}

// Gives every collider a new slot number and moves its entry, shape, proxy and trigger flag there.
// It is a step of regrid(), not for use alone: the cells and the large list must be filled again
// afterwards.
void GridBroadphase::renumber()
{
    // Live colliders by the cell of their lower corner, so that neighbours lie close in the arrays and
    // queries made in slot order walk the grid and the arrays forwards; the large ones and free slots last.
    std::vector<std::pair<std::uint64_t, int>> order;
    order.reserve(entries_.size());
    for (std::size_t s = 0; s < entries_.size(); ++s) {
        std::uint64_t key = std::numeric_limits<std::uint64_t>::max();
        if (entries_[s].live != 0) {
            CellRange range = rangeOf(entries_[s].box);
            const bool large = isLarge(entries_[s].box, range);
            clamp(range);
            // Free slots keep the highest key and large boxes the one below it. The stable sort
            // leaves colliders with equal keys in their former order.
            key = large ? key - 1
                        : static_cast<std::uint64_t>(&cellAt(range.lo[0], range.lo[1], range.lo[2]) - cells_.data());
        }
        order.emplace_back(key, static_cast<int>(s));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> entries(entries_.size());
    std::vector<Shape> shapes(shapes_.size());
    std::vector<std::unique_ptr<Proxy>> proxies(proxies_.size());
    std::vector<unsigned char> triggers(triggers_.size());
    freeSlots_.clear();
    for (std::size_t to = 0; to < order.size(); ++to) {
        const auto from = static_cast<std::size_t>(order[to].second);
        entries[to] = entries_[from];
        shapes[to] = shapes_[from];
        proxies[to] = std::move(proxies_[from]);
        triggers[to] = triggers_[from];
        // Free slots own a proxy as well, so this holds for every slot.
        proxies[to]->slot = static_cast<int>(to);
        if (entries[to].live == 0) {
            freeSlots_.push_back(static_cast<int>(to));
        }
    }
    // Free slots are taken from the back: the lowest first.
    std::reverse(freeSlots_.begin(), freeSlots_.end());
    ++layout_;
    // Makes quietSince() refuse answers from before the renumbering, which name colliders by their
    // former slots.
    layoutChanged_ = ++version_;
    entries_.swap(entries);
    shapes_.swap(shapes);
    proxies_.swap(proxies);
    triggers_.swap(triggers);
    triggerSlotsStale_ = true;
}

void GridBroadphase::setTrigger(btBroadphaseProxy* proxy, bool trigger)
{
    triggers_[static_cast<std::size_t>(slotOf(proxy))] = trigger ? 1 : 0;
    triggerSlotsStale_ = true;
}

// Trigger slots in ascending order, gathered again only after a change. The list is shared: a
// later call may rewrite it, and a renumbering makes its numbers stale.
const std::vector<int>& GridBroadphase::triggerSlots()
{
    if (triggerSlotsStale_) {
        triggerSlotsStale_ = false;
        triggerSlots_.clear();
        for (std::size_t t = 0; t < triggers_.size(); ++t) {
            if (triggers_[t] != 0) {
                triggerSlots_.push_back(static_cast<int>(t));
            }
        }
    }
    return triggerSlots_;
}

void GridBroadphase::regridWhenDue()
{
    // Boxes beyond the grid share its edge cells: once many do, the grid is laid over them again.
    if (outside_ > live_ / 4 + 8) {
        regrid();
        return;
    }
    // New colliders take free slots or the end, out of grid order: once a quarter are new, order them again.
    if (added_ >= std::max(16, live_ / 4)) {
        regrid();
    }
}

// A fresh number for one query; an entry bearing it has been seen. 0 is never handed out, so new
// entries, marked 0, count as unseen. On wrap-around the old marks are cleared, or one from long
// ago could hide an entry. As queries write marks, one started inside another's callback can make
// the outer query see an entry twice.
std::uint32_t GridBroadphase::nextMark()
{
    if (++mark_ == 0) {
        for (Entry& e : entries_) {
            e.mark = 0;
        }
        mark_ = 1;
    }
    return mark_;
}

// Hands each entry filed in the range to visit once per mark. Sharing a cell does not mean the
// boxes touch, so visit has to test that itself. False means the budget ran out before the range
// was done; the caller then goes on with visitAll() and the same mark, which takes just the
// entries still unseen.
template <class Visit>
bool GridBroadphase::visitCells(CellRange range, std::uint32_t mark, std::uint64_t& budget, Visit&& visit)
{
    // No grid has been laid yet, so there are no dimensions to clamp to.
    if (cells_.empty()) {
        return true;
    }
    clamp(range);
    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
        for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
            for (int z = range.lo[2]; z <= range.hi[2]; ++z) {
                if (budget == 0) {
                    return false;
                }
                --budget;
                const Cell& cell = cellAt(x, y, z);
                const int inPlace = std::min(cell.count, Cell::InPlace);
                for (int i = 0; i < inPlace; ++i) {
                    Entry& e = entries_[static_cast<std::size_t>(cell.items[static_cast<std::size_t>(i)])];
                    if (e.mark != mark) {
                        e.mark = mark;
                        visit(e);
                    }
                }
                if (cell.count > Cell::InPlace) {
                    for (const int slot : overflow_[static_cast<std::size_t>(cell.more)]) {
                        Entry& e = entries_[static_cast<std::size_t>(slot)];
                        if (e.mark != mark) {
                            e.mark = mark;
                            visit(e);
                        }
                    }
                }
            }
        }
    }
    return true;
}

// Unlike the cells, the array also has free slots, hence the test of live.
template <class Visit>
void GridBroadphase::visitAll(std::uint32_t mark, Visit&& visit)
{
    for (Entry& e : entries_) {
        if (e.live != 0 && e.mark != mark) {
            e.mark = mark;
            visit(e);
        }
    }
}

// ---------------------------------------------------------------- proxies

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                               void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/)
{
    // A free slot is reused before the arrays grow. All arrays indexed by slot grow together here
    // and must stay equally long.
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
        shapes_.emplace_back();
        triggers_.push_back(0);
        large_.push_back(0);
        filed_.emplace_back();
        slotChanged_.push_back(0);
        proxies_.push_back(std::make_unique<Proxy>());
    }
    const auto s = static_cast<std::size_t>(slot);
    Proxy& proxy = *proxies_[s];
    proxy.m_clientObject = userPtr;
    proxy.m_collisionFilterGroup = collisionFilterGroup;
    proxy.m_collisionFilterMask = collisionFilterMask;
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    proxy.m_uniqueId = slot + 1;
    proxy.slot = slot;
    entries_[s] = {{toArray(aabbMin), toArray(aabbMax)}, 0, 1};
    // Clears the group, serial, liveness and receiver of the slot's last collider, which
    // takeShape() would leave standing.
    shapes_[s] = {};
    triggers_[s] = 0;
    triggerSlotsStale_ = true;
    // Reads the collision object from m_clientObject, so that has to be set before this.
    takeShape(slot);
    ++live_;
    ++added_;
    // file() needs dimensions and cells; regrid() makes them and files the new slot too. The entry
    // must be live and counted by now, or it would be passed over.
    if (cells_.empty()) {
        regrid();  // the first grid
    } else {
        file(slot);
        regridWhenDue();
    }
    // Still valid if a regrid has just moved the collider to another slot: only the pointer to the
    // proxy was moved.
    return &proxy;
}

// Frees the slot without regridding, so the other colliders keep their slots. The Proxy object
// stays with the slot, and a later createProxy() can return the same address for another collider.
void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* /*dispatcher*/)
{
    const int slot = static_cast<Proxy*>(proxy)->slot;
    const auto s = static_cast<std::size_t>(slot);
    unfile(slot, filedRange(slot));
    entries_[s] = {};
    shapes_[s] = {};
    triggers_[s] = 0;
    triggerSlotsStale_ = true;
    proxies_[s]->m_clientObject = nullptr;
    freeSlots_.push_back(slot);
    --live_;
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/)
{
    const int slot = static_cast<Proxy*>(proxy)->slot;
    // Done before place(), which may regrid and give this slot number to another collider.
    takeShape(slot);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    place(slot, aabbMin, aabbMax);
}

bool GridBroadphase::movePose(btBroadphaseProxy* proxy, const btTransform& pose)
{
    return movePose(static_cast<Proxy*>(proxy)->slot, pose);
}

// Moves a sphere or box from the size kept in its Shape, without reading the collision object. A
// changed size therefore has to come through setAabb() first. False means nothing was changed and
// the caller has to move the collider by way of setAabb().
bool GridBroadphase::movePose(int slot, const btTransform& pose)
{
    Shape& shape = shapes_[static_cast<std::size_t>(slot)];
    const bool sphere = shape.type == SPHERE_SHAPE_PROXYTYPE;
    if (!sphere && shape.type != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    btVector3 lo;
    btVector3 hi;
    boundsAt(shape, pose, lo, hi);
    // Grown as the collision world grows a box it is handed; an oddly large box is left to it.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    // A squared diagonal of 1e12 is a length of a million units. Written as a negation so that NaN
    // is refused as well.
    if (!((hi - lo).length2() < btScalar(1e12))) {
        return false;
    }
    // A sphere's tests read only its origin: its turn is not kept, which spares the shape's second line.
    if (sphere) {
        shape.origin = pose.getOrigin();
    } else {
        shape.setPose(pose);
    }
    // Last, because a regrid in place() replaces the shapes array and leaves the reference above
    // dangling.
    place(slot, lo, hi);
    return true;
}

// Stores the new box and files the slot again only if its cells or its state change. It may end in
// a regrid, so the slot number must not be used after the call.
void GridBroadphase::place(int slot, const btVector3& aabbMin, const btVector3& aabbMax)
{
    const auto s = static_cast<std::size_t>(slot);
    Entry& e = entries_[s];
    const CellRange before = large_[s] == 1 ? CellRange{} : filedRange(slot);
    e.box = {toArray(aabbMin), toArray(aabbMax)};
    CellRange range = rangeOf(e.box);
    const bool inside = clamp(range);
    const bool large = isLarge(e.box, range);
    // The inside flag counts too: a box at the edge can slide out of the grid while its clamped
    // range stays the same, and outside_ would then be wrong.
    if (large == (large_[s] == 1) && (large || (range == before && inside == (large_[s] == 0)))) {
        changed(slot);  // the box moved within its cells
        return;
    }
    unfile(slot, before);
    file(slot);
    regridWhenDue();
}

// Answers from the entry, which movePose() updates as well; m_aabbMin and m_aabbMax of the proxy
// are written only by createProxy() and setAabb().
void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    const Box& box = entries_[static_cast<std::size_t>(static_cast<Proxy*>(proxy)->slot)].box;
    aabbMin.setValue(box.lo[0], box.lo[1], box.lo[2]);
    aabbMax.setValue(box.hi[0], box.hi[1], box.hi[2]);
}

// Scans all entries. Without live colliders the result stays inverted, with the minimum above the
// maximum.
void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    aabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Entry& e : entries_) {
        if (e.live != 0) {
            aabbMin.setMin(btVector3(e.box.lo[0], e.box.lo[1], e.box.lo[2]));
            aabbMax.setMax(btVector3(e.box.hi[0], e.box.hi[1], e.box.hi[2]));
        }
    }
}

// Copies pose, kind and dimensions out of the collision object, so that tests on spheres and boxes
// need not follow its pointers. The copy is a snapshot: later changes to the object show up only
// after another takeShape() or movePose().
void GridBroadphase::describe(const btCollisionObject& object, Shape& shape)
{
    shape.object = const_cast<btCollisionObject*>(&object);
    shape.owner = object.getUserPointer();
    const btCollisionShape* s = object.getCollisionShape();
    if (s == nullptr) {
        // Matches neither sphere nor box, so movePose() refuses it. The pose and dimensions keep
        // their former values.
        shape.type = -1;
        return;
    }
    shape.setPose(object.getWorldTransform());
    shape.type = static_cast<std::int16_t>(s->getShapeType());
    if (shape.type == SPHERE_SHAPE_PROXYTYPE) {
        shape.radius = static_cast<const btSphereShape*>(s)->getRadius();
    } else if (shape.type == BOX_SHAPE_PROXYTYPE) {
        shape.core = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
        shape.margin = static_cast<const btBoxShape*>(s)->getMargin();
    }
}

GridBroadphase::Shape GridBroadphase::shapeOf(const btCollisionObject& object)
{
    Shape shape;
    describe(object, shape);
    return shape;
}

void GridBroadphase::takeShape(int slot)
{
    // In place: group, serial, liveness and receiver stay as the owner filed them.
    Shape& shape = shapes_[static_cast<std::size_t>(slot)];
    const auto* object = static_cast<const btCollisionObject*>(proxies_[static_cast<std::size_t>(slot)]->m_clientObject);
    if (object != nullptr) {
        describe(*object, shape);
    } else {
        shape.object = nullptr;
        shape.owner = nullptr;
        shape.type = -1;
    }
}

// Finds the slot from the address, so the argument must be a reference into entries_, not a copy.
btBroadphaseProxy* GridBroadphase::proxyOf(const Entry& e) const
{
    return proxies_[static_cast<std::size_t>(&e - entries_.data())].get();
}

int GridBroadphase::slotOf(const btBroadphaseProxy* proxy)
{
    return static_cast<const Proxy*>(proxy)->slot;
}

// takeShape() leaves both values alone, so they last through moves and renumbering until they are
// set again or the proxy is destroyed.
void GridBroadphase::setOwner(btBroadphaseProxy* proxy, const void* group, std::uint64_t serial)
{
    Shape& shape = shapes_[static_cast<std::size_t>(slotOf(proxy))];
    shape.group = group;
    shape.serial = serial;
    changed(slotOf(proxy));
}

void GridBroadphase::setAlive(btBroadphaseProxy* proxy, bool alive)
{
    shapes_[static_cast<std::size_t>(slotOf(proxy))].alive = alive;
    changed(slotOf(proxy));
}

void GridBroadphase::setReceiver(btBroadphaseProxy* proxy, std::uintptr_t receiver)
{
    shapes_[static_cast<std::size_t>(slotOf(proxy))].receiver = receiver;
    changed(slotOf(proxy));
}

// The bare box of the shape at a given pose, without the contact threshold movePose() adds. Kinds
// other than sphere and box ask the object's collision shape, so a Shape of type -1 must not be
// passed.
void GridBroadphase::boundsAt(const Shape& shape, const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax)
{
    if (shape.type == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 extent(shape.radius, shape.radius, shape.radius);
        aabbMin = pose.getOrigin() - extent;
        aabbMax = pose.getOrigin() + extent;
    } else if (shape.type == BOX_SHAPE_PROXYTYPE) {
        btTransformAabb(shape.half(), 0, pose, aabbMin, aabbMax);
    } else {
        shape.object->getCollisionShape()->getAabb(pose, aabbMin, aabbMax);
    }
}

void GridBroadphase::boundsOf(const Shape& shape, btVector3& aabbMin, btVector3& aabbMax)
{
    // A sphere's turn is not kept: its origin alone.
    boundsAt(shape, shape.type == SPHERE_SHAPE_PROXYTYPE ? btTransform(btMatrix3x3::getIdentity(), shape.origin) : shape.pose(),
             aabbMin, aabbMax);
}

// ---------------------------------------------------------------- queries

template <class Visit>
void GridBroadphase::query(const Box& query, Visit&& visit)
{
    // Every entry whose box touches the query goes to visit once. visit must not add, move or
    // remove colliders, since the lists being walked would change under it.
    const std::uint32_t mark = nextMark();
    const auto test = [&](Entry& e) {
        if (touches(e.box, query)) {
            visit(e);
        }
    };
    for (const int slot : largeList_) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        e.mark = mark;
        test(e);
    }
    // Looking up more cells than there are colliders costs more than testing them all.
    std::uint64_t budget = static_cast<std::uint64_t>(live_) + 16;
    // With 100 colliders a query may look into 116 cells. Past that, or for a box that is not
    // finite, the scan takes over, and the marks keep it from reporting anything twice.
    if (!finite(query.lo) || !finite(query.hi) || !visitCells(rangeOf(query), mark, budget, test)) {
        visitAll(mark, test);
    }
}

// The callback's return value is not used, so it cannot end the search early.
void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback)
{
    query(Box{toArray(aabbMin), toArray(aabbMax)}, [&](const Entry& e) { callback.process(proxyOf(e)); });
}

// Adds slots to out without clearing it, in no sorted order. A negative skip leaves nothing out.
// The slots hold until the next regrid.
void GridBroadphase::overlapping(const btVector3& aabbMin, const btVector3& aabbMax, int skip, std::vector<int>& out)
{
    const Entry* first = entries_.data();
    query(Box{toArray(aabbMin), toArray(aabbMax)}, [&](const Entry& e) {
        const auto other = static_cast<int>(&e - first);
        if (other != skip) {
            out.push_back(other);
        }
    });
}

// Answers many box queries in three passes: find the cells, gather the slots filed in them, test
// the entries. Query i owns out from ends[i - 1] (0 for the first) up to ends[i]: queries finding
// 2, 0 and 1 colliders give the ends 2, 2, 3. The slots of each query come in the order
// overlapping() would give.
void GridBroadphase::overlappingEach(const std::vector<Query>& queries, std::vector<int>& out,
                                     std::vector<std::size_t>& ends)
{
    out.clear();
    ends.clear();
    const std::size_t count = queries.size();
    const auto boxOf = [](const Query& q) { return Box{toArray(q.lo), toArray(q.hi)}; };
    // The cells of each query; one that would look up more cells than there are colliders (and so scan them
    // all), or of a box not finite, goes by query() on its own.
    batchCells_.resize(count);
    const std::uint64_t budget = static_cast<std::uint64_t>(live_) + 16;
    for (std::size_t i = 0; i < count; ++i) {
        const Box box = boxOf(queries[i]);
        Look& cells = batchCells_[i];
        cells.whole = cells_.empty() || !finite(box.lo) || !finite(box.hi);
        if (!cells.whole) {
            cells.range = rangeOf(box);
            // Before the count, as cells outside the grid cost nothing; cellAt() below also needs
            // a clamped range.
            clamp(cells.range);
            cells.whole = cellCount(cells.range) > budget;
        }
    }
    // The slots filed in each query's cells, the cells asked for a few queries ahead: the first and last
    // cell of its first and last row (most queries cover two rows of two cells).
    constexpr std::size_t CellsAhead = 8;
    // A cell's places are copied whole, however many hold slots, and only those that do are counted: the
    // buffer keeps room for one cell more than it holds.
    std::size_t filedCount = 0;
    // The buffer is kept between calls and at least doubles when it grows, so copying stays cheap.
    // Growing moves its storage, so the pointer for the last pass is taken only after this one.
    const auto roomFor = [&](std::size_t more) {
        if (batchFiled_.size() < filedCount + more) {
            batchFiled_.resize(std::max(2 * batchFiled_.size(), filedCount + more));
        }
    };
    batchFiledEnds_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + CellsAhead < count && !batchCells_[i + CellsAhead].whole) {
            const CellRange& ahead = batchCells_[i + CellsAhead].range;
            const int length = ahead.hi[2] - ahead.lo[2];
            const Cell* first = &cellAt(ahead.lo[0], ahead.lo[1], ahead.lo[2]);
            const Cell* last = &cellAt(ahead.hi[0], ahead.hi[1], ahead.lo[2]);
            __builtin_prefetch(first);
            __builtin_prefetch(first + length);
            __builtin_prefetch(last);
            __builtin_prefetch(last + length);
        }
        if (!batchCells_[i].whole) {
            const CellRange& range = batchCells_[i].range;
            const int rowLength = range.hi[2] - range.lo[2] + 1;
            for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
                for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
                    // A row of cells lies side by side.
                    const Cell* row = &cellAt(x, y, range.lo[2]);
                    for (const Cell* cellIn = row; cellIn != row + rowLength; ++cellIn) {
                        const Cell& cell = *cellIn;
                        roomFor(Cell::InPlace);
                        std::copy_n(cell.items.begin(), Cell::InPlace, batchFiled_.begin() + static_cast<std::ptrdiff_t>(filedCount));
                        filedCount += static_cast<std::size_t>(std::min(cell.count, Cell::InPlace));
                        if (cell.count > Cell::InPlace) {
                            const std::vector<int>& more = overflow_[static_cast<std::size_t>(cell.more)];
                            roomFor(more.size());
                            std::copy(more.begin(), more.end(), batchFiled_.begin() + static_cast<std::ptrdiff_t>(filedCount));
                            filedCount += more.size();
                        }
                    }
                }
            }
        }
        // A query that goes by query() files nothing and gets the same end as the one before it.
        batchFiledEnds_[i] = filedCount;
    }
    // Each query's tests as query() makes them (the large list, then the cells' entries), the entries asked
    // for a few ahead.
    constexpr std::size_t EntriesAhead = 16;
    Entry* const entries = entries_.data();
    const int* const filed = batchFiled_.data();
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Query& q = queries[i];
        const Box box = boxOf(q);
        const auto report = [&](const Entry& e) {
            const auto other = static_cast<int>(&e - entries);
            if (other != q.skip) {
                out.push_back(other);
            }
        };
        const std::size_t end = batchFiledEnds_[i];
        if (batchCells_[i].whole) {
            query(box, report);
            ends.push_back(out.size());
            k = end;
            continue;
        }
        // Each query needs its own mark: a slot repeated over the cells of one query is tested
        // once, yet the next query must see it again.
        const std::uint32_t mark = nextMark();
        const auto test = [&](Entry& e) {
            if (touches(e.box, box)) {
                report(e);
            }
        };
        for (const int slot : largeList_) {
            Entry& e = entries_[static_cast<std::size_t>(slot)];
            e.mark = mark;
            test(e);
        }
        // k runs on through all queries, as their slots lie one after the other in the buffer.
        for (; k < end; ++k) {
            if (k + EntriesAhead < filedCount) {
                __builtin_prefetch(entries + filed[k + EntriesAhead]);
            }
            Entry& e = entries[filed[k]];
            if (e.mark != mark) {
                e.mark = mark;
                test(e);
            }
        }
        ends.push_back(out.size());
    }
}

// Reports the boxes a swept shape may hit; aabbMin and aabbMax are the shape's box relative to the
// moving point. The path is walked in short pieces, because one box around a long slanted ray
// would cover far more cells than the ray comes near.
void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                             const btVector3& aabbMin, const btVector3& aabbMax)
{
    const std::uint32_t mark = nextMark();
    // The segment's box with some slack. A grown box clear of it on an axis lies wholly behind the origin or
    // past the end, where the slab test below fails as well: the slack is far above the rounding by which
    // the callback's length of the segment and its inverse direction can differ from the ends. Most boxes
    // a short cast looks at are so turned away by a few compares instead of the slab test's divisions and
    // branches. Values that are not finite turn nothing away.
    btVector3 segmentLo = rayFrom;
    btVector3 segmentHi = rayFrom;
    segmentLo.setMin(rayTo);
    segmentHi.setMax(rayTo);
    btVector3 ends = rayFrom.absolute();
    ends.setMax(rayTo.absolute());
    // From the origin to (100, 0, 0) this is 0.01 + 0.001 + 0.00001 = 0.01101. The second term
    // grows with the distance from the origin, as float rounding does.
    const btScalar slack = btScalar(1e-4) * (rayTo - rayFrom).length() +
                           btScalar(1e-5) * btMax(btMax(ends.x(), ends.y()), ends.z()) + btScalar(1e-5);
    segmentLo -= btVector3(slack, slack, slack);
    segmentHi += btVector3(slack, slack, slack);
    const auto visit = [&](Entry& e) {
        // The box grown by the swept shape, met by the ray within its length (as a tree walk would test it).
        const btVector3 bounds[2] = {btVector3(e.box.lo[0], e.box.lo[1], e.box.lo[2]) - aabbMax,
                                     btVector3(e.box.hi[0], e.box.hi[1], e.box.hi[2]) - aabbMin};
        // The single bars evaluate all six comparisons and leave one branch, where || would make
        // several.
        if ((bounds[0].x() > segmentHi.x()) | (bounds[0].y() > segmentHi.y()) | (bounds[0].z() > segmentHi.z()) |
            (bounds[1].x() < segmentLo.x()) | (bounds[1].y() < segmentLo.y()) | (bounds[1].z() < segmentLo.z())) {
            return;
        }
        btScalar tmin = 0;
        // The length limit is read afresh for each entry, so a callback that lowers it on a hit
        // shortens the ray for the boxes that follow.
        if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0,
                       rayCallback.m_lambda_max)) {
            rayCallback.process(proxyOf(e));
        }
    };
    for (const int slot : largeList_) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        e.mark = mark;
        visit(e);
    }
    const btVector3 step = rayTo - rayFrom;
    const float length = step.length();
    if (!std::isfinite(length) || !finite(toArray(rayFrom)) || !finite(toArray(aabbMin)) ||
        !finite(toArray(aabbMax))) {
        visitAll(mark, visit);
        return;
    }
    // The segment in pieces about a cell long, nearest first; each piece's box grown by the swept shape.
    const float pieces = std::max(1.0f, std::ceil(length * inverseCell_));
    // More pieces than colliders would cost more than testing them all. With no colliders even one
    // piece is too many, so a ray cast before the first grid ends here.
    if (pieces > static_cast<float>(live_)) {
        visitAll(mark, visit);
        return;
    }
    const int count = static_cast<int>(pieces);
    // Shared by all pieces, not granted to each. Neighbouring pieces often look into the same
    // cells, and each look is charged again.
    std::uint64_t budget = 2 * static_cast<std::uint64_t>(live_) + 16;
    btVector3 from = rayFrom;
    for (int k = 1; k <= count; ++k) {
        // Measured from the start each time so that rounding does not add up, and the last piece
        // ends exactly at rayTo. A length of 10 with an edge of 4 gives 3 pieces.
        const btVector3 to = k == count ? rayTo : rayFrom + step * (static_cast<float>(k) / pieces);
        btVector3 lo = from;
        btVector3 hi = from;
        lo.setMin(to);
        hi.setMax(to);
        const Box piece{toArray(lo + aabbMin), toArray(hi + aabbMax)};
        // An entry met in one piece is skipped in later ones. That loses no hit, because visit
        // tests it against the whole ray and not against the piece.
        if (!visitCells(rangeOf(piece), mark, budget, visit)) {
            visitAll(mark, visit);
            return;
        }
        from = to;
    }
}

}  // namespace engine
