/*
 * Moves an on-screen stick knob with the touch, springs it back when idle and reports the motion
 * through events. A press stores the touch point, drags move the knob and fire the events, and a
 * release zeroes the touch positions. Old and current position both at Zero mean idle, which is
 * what lets Update run the spring. A second stick can be linked as a relay and then receives
 * press, drag and release from this one. Fades run as routines that a new press cancels.
 */
#include "combat/actions/UIJoystick.h"

#include <bit>

#include "engine/core/World.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UiSystem.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoPhysicsSGT.h"

namespace {

// Besides the origin this value means "no touch" in the position fields.
const engine::Vector3 Zero;

engine::Vector2 Flat(engine::Vector3 v)
{
    return {v.x, v.y};
}

bool SameBits(float a, float b)
{
    // Stricter than ==, since 0.0 and -0.0 differ here, while a NaN equals its own bit pattern.
    // Equal bits mean a repeated calculation gets exactly the same input.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(engine::Vector3 a, engine::Vector3 b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace

// ------------------------------------------------------------------------------------ life cycle

void UIJoystick::Awake()
{
    // The centre is needed before Start, because OnEnable already resets the knob to it.
    if (engine::SceneObject* knob = target.get()) {
        userInitTouchPos = knob->transform().position();
    }
    if (engine::SceneObject* relay = RelayTarget.get()) {
        RelayJoyStick = relay->getComponent<UIJoystick>();
    }
}

void UIJoystick::Start()
{
    // Read again because the knob may have been placed elsewhere since Awake.
    if (engine::SceneObject* knob = target.get()) {
        userInitTouchPos = knob->transform().position();
    }
    StartRoutine(FadeOut());
}

void UIJoystick::OnEnable()
{
    if (gameObject().activeInHierarchy()) {
        ResetToCentre(true);
    }
}

void UIJoystick::OnDisable()
{
    // Puts the knob back at once, as no Update will spring it home while the component is
    // disabled.
    if (engine::SceneObject* knob = target.get()) {
        knob->transform().setPosition(userInitTouchPos);
    }
    CentreWidgets(userInitTouchPos);
}

void UIJoystick::Update()
{
    SpringStep();
}

void UIJoystick::ResetToCentre(bool fades)
{
    if (engine::SceneObject* knob = target.get()) {
        knob->transform().setPosition(userInitTouchPos);
    }
    CentreWidgets(userInitTouchPos);
    // Marks the stick idle, so a touch cut short by a reset no longer holds the spring back.
    m_vOldPos = Zero;
    m_vCurrentPos = Zero;
    if (fades) {
        // The two routines overlap by design: the widgets brighten after one frame, and the other
        // routine dims them once its delay is over.
        StartRoutine(FadeIn());
        StartRoutine(FadeOut());
    }
    if (UIJoystick* relay = RelayJoyStick.get()) {
        relay->RelayEnable();
    }
}

bool UIJoystick::AtRest(const engine::SceneObject& knob, const void* physics, float step) const
{
    // Each input of the spring is compared, and the change stamp covers moves of the knob made
    // elsewhere. One difference is enough to make the spring run again.
    const SpringRest& rest = m_SpringRest;
    return rest.knob == &knob && rest.physics == physics && SameBits(rest.step, step) &&
           SameBits(rest.centre, userInitTouchPos) && SameBits(rest.speed, m_vSpringSpeed) &&
           !knob.transform().placementChangedSince(rest.stamp);
}

void UIJoystick::SpringStep()
{
    engine::SceneObject* knob = target.get();
    if (knob != nullptr && m_vOldPos == Zero && m_vCurrentPos == Zero) {
        // An idle knob rests where the spring leaves it: a step of the same inputs would give the same
        // nothing, so it is not worked out again (its world pose goes through every widget above it).
        VoPhysicsSGT* physics = Single::Physics();
        const float step = static_cast<float>(physics->world().clock().fixedDeltaTime());
        if (!AtRest(*knob, physics, step)) {
            engine::Transform& placement = knob->transform();
            // Speed and local position are kept from before the step, because CalculationSpring
            // also updates m_vSpringSpeed.
            const engine::Vector3 speed = m_vSpringSpeed;
            const engine::Vector3 local = placement.localPosition();
            placement.setPosition(
                physics->CalculationSpring(userInitTouchPos, placement.position(), m_vSpringSpeed, SpringPower, SpringDamping));
            const bool still = SameBits(speed, m_vSpringSpeed) && SameBits(local, placement.localPosition());
            // Cleared first, so a step that still moved something leaves no old rest record
            // behind.
            m_SpringRest = SpringRest{};
            if (still) {
                // The stamp is taken after the knob was written; an earlier one would count this
                // step's own write as a change.
                m_SpringRest = SpringRest{knob, physics, engine::Transform::takeChangeStamp(), userInitTouchPos, speed, step};
            }
        }
    }
    // This call recurses along the relays, so they must not be linked in a ring.
    if (UIJoystick* relay = RelayJoyStick.get()) {
        relay->SpringStep();
    }
}

// ------------------------------------------------------------------------------------ input

void UIJoystick::OnPress(bool pressed)
{
    if (pressed) {
        PressAt(TouchPosition());
    } else {
        Release();
    }
}

void UIJoystick::OnDrag(engine::Vector2 delta)
{
    // An event without movement would otherwise add the offset since the press to the knob once
    // more.
    if (delta == engine::Vector2()) {
        return;
    }
    DragTo(TouchPosition());
}

engine::Vector3 UIJoystick::TouchPosition() const
{
    engine::ui::UiSystem& ui = world().system<engine::ui::UiSystem>();
    const engine::ui::Touch* touch = ui.currentTouch();
    if (touch == nullptr) {
        return Zero;
    }
    // Goes from screen to the widget root's space and from there to world space. Dropping z keeps
    // the knob in its plane.
    const engine::Vector2 root = ui.rootSpaceOf(gameObject()).screenToRoot(touch->position);
    const engine::Vector3 point = ui.rootSpaceOf(gameObject()).rootToWorld({root.x, root.y, 0.0f});
    return {point.x, point.y, 0.0f};
}

void UIJoystick::PressAt(engine::Vector3 position)
{
    if (!target) {
        return;
    }
    // Ends a waiting FadeOut, which would otherwise dim the widgets in the middle of the touch. It
    // has to precede the brightening.
    stopAllRoutines();
    SendPressMessage();
    TweenWidgets(BrightenSeconds, engine::Color::white(), true);
    // The touch point becomes the new rest position and stays so after the release, so the knob
    // later springs back to it.
    if (centerOnPress) {
        userInitTouchPos = position;
    }
    CentreWidgets(userInitTouchPos);
    m_vPressPos = position;
    // Both positions start at the touch point, so the first drag step is measured from there.
    m_vOldPos = position;
    m_vCurrentPos = position;
    if (UIJoystick* relay = RelayJoyStick.get()) {
        relay->SetRelayToPressOn();
    }
}

void UIJoystick::DragTo(engine::Vector3 position)
{
    if (!target) {
        return;
    }
    m_vOldPos = m_vCurrentPos;
    m_vCurrentPos = position;
    // With no earlier position the old one is set to the current, so the relay gets a zero step
    // instead of a jump from the origin.
    if (m_vOldPos == Zero) {
        m_vOldPos = m_vCurrentPos;
    }
    // The knob advances by the whole offset since the press at every step, until the radius holds it.
    const engine::Vector3 gap = ConvertDrag(m_vPressPos, m_vCurrentPos);
    // With a scale of 1, a press at x 100 and drags to 103 and 105 give gaps of 3 and 5 here,
    // while the relay is sent the steps 3 and 2.
    MoveKnob(gap);
    SendDragStep(gap);
    if (UIJoystick* relay = RelayJoyStick.get()) {
        relay->SetRelayToDrag(ConvertDrag(m_vOldPos, m_vCurrentPos));
    }
}

void UIJoystick::Release()
{
    CentreWidgets(userInitTouchPos);
    // The knob itself is not moved here; zeroing the positions lets the spring carry it home over
    // the next updates.
    m_vOldPos = Zero;
    m_vCurrentPos = Zero;
    m_vPressPos = Zero;
    StartRoutine(FadeOut());
    // Raised after the state is cleared, so a handler already finds the stick idle.
    eventTouchEnd.CallBack(this);
    if (UIJoystick* relay = RelayJoyStick.get()) {
        relay->SetRelayToPressOff();
    }
}

void UIJoystick::SetRelayToPressOn()
{
    stopAllRoutines();
    SendPressMessage();
    TweenWidgets(BrightenSeconds, engine::Color::white(), true);
    // A relay has no touch of its own. It starts at its rest position and adds up the steps it is
    // sent.
    m_vOldPos = userInitTouchPos;
    m_vCurrentPos = userInitTouchPos;
    CentreWidgets(userInitTouchPos);
}

void UIJoystick::SetRelayToDrag(engine::Vector3 vGap)
{
    m_vOldPos = m_vCurrentPos;
    m_vCurrentPos += vGap;
    if (target) {
        MoveKnob(vGap);
    }
    SendDragStep(vGap);
}

// ------------------------------------------------------------------------------------ knob

engine::Vector3 UIJoystick::ConvertDrag(engine::Vector3 from, engine::Vector3 to) const
{
    engine::Vector3 d = to - from;
    const engine::SceneObject* knob = target.get();
    if (knob != nullptr && (d.x != 0.0f || d.y != 0.0f)) {
        engine::Vector3 local = knob->transform().inverseTransformDirection(d);
        // Scaling happens in the knob's own axes, so a factor of 0 locks an axis: on an unrotated
        // knob the offset (3, 4) with scale (1, 0, 1) becomes (3, 0).
        local = {local.x * scale.x, local.y * scale.y, local.z * scale.z};
        d = knob->transform().transformDirection(local);
    }
    return {d.x, d.y, 0.0f};
}

void UIJoystick::MoveKnob(engine::Vector3 gap)
{
    engine::Transform& knob = target->transform();
    knob.setPosition(knob.position() + gap);
    engine::Vector3 local = knob.localPosition();
    // The length is measured from the parent's origin. With a dead zone of 5 and a radius of 50, a
    // length of 3 snaps to the centre, 30 is kept and 80 is cut to 50 in the same direction.
    const float length = local.magnitude();
    if (length < deadZone) {
        local = Zero;
    } else if (length > radius) {
        local = local.normalized() * radius;
    }
    knob.setLocalPosition(local);
}

void UIJoystick::SendDragStep(engine::Vector3 v)
{
    eventTouch.CallBack(this, Flat(v));
    eventTouchDirection.CallBack(this, Flat(v).normalized());
    // Reads the knob after the move, so callers must run MoveKnob first. This event carries the
    // knob's direction from the centre, the two before it the latest step.
    const engine::Vector3 local = target ? target->transform().localPosition() : Zero;
    eventStickDirection.CallBack(this, Flat(local).normalized());
}

void UIJoystick::SendPressMessage()
{
    engine::SceneObject* receiver = doubleTapMessageTarget.get();
    if (world().clock().deltaTime() < doubleTapTimeWindow && receiver != nullptr && !doubleTabMethodeName.empty()) {
        receiver->sendMessage(doubleTabMethodeName);
    }
}

void UIJoystick::CentreWidgets(engine::Vector3 position)
{
    for (const engine::Ref<engine::SceneObject>& ref : widgetsToCenter) {
        if (engine::SceneObject* object = ref.get()) {
            object->transform().setPosition(position);
        }
    }
}

// ------------------------------------------------------------------------------------ fades

void UIJoystick::StartRoutine(engine::Routine routine)
{
    // Requests on an inactive object are dropped, so a stick released while hidden starts no fade.
    if (gameObject().activeInHierarchy()) {
        startRoutine(std::move(routine));
    }
}

void UIJoystick::TweenWidgets(float seconds, engine::Color color, bool easeIn)
{
    for (const engine::Ref<engine::ui::Widget>& ref : widgetsToFade) {
        if (engine::ui::Widget* widget = ref.get()) {
            engine::ui::TweenColor& tween = engine::ui::TweenColor::Begin(widget->gameObject(), seconds, color);
            // Set on the tween that Begin returns, so each fade chooses its own curve.
            tween.method = easeIn ? engine::ui::TweenMethod::EaseIn : engine::ui::TweenMethod::EaseOut;
        }
    }
}

engine::Routine UIJoystick::FadeIn()
{
    for (const engine::Ref<engine::ui::Widget>& ref : widgetsToFade) {
        if (engine::ui::Widget* widget = ref.get()) {
            engine::Color dim = widget->color();
            // Only the alpha changes at once; the widget keeps its colour.
            dim.a = fadeOutAlpha;
            widget->setColor(dim);
        }
    }
    // Lets one frame pass with the dim widgets before the brightening starts.
    co_await engine::WaitNextFrame{};
    TweenWidgets(BrightenSeconds, engine::Color::white(), true);
}

engine::Routine UIJoystick::FadeOut()
{
    // A press during this wait stops the routine, so the stick stays bright.
    co_await Single::Coroutine()->InvokeToWaitTime(nullptr, fadeOutDelay);
    // One colour for all: the first widget's, taken once.
    engine::Color dim = engine::Color::white();
    for (const engine::Ref<engine::ui::Widget>& ref : widgetsToFade) {
        if (const engine::ui::Widget* widget = ref.get()) {
            dim = widget->color();
            break;
        }
    }
    dim.a = fadeOutAlpha;
    TweenWidgets(DimSeconds, dim, false);
}

// ------------------------------------------------------------------------------------ bridge

void UIJoyStickController::SetJoyStickEvent(const VoEventHandler& pTouchMove, const VoEventHandler& pTouchEnd)
{
    if (UIJoystick* stick = m_pJoystick.get()) {
        // Move handlers are tied to the knob's direction from the centre, not to the drag step, so
        // a slight backward drag does not reverse the reported direction while the knob stays on
        // the same side.
        stick->eventStickDirection.Add(pTouchMove, false);
        stick->eventTouchEnd.Add(pTouchEnd, false);
    }
}
