#pragma once
// A label that shows the text of a fixed localisation key.

#include <string>

#include "engine/core/Component.h"

/// Sets the text label on its object to its key's text once, when the object starts.
class MyLocalization : public engine::Component {
public:
    MyLocalization() = default;
    explicit MyLocalization(std::string key) : Key(std::move(key)) {}

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MyLocalization>(*this); }

    /// The localisation key, set on the screen's resource.
    std::string Key;

    /// Writes Table_Localization's text of Key into the label; not refreshed later.
    void Start() override;
};
