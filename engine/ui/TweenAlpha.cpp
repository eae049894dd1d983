/*
 * Fades the target found on its object, looked up anew on each read and write, so no pointer to it
 * is stored.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/ui/Panel.h"
#include "engine/ui/SpriteRenderer2D.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

TweenAlpha& TweenAlpha::Begin(SceneObject& object, float duration, float alpha)
{
    TweenAlpha& t = BeginTween<TweenAlpha>(object, duration);
    // The live alpha, so a fade begun halfway through another goes on from what is shown.
    t.from = t.value();
    t.to = alpha;
    return t;
}

float TweenAlpha::value() const
{
    if (const Widget* w = getComponent<Widget>()) {
        return w->alpha();
    }
    if (const Panel* p = getComponent<Panel>()) {
        return p->alpha();
    }
    if (const SpriteRenderer2D* s = getComponent<SpriteRenderer2D>()) {
        return s->color().a;
    }
    return 1.0f;
}

void TweenAlpha::setValue(float alpha)
{
    // The same order as in value, so that Begin reads the alpha of the component that updates
    // write to.
    if (Widget* w = getComponent<Widget>()) {
        w->setAlpha(alpha);
    } else if (Panel* p = getComponent<Panel>()) {
        p->setAlpha(alpha);
    } else if (SpriteRenderer2D* s = getComponent<SpriteRenderer2D>()) {
        Color c = s->color();
        c.a = alpha;
        s->setColor(c);
    }
}

void TweenAlpha::OnUpdate(float eased, bool /*isFinished*/)
{
    setValue(Mathf::LerpUnclamped(from, to, eased));
}

}  // namespace engine::ui
