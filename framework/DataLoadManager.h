#pragma once
// Loads textures from the build's streaming assets into texture widgets.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/TextureWidget.h"

/// One per scene, made on first use.
class DataLoadManager : public engine::Component {
public:
    /// The streaming-assets folder as a request address (the build's assets folder).
    static constexpr std::string_view kStreamingAssets = "file:";

    /// The manager of the current scene; a new object "DataLoadManager" carrying it when there is none.
    static DataLoadManager* Instance();

    /// Starts loading the file at the streaming-assets folder + "/" + `_path` and, once the request has
    /// completed, gives it to `_tex` when that still exists. The request's result is not checked (a failed
    /// load gives the widget the failed request's texture). Paths leaving the folder are refused by the
    /// request.
    void Load_Texure_fromStreamingAsset(engine::ui::TextureWidget* _tex, const std::string& _path);

    void Awake() override;

private:
    engine::Routine loadTexture(engine::Ref<engine::ui::TextureWidget> tex, std::string url);
};
