#pragma once
// Binds a label's text to a localization key: the text is set from the key when the label starts.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {

/// Sets the Label on its object from a localization key (through UiSystem::localize) when it starts, when
/// it is enabled again and when the localizer changes. Detaching removes the binding and keeps the text.
class LocalizedLabel : public Component {
public:
    LocalizedLabel() = default;
    explicit LocalizedLabel(std::string key) : key_(std::move(key)) {}
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<LocalizedLabel>(*this); }

    const std::string& key() const { return key_; }
    /// Changes the key; a started binding sets the text at once.
    void setKey(std::string key);
    /// Sets the label's text from the key now (nothing without a label or with an empty key).
    void localize();
    /// Removes the binding (this component); the label keeps its text and later look-ups leave it alone.
    void detach();
    /// True once Start has run.
    bool started() const { return started_; }

    void OnEnable() override;
    void Start() override;

private:
    std::string key_;
    bool started_ = false;
};

}  // namespace engine::ui
