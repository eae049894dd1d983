/*
 * Shortens the making of common widgets by passing them on to WindowParts with some sizes and
 * options already chosen. Each function puts its widget under the given parent and returns a
 * reference to the component for further setup. AddObtainCard is put together from the label and
 * sprite helpers.
 */
#include "social/LobbyParts.h"

#include "account/ObtainCardBase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "framework/WindowParts.h"

engine::ui::Label& LobbyParts::AddLabel(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                        float width, int fontSize, int depth)
{
    // The box is 12 higher than the font: size 20 gives a height of 32.
    return WindowParts::AddLabel(parent, name, position, width, static_cast<float>(fontSize) + 12.0f, fontSize, depth);
}

// Takes the sprite before the name, while WindowParts::AddImage takes the name first. Both are
// plain strings, so the compiler would not notice a swap.
engine::ui::Sprite& LobbyParts::AddSprite(engine::SceneObject& parent, const char* sprite, const char* name,
                                          float width, float height, engine::Vector3 position, int depth)
{
    return WindowParts::AddImage(parent, name, sprite, position, width, height, depth, false);
}

engine::ui::Button& LobbyParts::AddButton(engine::SceneObject& parent, const char* name, const char* sprite,
                                          float width, float height, engine::Vector3 position, engine::Action<> click)
{
    engine::ui::Button& button = WindowParts::AddButton(parent, name, sprite, width, height, position);
    button.setOnClick(std::move(click));
    return button;
}

engine::ui::Grid& LobbyParts::AddList(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                      engine::Vector2 size, engine::Vector2 cell, int perLine, bool vertical,
                                      int depth, engine::ui::ScrollView** scroll)
{
    engine::ui::ScrollView& view = WindowParts::AddScroll(
        parent, name, position, size.x, size.y,
        vertical ? engine::ui::Movement::Vertical : engine::ui::Movement::Horizontal, depth);
    // The scroll view is an optional extra result; callers that need only the grid pass null.
    if (scroll != nullptr) {
        *scroll = &view;
    }
    // The grid's origin is the centre of the first cell, flush with the edge where the list
    // starts. A vertical list 560 high with cells of 50 starts at y = 280 - 25 = 255, and a
    // horizontal one 600 wide with cells of 100 at x = -300 + 50 = -250. Cells fill across the
    // scroll direction, and a `perLine` below 1 counts as 1.
    return WindowParts::AddGrid(
        view.gameObject(), {vertical ? 0.0f : -size.x / 2 + cell.x / 2, vertical ? size.y / 2 - cell.y / 2 : 0.0f, 0.0f},
        cell.x, cell.y, perLine > 0 ? perLine : 1,
        vertical ? engine::ui::Arrangement::Horizontal : engine::ui::Arrangement::Vertical);
}

// Uses three depths in a row, `depth` for the frame, then the icon, then the amount, so whatever
// overlaps the card should keep clear of all three.
ObtainCardBase& LobbyParts::AddObtainCard(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                          int depth)
{
    engine::SceneObject& card = WindowParts::AddObject(parent, name, position);
    WindowParts::AddSprite(card, "Card_Frame", 110.0f, 120.0f, depth);
    auto& component = card.addComponent<ObtainCardBase>();
    // The icon starts without a sprite name; the card's user has to set one.
    component.sprite_icon = &AddSprite(card, "", "Icon", 76.0f, 76.0f, {0.0f, 10.0f, 0.0f}, depth + 1);
    component.label_amount = &AddLabel(card, "Label_Amount", {0.0f, -44.0f, 0.0f}, 110.0f, 20, depth + 2);
    return component;
}

