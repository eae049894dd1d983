#pragma once
// Named blocks of a scene file and the registry of the code that reads them.
//
// An object of a scene or model file carries blocks under "components": {"BoxCollider": {...},
// "MapInfo": {...}}. Each block name is claimed once, by the engine area or game class that builds its
// component from the block (a static SceneBlockRegistration next to that class). A block nobody claims
// is kept out of the object and logged once per world and name, never dropped without a word.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class SourceJson;
class SceneFileBuild;

/// What a block reader sees: the block, typed look-ups with defaults, object references and errors.
/// Every error names the file and the line of the value it is about.
class SceneBlockInput {
public:
    SceneBlockInput(const SourceJson& block, SceneFileBuild& build) : block_(block), build_(build) {}

    /// The block itself (an object).
    const SourceJson& block() const { return block_; }
    /// A member of the block, or null.
    const SourceJson* find(std::string_view key) const;

    /// A number member; `fallback` when absent, an error line and `fallback` when not a number.
    float number(std::string_view key, float fallback) const;
    /// A whole-number member; as number().
    int integer(std::string_view key, int fallback) const;
    /// A true/false member; as number().
    bool flag(std::string_view key, bool fallback) const;
    /// A text member; as number().
    std::string text(std::string_view key, std::string fallback = {}) const;
    /// A member [x, y, z]; as number().
    Vector3 vector(std::string_view key, Vector3 fallback) const;
    /// A list of numbers [a, b, ...]; empty when absent, an error line when malformed.
    std::vector<float> numbers(std::string_view key) const;
    /// A list of texts; empty when absent, an error line when malformed.
    std::vector<std::string> texts(std::string_view key) const;

    /// The object a reference names: a path of object names from the file's roots ("Road/Start_01"),
    /// or, in a model file, from the model's root ("" for the root itself). Null, with an error line, when
    /// nothing has that path.
    SceneObject* object(const SourceJson& reference) const;
    /// object() for a text member; null without an error when the member is absent.
    SceneObject* object(std::string_view key) const;
    /// The objects of a list of references, in order (unresolved entries left out, with an error line).
    std::vector<SceneObject*> objects(std::string_view key) const;
    /// The number of a layer by name; -1 with an error line for a name the world does not know.
    int layer(const SourceJson& name) const;

    /// Reports a fault of the content at `at` as an error line "file:line: what".
    void error(const SourceJson& at, std::string_view what) const;

private:
    const SourceJson& block_;
    SceneFileBuild& build_;
};

/// The single-precision value of a JSON number (from its source text); false for anything else.
bool readSceneNumber(const SourceJson& value, float& out);

/// Builds a block's component on an object; false when the block is unusable (the reader reported why).
using SceneBlockReader = bool (*)(SceneObject& object, const SceneBlockInput& input);

/// The process-wide table of block names and their readers.
class SceneBlockRegistry {
public:
    /// Claims a block name. A second claim of the same name replaces the first.
    static void add(std::string name, SceneBlockReader reader);
    /// The reader of a block name, or null when nobody claims it.
    static SceneBlockReader find(std::string_view name);
};

/// Claims a block name from a static object next to the class that reads it.
struct SceneBlockRegistration {
    SceneBlockRegistration(std::string name, SceneBlockReader reader)
    {
        SceneBlockRegistry::add(std::move(name), reader);
    }
};

}  // namespace engine
