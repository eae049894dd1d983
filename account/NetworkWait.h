#pragma once
// The overlay shown while a request the player must wait for is running.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// The network-wait overlay: a dim layer that takes every touch below the message popup, and a
/// message. It keeps no count: one Close hides it whatever number of Open calls came before.
class NetworkWait : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/NetworkWait";

    /// The message label.
    engine::Ref<engine::ui::Label> label_msg;

    /// The overlay, made from "UI/Prefab/NetworkWait" without parent on first use and kept (until its
    /// scene is unloaded).
    static NetworkWait* Instance();

    /// Shows the overlay with `_msg` (a second call while shown only replaces the message).
    void Open(const std::string& _msg);
    /// Hides the overlay.
    void Close();
    /// Whether the overlay is shown.
    bool IsOpen() const;
};
