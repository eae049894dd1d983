/*
 * Writes text into rows of labels and blanks them again, treating a missing label as nothing to
 * do. Clearing goes through Set_Value just as filling does, so the columns of a row are blanked
 * together.
 */
#include "growth/Menu_Common.h"

namespace {

void Show(engine::ui::Label* label, const std::string& text)
{
    if (label != nullptr) {
        label->setText(text);
    }
}

engine::ui::Label* At(const std::vector<Menu_Common::LabelRef>& labels, std::size_t i)
{
    return i < labels.size() ? labels[i].get() : nullptr;
}

}  // namespace

void Menu_Common::Set_Value(bool _set, engine::ui::Label* _title, engine::ui::Label* _value, engine::ui::Label* _valuenext,
                            const std::string& _strTitle, const std::string& _strText, const std::string& _strNextText)
{
    Show(_title, _set ? _strTitle : std::string());
    Show(_value, _set ? _strText : std::string());
    Show(_valuenext, _set ? _strNextText : std::string());
}

// The title lists set the row count; where a value list is shorter, At yields null and that column
// is skipped.
void Menu_Common::Initiate_Value()
{
    for (std::size_t i = 0; i < labels_equipeffect_title.size(); ++i) {
        Set_Value(false, At(labels_equipeffect_title, i), At(labels_equipeffect_value, i),
                  At(labels_equipeffect_valuenext, i), {}, {}, {});
    }
    for (std::size_t i = 0; i < labels_collectioneffect_title.size(); ++i) {
        Set_Value(false, At(labels_collectioneffect_title, i), At(labels_collectioneffect_value, i), nullptr, {}, {}, {});
    }
}
