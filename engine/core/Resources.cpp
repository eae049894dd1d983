/*
 * Looks up object templates in two tables, one per Resources and one shared by the process, and
 * reads asset texts from below the assets folder. The shared table is made on first use, so static
 * registrations can fill it whatever order they run in.
 */
#include "engine/core/Resources.h"

#include "engine/core/Files.h"

namespace engine {

namespace {

std::map<std::string, TemplateBuilder, std::less<>>& globalTemplates()
{
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

}  // namespace

void Resources::addGlobalTemplate(std::string path, TemplateBuilder builder)
{
    globalTemplates()[std::move(path)] = std::move(builder);
}

void Resources::addTemplate(std::string path, TemplateBuilder builder)
{
    templates_[std::move(path)] = std::move(builder);
}

const TemplateBuilder* Resources::findTemplate(std::string_view path) const
{
    // This object's own table is searched first, which is what lets it override a shared template
    // of the same path.
    if (auto it = templates_.find(path); it != templates_.end()) {
        return &it->second;
    }
    const auto& global = globalTemplates();
    if (auto it = global.find(path); it != global.end()) {
        return &it->second;
    }
    return nullptr;
}

std::optional<std::string> Resources::loadText(std::string_view path) const
{
    if (path.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path base = assetsFolder_ / std::filesystem::path(path);
    // Joining an absolute path replaces the folder altogether, and ".." can climb out, so the
    // joined path is checked before any file is looked up.
    if (!Files::isInside(assetsFolder_, base)) {
        return std::nullopt;
    }
    for (const char* ext : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = base;
        // The extension is appended, not swapped: "a.b" tries "a.b", "a.b.json", then "a.b.txt".
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return Files::readAll(candidate);
        }
    }
    return std::nullopt;
}

}  // namespace engine
