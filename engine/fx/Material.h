#pragma once
// Named material properties that game code sets and the renderer reads (recorded now, drawn later).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A material: a name and named float, vector, colour and texture properties, plus per-texture scale
/// and offset. Reading a property never set gives its default (0, zero vector, white, "", scale 1, offset 0).
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    /// The material's own name (for diagnostics).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// A float property ("_LightLevel"); reads 0 when never set.
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;
    bool hasFloat(std::string_view property) const;

    /// A four-component property ("_MarkUV"); reads zero when never set.
    void setVector(std::string_view property, Vector4 value);
    Vector4 getVector(std::string_view property) const;
    bool hasVector(std::string_view property) const;

    /// A colour property; reads white when never set.
    void setColor(std::string_view property, Color value);
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;

    /// The texture (by resource name) bound to a property; "" clears it.
    void setTexture(std::string_view property, std::string textureName);
    const std::string& getTexture(std::string_view property) const;
    bool hasTexture(std::string_view property) const;

    /// Repeats of a texture property across the surface. [Default: (1, 1)]
    void setTextureScale(std::string_view property, Vector2 scale);
    Vector2 getTextureScale(std::string_view property) const;
    /// Shift of a texture property across the surface. [Default: (0, 0)]
    void setTextureOffset(std::string_view property, Vector2 offset);
    Vector2 getTextureOffset(std::string_view property) const;

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;

    template <class T>
    static void put(Table<T>& table, std::string_view key, T value);
    template <class T>
    static const T* get(const Table<T>& table, std::string_view key);

    std::string name_;
    Table<float> floats_;
    Table<Vector4> vectors_;
    Table<Color> colors_;
    Table<std::string> textures_;
    Table<Vector2> scales_;
    Table<Vector2> offsets_;
};

}  // namespace engine
