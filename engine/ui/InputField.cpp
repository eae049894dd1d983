/*
 * Edits a UTF-8 value by decoding it to code points, changing those at the caret and encoding it
 * back. Typed events reach it through Update, which hands them to insert, key or setComposition
 * while the field is selected. Edits that alter the value end in changed(), which refreshes the
 * label and then runs onChange; a composition only alters what the label shows.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/TreePath.h"
#include "engine/core/Utf8.h"

namespace engine::ui {

std::unique_ptr<Component> InputField::cloneComponent() const
{
    auto copy = std::make_unique<InputField>(*this);
    copy->selected_ = false;
    copy->composition_.clear();
    // The label is remembered as a path because its copy may not be reachable yet; Awake turns the
    // path into a link. With an empty path the copy keeps the original link.
    copy->labelPath_ = PathBelow(gameObject(), label_ ? &label_->gameObject() : nullptr);
    if (!copy->labelPath_.empty()) {
        copy->label_.reset();
    }
    return copy;
}

void InputField::Awake()
{
    if (SceneObject* o = FindBelow(gameObject(), labelPath_)) {
        label_ = o->getComponent<Label>();
    }
    labelPath_.clear();
}

void InputField::setValue(std::string value)
{
    std::vector<char32_t> cps = Utf8Decode(value);
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) {
        cps.resize(static_cast<std::size_t>(characterLimit));
    }
    std::string cut = Utf8Encode(cps);
    // The caret moves to the end even when the value turns out to be the same; only onChange is
    // skipped then.
    caret_ = static_cast<int>(cps.size());
    if (cut == value_) {
        showValue();
        return;
    }
    value_ = std::move(cut);
    changed();
}

void InputField::setLabel(Label* label)
{
    label_ = label;
    labelPath_.clear();
    showValue();
}

void InputField::setCaret(int caret)
{
    caret_ = std::clamp(caret, 0, static_cast<int>(Utf8Length(value_)));
}

void InputField::setComposition(std::string text)
{
    if (text == composition_) {
        return;
    }
    composition_ = std::move(text);
    showValue();
}

void InputField::insert(std::string_view text)
{
    // The composition ends even if no character of the text is accepted, so the label is refreshed
    // here and not left to changed().
    if (!composition_.empty()) {
        composition_.clear();
        showValue();
    }
    std::vector<char32_t> cps = Utf8Decode(value_);
    std::vector<char32_t> added;
    for (const char32_t cp : Utf8Decode(text)) {
        if (cp == U'\n' || cp == U'\r') {
            continue;
        }
        // With limit 6, value "abcd" and caret 2, inserting "xyz" adds only "xy": the value
        // becomes "abxycd" and the caret 4.
        if (characterLimit > 0 && static_cast<int>(cps.size() + added.size()) >= characterLimit) {
            break;
        }
        added.push_back(cp);
    }
    if (added.empty()) {
        return;
    }
    const auto at = cps.begin() + std::clamp(caret_, 0, static_cast<int>(cps.size()));
    cps.insert(at, added.begin(), added.end());
    caret_ += static_cast<int>(added.size());
    // Value and caret are both final before changed(), since an onChange action may read or set
    // them.
    value_ = Utf8Encode(cps);
    changed();
}

void InputField::key(TextKey key)
{
    std::vector<char32_t> cps = Utf8Decode(value_);
    const int length = static_cast<int>(cps.size());
    // The cases below index with the caret, so it is brought into 0..length first.
    caret_ = std::clamp(caret_, 0, length);
    switch (key) {
    case TextKey::Backspace:
        if (caret_ > 0) {
            // Removes a whole code point, however many bytes it takes: in "abc" with caret 2 this
            // drops "b" and leaves the caret at 1.
            cps.erase(cps.begin() + caret_ - 1);
            --caret_;
            value_ = Utf8Encode(cps);
            changed();
        }
        break;
    case TextKey::Delete:
        // At the end of the value there is nothing to delete, so onChange does not run; Backspace
        // at 0 behaves the same.
        if (caret_ < length) {
            cps.erase(cps.begin() + caret_);
            value_ = Utf8Encode(cps);
            changed();
        }
        break;
    case TextKey::Left:
        caret_ = std::max(0, caret_ - 1);
        break;
    case TextKey::Right:
        caret_ = std::min(length, caret_ + 1);
        break;
    case TextKey::Home:
        caret_ = 0;
        break;
    case TextKey::End:
        caret_ = length;
        break;
    case TextKey::Submit:
        submit();
        break;
    }
}

void InputField::Update()
{
    // Events are left in the input system while the field is not selected.
    if (!selected_) {
        return;
    }
    InputSystem* input = world().findSystem<InputSystem>();
    if (input == nullptr) {
        return;
    }
    // One at a time: a submit may close the window or move the focus, and the rest is then not this field's.
    while (selected_ && isActiveAndEnabled()) {
        const TextInputEvent* next = input->takeTextEvent();
        if (next == nullptr) {
            break;
        }
        const TextInputEvent e = *next;  // a copy: a submit may run anything
        using K = TextInputEvent::Key;
        // The key has already been taken from the queue, so it is used up without effect. Plain
        // text and new composing text still pass, as they end or replace the composition.
        if (e.key != K::None && e.key != K::Composing && !composition_.empty()) {
            continue;  // the input method's own editing of the text it composes
        }
        switch (e.key) {
        case K::None:
            insert(e.text);
            break;
        case K::Composing:
            setComposition(e.text);
            break;
        case K::Backspace:
            key(TextKey::Backspace);
            break;
        case K::Delete:
            key(TextKey::Delete);
            break;
        case K::Left:
            key(TextKey::Left);
            break;
        case K::Right:
            key(TextKey::Right);
            break;
        case K::Home:
            key(TextKey::Home);
            break;
        case K::End:
            key(TextKey::End);
            break;
        case K::Enter:
            key(TextKey::Submit);
            break;
        }
    }
}

void InputField::submit()
{
    // A copy, because an action may change onSubmit while it is being run.
    const std::vector<Action<>> list = onSubmit;
    for (const Action<>& a : list) {
        a();
    }
}

void InputField::OnPress(bool pressed)
{
    if (!pressed || !enabled()) {
        return;
    }
    const std::vector<Action<>> list = onPress;
    for (const Action<>& a : list) {
        a();
    }
}

void InputField::OnSelect(bool selected)
{
    // A disabled field refuses the selection, so Update takes no text for it.
    selected_ = selected && enabled();
    // Text still being composed is dropped on either change of selection; it never joins the
    // value.
    composition_.clear();
    if (selected_) {
        caret_ = static_cast<int>(Utf8Length(value_));
    }
    // Needed on both changes: an empty field swaps between defaultText and an empty label.
    showValue();
}

void InputField::changed()
{
    // The label is set before the actions run, so they find it showing the new value.
    showValue();
    const std::vector<Action<>> list = onChange;
    for (const Action<>& a : list) {
        a();
    }
}

void InputField::showValue()
{
    Label* l = label_.get();
    if (l == nullptr) {
        return;
    }
    // A selected empty field shows no default text, which would look like typed text.
    if (value_.empty() && !selected_) {
        l->setText(defaultText);
    } else if (composition_.empty()) {
        l->setText(value_);
    } else {
        std::vector<char32_t> cps = Utf8Decode(value_);
        const std::vector<char32_t> composing = Utf8Decode(composition_);
        // The composing text goes into a temporary copy only: value "abc", caret 1 and composing
        // "X" show "aXbc" while value() stays "abc".
        cps.insert(cps.begin() + std::clamp(caret_, 0, static_cast<int>(cps.size())), composing.begin(), composing.end());
        l->setText(Utf8Encode(cps));
    }
}

}  // namespace engine::ui
