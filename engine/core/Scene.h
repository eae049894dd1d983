#pragma once
// Scenes: named sets of root objects, loaded and unloaded by the world.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

/// Whether a load replaces the loaded scenes or adds to them.
enum class LoadSceneMode { Single, Additive };

/// One loaded scene.
class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    /// Unique per load of a scene.
    int handle() const { return handle_; }
    /// True between the end of its load and the start of its unload.
    bool isLoaded() const { return loaded_; }
    /// The scene's root objects in order (destroyed ones skipped).
    std::vector<SceneObject*> rootObjects() const;
    /// Number of root objects, destroyed ones included until they go.
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class Transform;

    std::string name_;
    int handle_;
    bool loaded_ = false;
    bool awake_ = false;  // false while its builder runs: nothing wakes yet
    bool persistent_ = false;
    std::vector<Transform*> roots_;
};

/// Makes a scene's objects; runs inside the load with waking held back until it returns.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
