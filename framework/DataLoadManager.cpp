/*
 * Requests a streaming-assets file, waits for it in a routine and then names the widget's texture
 * by the request's address. Instance creates the manager when none is registered.
 */
#include "framework/DataLoadManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "framework/Registered.h"

DataLoadManager* DataLoadManager::Instance()
{
    engine::Ref<DataLoadManager>& ins = Registered<DataLoadManager>::ref();
    if (!ins) {
        engine::SceneObject& object = engine::World::current().createObject("DataLoadManager");
        ins = &object.addComponent<DataLoadManager>();
    }
    return ins.get();
}

void DataLoadManager::Awake()
{
    // The first manager registered keeps the place; a later one does not replace it.
    if (Registered<DataLoadManager>::get() == nullptr) {
        Registered<DataLoadManager>::set(this);
    }
}

void DataLoadManager::Load_Texure_fromStreamingAsset(engine::ui::TextureWidget* _tex, const std::string& _path)
{
    startRoutine(loadTexture(engine::Ref<engine::ui::TextureWidget>(_tex), std::string(kStreamingAssets) + "/" + _path));
}

// Parameters are taken by value because the routine outlives the call that started it. The Ref
// shows whether the widget was destroyed during the wait.
engine::Routine DataLoadManager::loadTexture(engine::Ref<engine::ui::TextureWidget> tex, std::string url)
{
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(world(), url);
    const engine::WaitAsync done(request->operation());
    co_await done;
    if (engine::ui::TextureWidget* widget = tex.get()) {
        // The downloaded texture is known by its address.
        widget->setTextureName(request->url());
    }
}
