#pragma once
// Resources by path: object templates (builder functions registered by code) and records (data).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class SceneObject;

/// Fills a fresh root object with the template's children and components. Nothing wakes while it runs.
using TemplateBuilder = std::function<void(SceneObject& root)>;

/// Resources of one world: the process-wide templates plus records and extra templates of this world.
class Resources {
public:
    /// Registers a template for every world. Usually done by a static TemplateRegistration.
    static void addGlobalTemplate(std::string path, TemplateBuilder builder);

    /// Registers a template for this world only (tests, data-driven content); overrides a global one.
    void addTemplate(std::string path, TemplateBuilder builder);
    /// The builder for a path, or null.
    const TemplateBuilder* findTemplate(std::string_view path) const;

    /// Stores a data record under a path (audio clips, textures, sprites, animation clips).
    template <class T>
    void addRecord(std::string path, std::shared_ptr<const T> record)
    {
        records_[{std::type_index(typeid(T)), std::move(path)}] = std::move(record);
    }
    /// The record of type T under a path, or null.
    template <class T>
    std::shared_ptr<const T> findRecord(std::string_view path) const
    {
        auto it = records_.find({std::type_index(typeid(T)), std::string(path)});
        if (it == records_.end()) {
            return nullptr;
        }
        return std::static_pointer_cast<const T>(it->second);
    }

    /// The folder of the design data and content files.
    const std::filesystem::path& assetsFolder() const { return assetsFolder_; }
    void setAssetsFolder(std::filesystem::path folder) { assetsFolder_ = std::move(folder); }
    /// Text of an asset file: `path` under the assets folder, trying the path as given, then ".json", then ".txt".
    /// Paths that leave the assets folder are refused.
    std::optional<std::string> loadText(std::string_view path) const;

private:
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> records_;
    std::filesystem::path assetsFolder_;
};

/// Registers a template for every world from a static object next to the component it serves.
struct TemplateRegistration {
    TemplateRegistration(std::string path, TemplateBuilder builder)
    {
        Resources::addGlobalTemplate(std::move(path), std::move(builder));
    }
};

}  // namespace engine
