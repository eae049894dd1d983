/*
 * Builds the growth screens' template widgets by handing WindowParts their fixed choices, and
 * finds those widgets again by a slash-separated path. The names given to the builders are the
 * steps Find walks, so renaming a child breaks each look-up through it. A missing object comes
 * back from Find as null, which OnClick and Show accept without effect.
 */
#include "growth/GrowthParts.h"

#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "framework/WindowParts.h"

engine::SceneObject& GrowthParts::AddObject(engine::SceneObject& parent, const std::string& name, engine::Vector3 position)
{
    return WindowParts::AddObject(parent, name, position);
}

engine::ui::Label& GrowthParts::AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                         float width, int depth)
{
    return WindowParts::AddLabel(parent, name, position, width, 36.0f, 24, depth, true);
}

engine::ui::Sprite& GrowthParts::AddSprite(engine::SceneObject& parent, const std::string& sprite, const std::string& name,
                                           engine::Vector3 position, float width, float height, int depth)
{
    // Name and sprite change places here. Both are strings, so a swapped call still compiles and
    // names the child after its sprite.
    return WindowParts::AddImage(parent, name, sprite, position, width, height, depth);
}

engine::ui::EventListener& GrowthParts::AddButton(engine::SceneObject& parent, const std::string& name,
                                                     const std::string& sprite, engine::Vector3 position, float width,
                                                     float height, int depth)
{
    engine::ui::Sprite& face = AddSprite(parent, sprite, name, position, width, height, depth);
    face.setTouchable(true);
    return engine::ui::EventListener::Get(face.gameObject());
}

engine::ui::ScrollView& GrowthParts::AddList(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                             float width, float height, engine::ui::Movement movement, float cellWidth,
                                             float cellHeight, int perLine)
{
    // A 600 x 400 view with 100 x 80 cells gets its first centre at (-250, 160), which puts that
    // cell's edges at -300 and 200, the view's own corner. Lines run across the scrolling
    // direction, so perLine counts columns in a vertical list and rows in a horizontal one.
    engine::ui::ScrollView& view =
        WindowParts::AddScroll(parent, name, position, width, height, movement, std::nullopt);
    // The first cell's centre half a cell inside the view's top-left corner.
    WindowParts::AddGrid(view.gameObject(), {(cellWidth - width) / 2.0f, (height - cellHeight) / 2.0f, 0.0f}, cellWidth,
                         cellHeight, perLine,
                         movement == engine::ui::Movement::Vertical ? engine::ui::Arrangement::Horizontal
                                                                    : engine::ui::Arrangement::Vertical);
    return view;
}

engine::ui::ProgressBar& GrowthParts::AddBar(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                             float width, float height)
{
    engine::SceneObject& object = AddObject(parent, name, position);
    engine::ui::Sprite& back = AddSprite(object, "Slider_Back", "Back", {}, width, height, 2);
    engine::ui::Sprite& fore = AddSprite(object, "Slider_Fore", "Fore", {}, width, height, 3);
    fore.setType(engine::ui::SpriteType::Filled);
    auto& bar = object.addComponent<engine::ui::ProgressBar>();
    bar.setBackground(&back);
    bar.setForeground(&fore);
    return bar;
}

engine::SceneObject* GrowthParts::Find(const engine::SceneObject& root, std::string_view path)
{
    // For "A/B" the first pass finds A and leaves "B"; the second finds B and leaves an empty
    // path, which ends the loop. A missing step ends it with null, and an empty path returns the
    // root itself.
    const engine::SceneObject* at = &root;
    while (at != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<engine::SceneObject*>(at);
}

void GrowthParts::OnClick(const engine::SceneObject& root, std::string_view path, engine::Action<> act)
{
    if (engine::SceneObject* object = Find(root, path)) {
        // The action is appended, so a second call for the same path makes both run on a click. It
        // is copied into the listener, and whatever it refers to must live as long as that
        // listener.
        engine::ui::EventListener::Get(*object).onClick.push_back(
            engine::Action<engine::SceneObject&>([act](engine::SceneObject&) { act(); }));
    }
}

void GrowthParts::Show(engine::SceneObject* object, bool show)
{
    if (object != nullptr) {
        object->setActive(show);
    }
}

void GrowthParts::SetLayerRecursively(engine::SceneObject& object, int layer)
{
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}
