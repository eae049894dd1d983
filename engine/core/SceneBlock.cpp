/*
 * Reads typed fields out of one JSON block of a scene and keeps the table that maps block names to
 * their readers. The getters share one pattern: find the key, return the fallback or an empty
 * result silently if it is absent, and report a value of the wrong shape with its line before
 * returning the same. A bad field therefore doesn't stop the reading, and one pass can report
 * several errors. Object paths and layer names are resolved through the scene build, which also
 * receives the errors.
 */
#include "engine/core/SceneBlock.h"

#include <charconv>
#include <map>

#include "engine/core/SceneFile.h"
#include "engine/core/SourceJson.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::map<std::string, SceneBlockReader, std::less<>>& readers()
{
    // Made on first use, so add() works from static initialisers in any order.
    static std::map<std::string, SceneBlockReader, std::less<>> table;
    return table;
}

}  // namespace

bool readSceneNumber(const SourceJson& value, float& out)
{
    if (!value.isNumber()) {
        return false;
    }
    const std::string& t = value.text();
    const auto result = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be used up, and a number outside float's range, such as 1e50, fails too.
    return result.ec == std::errc() && result.ptr == t.data() + t.size();
}

void SceneBlockRegistry::add(std::string name, SceneBlockReader reader)
{
    // Adding a name again replaces its earlier reader.
    readers()[std::move(name)] = reader;
}

SceneBlockReader SceneBlockRegistry::find(std::string_view name)
{
    const auto& table = readers();
    const auto it = table.find(name);
    return it != table.end() ? it->second : nullptr;
}

const SourceJson* SceneBlockInput::find(std::string_view key) const
{
    return block_.find(key);
}

void SceneBlockInput::error(const SourceJson& at, std::string_view what) const
{
    build_.error(at.line(), what);
}

float SceneBlockInput::number(std::string_view key, float fallback) const
{
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    float out = 0.0f;
    if (!readSceneNumber(*v, out)) {
        error(*v, "\"" + std::string(key) + "\" must be a number");
        return fallback;
    }
    return out;
}

int SceneBlockInput::integer(std::string_view key, int fallback) const
{
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    int out = 0;
    const std::string& t = v->text();
    const auto result = std::from_chars(t.data(), t.data() + t.size(), out);
    // The type is tested as well as the digits, so the text "5" in quotes is refused although it
    // parses. Parsing stops at a point or exponent, so 1.5 and 1e3 both fail the end test, even
    // though 1e3 is whole.
    if (!v->isNumber() || result.ec != std::errc() || result.ptr != t.data() + t.size()) {
        error(*v, "\"" + std::string(key) + "\" must be a whole number");
        return fallback;
    }
    return out;
}

bool SceneBlockInput::flag(std::string_view key, bool fallback) const
{
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->isBool()) {
        error(*v, "\"" + std::string(key) + "\" must be true or false");
        return fallback;
    }
    return v->asBool();
}

std::string SceneBlockInput::text(std::string_view key, std::string fallback) const
{
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->isString()) {
        error(*v, "\"" + std::string(key) + "\" must be a text");
        return fallback;
    }
    return v->text();
}

Vector3 SceneBlockInput::vector(std::string_view key, Vector3 fallback) const
{
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    float xyz[3] = {};
    bool ok = v->isArray() && v->size() == 3;
    // Stops at the first bad element. The fallback then replaces the whole vector: [1, 2, "x"]
    // never yields a mix of read and fallback parts.
    for (std::size_t i = 0; ok && i < 3; ++i) {
        ok = readSceneNumber(v->items()[i], xyz[i]);
    }
    if (!ok) {
        error(*v, "\"" + std::string(key) + "\" must be [x, y, z]");
        return fallback;
    }
    return {xyz[0], xyz[1], xyz[2]};
}

// An absent key, an empty list and a malformed list all return an empty vector; only the malformed
// one reports an error. Callers can't tell them apart from the result.
std::vector<float> SceneBlockInput::numbers(std::string_view key) const
{
    std::vector<float> out;
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return out;
    }
    bool ok = v->isArray();
    out.reserve(v->size());
    for (std::size_t i = 0; ok && i < v->size(); ++i) {
        float f = 0.0f;
        ok = readSceneNumber(v->items()[i], f);
        out.push_back(f);
    }
    if (!ok) {
        // One bad element drops the whole list, including the numbers read before it, so positions
        // in a returned list match those in the file.
        error(*v, "\"" + std::string(key) + "\" must be a list of numbers");
        out.clear();
    }
    return out;
}

std::vector<std::string> SceneBlockInput::texts(std::string_view key) const
{
    std::vector<std::string> out;
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return out;
    }
    bool ok = v->isArray();
    for (std::size_t i = 0; ok && i < v->size(); ++i) {
        ok = v->items()[i].isString();
        // Stored before `ok` is looked at again; a wrong item is removed by the clear() below.
        out.push_back(v->items()[i].text());
    }
    if (!ok) {
        error(*v, "\"" + std::string(key) + "\" must be a list of texts");
        out.clear();
    }
    return out;
}

// Returns null for a reference that is not a text or that resolves to nothing, and reports either
// one at the line of the reference itself. Inside a list, that is the line of the item rather than
// of the list.
SceneObject* SceneBlockInput::object(const SourceJson& reference) const
{
    if (!reference.isString()) {
        error(reference, "an object reference must be a path text");
        return nullptr;
    }
    SceneObject* found = build_.resolve(reference.text());
    if (found == nullptr) {
        error(reference, "no object at \"" + reference.text() + "\"");
    }
    return found;
}

SceneObject* SceneBlockInput::object(std::string_view key) const
{
    const SourceJson* v = find(key);
    // An absent key gives null without an error, so a caller that needs the object has to check
    // for it.
    return v != nullptr ? object(*v) : nullptr;
}

std::vector<SceneObject*> SceneBlockInput::objects(std::string_view key) const
{
    std::vector<SceneObject*> out;
    const SourceJson* v = find(key);
    if (v == nullptr) {
        return out;
    }
    if (!v->isArray()) {
        error(*v, "\"" + std::string(key) + "\" must be a list of object paths");
        return out;
    }
    for (const SourceJson& item : v->items()) {
        // Unlike numbers() and texts(), a bad item is reported and skipped while the rest are
        // kept. If the second of three paths can't be resolved, the result has two objects and the
        // third path's object sits at index 1, so don't match results to the file by position.
        if (SceneObject* o = object(item)) {
            out.push_back(o);
        }
    }
    return out;
}

int SceneBlockInput::layer(const SourceJson& name) const
{
    // A value that is not a text is treated like an unknown name. Both are reported and return a
    // negative number, which the caller must check before using it as a layer.
    const int n = name.isString() ? build_.world().layers().number(name.text()) : -1;
    if (n < 0) {
        error(name, "unknown layer \"" + name.text() + "\"");
    }
    return n;
}

}  // namespace engine
