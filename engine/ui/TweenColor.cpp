/*
 * Blends the colour of the widget or world sprite found on its object, taking its start from the
 * live colour in Begin.
 */
#include "engine/ui/TweenColor.h"

#include "engine/ui/SpriteRenderer2D.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

TweenColor& TweenColor::Begin(SceneObject& object, float duration, Color color)
{
    TweenColor& t = BeginTween<TweenColor>(object, duration);
    t.from = t.value();
    t.to = color;
    return t;
}

Color TweenColor::value() const
{
    if (const Widget* w = getComponent<Widget>()) {
        return w->color();
    }
    if (const SpriteRenderer2D* s = getComponent<SpriteRenderer2D>()) {
        return s->color();
    }
    return Color::white();
}

void TweenColor::setValue(Color color)
{
    // The widget wins, as in value; with neither component the write does nothing.
    if (Widget* w = getComponent<Widget>()) {
        w->setColor(color);
    } else if (SpriteRenderer2D* s = getComponent<SpriteRenderer2D>()) {
        s->setColor(color);
    }
}

void TweenColor::OnUpdate(float eased, bool /*isFinished*/)
{
    const Color a = from;
    const Color b = to;
    // Each channel blends by itself: red from 1 to 0.2 at eased 0.25 gives 0.8, and alpha is
    // treated alike.
    setValue({Mathf::LerpUnclamped(a.r, b.r, eased), Mathf::LerpUnclamped(a.g, b.g, eased),
              Mathf::LerpUnclamped(a.b, b.b, eased), Mathf::LerpUnclamped(a.a, b.a, eased)});
}

}  // namespace engine::ui
