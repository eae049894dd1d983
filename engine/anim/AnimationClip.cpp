/*
 * Turns clip descriptions into AnimationClip records, either from values given in code or from
 * JSON. FromJson works through name, length, wrap, events and curves in that order and gives up at
 * the first malformed part, so a caller gets a whole clip or nothing. Event times are checked
 * against the length read before them, and key parsing is left to AnimationCurve. Both ways of
 * building a clip leave its events in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Callers may pass a null `error` when they do not want the reason.
void fail(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// The sort is stable, so events at the same time keep the order in which they were given.
void sortEvents(std::vector<ClipEvent>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// Reads one event. The clip's length must already be known, because the time is checked against
// it. Messages leave out the clip's name, which FromJson puts in front.
std::optional<ClipEvent> readEvent(const nlohmann::json& e, float length, std::string* error)
{
    if (!e.is_object()) {
        fail(error, "an event is not an object");
        return std::nullopt;
    }
    ClipEvent event;
    const auto time = e.find("time");
    const auto method = e.find("method");
    if (time == e.end() || !time->is_number()) {
        fail(error, "an event without a numeric \"time\"");
        return std::nullopt;
    }
    if (method == e.end() || !method->is_string() || method->get<std::string>().empty()) {
        fail(error, "an event without a \"method\" name");
        return std::nullopt;
    }
    event.time = time->get<float>();
    event.method = method->get<std::string>();
    // Both ends are allowed: in a clip of 2 seconds an event at 2.0 is accepted and one at 2.5 is
    // refused.
    if (event.time < 0.0f || event.time > length) {
        fail(error, "event \"" + event.method + "\" lies outside the clip");
        return std::nullopt;
    }
    const auto arg = e.find("arg");
    if (arg != e.end()) {
        // Integers must be tested first, since is_number also accepts them. So 3 is stored as an
        // int and 3.0 as a float, while a null leaves the argument as if it were absent.
        if (arg->is_number_integer()) {
            event.argument = arg->get<int>();
        } else if (arg->is_number()) {
            event.argument = arg->get<float>();
        } else if (arg->is_string()) {
            event.argument = arg->get<std::string>();
        } else if (!arg->is_null()) {
            fail(error, "event \"" + event.method + "\" has an argument that is not a number or a text");
            return std::nullopt;
        }
    }
    return event;
}

}  // namespace

// A negative length becomes 0 here instead of failing. Event times are sorted but not checked
// against the length, so keeping them within the clip is up to the caller.
std::shared_ptr<const AnimationClip> AnimationClip::Make(std::string name, float length, WrapMode wrapMode,
                                                         std::vector<ClipEvent> events)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = std::max(0.0f, length);
    clip->wrapMode = wrapMode;
    clip->events = std::move(events);
    sortEvents(clip->events);
    return clip;
}

std::optional<ClipProperty> AnimationClip::PropertyFromName(const std::string& name)
{
    static const std::array<std::pair<const char*, ClipProperty>, 9> names = {{
        {"localPosition.x", ClipProperty::PositionX},
        {"localPosition.y", ClipProperty::PositionY},
        {"localPosition.z", ClipProperty::PositionZ},
        {"localEulerAngles.x", ClipProperty::EulerX},
        {"localEulerAngles.y", ClipProperty::EulerY},
        {"localEulerAngles.z", ClipProperty::EulerZ},
        {"localScale.x", ClipProperty::ScaleX},
        {"localScale.y", ClipProperty::ScaleY},
        {"localScale.z", ClipProperty::ScaleZ},
    }};
    // The match is exact and case-sensitive.
    for (const auto& [text, property] : names) {
        if (name == text) {
            return property;
        }
    }
    return std::nullopt;
}

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string* error)
{
    if (!j.is_object()) {
        fail(error, "a clip is not an object");
        return std::nullopt;
    }
    AnimationClip clip;
    // The name is read first so that every later message can say which clip is at fault.
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        fail(error, "a clip without a \"name\"");
        return std::nullopt;
    }
    clip.name = name->get<std::string>();
    const auto length = j.find("length");
    // The type test has to come before get, which throws on a value that is not a number.
    if (length == j.end() || !length->is_number() || length->get<float>() < 0.0f) {
        fail(error, "clip \"" + clip.name + "\" without a \"length\" of 0 or more seconds");
        return std::nullopt;
    }
    clip.length = length->get<float>();
    const auto wrap = j.find("wrap");
    if (wrap != j.end()) {
        // A value that is not a text becomes "" and so ends in the error branch below. A clip
        // without "wrap" keeps the default, Once.
        const std::string mode = wrap->is_string() ? wrap->get<std::string>() : "";
        if (mode == "Loop") {
            clip.wrapMode = WrapMode::Loop;
        } else if (mode != "Once") {
            fail(error, "clip \"" + clip.name + "\": \"wrap\" is neither \"Once\" nor \"Loop\"");
            return std::nullopt;
        }
    }
    const auto events = j.find("events");
    if (events != j.end()) {
        if (!events->is_array()) {
            fail(error, "clip \"" + clip.name + "\": \"events\" is not an array");
            return std::nullopt;
        }
        for (const auto& e : *events) {
            std::string why;
            auto event = readEvent(e, clip.length, &why);
            if (!event) {
                fail(error, "clip \"" + clip.name + "\": " + why);
                return std::nullopt;
            }
            clip.events.push_back(std::move(*event));
        }
        sortEvents(clip.events);
    }
    const auto curves = j.find("curves");
    if (curves != j.end()) {
        if (!curves->is_array()) {
            fail(error, "clip \"" + clip.name + "\": \"curves\" is not an array");
            return std::nullopt;
        }
        for (const auto& c : *curves) {
            // The tests run from left to right: subscripting a const JSON value is valid only when
            // it is an object that holds the key.
            const auto property = c.is_object() && c.contains("property") && c["property"].is_string()
                                      ? PropertyFromName(c["property"].get<std::string>())
                                      : std::nullopt;
            if (!property) {
                fail(error, "clip \"" + clip.name + "\": a curve without a known \"property\"");
                return std::nullopt;
            }
            std::string why;
            // The whole curve object is handed over; AnimationCurve finds the "keys" array in it
            // by itself.
            auto curve = AnimationCurve::FromJson(c, &why);
            if (!curve) {
                fail(error, "clip \"" + clip.name + "\": " + why);
                return std::nullopt;
            }
            ClipCurve entry;
            entry.property = *property;
            entry.curve = std::move(*curve);
            // Without a text "path" the entry keeps "", which means the player's own object.
            if (c.contains("path") && c["path"].is_string()) {
                entry.path = c["path"].get<std::string>();
            }
            clip.curves.push_back(std::move(entry));
        }
    }
    return clip;
}

}  // namespace engine
