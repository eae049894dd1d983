#include "play/InGameMenu.h"

#include "engine/core/SceneObject.h"

InGameMenu* InGameMenu::Instance()
{
    return dynamic_cast<InGameMenu*>(InGameMenuBase::Current());
}

void InGameMenu::OnClick_What()
{
    gameObject().setActive(false);
}
