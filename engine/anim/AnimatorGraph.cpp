/*
 * Turns JSON text into a checked, read-only animator graph shared through the world's resource
 * records. Load looks for a record first, then reads and parses the file, while FromJson checks
 * and builds the graph and reports through an optional error string. Parameters and states are
 * read before transitions, because each transition and condition is checked against them by name.
 * One malformed entry rejects the whole graph, so whoever holds a loaded graph can resolve the
 * names in its transitions without meeting an unknown one.
 */
#include "engine/anim/AnimatorGraph.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {

namespace {

// A null `error` means the caller does not want the reason, so the text is dropped.
void fail(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
}

std::string textOf(const nlohmann::json& j, const char* key)
{
    // A missing key and a value that is not a string both give "", so callers have one failure to
    // test for.
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<AnimatorParameterType> parameterType(const std::string& name)
{
    static const std::array<std::pair<const char*, AnimatorParameterType>, 4> names = {{
        {"Bool", AnimatorParameterType::Bool},
        {"Int", AnimatorParameterType::Int},
        {"Float", AnimatorParameterType::Float},
        {"Trigger", AnimatorParameterType::Trigger},
    }};
    // The match is exact and case-sensitive: "Bool" is found, while "bool" gives nothing and makes
    // FromJson reject the graph.
    for (const auto& [text, type] : names) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<AnimatorConditionMode> conditionMode(const std::string& name)
{
    static const std::array<std::pair<const char*, AnimatorConditionMode>, 6> names = {{
        {"If", AnimatorConditionMode::If},
        {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater},
        {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},
        {"NotEqual", AnimatorConditionMode::NotEqual},
    }};
    for (const auto& [text, mode] : names) {
        if (name == text) {
            return mode;
        }
    }
    return std::nullopt;
}

// Defaults of every parameter type are stored as floats, so a boolean becomes 1 or 0. A missing
// key or a value of another kind, such as a string, gives `def` and is not an error.
float numberOf(const nlohmann::json& j, const char* key, float def)
{
    const auto it = j.find(key);
    if (it == j.end()) {
        return def;
    }
    if (it->is_boolean()) {
        return it->get<bool>() ? 1.0f : 0.0f;
    }
    return it->is_number() ? it->get<float>() : def;
}

}  // namespace

const AnimatorStateData* AnimatorGraph::findState(std::string_view name) const
{
    // The first match wins, as FromJson does not reject repeated names. The pointer leads into the
    // vector and goes stale when the vector grows or the graph is destroyed.
    for (const auto& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const AnimatorParameter* AnimatorGraph::findParameter(std::string_view name) const
{
    for (const auto& p : parameters) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

std::optional<AnimatorGraph> AnimatorGraph::FromJson(const nlohmann::json& j, std::string* error)
{
    if (!j.is_object()) {
        fail(error, "an animator graph is not an object");
        return std::nullopt;
    }
    AnimatorGraph g;
    // A missing list, or one that is not an array, counts as empty. That is accepted for
    // parameters and transitions, but not for states.
    if (const auto it = j.find("parameters"); it != j.end() && it->is_array()) {
        for (const auto& p : *it) {
            const auto type = p.is_object() ? parameterType(textOf(p, "type")) : std::nullopt;
            if (!type || textOf(p, "name").empty()) {
                fail(error, "a parameter without a name or a known type");
                return std::nullopt;
            }
            g.parameters.push_back({textOf(p, "name"), *type, numberOf(p, "default", 0.0f)});
        }
    }
    if (const auto it = j.find("states"); it != j.end() && it->is_array()) {
        for (const auto& s : *it) {
            if (!s.is_object() || textOf(s, "name").empty()) {
                fail(error, "a state without a name");
                return std::nullopt;
            }
            g.states.push_back({textOf(s, "name"), textOf(s, "clip"), numberOf(s, "speed", 1.0f)});
        }
    }
    if (g.states.empty()) {
        fail(error, "an animator graph without states");
        return std::nullopt;
    }
    // An absent default stays "" and passes; a given one must name a state read above.
    g.defaultState = textOf(j, "default");
    if (!g.defaultState.empty() && g.findState(g.defaultState) == nullptr) {
        fail(error, "unknown default state \"" + g.defaultState + "\"");
        return std::nullopt;
    }
    if (const auto it = j.find("transitions"); it != j.end() && it->is_array()) {
        for (const auto& t : *it) {
            AnimatorTransition tr;
            tr.from = t.is_object() ? textOf(t, "from") : "";
            tr.to = t.is_object() ? textOf(t, "to") : "";
            // The "*" wildcard skips the lookup only as a source. An entry that is not an object
            // gets two empty names, which match no state because unnamed states were refused
            // above, so the lines below can rely on an object.
            if ((tr.from != "*" && g.findState(tr.from) == nullptr) || g.findState(tr.to) == nullptr) {
                fail(error, "a transition between unknown states \"" + tr.from + "\" -> \"" + tr.to + "\"");
                return std::nullopt;
            }
            tr.exitTime = numberOf(t, "exitTime", -1.0f);
            // Keeps the duration at or above zero: -0.2 becomes 0.
            tr.duration = std::max(0.0f, numberOf(t, "duration", 0.0f));
            if (const auto c = t.find("conditions"); c != t.end() && c->is_array()) {
                for (const auto& cond : *c) {
                    const auto mode = cond.is_object() ? conditionMode(textOf(cond, "mode")) : std::nullopt;
                    const std::string parameter = cond.is_object() ? textOf(cond, "parameter") : "";
                    if (!mode || g.findParameter(parameter) == nullptr) {
                        fail(error, "a condition with an unknown parameter \"" + parameter + "\" or mode");
                        return std::nullopt;
                    }
                    tr.conditions.push_back({parameter, *mode, numberOf(cond, "threshold", 0.0f)});
                }
            }
            g.transitions.push_back(std::move(tr));
        }
    }
    return g;
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Load(World& world, std::string_view path)
{
    if (auto cached = world.resources().findRecord<AnimatorGraph>(path)) {
        return cached;
    }
    const auto text = world.resources().loadText(path);
    if (!text) {
        world.log().error("animator file not found: " + std::string(path));
        return nullptr;
    }
    // With exceptions turned off, bad text gives a discarded value and `why` keeps "not JSON";
    // otherwise a failing FromJson replaces it with its own reason.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    std::string why = "not JSON";
    auto graph = j.is_discarded() ? std::nullopt : FromJson(j, &why);
    if (!graph) {
        world.log().error("animator file " + std::string(path) + ": " + why);
        return nullptr;
    }
    auto shared = std::make_shared<const AnimatorGraph>(std::move(*graph));
    // Only a graph that passed is recorded, so a failed path is tried and logged again on the next
    // call.
    world.resources().addRecord<AnimatorGraph>(std::string(path), shared);
    return shared;
}

}  // namespace engine
