// The world sprite block of scene and model files:
//   "SpriteRenderer2D": { "sprite": "Monster_Badger", "sortingOrder": 0 }
// The sprite is an atlas sprite (atlases.json); its size in the world is its natural size times the
// object's scale.

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteRenderer2D.h"

namespace engine::ui {

namespace {

bool readSpriteRenderer2D(SceneObject& object, const SceneBlockInput& input)
{
    auto& sprite = object.addComponent<SpriteRenderer2D>();
    sprite.setSpriteName(input.text("sprite"));
    sprite.setSortingOrder(input.integer("sortingOrder", 0));
    return true;
}

const SceneBlockRegistration spriteRenderer2DBlock("SpriteRenderer2D", &readSpriteRenderer2D);

}  // namespace

}  // namespace engine::ui
