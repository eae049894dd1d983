#pragma once
// A virtual thumb stick of widgets: a knob that follows the finger within a radius and springs back
// when released, widgets that brighten while touched and dim after a pause, an optional relay stick
// that mirrors this one, a message on each press and four events that report the drag.
//
// Nothing steers with it: its events fire whether or not anything listens.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/Widget.h"
#include "framework/VoEvent.h"

/// The stick. Touch positions are world positions of the widget space with z = 0.
class UIJoystick : public engine::Component, public engine::ui::EventHandler {
public:
    /// Spring of the knob's return.
    static constexpr float SpringPower = 1000.0f;
    static constexpr float SpringDamping = 20.0f;
    /// Seconds of the brightening and of the dimming tweens.
    static constexpr float BrightenSeconds = 0.1f;
    static constexpr float DimSeconds = 0.5f;

    /// The knob.
    engine::Ref<engine::SceneObject> target;
    /// Per-axis factor applied to drags, in the knob's own frame.
    engine::Vector3 scale = engine::Vector3(1.0f, 1.0f, 1.0f);
    /// Largest distance of the knob from its parent's origin, in the parent's local units.
    float radius = 40.0f;
    /// A press moves the stick's centre to the finger.
    bool centerOnPress = true;
    /// The centre (world position) the knob rests at and springs back to.
    engine::Vector3 userInitTouchPos;
    /// Knob offsets shorter than this snap to the centre.
    float deadZone = 2.0f;
    /// Widget alpha when idle.
    float fadeOutAlpha = 0.2f;
    /// Seconds after a release (or enable) before the widgets dim.
    float fadeOutDelay = 1.0f;
    std::vector<engine::Ref<engine::ui::Widget>> widgetsToFade;
    /// Objects moved to the centre (the stick's base).
    std::vector<engine::Ref<engine::SceneObject>> widgetsToCenter;
    /// A press sends its message while the frame's time step is below this.
    float doubleTapTimeWindow = 0.5f;
    engine::Ref<engine::SceneObject> doubleTapMessageTarget;
    std::string doubleTabMethodeName;
    engine::Vector3 m_vPressPos;
    engine::Vector3 m_vOldPos;
    engine::Vector3 m_vCurrentPos;
    /// The object carrying the relay stick.
    engine::Ref<engine::SceneObject> RelayTarget;
    /// The relay stick, taken from RelayTarget when the stick wakes.
    engine::Ref<UIJoystick> RelayJoyStick;
    /// The spring's velocity.
    engine::Vector3 m_vSpringSpeed;

    /// Every drag step: the drag vector (Vector2).
    VoEvent eventTouch;
    /// Every drag step: the drag vector normalised.
    VoEvent eventTouchDirection;
    /// Every drag step: the knob's local position normalised, as (x, y).
    VoEvent eventStickDirection;
    /// A release, without argument.
    VoEvent eventTouchEnd;

    // --- the toolkit's input ---
    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

    // --- the same gestures at touch positions (world, z = 0) ---
    void PressAt(engine::Vector3 position);
    void DragTo(engine::Vector3 position);
    void Release();

    // --- what the relay does when the main stick does it ---
    void SetRelayToPressOn();
    void SetRelayToPressOff() { Release(); }
    void SetRelayToDrag(engine::Vector3 vGap);
    void RelayEnable() { ResetToCentre(true); }
    void SpringStep();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// The touch being handled as a world position with z = 0.
    engine::Vector3 TouchPosition() const;
    /// A drag from A to B through the knob's frame and `scale`.
    engine::Vector3 ConvertDrag(engine::Vector3 from, engine::Vector3 to) const;
    /// The knob moves by `gap`, then snaps inside the dead zone or stops on the radius.
    void MoveKnob(engine::Vector3 gap);
    void SendDragStep(engine::Vector3 v);
    void SendPressMessage();
    void CentreWidgets(engine::Vector3 position);
    void TweenWidgets(float seconds, engine::Color color, bool easeIn);
    /// Knob and base to the centre, no touch, and the fades start (enable).
    void ResetToCentre(bool fades);
    void StartRoutine(engine::Routine routine);
    engine::Routine FadeIn();
    engine::Routine FadeOut();

    /// A spring step that changed nothing: its inputs, and the stamp after it. While the knob and its
    /// ancestors stay put and the inputs are the same, the next step would change nothing again.
    struct SpringRest {
        const engine::SceneObject* knob = nullptr;
        const void* physics = nullptr;
        std::uint64_t stamp = 0;
        engine::Vector3 centre;
        engine::Vector3 speed;
        float step = 0.0f;
    };
    bool AtRest(const engine::SceneObject& knob, const void* physics, float step) const;
    SpringRest m_SpringRest;
};

/// The bridge through which a HUD subscribes to the stick.
class UIJoyStickController : public engine::Component {
public:
    engine::Ref<UIJoystick> m_pJoystick;
    /// Subscribes the move handler to the knob direction and the end handler to the release.
    void SetJoyStickEvent(const VoEventHandler& pTouchMove, const VoEventHandler& pTouchEnd);
};
