/*
 * Writes the looked-up text of a key into the Label on the same object. Until Start has run,
 * setKey and OnEnable leave the label alone.
 */
#include "engine/ui/LocalizedLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LocalizedLabel::setKey(std::string key)
{
    key_ = std::move(key);
    if (started_) {
        localize();
    }
}

void LocalizedLabel::localize()
{
    // The isDestroyed test keeps a detached binding from overwriting the text it left behind.
    if (key_.empty() || isDestroyed()) {
        return;
    }
    if (Label* label = getComponent<Label>()) {
        label->setText(world().system<UiSystem>().localize(key_));
    }
}

void LocalizedLabel::detach()
{
    world().destroy(*this);
}

void LocalizedLabel::OnEnable()
{
    world().system<UiSystem>().addLocalizedLabel(*this);
    if (started_) {
        localize();
    }
}

void LocalizedLabel::Start()
{
    started_ = true;
    localize();
}

}  // namespace engine::ui
