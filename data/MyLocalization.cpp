/*
 * Fills the label on the same object once at start; without a label, the key is never looked up.
 */
#include "data/MyLocalization.h"

#include "data/Table_Localization.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

void MyLocalization::Start()
{
    engine::ui::Label* label = getComponent<engine::ui::Label>();
    if (label == nullptr) {
        return;
    }
    label->setText(Table_Localization::GetStringOrMissing(Key));
}
