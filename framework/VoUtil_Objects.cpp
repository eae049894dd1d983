// VoUtil: copies of templates, activation, the main-camera test, label layout and sprite digits.

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/Widget.h"
#include "framework/VoUtil.h"

namespace {

// The offset list may be shorter than the label list; a missing entry counts as 0.
float offsetAt(const std::vector<float>& offsets, std::size_t i)
{
    return i < offsets.size() ? offsets[i] : 0.0f;
}

// Centre-relative factor of a pivot's column: -0.5 left, 0 centre, +0.5 right.
float columnFactor(engine::ui::Pivot pivot)
{
    return engine::ui::PivotOffset(pivot).x - 0.5f;
}

void setLocalX(engine::Transform& t, float x)
{
    engine::Vector3 p = t.localPosition();
    p.x = x;
    t.setLocalPosition(p);
}

// Switches a label to resize freely; true when that changed it.
bool makeResizeFreely(engine::ui::Label& label)
{
    if (label.overflow() == engine::ui::Overflow::ResizeFreely) {
        return false;
    }
    label.setOverflow(engine::ui::Overflow::ResizeFreely);
    return true;
}

// The label must have its final size before its edges are read, so this runs ahead of the edge
// calculation. The pixel-perfect step is taken only when the overflow mode really changed. The
// moved object need not carry a label of its own.
void prepareMovedLabel(engine::ui::Label& label, engine::SceneObject& goMove)
{
    if (makeResizeFreely(label)) {
        label.MakePixelPerfect();
    }
    if (auto* own = goMove.getComponent<engine::ui::Label>()) {
        makeResizeFreely(*own);
    }
}

// Sets each object to `all`, then flips the one at `index` to the opposite. A negative index means
// no exception, and null entries are skipped. The chosen object therefore gets two setActive
// calls, the first with the common value.
template <class Get>
void setAllThenOne(std::size_t count, Get get, bool all, int index)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::SceneObject* o = get(i)) {
            o->setActive(all);
        }
    }
    if (index < 0) {
        return;
    }
    // An index past the end throws, but by then the objects have already been switched.
    VoUtil::Assert(static_cast<std::size_t>(index) < count);
    if (engine::SceneObject* o = get(static_cast<std::size_t>(index))) {
        o->setActive(!all);
    }
}

}  // namespace

// Returns null when the template cannot be instantiated; otherwise the copy is already parented
// and placed.
engine::SceneObject* VoUtil::Get_Clone(std::string_view _path, engine::Transform* _parent,
                                       std::optional<engine::Vector3> _pos, std::optional<engine::Vector3> _scale)
{
    engine::SceneObject* copy = engine::World::current().instantiate(_path);
    if (copy == nullptr) {
        return nullptr;
    }
    Set_Transform_withParent(copy->transform(), _parent, _pos, _scale);
    return copy;
}

// The copy is made in the world of `_obj`, which need not be the current one.
engine::SceneObject* VoUtil::Get_Clone(const engine::SceneObject& _obj, engine::Transform* _parent,
                                       std::optional<engine::Vector3> _pos, std::optional<engine::Vector3> _scale)
{
    engine::SceneObject* copy = _obj.world().clone(_obj);
    if (copy == nullptr) {
        return nullptr;
    }
    Set_Transform_withParent(copy->transform(), _parent, _pos, _scale);
    return copy;
}

// The parent is set first because the local position and scale are relative to it. A value left
// out becomes zero or one, so a clone does not keep the position or scale of its template.
void VoUtil::Set_Transform_withParent(engine::Transform& _tf, engine::Transform* _parent,
                                      std::optional<engine::Vector3> _pos, std::optional<engine::Vector3> _scale)
{
    _tf.setParent(_parent, true);
    _tf.setLocalPosition(_pos.value_or(engine::Vector3::zero()));
    _tf.setLocalScale(_scale.value_or(engine::Vector3::one()));
}

// With three objects and index 1 the result is on, off, on; a negative index leaves them all on.
void VoUtil::ActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _inactiveIndex)
{
    setAllThenOne(_gos.size(), [&](std::size_t i) { return _gos[i].get(); }, true, _inactiveIndex);
}

void VoUtil::ActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _inactiveIndex)
{
    setAllThenOne(_gos.size(), [&](std::size_t i) { return _gos[i]; }, true, _inactiveIndex);
}

// The mirror case: with three objects and index 1 the result is off, on, off.
void VoUtil::InActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _activeIndex)
{
    setAllThenOne(_gos.size(), [&](std::size_t i) { return _gos[i].get(); }, false, _activeIndex);
}

void VoUtil::InActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _activeIndex)
{
    setAllThenOne(_gos.size(), [&](std::size_t i) { return _gos[i]; }, false, _activeIndex);
}

void VoUtil::Activate(engine::SceneObject* _goTarget, bool _bActive)
{
    if (engine::isGone(_goTarget)) {
        return;
    }
    _goTarget->setActive(_bActive);
}

void VoUtil::ActivateCollider(engine::BoxCollider* _collider, bool _bActive)
{
    if (engine::isGone(_collider)) {
        return;
    }
    _collider->setEnabled(_bActive);
}

// Replays the tween from its start: without the reset, an already finished tween would have
// nothing left to play. Objects without a TweenScale are ignored.
void VoUtil::StartTweenScale(engine::SceneObject* _goTarget)
{
    if (engine::isGone(_goTarget)) {
        return;
    }
    auto* tween = _goTarget->getComponent<engine::ui::TweenScale>();
    if (tween == nullptr) {
        return;
    }
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Uses the main camera of the target's own world and tests only its position, not its extent.
// Without a main camera the answer is false.
bool VoUtil::Check_ObjectInMainCamera(const engine::Transform* _target)
{
    if (_target == nullptr) {
        return false;
    }
    const engine::Camera* camera = engine::Camera::main(_target->gameObject().world());
    return camera != nullptr && camera->IsInViewport(_target->position());
}

// The edge is in the parent's local coordinates and ignores the widget's scale. At x = 100 with
// width 40 and a centre pivot (0.5), the left edge is 80 and the right edge from the next method
// 120.
float VoUtil::GetLabelLeftPosition(const engine::ui::Widget& widget)
{
    return widget.transform().localPosition().x - widget.pivotOffset().x * widget.width();
}

float VoUtil::GetLabelRightPosition(const engine::ui::Widget& widget)
{
    return widget.transform().localPosition().x + (1.0f - widget.pivotOffset().x) * widget.width();
}

// Lays the widgets out as one row and aligns that row to targetpos.x by `pivot`. The first pass
// fixes sizes and sums the row width, the second places each widget, since no position is known
// before the total is. Only x is written; y and z stay as they were.
void VoUtil::SetLabelsAtPos(engine::ui::Pivot pivot, const std::vector<engine::ui::Widget*>& _labels,
                            const std::vector<float>& _offsets, engine::Vector3 targetpos)
{
    // 0 for a left pivot, -0.5 for centre and -1 for right: the share of the row width that lies
    // left of the target.
    const float a = -engine::ui::PivotOffset(pivot).x;
    float rowWidth = 0.0f;
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        engine::ui::Widget* w = _labels[i];
        if (engine::isGone(w)) {
            continue;
        }
        if (auto* label = dynamic_cast<engine::ui::Label*>(w)) {
            makeResizeFreely(*label);
        }
        // With a left pivot the local x is the widget's left edge, which the running sum in the
        // second pass relies on.
        w->setPivot(engine::ui::Pivot::Left);
        rowWidth += offsetAt(_offsets, i) + w->transform().localScale().x * w->width();
    }
    float running = 0.0f;
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        engine::ui::Widget* w = _labels[i];
        if (engine::isGone(w)) {
            continue;
        }
        // Offset i is the gap after widget i. Widths 40 and 60 at scale 1, offsets {10} and a
        // centre pivot give a row of 110: the first widget sits at -55 from the target, the second
        // at -55 + 10 + 40 = -5, ending at +55.
        setLocalX(w->transform(), targetpos.x + a * rowWidth + running);
        running += offsetAt(_offsets, i) + w->transform().localScale().x * w->width();
    }
}

// Puts two labels side by side with fSpace between them and aligns the pair to _pos. Each label
// keeps its own pivot, and scale is not counted. An alignment other than Left or Right centres the
// pair.
void VoUtil::SituateTwoLabel(engine::Vector3 _pos, engine::ui::Label& _label1, engine::ui::Label& _label2, float fSpace,
                             engine::ui::TextAlignment _align)
{
    // Both overflow modes must be settled before the widths are read below.
    makeResizeFreely(_label1);
    makeResizeFreely(_label2);
    const float c1 = columnFactor(_label1.pivot());
    const float c2 = columnFactor(_label2.pivot());
    const float w1 = _label1.width();
    const float w2 = _label2.width();
    const float total = w1 + w2 + fSpace;
    float d = 0.0f;
    if (_align == engine::ui::TextAlignment::Left) {
        d = 0.5f;
    } else if (_align == engine::ui::TextAlignment::Right) {
        d = -0.5f;
    }
    // The c * w term moves from a label's centre to its pivot; the rest places the centre. Widths
    // 40 and 60, space 10 and centre pivots give x1 = -35 and x2 = 25, spanning -55 to -15 and -5
    // to 55. Left alignment adds 55, so the pair starts at _pos.x.
    const float x1 = _pos.x + c1 * w1 - w2 / 2.0f - fSpace / 2.0f + d * total;
    const float x2 = _pos.x + c2 * w2 + w1 / 2.0f + fSpace / 2.0f + d * total;
    _label1.transform().setLocalPosition({x1, _pos.y, _pos.z});
    _label2.transform().setLocalPosition({x2, _pos.y, _pos.z});
}

// Places the object's x fSpace before the label's left edge: an edge at 80 and a space of 5 give
// 75. The two must share a parent for this to line up, because both positions are local.
void VoUtil::MoveObjectByLabelFrontPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace)
{
    prepareMovedLabel(_label, _goMove);
    setLocalX(_goMove.transform(), GetLabelLeftPosition(_label) - fSpace);
}

// The counterpart on the right edge: an edge at 120 and a space of 5 give 125. The same shared
// parent is needed.
void VoUtil::MoveObjectByLabelBackPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace)
{
    prepareMovedLabel(_label, _goMove);
    setLocalX(_goMove.transform(), GetLabelRightPosition(_label) + fSpace);
}

// Digits are filled from the last one backwards, so sprites[0] shows the ones. For 305 the first
// three sprites get the given text followed by 5, 0 and 3, and further sprites are disabled. Too
// few sprites throw before any of them is changed.
void VoUtil::ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix)
{
    const std::string text = std::to_string(number);
    Assert(sprites.size() >= text.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        engine::ui::Sprite* sprite = sprites[i];
        if (engine::isGone(sprite)) {
            continue;
        }
        if (i < text.size()) {
            sprite->setEnabled(true);
            sprite->setSpriteName(filename_subfix + text[text.size() - 1 - i]);
        } else {
            sprite->setEnabled(false);
        }
    }
}

// The comma is enabled from four characters on, so 999 hides it and 1000 shows it.
void VoUtil::ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix,
                           engine::ui::Sprite* comma)
{
    ImageFontUtil(number, sprites, filename_subfix);
    if (engine::isGone(comma)) {
        return;
    }
    comma->setEnabled(std::to_string(number).size() > 3);
}

// Keeps the sprite's atlas if it already has the name; otherwise the first atlas in list order
// that has it is taken, set before the name. If none has it, the name is still set. A null list
// leaves the sprite untouched.
void VoUtil::SetUISpriteNameInAtlasSets(engine::ui::Sprite& sprite, const std::string& _name,
                                        const std::vector<std::shared_ptr<engine::ui::Atlas>>* sets)
{
    if (sets == nullptr) {
        return;
    }
    const std::shared_ptr<engine::ui::Atlas>& own = sprite.atlas();
    if (!own || !own->contains(_name)) {
        for (const std::shared_ptr<engine::ui::Atlas>& atlas : *sets) {
            if (atlas && atlas->contains(_name)) {
                sprite.setAtlas(atlas);
                break;
            }
        }
    }
    sprite.setSpriteName(_name);
}

// Logs one line for each empty component slot, so an object with two of them is named twice.
void VoUtil::CheckMissingComponent()
{
    for (const engine::SceneObject* object : engine::World::current().allObjects(true)) {
        for (const auto& component : object->components()) {
            if (!component) {
                LogError("Missing Component in GO: {0}", object->name());
            }
        }
    }
}

// Compares one fresh reading with `prev` and reports a difference. Nothing is remembered here: the
// caller has to store the new value, for instance in onChange, or the same change is reported on
// the next poll. The comparison is exact, without tolerance.
void VoUtil::PollingToEvent(float prev, const std::function<float()>& getter,
                            const std::function<void(float, float)>& onChange)
{
    if (!getter) {
        return;
    }
    const float value = getter();
    if (value != prev && onChange) {
        onChange(prev, value);
    }
}
