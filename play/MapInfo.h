#pragma once
// The record every map scene carries: its scenery and the party's start point of each stage.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/MapInfoBase.h"

/// A map scene's record; registered when it wakes. Scene block "MapInfo": { "mapName": "...",
/// "m_arrStartPoint": ["<object path>", ...] }.
class MapInfo : public MapInfoBase {
public:
    /// Selects the scenery resource "Map/" + mapName + "/MapPrefab".
    std::string mapName;
    /// What the map instantiated: its scenery.
    std::vector<engine::Ref<engine::SceneObject>> list_obj;

    /// The record of the loaded map scene, or null.
    static MapInfo* Instance();

    /// Registers the record and instantiates the scenery without a parent (hidden behind the power-saving screen).
    void Awake() override;
    /// Destroys the scenery (its scene unloads).
    void OnDisable() override;
    void ToggleObject(bool bVisible) override;
};
