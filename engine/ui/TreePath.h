#pragma once
// Paths from an object down to one below it: a cloned component finds the copy of an object it links
// to inside its own tree by the path the original had.

#include <string>

namespace engine {
class SceneObject;
}

namespace engine::ui {

/// The path from `owner` down to `target` ("A/B"; "." for the owner itself), or "" when the target is
/// null or not in the owner's tree.
std::string PathBelow(const SceneObject& owner, const SceneObject* target);
/// The object at a path from PathBelow below `owner`, or null.
SceneObject* FindBelow(const SceneObject& owner, const std::string& path);

}  // namespace engine::ui
