/*
 * Turns the link between two objects of one tree into a path of names and back, so that it can be
 * followed again in a copy of the tree.
 */
#include "engine/ui/TreePath.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

std::string PathBelow(const SceneObject& owner, const SceneObject* target)
{
    if (target == nullptr || target->isDestroyed()) {
        return {};
    }
    if (target == &owner) {
        return ".";
    }
    std::string path;
    for (const Transform* t = &target->transform(); t != nullptr; t = t->parent()) {
        if (t == &owner.transform()) {
            return path;
        }
        // Names are put in front while climbing: a target B under A under the owner gives "B",
        // then "A/B".
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return {};
}

SceneObject* FindBelow(const SceneObject& owner, const std::string& path)
{
    if (path.empty()) {
        return nullptr;
    }
    if (path == ".") {
        return const_cast<SceneObject*>(&owner);
    }
    Transform* t = owner.transform().find(path);
    return t != nullptr ? &t->gameObject() : nullptr;
}

}  // namespace engine::ui
