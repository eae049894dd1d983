/*
 * Creates a map's scenery when its record wakes and destroys it when the record is disabled. The
 * scene block fills in mapName, Awake turns it into a resource path, and list_obj keeps the result
 * for ToggleObject and OnDisable. The name must therefore be set before Awake runs.
 */
#include "play/MapInfo.h"

#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "play/InGameUIMgr.h"

namespace {

bool readMapInfo(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& map = object.addComponent<MapInfo>();
    map.mapName = input.text("mapName");
    for (engine::SceneObject* point : input.objects("m_arrStartPoint")) {
        map.m_arrStartPoint.emplace_back(point);
    }
    return true;
}

const engine::SceneBlockRegistration mapInfoBlock("MapInfo", &readMapInfo);

}  // namespace

MapInfo* MapInfo::Instance()
{
    return dynamic_cast<MapInfo*>(MapInfoBase::Current());
}

void MapInfo::Awake()
{
    MapInfoBase::Awake();
    // A mapName of "Forest" loads "Map/Forest/MapPrefab"; a null result leaves the list empty.
    if (engine::SceneObject* scenery = gameObject().world().instantiate("Map/" + mapName + "/MapPrefab")) {
        list_obj.emplace_back(scenery);
    }
    // A map that wakes behind the power-saving screen stays hidden until the screen closes.
    if (const InGameUIMgr* hud = InGameUIMgr::Instance(); hud != nullptr && hud->IsPowerSaving()) {
        // This must follow the instantiation, since only listed objects are toggled.
        ToggleObject(false);
    }
}

void MapInfo::OnDisable()
{
    for (const auto& obj : list_obj) {
        if (engine::SceneObject* o = obj.get()) {
            gameObject().world().destroy(*o);
        }
    }
    list_obj.clear();
}

void MapInfo::ToggleObject(bool bVisible)
{
    for (const auto& obj : list_obj) {
        if (engine::SceneObject* o = obj.get()) {
            o->setActive(bVisible);
        }
    }
}
