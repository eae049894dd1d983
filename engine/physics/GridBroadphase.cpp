#include "engine/physics/GridBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Cell numbers are kept within +-2^20 on each axis; farther boxes share the edge cells.
constexpr int CellLimit = (1 << 20) - 1;
// A box covering more cells than this goes on the large list.
constexpr std::uint64_t MaxCellsPerBox = 64;
constexpr float MinCell = 0.01f;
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
    return extent >= 0.0f && extent < 1e30f ? extent : 0.0f;
}

std::array<float, 3> toArray(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

}  // namespace

struct GridBroadphase::Proxy : public btBroadphaseProxy {
    int slot = -1;
};

GridBroadphase::GridBroadphase() = default;

GridBroadphase::~GridBroadphase() = default;

// ---------------------------------------------------------------- cells

GridBroadphase::CellRange GridBroadphase::rangeOf(const Box& box) const
{
    const auto cell = [this](float v) {
        // Cells are centred on multiples of the edge, so boxes resting on a plane at 0 fill one layer.
        const float c = v * inverseCell_ + 0.5f;
        if (!(c > static_cast<float>(-CellLimit))) {
            return -CellLimit;  // NaN too: such a box goes on the large list
        }
        if (!(c < static_cast<float>(CellLimit))) {
            return CellLimit;
        }
        const int t = static_cast<int>(c);  // rounds toward zero: one less below zero gives the floor
        return static_cast<float>(t) > c ? t - 1 : t;
    };
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.lo[axis] = cell(box.lo[axis]);
        range.hi[axis] = std::max(range.lo[axis], cell(box.hi[axis]));
    }
    return range;
}

std::uint64_t GridBroadphase::cellCount(const CellRange& range) const
{
    std::uint64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        count *= static_cast<std::uint64_t>(range.hi[axis] - range.lo[axis] + 1);
    }
    return count;
}

bool GridBroadphase::isLarge(const Box& box, const CellRange& range) const
{
    return !finite(box.lo) || !finite(box.hi) || cellCount(range) > MaxCellsPerBox;
}

bool GridBroadphase::inGrid(const CellRange& range) const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (range.lo[axis] < origin_[axis] || range.hi[axis] >= origin_[axis] + dims_[axis]) {
            return false;
        }
    }
    return true;
}

bool GridBroadphase::clip(CellRange& range) const
{
    for (int axis = 0; axis < 3; ++axis) {
        range.lo[axis] = std::max(range.lo[axis], origin_[axis]);
        range.hi[axis] = std::min(range.hi[axis], origin_[axis] + dims_[axis] - 1);
        if (range.lo[axis] > range.hi[axis]) {
            return false;
        }
    }
    return true;
}

GridBroadphase::Cell& GridBroadphase::cellAt(int x, int y, int z)
{
    const auto index = (static_cast<std::size_t>(x - origin_[0]) * static_cast<std::size_t>(dims_[1]) +
                        static_cast<std::size_t>(y - origin_[1])) *
                           static_cast<std::size_t>(dims_[2]) +
                       static_cast<std::size_t>(z - origin_[2]);
    return cells_[index];
}

void GridBroadphase::file(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    const CellRange range = rangeOf(entries_[s].box);
    ranges_[s] = range;
    const bool outside = !inGrid(range);
    if (outside && !regridding_ && !isLarge(entries_[s].box, range)) {
        regrid();  // files this entry too
        return;
    }
    if (outside || isLarge(entries_[s].box, range)) {
        large_[s] = 1;
        largeList_.push_back(slot);
        return;
    }
    large_[s] = 0;
    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
        for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
            for (int z = range.lo[2]; z <= range.hi[2]; ++z) {
                Cell& cell = cellAt(x, y, z);
                if (cell.count < Cell::InPlace) {
                    cell.items[static_cast<std::size_t>(cell.count)] = slot;
                } else {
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
                ++cell.count;
            }
        }
    }
}

void GridBroadphase::unfile(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    if (large_[s] != 0) {
        const auto it = std::find(largeList_.begin(), largeList_.end(), slot);
        if (it != largeList_.end()) {
            *it = largeList_.back();
            largeList_.pop_back();
        }
        return;
    }
    const CellRange& range = ranges_[s];
    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
        for (int y = range.lo[1]; y <= range.hi[1]; ++y) {
            for (int z = range.lo[2]; z <= range.hi[2]; ++z) {
                Cell& cell = cellAt(x, y, z);
                // The last item moves into the freed place.
                const auto at = [&](int i) -> int& {
                    return i < Cell::InPlace ? cell.items[static_cast<std::size_t>(i)]
                                             : overflow_[static_cast<std::size_t>(cell.more)]
                                                        [static_cast<std::size_t>(i - Cell::InPlace)];
                };
                for (int i = 0; i < cell.count; ++i) {
                    if (at(i) == slot) {
                        at(i) = at(cell.count - 1);
                        if (cell.count > Cell::InPlace) {
                            overflow_[static_cast<std::size_t>(cell.more)].pop_back();
                        }
                        --cell.count;
                        break;
                    }
                }
            }
        }
    }
}

float GridBroadphase::targetCell()
{
    // The median, so that a few level-sized boxes do not coarsen the grid for everything else.
    std::vector<float>& extents = scratch_;
    extents.clear();
    for (const Entry& e : entries_) {
        if (e.proxy != nullptr) {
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

void GridBroadphase::regrid()
{
    cell_ = targetCell();
    // The bounds of the boxes the grid is to hold; the cell edge grows until they fit the cell budget.
    const std::uint64_t budget = std::max<std::uint64_t>(4096, 32 * static_cast<std::uint64_t>(live_));
    CellRange bounds;
    for (;;) {
        inverseCell_ = 1.0f / cell_;
        bool any = false;
        for (const Entry& e : entries_) {
            if (e.proxy == nullptr) {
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
        // A margin of a quarter of the size (a cell at least) on each side, so that movers do not lay the
        // grid out again at every step.
        for (int axis = 0; axis < 3; ++axis) {
            const int margin = std::max(1, (bounds.hi[axis] - bounds.lo[axis] + 1) / 4);
            bounds.lo[axis] = std::max(bounds.lo[axis] - margin, -CellLimit);
            bounds.hi[axis] = std::min(bounds.hi[axis] + margin, CellLimit);
        }
        if (cellCount(bounds) <= budget || cell_ >= MaxCell) {
            break;
        }
        cell_ = std::min(cell_ * 2.0f, MaxCell);
    }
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
    largeList_.clear();
    regridding_ = true;
    for (std::size_t s = 0; s < entries_.size(); ++s) {
        if (entries_[s].proxy != nullptr) {
            file(static_cast<int>(s));
        }
    }
    regridding_ = false;
}

void GridBroadphase::regridWhenDue()
{
    if (live_ < nextRegrid_) {
        return;
    }
    nextRegrid_ = live_ * 2;
    const float target = targetCell();
    if (target > cell_ * 1.5f || target < cell_ / 1.5f) {
        regrid();
    }
}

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

template <class Visit>
bool GridBroadphase::visitCells(CellRange range, std::uint32_t mark, std::uint64_t& budget, Visit&& visit)
{
    if (!clip(range)) {
        return true;
    }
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

template <class Visit>
void GridBroadphase::visitAll(std::uint32_t mark, Visit&& visit)
{
    for (Entry& e : entries_) {
        if (e.proxy != nullptr && e.mark != mark) {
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
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
        ranges_.emplace_back();
        large_.push_back(0);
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
    entries_[s] = {{toArray(aabbMin), toArray(aabbMax)}, 0, &proxy};
    ++live_;
    file(slot);
    regridWhenDue();
    return &proxy;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* /*dispatcher*/)
{
    const int slot = static_cast<Proxy*>(proxy)->slot;
    const auto s = static_cast<std::size_t>(slot);
    unfile(slot);
    entries_[s] = {};
    proxies_[s]->m_clientObject = nullptr;
    freeSlots_.push_back(slot);
    --live_;
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/)
{
    const int slot = static_cast<Proxy*>(proxy)->slot;
    const auto s = static_cast<std::size_t>(slot);
    Entry& e = entries_[s];
    e.box = {toArray(aabbMin), toArray(aabbMax)};
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    const CellRange range = rangeOf(e.box);
    const bool large = isLarge(e.box, range);
    if (large == (large_[s] != 0) && (large || range == ranges_[s])) {
        return;
    }
    unfile(slot);
    file(slot);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    const Box& box = entries_[static_cast<std::size_t>(static_cast<Proxy*>(proxy)->slot)].box;
    aabbMin.setValue(box.lo[0], box.lo[1], box.lo[2]);
    aabbMax.setValue(box.hi[0], box.hi[1], box.hi[2]);
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    aabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Entry& e : entries_) {
        if (e.proxy != nullptr) {
            aabbMin.setMin(btVector3(e.box.lo[0], e.box.lo[1], e.box.lo[2]));
            aabbMax.setMax(btVector3(e.box.hi[0], e.box.hi[1], e.box.hi[2]));
        }
    }
}

// ---------------------------------------------------------------- queries

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback)
{
    const Box query{toArray(aabbMin), toArray(aabbMax)};
    const std::uint32_t mark = nextMark();
    const auto visit = [&](Entry& e) {
        const Box& b = e.box;
        if (b.lo[0] <= query.hi[0] && b.hi[0] >= query.lo[0] && b.lo[1] <= query.hi[1] && b.hi[1] >= query.lo[1] &&
            b.lo[2] <= query.hi[2] && b.hi[2] >= query.lo[2]) {
            callback.process(e.proxy);
        }
    };
    for (const int slot : largeList_) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        e.mark = mark;
        visit(e);
    }
    // Looking up more cells than there are colliders costs more than testing them all.
    std::uint64_t budget = static_cast<std::uint64_t>(live_) + 16;
    if (!finite(query.lo) || !finite(query.hi) || !visitCells(rangeOf(query), mark, budget, visit)) {
        visitAll(mark, visit);
    }
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                             const btVector3& aabbMin, const btVector3& aabbMax)
{
    const std::uint32_t mark = nextMark();
    const auto visit = [&](Entry& e) {
        // The box grown by the swept shape, met by the ray within its length (as a tree walk would test it).
        const btVector3 bounds[2] = {btVector3(e.box.lo[0], e.box.lo[1], e.box.lo[2]) - aabbMax,
                                     btVector3(e.box.hi[0], e.box.hi[1], e.box.hi[2]) - aabbMin};
        btScalar tmin = 0;
        if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0,
                       rayCallback.m_lambda_max)) {
            rayCallback.process(e.proxy);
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
    if (pieces > static_cast<float>(live_)) {
        visitAll(mark, visit);
        return;
    }
    const int count = static_cast<int>(pieces);
    std::uint64_t budget = 2 * static_cast<std::uint64_t>(live_) + 16;
    btVector3 from = rayFrom;
    for (int k = 1; k <= count; ++k) {
        const btVector3 to = k == count ? rayTo : rayFrom + step * (static_cast<float>(k) / pieces);
        btVector3 lo = from;
        btVector3 hi = from;
        lo.setMin(to);
        hi.setMax(to);
        const Box piece{toArray(lo + aabbMin), toArray(hi + aabbMax)};
        if (!visitCells(rangeOf(piece), mark, budget, visit)) {
            visitAll(mark, visit);
            return;
        }
        from = to;
    }
}

}  // namespace engine
