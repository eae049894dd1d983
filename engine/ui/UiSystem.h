#pragma once
// The widget area of the world: lays the widget trees out, orders them for drawing, hit-tests pointer
// positions over their rectangles and dispatches the input layer's pointer events to them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SwitchedOnList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Affine.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/ui/FontMetric.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RootSpace.h"
#include "engine/ui/UiSound.h"

namespace engine::ui {

class EventHandler;
class LocalizedLabel;
class Panel;
class ScreenFollower;
class Toggle;
class UiRoot;
class Widget;

/// One widget as the last layout pass placed it, in draw order. The pass makes each from its fields in
/// the order they are declared.
struct DrawItem {
    Widget* widget = nullptr;
    /// Corners in root space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners;
    /// Final colour (tints and panel alphas multiplied in).
    Color color;
    /// True when panels clip the widget to `clip` (root space).
    bool clipped = false;
    Rect clip;
    /// Index of the widget's root in roots().
    int root = 0;
    /// True when the widget takes touches (touchable, or an accepting event handler on its object).
    bool receiver = false;
    int panelDepth = 0;
    int panelOrder = 0;
    int order = 0;
    /// The widget's own depth when laid out (a new depth lays its subtree out again).
    int depth = 0;
    /// Internal to the layout pass: the widget's place in the UI system's list when laid out (it may
    /// have moved since).
    int registry = -1;
};

// Internal to the layout pass. What a subtree inherits while one root is laid out: its placement in
// root space, the tint of the widgets above, the panel it draws in and the clipping of the panels above.
struct LayoutContext {
    Affine toRoot;
    Color tint = Color::white();
    float panelAlpha = 1.0f;
    int panelDepth = 0;
    int panelOrder = 0;
    bool clipped = false;
    Rect clip;
    int root = 0;
};

// Internal to the layout pass. One object a layout pass visited: what it inherited and what its subtree made (ranges of the
// pass's items in hierarchy order, of its panel numbers and of the nodes below it). Made from its fields
// in the order they are declared.
struct LayoutNode {
    const Transform* transform = nullptr;
    /// The object's widget and panel the pass found (null for none).
    Widget* widget = nullptr;
    const Panel* panel = nullptr;
    LayoutContext in;
    bool isRoot = false;
    bool stopAtUiRoot = false;
    int itemBegin = 0;
    int itemEnd = 0;
    int panelBegin = 0;
    int panelEnd = 0;
    int orderBegin = 0;
    int nodeEnd = 0;
};

// Internal to the layout pass. The registered widgets and the enabled panels and roots by object, sorted
// by object for binary search; the widgets of one object in their order in the UI system's list.
struct LayoutLookup {
    std::vector<std::pair<const SceneObject*, Widget*>> widgets;
    std::vector<std::pair<const SceneObject*, Panel*>> panels;
    std::vector<const SceneObject*> roots;

    template <class T>
    static T* find(const std::vector<std::pair<const SceneObject*, T*>>& list, const SceneObject* o)
    {
        const auto it = std::lower_bound(list.begin(), list.end(), o,
                                         [](const auto& entry, const SceneObject* key) { return entry.first < key; });
        return it != list.end() && it->first == o ? it->second : nullptr;
    }
    bool isRoot(const SceneObject* o) const { return std::binary_search(roots.begin(), roots.end(), o); }
    /// The object's first enabled widget, or null. The flag is read here, of the few widgets asked for,
    /// so that building the look-up reads no widget.
    Widget* widget(const SceneObject* o) const;
};

// Internal to the layout pass. An item's place in draw order: panel depth, panel, widget depth, then
// hierarchy order.
struct DrawKey {
    int panelDepth;
    int panelOrder;
    int depth;
    int order;
    int item;
    bool operator<(const DrawKey& o) const
    {
        if (panelDepth != o.panelDepth) {
            return panelDepth < o.panelDepth;
        }
        if (panelOrder != o.panelOrder) {
            return panelOrder < o.panelOrder;
        }
        if (depth != o.depth) {
            return depth < o.depth;
        }
        return order < o.order;
    }
    bool operator==(const DrawKey&) const = default;
};

/// A pointer as the UI system follows it from press to release.
struct Touch {
    int id = 0;
    /// Screen position in pixels, origin at the bottom-left corner.
    Vector2 position;
    Vector2 pressPosition;
    /// Movement of the last event, pixels.
    Vector2 delta;
    /// Movement since the press, pixels.
    Vector2 totalDelta;
    /// Unscaled time of the press, seconds.
    double pressTime = 0.0;
    /// The object that got the press (null when the press hit nothing).
    Ref<SceneObject> pressed;
    /// Down until its release.
    bool down = false;
    /// Moved past the drag threshold since the press.
    bool dragStarted = false;
    /// OnHold was sent for this press.
    bool holdSent = false;
};

/// The widget area. Created on first use by the first widget; frame hooks: pointer events in onInput,
/// followers, anchors and the draw list before LateUpdate.
class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Runs after the input layer in each phase.
    int priority() const override { return 100; }
    /// Dispatches the frame's pointer events, then sends the holds that fell due.
    void onInput() override;
    /// Places the followers, then the anchored widgets whose trees changed. The draw list is left for
    /// whoever reads it: a headless frame builds none.
    void onBeforeLateUpdate() override;

    // --- layout and hit testing ---
    /// Lays every widget tree out now: root sizes from the device, anchors, final colours, clipping and
    /// draw order. Runs by itself when the draw list, the roots or a hit test is asked for (before each
    /// frame is drawn, before the hit test of each press and release), there only when something it
    /// depends on changed since the last pass, and then only over the subtrees that changed: the others
    /// keep what the last pass made of them.
    void layout();
    /// Lays out when something changed since the last pass (see layout()).
    void ensureLayout() { refresh(); }
    /// The widgets in draw order (last is on top), laid out first when something changed.
    const std::vector<DrawItem>& drawList();
    /// The roots of the draw list, laid out first when something changed.
    const std::vector<RootSpace>& roots();
    /// The object that takes a touch at a screen point (pixels): the topmost touch receiver whose rectangle
    /// and clipping contain the point; null for none. Lays out first when something changed.
    SceneObject* hitTest(Vector2 pixels);
    /// The topmost widget of any kind at a screen point, or null. Lays out first when something changed.
    Widget* widgetAt(Vector2 pixels);
    /// The root space of an object: its topmost enabled UI root's, or world space with the default design
    /// height.
    RootSpace rootSpaceOf(const SceneObject& object) const;
    /// Design height of widgets under no UI root. [Limit: > 0]
    float defaultDesignHeight() const { return defaultDesignHeight_; }
    void setDefaultDesignHeight(float height) { defaultDesignHeight_ = height > 0.0f ? height : 1.0f; }

    // --- pointer events (the input layer's; tests go through UiTesting) ---
    /// A pointer went down at a screen point (pixels, origin bottom-left).
    void pointerDown(int id, Vector2 pixels);
    /// A pointer moved.
    void pointerMove(int id, Vector2 pixels);
    /// A pointer went up.
    void pointerUp(int id, Vector2 pixels);
    /// A pointer was lost: the pressed object gets its release, no click.
    void pointerCancel(int id);
    /// Mouse wheel over a screen point, in wheel steps.
    void wheel(Vector2 pixels, float delta);
    /// A navigation move sent to the selected object.
    void pan(Vector2 delta);
    /// The touch being dispatched right now, else the last one; null before any.
    const Touch* currentTouch() const { return current_; }
    /// The object receiving the event being dispatched, else null.
    SceneObject* currentSender() const { return sender_.get(); }
    /// The selected object (the last one pressed), or null.
    SceneObject* selectedObject() const { return selected_.get(); }
    /// Makes an object the selected one (null: none); sends OnSelect to the old and the new.
    void setSelectedObject(SceneObject* object);
    /// True while any pointer is down.
    bool anyPointerDown() const;
    /// Typed text (UTF-8) for the selected input field; ignored when none is selected.
    void typeText(std::string_view text);
    /// An editing key for the selected input field; ignored when none is selected.
    void pressTextKey(TextKey key);

    /// Movement in pixels after which a press becomes a drag. [Limit: >= 0]
    float dragThreshold = 4.0f;
    /// Unscaled seconds a still press lasts before OnHold. [Limit: > 0]
    float holdSeconds = 0.5f;
    /// Unscaled seconds within which a second click is a double click.
    float doubleClickSeconds = 0.3f;

    // --- text ---
    /// The metric labels measure with (the headless one unless a window installed another).
    const FontMetric& fontMetric() const { return *fontMetric_; }
    void setFontMetric(std::shared_ptr<const FontMetric> metric);
    /// Moves on with every setFontMetric() of any world; labels measure again when it did.
    static std::uint64_t fontSerial() { return s_fontSerial; }
    /// Installs the localization look-up (key to text); bound labels are set again at once.
    void setLocalizer(std::function<std::string(const std::string& key)> localizer);
    /// The text of a key through the localizer; the key itself when none is installed.
    std::string localize(const std::string& key) const;

    // --- sprites and sound ---
    /// The atlases (loaded from "ui/atlases" under the assets folder on first use).
    AtlasLibrary& atlases();
    /// Logs a sprite name that no atlas holds, once per name.
    void reportMissingSprite(const std::string& name);
    /// The interface sound player.
    UiSound& sound() { return sound_; }

    // --- registries (used by the components themselves) ---
    void addWidget(Widget& widget);
    void removeWidget(Widget& widget);
    /// An enabled widget's anchors changed: it joins or leaves the anchored ones.
    void noteAnchors(Widget& widget);
    /// Number of enabled widgets.
    int widgetCount() const { return static_cast<int>(widgets_.size()); }
    void addPanel(Panel& panel);
    void removePanel(Panel& panel);
    void addRoot(UiRoot& root);
    void removeRoot(UiRoot& root);
    /// A follower was switched on (its first time registers it) or off.
    void setFollowerOn(ScreenFollower& follower, bool on);
    void addToggle(Toggle& toggle);
    /// Enabled toggles of a group, in registration order.
    std::vector<Toggle*> togglesInGroup(int group) const;
    void addLocalizedLabel(LocalizedLabel& label);

private:
    /// Lays out when a tree, a root's space or the registries changed since the last pass.
    void refresh();
    /// A layout pass; `reuse`: subtrees unchanged since the last pass keep its results.
    void layoutPass(bool reuse);
    bool changedSinceLayout() const;
    /// Sets drawOrder_ from drawKeys_ (hierarchy order): the items sorted by their keys.
    void sortDrawKeys();
    /// Places the anchored widgets of the trees that changed since the last placement (or all of them
    /// when the registries or a root's space changed), parents before children, as layout() would.
    void placeAnchors();
    /// Places one anchored widget in the space of its topmost root, as the layout pass does.
    void placeAnchored(Widget& widget);
    bool isRegisteredRoot(const SceneObject& object) const;
    /// The device and root sizes that placements depend on, written into `out` (its memory is kept).
    void spaceSignature(std::vector<float>& out) const;
    void dispatchPress(Touch& touch);
    void dispatchRelease(Touch& touch, bool cancelled);
    void checkHolds();
    void updateFollowers();
    void pollInputLayer();
    template <class F>
    void send(SceneObject* target, F&& call);

    std::vector<Widget*> widgets_;
    std::vector<const SceneObject*> widgetObjects_;  // the object of each of widgets_
    std::vector<Widget*> anchoredWidgets_;  // the anchored ones among widgets_
    std::vector<Panel*> panels_;
    std::vector<UiRoot*> uiRoots_;
    std::vector<DrawItem> items_;                // drawList(): visited_ in drawOrder_, copied on demand
    bool drawListBuilt_ = false;                 // items_ holds the last pass's
    std::vector<RootSpace> roots_;
    std::vector<Ref<SceneObject>> rootObjects_;  // the top object of each of roots_
    std::vector<RootSpace> lastRoots_;           // scratch of a pass: the pass before's roots_,
    std::vector<const SceneObject*> lastRootObjects_;  // and its top objects
    std::vector<DrawItem> visited_;              // the last pass's items in hierarchy order
    std::vector<LayoutNode> nodes_;              // the objects it visited, in hierarchy order
    std::vector<float> layoutSpaces_;            // spaceSignature() of the last pass
    std::vector<DrawItem> lastVisited_;          // scratch of a pass: the pass before's visited_,
    std::vector<LayoutNode> lastNodes_;          // and nodes_
    std::vector<DrawKey> drawKeys_;              // scratch of a pass: the draw order
    std::vector<DrawKey> lastDrawKeys_;          // the last sorted pass's keys, in hierarchy order
    std::vector<int> drawOrder_;                 // and the draw order they gave (indices of visited_)
    std::vector<int> panelStarts_;               // scratch of sortDrawKeys(): each panel's first key,
    std::vector<int> panelFill_;                 // where its next key goes,
    std::vector<int> panelDepths_;               // its depth,
    std::vector<std::pair<int, int>> panelOrder_;  // the panels in draw order (depth, number)
    std::vector<DrawKey> groupedKeys_;           // the keys grouped by panel
    std::vector<int> depthCounts_;               // and the keys of one panel by widget depth
    LayoutLookup lookup_;                        // of the last pass
    std::vector<std::pair<const SceneObject*, std::size_t>> lookupOrder_;  // scratch: object, index in widgets_
    std::vector<bool> laidOut_;                  // scratch of a pass: widgets_ placed under a UI root
    bool lookupChanged_ = true;                  // widgets, panels or roots changed since
    std::uint64_t layoutStamp_ = 0;              // transform change stamp taken after the last pass
    bool stale_ = false;                         // widgets or panels came or went since the last pass
    bool fontChanged_ = true;                    // the font changed since
    bool rootsChanged_ = true;                   // roots came or went since
    std::uint64_t placedStamp_ = 0;              // change stamp taken after the last placement of anchors
    bool anchorsChanged_ = true;                 // widgets, roots or the font changed since that placement
    std::vector<float> placedSpaces_;            // spaceSignature() of that placement
    std::vector<float> spaces_;                  // scratch: the signature now (the buffers are swapped)
    std::vector<std::pair<int, Widget*>> anchored_;  // scratch of placeAnchors(): depth, widget
    std::vector<Transform*> chain_;                  // scratch of placeAnchored(): the ancestors
    float defaultDesignHeight_ = 1280.0f;

    std::map<int, Touch> touches_;
    const Touch* current_ = nullptr;
    Touch lastTouch_;
    Ref<SceneObject> sender_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> lastClicked_;
    double lastClickTime_ = -1.0e9;

    std::shared_ptr<const FontMetric> fontMetric_;
    static inline std::uint64_t s_fontSerial = 1;
    std::function<std::string(const std::string&)> localizer_;
    std::unique_ptr<AtlasLibrary> atlases_;
    std::set<std::string> missingSprites_;
    UiSound sound_;

    std::uint64_t nextFollowerNumber_ = 1;
    SwitchedOnList<ScreenFollower> followers_;
    std::vector<Ref<Toggle>> toggles_;
    std::vector<Ref<LocalizedLabel>> localizedLabels_;
};

}  // namespace engine::ui
