// Layout of the widget area: placement, colour, clipping and draw order of every widget tree, and the
// hit test over the result.

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Affine.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

using Context = LayoutContext;

Rect intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect boundsOf(const Vector3* corners, int count)
{
    float x0 = corners[0].x;
    float x1 = corners[0].x;
    float y0 = corners[0].y;
    float y1 = corners[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool acceptsTouches(const SceneObject& object)
{
    // The class is asked first: the liveness record lies elsewhere in memory, and most components handle
    // no events.
    for (const auto& c : object.components()) {
        if (const EventHandler* h = componentAs<EventHandler>(c.get());
            h != nullptr && !c->isDestroyed() && h->acceptsTouches()) {
            return true;
        }
    }
    return false;
}

// The point inside the parallelogram of an item's corners (bottom-left, top-left, top-right, bottom-right).
bool insideCorners(const DrawItem& item, Vector2 p)
{
    const Vector2 o(item.corners[0].x, item.corners[0].y);
    const Vector2 up(item.corners[1].x - o.x, item.corners[1].y - o.y);
    const Vector2 right(item.corners[3].x - o.x, item.corners[3].y - o.y);
    const Vector2 d = p - o;
    const float uu = up.sqrMagnitude();
    const float rr = right.sqrMagnitude();
    if (uu == 0.0f || rr == 0.0f) {
        return false;
    }
    const float v = Vector2::Dot(d, up) / uu;
    const float u = Vector2::Dot(d, right) / rr;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

float anchorEdge(const AnchorSide& side, const RootSpace& space, bool horizontal)
{
    const Rect r = side.target == AnchorTarget::SafeArea ? space.safeRect() : space.rootRect();
    return horizontal ? r.x + side.relative * r.width + side.absolute : r.y + side.relative * r.height + side.absolute;
}

// Places an anchored widget in root space and writes back its local position and size.
// Parents above an anchored widget are taken as unrotated.
void applyAnchors(Widget& w, const Affine& parent, const RootSpace& space)
{
    Transform& t = w.transform();
    const Vector3 lp = t.localPosition();
    const Vector3 ls = t.localScale();
    const float sx = parent.c0.magnitude() * ls.x;
    const float sy = parent.c1.magnitude() * ls.y;
    if (sx == 0.0f || sy == 0.0f) {
        return;
    }
    const Vector3 pivot = parent.point(lp);
    const Vector2 po = w.pivotOffset();
    float width = w.width();
    float height = w.height();
    const AnchorSide l = w.anchor(Side::Left);
    const AnchorSide r = w.anchor(Side::Right);
    const AnchorSide b = w.anchor(Side::Bottom);
    const AnchorSide tp = w.anchor(Side::Top);

    float px = pivot.x;
    if (l.target != AnchorTarget::None && r.target != AnchorTarget::None) {
        const float left = anchorEdge(l, space, true);
        const float right = anchorEdge(r, space, true);
        width = std::max(0.0f, (right - left) / sx);
        px = left + po.x * (right - left);
    } else if (l.target != AnchorTarget::None) {
        px = anchorEdge(l, space, true) + po.x * width * sx;
    } else if (r.target != AnchorTarget::None) {
        px = anchorEdge(r, space, true) - (1.0f - po.x) * width * sx;
    }
    float py = pivot.y;
    if (b.target != AnchorTarget::None && tp.target != AnchorTarget::None) {
        const float bottom = anchorEdge(b, space, false);
        const float top = anchorEdge(tp, space, false);
        height = std::max(0.0f, (top - bottom) / sy);
        py = bottom + po.y * (top - bottom);
    } else if (b.target != AnchorTarget::None) {
        py = anchorEdge(b, space, false) + po.y * height * sy;
    } else if (tp.target != AnchorTarget::None) {
        py = anchorEdge(tp, space, false) - (1.0f - po.y) * height * sy;
    }
    Vector3 local = parent.inverse().point({px, py, pivot.z});
    local.z = lp.z;
    t.setLocalPosition(local);
    w.setDimensions(width, height);
}

// Sorts (object, index) pairs listed in index order by object, those of one object staying in index order:
// a radix sort over the address bits in which the objects differ, a few passes where a comparison sort
// of a screenful of widgets takes many.
void sortByObject(std::vector<std::pair<const SceneObject*, std::size_t>>& list)
{
    const auto address = [](const std::pair<const SceneObject*, std::size_t>& e) {
        return reinterpret_cast<std::uintptr_t>(e.first);
    };
    if (list.size() < 64) {
        std::sort(list.begin(), list.end());
        return;
    }
    std::uintptr_t differ = 0;
    for (const auto& e : list) {
        differ |= address(e) ^ address(list.front());
    }
    if (differ == 0) {
        return;
    }
    constexpr int Bits = 11;
    constexpr std::size_t Buckets = std::size_t{1} << Bits;
    const int high = std::numeric_limits<std::uintptr_t>::digits - std::countl_zero(differ);
    std::vector<std::pair<const SceneObject*, std::size_t>> buffer(list.size());
    std::vector<std::size_t> starts(Buckets);
    for (int shift = std::countr_zero(differ); shift < high; shift += Bits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const auto& e : list) {
            ++starts[(address(e) >> shift) & (Buckets - 1)];
        }
        std::size_t at = 0;
        for (std::size_t& start : starts) {
            at += std::exchange(start, at);
        }
        for (const auto& e : list) {
            buffer[starts[(address(e) >> shift) & (Buckets - 1)]++] = e;
        }
        list.swap(buffer);
    }
}

// Walks one root's tree in hierarchy order, placing and colouring every widget.
class LayoutPass {
public:
    using Lookup = LayoutLookup;

    // What the last pass made, for subtrees that did not change since (its stamp).
    struct Previous {
        const std::vector<DrawItem>* items = nullptr;
        const std::vector<LayoutNode>* nodes = nullptr;
        std::uint64_t stamp = 0;
    };

    LayoutPass(std::vector<DrawItem>& items, std::vector<LayoutNode>& nodes, const RootSpace& space,
               const Lookup& lookup, const Previous* previous)
        : items_(items), nodes_(nodes), space_(space), lookup_(lookup), previous_(previous)
    {
    }

    // `previousNode`: the transform's node in the last pass, -1 when it had none there.
    void visit(Transform& t, const Context& parent, bool isRoot, int previousNode)
    {
        SceneObject& o = t.gameObject();
        if (skipped(o)) {
            return;
        }
        // A UI root below a tree of no root is a root of its own, laid out by its own pass.
        if (stopAtUiRoot && lookup_.isRoot(&o)) {
            return;
        }
        if (previous_ == nullptr) {
            previousNode = -1;
        }
        if (previousNode >= 0 && !t.subtreeChangedSince(previous_->stamp)) {
            visitUnchanged(t, parent, isRoot, previousNode);
            return;
        }
        place(t, parent, isRoot, nullptr, previousNode);
    }

    int nextPanel = 0;
    int nextOrder = 0;
    bool stopAtUiRoot = false;

    /// The node of a tree's top in the last pass, or -1.
    int previousTop(const Transform& top) const
    {
        if (previous_ == nullptr) {
            return -1;
        }
        const std::vector<LayoutNode>& nodes = *previous_->nodes;
        for (std::size_t i = 0; i < nodes.size(); i = static_cast<std::size_t>(nodes[i].nodeEnd)) {
            if (nodes[i].transform == &top) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    // A subtree unchanged since the last pass (node `at` there): copied when it inherits what it did
    // then, else placed again from what that pass found in it, as a walk of its objects would find it.
    void visitUnchanged(Transform& t, const Context& parent, bool isRoot, int at)
    {
        if (reuse(at, parent, isRoot)) {
            return;
        }
        // A top that changed its kind (a tree's top, one that stops at UI roots) walks its objects.
        const LayoutNode& known = (*previous_->nodes)[static_cast<std::size_t>(at)];
        const bool sameKind = known.isRoot == isRoot && known.stopAtUiRoot == stopAtUiRoot;
        place(t, parent, isRoot, sameKind ? &known : nullptr, at);
    }

    // Places one object and its subtree. `known`: the object's node in the last pass when its subtree did
    // not change since, so its widget, panel, touch taking and children are those that pass found; else
    // `previousNode` is its node there (-1 for none), where its children's nodes are looked for.
    void place(Transform& t, const Context& parent, bool isRoot, const LayoutNode* known, int previousNode = -1)
    {
        SceneObject& o = t.gameObject();
        const std::size_t node = nodes_.size();
        Widget* w = known != nullptr ? known->widget : lookup_.widget(&o);
        const Panel* p = known != nullptr ? known->panel : Lookup::find(lookup_.panels, &o);
        // Made in place from its fields: a node built aside and copied in is stored in pieces and read
        // back whole, and one made empty first is cleared before it is written.
        nodes_.emplace_back(&t, w, p, parent, isRoot, stopAtUiRoot, static_cast<int>(items_.size()), 0, nextPanel, 0,
                            nextOrder, 0);
        if (w != nullptr && !isRoot && w->isAnchored()) {
            applyAnchors(*w, parent.toRoot, space_);
        }
        Context c = parent;
        if (!isRoot) {
            c.toRoot = parent.toRoot.then(Affine::Local(t));
        }
        if (p != nullptr) {
            c.panelAlpha *= p->alpha();
            c.panelDepth = p->depth();
            c.panelOrder = nextPanel++;
            if (p->hasClipping()) {
                const Vector4 r = p->finalClipRegion();
                const Vector3 corners[4] = {c.toRoot.point({r.x - r.z * 0.5f, r.y - r.w * 0.5f, 0.0f}),
                                            c.toRoot.point({r.x - r.z * 0.5f, r.y + r.w * 0.5f, 0.0f}),
                                            c.toRoot.point({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0.0f}),
                                            c.toRoot.point({r.x + r.z * 0.5f, r.y - r.w * 0.5f, 0.0f})};
                const Rect rect = boundsOf(corners, 4);
                c.clip = c.clipped ? intersect(c.clip, rect) : rect;
                c.clipped = true;
            }
        }
        if (w != nullptr) {
            // The widget's own item comes first in its node's range.
            const bool receiver = known != nullptr ? (*previous_->items)[static_cast<std::size_t>(known->itemBegin)].receiver
                                                   : w->touchable() || acceptsTouches(o);
            const Rect lr = w->localRect();
            const Color tint = w->color() * parent.tint;
            Color color = tint;
            color.a *= c.panelAlpha;
            // Made in place from its fields, as the node is.
            items_.emplace_back(w,
                                std::array<Vector3, 4>{c.toRoot.point({lr.xMin(), lr.yMin(), 0.0f}),
                                                       c.toRoot.point({lr.xMin(), lr.yMax(), 0.0f}),
                                                       c.toRoot.point({lr.xMax(), lr.yMax(), 0.0f}),
                                                       c.toRoot.point({lr.xMax(), lr.yMin(), 0.0f})},
                                color, c.clipped, c.clip, c.root, receiver, c.panelDepth, c.panelOrder, nextOrder++,
                                w->depth(), w->registryIndex());
            c.tint = tint;
        }
        if (known != nullptr) {
            // The children the last pass placed, in their order then: nothing below changed since.
            const std::vector<LayoutNode>& nodes = *previous_->nodes;
            const int at = static_cast<int>(known - nodes.data());
            for (int i = at + 1; i < known->nodeEnd; i = nodes[static_cast<std::size_t>(i)].nodeEnd) {
                Transform& child = const_cast<Transform&>(*nodes[static_cast<std::size_t>(i)].transform);
                visitUnchanged(child, c, false, i);
            }
        } else {
            int nextPrevious = previousNode + 1;  // where the next child's node stood last pass, in sibling order
            for (Transform* child : t.children()) {
                if (!skipped(child->gameObject())) {
                    visit(*child, c, false, previousChild(previousNode, *child, nextPrevious));
                }
            }
        }
        LayoutNode& done = nodes_[node];
        done.itemEnd = static_cast<int>(items_.size());
        done.panelEnd = nextPanel;
        done.nodeEnd = static_cast<int>(nodes_.size());
    }

    // The activity is read first: it lies in the object, its liveness record elsewhere.
    static bool skipped(const SceneObject& o) { return !o.activeInHierarchy() || o.isDestroyed(); }

    // The node of a child in the last pass, among the nodes of its parent's children there. Siblings
    // mostly keep their order, so the search starts where the last child's node ended (`next`).
    int previousChild(int parentNode, const Transform& child, int& next) const
    {
        if (parentNode < 0) {
            return -1;
        }
        const std::vector<LayoutNode>& nodes = *previous_->nodes;
        const int end = nodes[static_cast<std::size_t>(parentNode)].nodeEnd;
        const auto search = [&](int from, int to) {
            for (int i = from; i < to; i = nodes[static_cast<std::size_t>(i)].nodeEnd) {
                if (nodes[static_cast<std::size_t>(i)].transform == &child) {
                    next = nodes[static_cast<std::size_t>(i)].nodeEnd;
                    return i;
                }
            }
            return -1;
        };
        const int at = search(next, end);
        return at >= 0 ? at : search(parentNode + 1, std::min(next, end));
    }

    static bool same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    // Equal in all a subtree's layout reads; its panel number and root index are renumbered instead.
    static bool sameInput(const Context& a, const Context& b)
    {
        return same(a.toRoot.c0, b.toRoot.c0) && same(a.toRoot.c1, b.toRoot.c1) && same(a.toRoot.c2, b.toRoot.c2) &&
               same(a.toRoot.t, b.toRoot.t) && a.tint == b.tint && a.panelAlpha == b.panelAlpha &&
               a.panelDepth == b.panelDepth && a.clipped == b.clipped && a.clip == b.clip;
    }

    // An unchanged subtree that inherits what it did last pass lays out as it did: its items, panels and
    // nodes are copied, renumbered into this pass's order.
    bool reuse(int at, const Context& parent, bool isRoot)
    {
        const std::vector<LayoutNode>& nodes = *previous_->nodes;
        const LayoutNode& top = nodes[static_cast<std::size_t>(at)];
        if (top.isRoot != isRoot || top.stopAtUiRoot != stopAtUiRoot || !sameInput(top.in, parent)) {
            return false;
        }
        const int itemShift = static_cast<int>(items_.size()) - top.itemBegin;
        const int panelShift = nextPanel - top.panelBegin;
        const int orderShift = nextOrder - top.orderBegin;
        const int nodeShift = static_cast<int>(nodes_.size()) - at;
        const int firstPanel = top.panelBegin;
        const int inherited = parent.panelOrder;
        const int root = parent.root;
        // Panel numbers below the subtree's first are the inherited one.
        const auto panel = [=](int number) { return number < firstPanel ? inherited : number + panelShift; };
        // Copied whole, then renumbered in place.
        const std::vector<DrawItem>& items = *previous_->items;
        const std::size_t itemFrom = items_.size();
        items_.insert(items_.end(), items.begin() + top.itemBegin, items.begin() + top.itemEnd);
        for (std::size_t i = itemFrom; i < items_.size(); ++i) {
            DrawItem& item = items_[i];
            item.order += orderShift;
            item.panelOrder = panel(item.panelOrder);
            item.root = root;
        }
        const std::size_t nodeFrom = nodes_.size();
        nodes_.insert(nodes_.end(), nodes.begin() + at, nodes.begin() + top.nodeEnd);
        for (std::size_t i = nodeFrom; i < nodes_.size(); ++i) {
            LayoutNode& n = nodes_[i];
            n.in.panelOrder = panel(n.in.panelOrder);
            n.in.root = root;
            n.itemBegin += itemShift;
            n.itemEnd += itemShift;
            n.panelBegin += panelShift;
            n.panelEnd += panelShift;
            n.orderBegin += orderShift;
            n.nodeEnd += nodeShift;
        }
        nextPanel += top.panelEnd - top.panelBegin;
        nextOrder += top.itemEnd - top.itemBegin;
        return true;
    }

    std::vector<DrawItem>& items_;
    std::vector<LayoutNode>& nodes_;
    const RootSpace& space_;
    const Lookup& lookup_;
    const Previous* previous_;
};

}  // namespace

Widget* LayoutLookup::widget(const SceneObject* o) const
{
    auto it = std::lower_bound(widgets.begin(), widgets.end(), o,
                               [](const auto& entry, const SceneObject* key) { return entry.first < key; });
    for (; it != widgets.end() && it->first == o; ++it) {
        if (it->second->enabled()) {
            return it->second;
        }
    }
    return nullptr;
}

void UiSystem::onBeforeLateUpdate()
{
    updateFollowers();
    placeAnchors();
}

bool UiSystem::isRegisteredRoot(const SceneObject& object) const
{
    return std::any_of(uiRoots_.begin(), uiRoots_.end(), [&](const UiRoot* r) { return &r->gameObject() == &object; });
}

void UiSystem::spaceSignature(std::vector<float>& s) const
{
    const Device& device = world().device();
    const Rect safe = device.safeArea();
    s = {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight()),
         safe.x, safe.y, safe.width, safe.height, defaultDesignHeight_};
    for (const UiRoot* r : uiRoots_) {
        s.push_back(static_cast<float>(r->designHeight()));
    }
}

void UiSystem::placeAnchors()
{
    std::vector<float>& spaces = spaces_;
    spaceSignature(spaces);
    const bool all = anchorsChanged_ || spaces != placedSpaces_;
    anchorsChanged_ = false;
    placedSpaces_.swap(spaces);
    anchored_.clear();
    for (Widget* w : anchoredWidgets_) {
        if (!w->enabled() || w->gameObject().isDestroyed() || !w->gameObject().activeInHierarchy()) {
            continue;
        }
        int depth = 0;
        const Transform* top = &w->transform();
        for (const Transform* t = top->parent(); t != nullptr; t = t->parent()) {
            top = t;
            ++depth;
        }
        // Placements are a function of the tree above and the root's space: an unchanged tree keeps them.
        if (all || top->subtreeChangedSince(placedStamp_)) {
            anchored_.emplace_back(depth, w);
        }
    }
    std::stable_sort(anchored_.begin(), anchored_.end(),
                     [](const std::pair<int, Widget*>& a, const std::pair<int, Widget*>& b) { return a.first < b.first; });
    for (const auto& [depth, w] : anchored_) {
        placeAnchored(*w);
    }
    placedStamp_ = Transform::takeChangeStamp();
}

void UiSystem::placeAnchored(Widget& widget)
{
    chain_.clear();
    int rootAt = -1;  // the topmost UI root among the ancestors
    for (Transform* t = widget.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().isDestroyed()) {
            return;
        }
        if (isRegisteredRoot(t->gameObject())) {
            rootAt = static_cast<int>(chain_.size());
        }
        chain_.push_back(t);
    }
    if (rootAt < 0 && isRegisteredRoot(widget.gameObject())) {
        return;  // the top of its own tree: root space itself
    }
    // Root space starts below a UI root, and at the top object itself in a tree of none.
    Affine parent;
    const int from = rootAt >= 0 ? rootAt - 1 : static_cast<int>(chain_.size()) - 1;
    for (int i = from; i >= 0; --i) {
        parent = parent.then(Affine::Local(*chain_[static_cast<std::size_t>(i)]));
    }
    const SceneObject& top = rootAt >= 0 ? chain_[static_cast<std::size_t>(rootAt)]->gameObject()
                                         : (chain_.empty() ? widget.gameObject() : chain_.back()->gameObject());
    applyAnchors(widget, parent, rootSpaceOf(top));
}

bool UiSystem::changedSinceLayout() const
{
    if (stale_ || fontChanged_ || rootsChanged_) {
        return true;
    }
    for (std::size_t i = 0; i < rootObjects_.size(); ++i) {
        const SceneObject* top = rootObjects_[i].get();
        if (top == nullptr || top->transform().subtreeChangedSince(layoutStamp_) ||
            !(rootSpaceOf(*top) == roots_[i])) {
            return true;
        }
    }
    return false;
}

void UiSystem::refresh()
{
    if (changedSinceLayout()) {
        layoutPass(true);
    }
}

void UiSystem::layout()
{
    lookupChanged_ = true;
    layoutPass(false);
}

void UiSystem::layoutPass(bool reuse)
{
    std::vector<float>& spaces = spaces_;
    spaceSignature(spaces);
    // The font changed: every subtree lays out anew. Roots that came or went, or a size that changed:
    // the tree of a UI root whose space stayed as it was keeps its subtrees (a nested root changes
    // nothing in it), the other trees lay out anew. Widgets and panels that came or went mark their
    // trees changed, so the other subtrees keep what they made.
    const bool reuseUiTrees = reuse && !fontChanged_;
    reuse = reuseUiTrees && !rootsChanged_ && spaces == layoutSpaces_;
    layoutSpaces_.swap(spaces);
    // The last pass's results become the previous ones; the buffers keep their memory from pass to pass.
    lastVisited_.swap(visited_);
    lastNodes_.swap(nodes_);
    visited_.clear();
    nodes_.clear();
    const LayoutPass::Previous previous{&lastVisited_, &lastNodes_, layoutStamp_};

    lastRoots_.swap(roots_);
    lastRootObjects_.clear();
    for (const Ref<SceneObject>& top : rootObjects_) {
        lastRootObjects_.push_back(top.get());
    }
    roots_.clear();
    rootObjects_.clear();
    stale_ = false;
    fontChanged_ = false;
    rootsChanged_ = false;

    if (lookupChanged_) {
        lookupChanged_ = false;
        lookup_.widgets.clear();
        lookup_.panels.clear();
        lookup_.roots.clear();
        // By object, and the widgets of one object in their order in the list.
        std::vector<std::pair<const SceneObject*, std::size_t>>& order = lookupOrder_;
        order.clear();
        for (std::size_t i = 0; i < widgetObjects_.size(); ++i) {
            order.emplace_back(widgetObjects_[i], i);
        }
        sortByObject(order);
        lookup_.widgets.reserve(order.size());
        for (const auto& [object, i] : order) {
            lookup_.widgets.emplace_back(object, widgets_[i]);
        }
        const auto byObject = [](const auto& a, const auto& b) { return a.first < b.first; };
        for (Panel* p : panels_) {
            if (p->enabled()) {
                lookup_.panels.emplace_back(&p->gameObject(), p);
            }
        }
        std::stable_sort(lookup_.panels.begin(), lookup_.panels.end(), byObject);
        for (UiRoot* r : uiRoots_) {
            lookup_.roots.push_back(&r->gameObject());
        }
        std::sort(lookup_.roots.begin(), lookup_.roots.end());
    }
    const LayoutLookup& lookup = lookup_;

    // Each widget's root: the topmost UI root above it, else its top object (world space).
    struct RootKey {
        Transform* transform = nullptr;
        bool ui = false;
    };
    std::vector<RootKey> entries;
    for (UiRoot* r : uiRoots_) {
        bool nested = false;
        for (const Transform* t = r->transform().parent(); t != nullptr && !nested; t = t->parent()) {
            nested = lookup.isRoot(&t->gameObject());
        }
        if (!nested) {
            entries.push_back({&r->transform(), true});
        }
    }
    int nextPanel = 0;
    int nextOrder = 0;
    const auto layOut = [&](std::size_t from) {
        for (std::size_t i = from; i < entries.size(); ++i) {
            SceneObject& top = entries[i].transform->gameObject();
            RootSpace space = rootSpaceOf(top);
            bool reuseTree = reuse;
            for (std::size_t j = 0; !reuseTree && reuseUiTrees && entries[i].ui && j < lastRoots_.size(); ++j) {
                reuseTree = lastRootObjects_[j] == &top && lastRoots_[j] == space;
            }
            roots_.push_back(space);
            rootObjects_.emplace_back(top);
            LayoutPass pass(visited_, nodes_, roots_.back(), lookup, reuseTree ? &previous : nullptr);
            pass.nextPanel = nextPanel;
            pass.nextOrder = nextOrder;
            Context ctx;
            ctx.root = static_cast<int>(i);
            ctx.panelOrder = pass.nextPanel++;
            pass.stopAtUiRoot = !entries[i].ui;
            pass.visit(*entries[i].transform, ctx, entries[i].ui, pass.previousTop(*entries[i].transform));
            nextPanel = pass.nextPanel;
            nextOrder = pass.nextOrder;
        }
    };
    layOut(0);
    // When the UI roots' trees placed every widget, no widget lies in world space and the walk up from
    // each widget to its top is not needed; else only the widgets they did not place walk up.
    const std::size_t uiEntries = entries.size();
    if (visited_.size() < widgets_.size()) {
        laidOut_.assign(widgets_.size(), false);
        for (const DrawItem& d : visited_) {
            const auto holds = [&](int i) {
                return i >= 0 && i < static_cast<int>(widgets_.size()) && widgets_[static_cast<std::size_t>(i)] == d.widget;
            };
            // The place it was laid out with, read from the widget only when it moved since.
            const int i = holds(d.registry) ? d.registry : d.widget->registryIndex_;
            if (holds(i)) {
                laidOut_[static_cast<std::size_t>(i)] = true;
            }
        }
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (laidOut_[i]) {
                continue;
            }
            Widget* w = widgets_[i];
            Transform* top = &w->transform();
            bool underRoot = false;
            for (Transform* t = top; t != nullptr && !underRoot; t = t->parent()) {
                underRoot = lookup.isRoot(&t->gameObject());
                top = t;
            }
            if (underRoot) {
                continue;
            }
            const bool known = std::any_of(entries.begin(), entries.end(), [&](const RootKey& k) { return k.transform == top; });
            if (!known) {
                entries.push_back({top, false});
            }
        }
        layOut(uiEntries);
    }
    // Draw order: sorted by keys read once from the items, so neither the sort nor the keys read the
    // widgets, and the sort moves no whole items.
    // Keys equal to the last pass's (a new text, a moved bar) give its order again without a sort.
    std::vector<DrawKey>& keys = drawKeys_;
    keys.clear();
    for (std::size_t i = 0; i < visited_.size(); ++i) {
        const DrawItem& d = visited_[i];
        keys.push_back({d.panelDepth, d.panelOrder, d.depth, d.order, static_cast<int>(i)});
    }
    if (keys != lastDrawKeys_) {
        lastDrawKeys_ = keys;
        sortDrawKeys();
    }
    // The items in draw order are copied out when the draw list is asked for; hit tests read them
    // through the order.
    drawListBuilt_ = false;
    // Anchors wrote placements above; those are part of this pass.
    layoutStamp_ = Transform::takeChangeStamp();
    placedStamp_ = layoutStamp_;
    anchorsChanged_ = false;
    placedSpaces_ = layoutSpaces_;
}

void UiSystem::sortDrawKeys()
{
    std::vector<DrawKey>& keys = drawKeys_;
    drawOrder_.clear();
    // Every item of one panel number has that panel's depth, and the orders count the items in hierarchy
    // order: then the order is the panels' by depth and number, and within each panel the items' by
    // depth and order. The panels are few, so that sorts far fewer keys than sorting them all. Keys that
    // break either rule are sorted whole.
    int panels = 0;
    bool grouped = true;
    for (std::size_t i = 0; i < keys.size() && grouped; ++i) {
        grouped = keys[i].order == static_cast<int>(i) && keys[i].panelOrder >= 0;
        panels = std::max(panels, keys[i].panelOrder + 1);
    }
    std::vector<int>& starts = panelStarts_;
    std::vector<int>& depths = panelDepths_;
    if (grouped) {
        starts.assign(static_cast<std::size_t>(panels) + 1, 0);
        depths.assign(static_cast<std::size_t>(panels), 0);
        for (const DrawKey& k : keys) {
            const std::size_t p = static_cast<std::size_t>(k.panelOrder);
            if (starts[p + 1]++ == 0) {
                depths[p] = k.panelDepth;
            } else if (depths[p] != k.panelDepth) {
                grouped = false;
                break;
            }
        }
    }
    if (!grouped) {
        std::sort(keys.begin(), keys.end());
        for (const DrawKey& k : keys) {
            drawOrder_.push_back(k.item);
        }
        return;
    }
    std::vector<std::pair<int, int>>& byDepth = panelOrder_;  // panel depth, panel number
    byDepth.clear();
    for (int p = 0; p < panels; ++p) {
        if (starts[static_cast<std::size_t>(p) + 1] > 0) {
            byDepth.emplace_back(depths[static_cast<std::size_t>(p)], p);
        }
        starts[static_cast<std::size_t>(p) + 1] += starts[static_cast<std::size_t>(p)];
    }
    std::sort(byDepth.begin(), byDepth.end());
    // The keys by panel, each panel's in hierarchy order.
    std::vector<DrawKey>& inPanels = groupedKeys_;
    inPanels.resize(keys.size());
    std::vector<int>& fill = panelFill_;
    fill.assign(starts.begin(), starts.end() - 1);
    for (const DrawKey& k : keys) {
        inPanels[static_cast<std::size_t>(fill[static_cast<std::size_t>(k.panelOrder)]++)] = k;
    }
    const auto byWidgetDepth = [](const DrawKey& a, const DrawKey& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    };
    // Within a panel the keys are in hierarchy order, so a stable sort by widget depth alone gives the
    // order; widget depths span a small range, which is counted.
    std::vector<int>& counts = depthCounts_;
    for (const auto& [depth, p] : byDepth) {
        const auto from = inPanels.begin() + starts[static_cast<std::size_t>(p)];
        const auto to = inPanels.begin() + starts[static_cast<std::size_t>(p) + 1];
        int low = from->depth;
        int high = from->depth;
        bool sorted = true;
        for (auto k = from + 1; k != to; ++k) {
            sorted = sorted && (k - 1)->depth <= k->depth;
            low = std::min(low, k->depth);
            high = std::max(high, k->depth);
        }
        const long long span = static_cast<long long>(high) - low + 1;
        if (sorted) {
            for (auto k = from; k != to; ++k) {
                drawOrder_.push_back(k->item);
            }
        } else if (span <= 4 * (to - from) + 64) {
            counts.assign(static_cast<std::size_t>(span) + 1, 0);
            for (auto k = from; k != to; ++k) {
                ++counts[static_cast<std::size_t>(k->depth - low) + 1];
            }
            for (std::size_t d = 1; d < counts.size(); ++d) {
                counts[d] += counts[d - 1];
            }
            const std::size_t base = drawOrder_.size();
            drawOrder_.resize(base + static_cast<std::size_t>(to - from));
            for (auto k = from; k != to; ++k) {
                drawOrder_[base + static_cast<std::size_t>(counts[static_cast<std::size_t>(k->depth - low)]++)] = k->item;
            }
        } else {
            std::sort(from, to, byWidgetDepth);
            for (auto k = from; k != to; ++k) {
                drawOrder_.push_back(k->item);
            }
        }
    }
}

const std::vector<DrawItem>& UiSystem::drawList()
{
    refresh();
    if (!drawListBuilt_) {
        drawListBuilt_ = true;
        items_.clear();
        items_.reserve(drawOrder_.size());
        for (const int i : drawOrder_) {
            items_.push_back(visited_[static_cast<std::size_t>(i)]);
        }
    }
    return items_;
}

const std::vector<RootSpace>& UiSystem::roots()
{
    refresh();
    return roots_;
}

SceneObject* UiSystem::hitTest(Vector2 pixels)
{
    refresh();
    for (auto at = drawOrder_.rbegin(); at != drawOrder_.rend(); ++at) {
        const DrawItem* it = &visited_[static_cast<std::size_t>(*at)];
        if (!it->receiver) {
            continue;
        }
        const Vector2 p = roots_[static_cast<std::size_t>(it->root)].screenToRoot(pixels);
        if (it->clipped && !it->clip.Contains(p)) {
            continue;
        }
        if (insideCorners(*it, p)) {
            return &it->widget->gameObject();
        }
    }
    return nullptr;
}

Widget* UiSystem::widgetAt(Vector2 pixels)
{
    refresh();
    for (auto at = drawOrder_.rbegin(); at != drawOrder_.rend(); ++at) {
        const DrawItem* it = &visited_[static_cast<std::size_t>(*at)];
        const Vector2 p = roots_[static_cast<std::size_t>(it->root)].screenToRoot(pixels);
        if (it->clipped && !it->clip.Contains(p)) {
            continue;
        }
        if (insideCorners(*it, p)) {
            return it->widget;
        }
    }
    return nullptr;
}

RootSpace UiSystem::rootSpaceOf(const SceneObject& object) const
{
    // The enabled roots are few: matching them beats a search of every ancestor's components.
    const UiRoot* top = nullptr;
    if (!uiRoots_.empty()) {
        for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
            for (const UiRoot* r : uiRoots_) {
                if (&r->gameObject() == &t->gameObject()) {
                    top = r;
                    break;
                }
            }
        }
    }
    if (top != nullptr) {
        return top->space();
    }
    const Device& device = world().device();
    RootSpace s;
    s.designHeight = defaultDesignHeight_;
    s.screenWidth = static_cast<float>(device.screenWidth());
    s.screenHeight = static_cast<float>(device.screenHeight());
    s.safeArea = device.safeArea();
    return s;
}

}  // namespace engine::ui
