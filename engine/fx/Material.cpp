/*
 * Stores material properties in small per-type tables that are searched linearly by name. Setters
 * go through put and getters through get, which tells a missing entry from a stored default by
 * returning null. Each type has its own table, so one name can hold a float and a colour at once.
 */
#include "engine/fx/Material.h"

namespace engine {

template <class T>
void Material::put(Table<T>& table, std::string_view key, T value)
{
    // Overwriting in place keeps names unique within a table, so get can stop at its first match.
    for (auto& [name, v] : table) {
        if (name == key) {
            v = std::move(value);
            return;
        }
    }
    table.emplace_back(std::string(key), std::move(value));
}

template <class T>
const T* Material::get(const Table<T>& table, std::string_view key)
{
    for (const auto& [name, v] : table) {
        if (name == key) {
            // Points into the vector, so it holds only until an entry is added to the same table;
            // most getters copy the value at once.
            return &v;
        }
    }
    return nullptr;
}

void Material::setFloat(std::string_view property, float value)
{
    put(floats_, property, value);
}

float Material::getFloat(std::string_view property) const
{
    const float* v = get(floats_, property);
    return v != nullptr ? *v : 0.0f;
}

bool Material::hasFloat(std::string_view property) const
{
    return get(floats_, property) != nullptr;
}

void Material::setVector(std::string_view property, Vector4 value)
{
    put(vectors_, property, value);
}

Vector4 Material::getVector(std::string_view property) const
{
    const Vector4* v = get(vectors_, property);
    return v != nullptr ? *v : Vector4{};
}

bool Material::hasVector(std::string_view property) const
{
    return get(vectors_, property) != nullptr;
}

void Material::setColor(std::string_view property, Color value)
{
    put(colors_, property, value);
}

Color Material::getColor(std::string_view property) const
{
    const Color* v = get(colors_, property);
    return v != nullptr ? *v : Color::white();
}

bool Material::hasColor(std::string_view property) const
{
    return get(colors_, property) != nullptr;
}

void Material::setTexture(std::string_view property, std::string textureName)
{
    put(textures_, property, std::move(textureName));
}

const std::string& Material::getTexture(std::string_view property) const
{
    // Static, because the getter returns a reference that must outlive the call.
    static const std::string none;
    const std::string* v = get(textures_, property);
    return v != nullptr ? *v : none;
}

bool Material::hasTexture(std::string_view property) const
{
    const std::string* v = get(textures_, property);
    // Clearing with "" keeps the entry, so the text is checked too; the other has methods test
    // only for presence.
    return v != nullptr && !v->empty();
}

void Material::setTextureScale(std::string_view property, Vector2 scale)
{
    put(scales_, property, scale);
}

Vector2 Material::getTextureScale(std::string_view property) const
{
    const Vector2* v = get(scales_, property);
    // The fallback is one repeat per axis, since a value-initialised vector would mean a scale of
    // zero.
    return v != nullptr ? *v : Vector2{1.0f, 1.0f};
}

void Material::setTextureOffset(std::string_view property, Vector2 offset)
{
    put(offsets_, property, offset);
}

Vector2 Material::getTextureOffset(std::string_view property) const
{
    const Vector2* v = get(offsets_, property);
    return v != nullptr ? *v : Vector2{};
}

}  // namespace engine
