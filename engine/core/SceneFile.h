#pragma once
// Scenes and object templates kept as data: JSON object trees under assets/scenes/ and assets/models/.
//
// A scene file holds root objects, a model file one root object (the template's root):
//   { "version": 1, "objects": [ <object>, ... ] }          assets/scenes/<Scene>.json
//   { "version": 1, "model": <object> }                       assets/models/<Path>.json
// An object:
//   { "name": "Wall_01", "active": true, "layer": "Collider", "tag": "Untagged",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "template": "Monster/Skeleton/Skeleton",     (optional: a copy of that template, then the members below)
//     "components": { "<block name>": { ... }, ... },  (built by their claimers, SceneBlock.h)
//     "children": [ <object>, ... ] }
// Every member is optional; a template copy keeps the template's values for the members left out. Layers
// are named (the world's layer names); positions, rotations and scales are local.
//
// A parsed file is never changed: every load builds fresh objects from it, so code that changes a loaded
// scene leaves the next load as the file says.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SourceJson.h"

namespace engine {

class SceneObject;
class World;

/// A parsed scene or model file.
class SceneFile {
public:
    /// Parses a file. `label` names it in error texts ("scenes/Chapter_1_1_1.json"). Null, with
    /// "label:line: reason" in `error`, when the text is no JSON or does not have the form above.
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, std::string label, std::string* error = nullptr);
    /// Reads and parses a file under the assets folder; null and one error line when it is missing or damaged.
    static std::shared_ptr<const SceneFile> Load(World& world, std::string_view assetPath);

    /// Registers the scene `name`, built from a scene file that is parsed now. A missing or damaged file
    /// registers nothing (one error line naming the file and line), so loading it fails and the loaded
    /// scenes stay as they are.
    static bool RegisterScene(World& world, std::string name, std::string_view assetPath);
    /// Registers the template `path`, built from a model file that is parsed now; as RegisterScene.
    static bool RegisterTemplate(World& world, std::string path, std::string_view assetPath);
    /// Registers every file under scenes/ (a scene named after the file) and models/ (a template at its path
    /// below models/, without ".json") of the assets folder, in path order. Returns the number of files
    /// that failed.
    static int RegisterAssets(World& world);
    /// As RegisterAssets, but each file is read and parsed when its scene first loads or its template is
    /// first copied (the start of a program, which needs few of them). A missing or damaged file is one
    /// error line then, and its scene or template builds nothing. Returns the number of files registered.
    static int RegisterAssetsOnDemand(World& world);

    /// True for a model file (one root object), false for a scene file.
    bool isModel() const { return model_; }
    const std::string& label() const { return label_; }

    /// Builds the scene file's root objects (into the scene being built, else the active scene) and reads
    /// their blocks. Faults of the content (unknown layer, template or block, a bad reference) are error
    /// lines naming file and line; the rest of the file is still built.
    std::vector<SceneObject*> buildRoots(World& world) const;
    /// Builds the model file into a template root: the root keeps its name and takes everything else.
    void buildInto(SceneObject& root) const;

    /// One object of the file.
    struct Node {
        const SourceJson* source = nullptr;  ///< the object's JSON (line, and the value of errors)
        std::string name;
        bool hasName = false;
        bool active = true;
        bool hasActive = false;
        const SourceJson* layer = nullptr;  ///< the layer's name, null when not given
        std::string tag;
        bool hasTag = false;
        Vector3 position;
        bool hasPosition = false;
        Vector3 rotation;  ///< Euler degrees
        bool hasRotation = false;
        Vector3 scale = Vector3::one();
        bool hasScale = false;
        std::string templatePath;  ///< "" when the object is not a template copy
        std::vector<std::pair<std::string, const SourceJson*>> blocks;  ///< in file order
        std::vector<Node> children;
    };

    /// The root objects (a model file: exactly one).
    const std::vector<Node>& roots() const { return roots_; }

private:
    SceneFile() = default;

    std::string label_;
    bool model_ = false;
    std::shared_ptr<const SourceJson> tree_;  // the nodes point into it
    std::vector<Node> roots_;
};

/// One build of a scene file: the objects made so far and the error lines, for the block readers.
class SceneFileBuild {
public:
    SceneFileBuild(World& world, const SceneFile& file) : world_(world), file_(file) {}

    World& world() const { return world_; }
    const SceneFile& file() const { return file_; }
    /// Logs "label:line: what".
    void error(int line, std::string_view what) const;
    /// The object at a path from the roots of this build (a model: from its root, "" for the root).
    SceneObject* resolve(std::string_view path) const;
    /// Roots made by this build, in file order.
    std::vector<SceneObject*> roots;

private:
    World& world_;
    const SceneFile& file_;
};

}  // namespace engine
