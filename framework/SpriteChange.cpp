/*
 * Renames sprites held by the component, through two operations registered by name so that they
 * can be called by string.
 */
#include "framework/SpriteChange.h"

#include "framework/VoUtil.h"

namespace {

void rename(const engine::Ref<engine::ui::Sprite>& sprite, const std::string& name)
{
    // An empty handle is skipped, so the other sprites of a set still change.
    if (sprite) {
        sprite->setSpriteName(name);
    }
}

}  // namespace

SpriteChange::SpriteChange()
{
    addMethod("Change_spritename", &SpriteChange::Change_spritename);
    addMethod("Change_lightning", &SpriteChange::Change_lightning);
}

void SpriteChange::Change_spritename(const std::string& name)
{
    if (m_sprites.empty()) {
        VoUtil::LogError("SpriteChange.Change_spritename: no sprite on {0}", gameObject().name());
        return;
    }
    rename(m_sprites[0], name);
}

void SpriteChange::Change_lightning(const std::string& name)
{
    // Checked before the first rename, since entry 3 is the highest index used and a short list
    // must not end up half changed.
    if (m_sprites.size() < 4) {
        VoUtil::LogError("SpriteChange.Change_lightning: {0} needs 4 sprites, has {1}", gameObject().name(),
                         static_cast<int>(m_sprites.size()));
        return;
    }
    rename(m_sprites[3], name);
    rename(m_sprites[2], name);
    rename(m_sprites[1], name);
}
