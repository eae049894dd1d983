/*
 * Turns JSON scene and model text into a tree of nodes and builds live objects from that tree as
 * often as asked. Parsing stops at the first fault: the readers throw, and Parse turns that into a
 * null result with one message. Building goes on past faults and logs them. A build makes two
 * passes over a shared list of made objects: first the objects with their names, layers and
 * placements, then their component blocks, so a block can refer to an object further down the
 * file. The registration functions wrap a file in callbacks that start such a build.
 */
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Marks a block name already reported as unclaimed in a world.
struct UnclaimedBlockMark {};

// Carries a fault from any depth of the node readers up to Parse, which adds the file's label. The
// readers therefore need to know only the line.
class ParseFault {
public:
    ParseFault(int line, std::string what) : line(line), what(std::move(what)) {}
    int line;
    std::string what;
};

// Accepts exactly three numbers: [1, 2] is a fault, not a vector with z left at 0. A bad element
// is reported at the line of the list, not at its own.
Vector3 readVector(const SourceJson& value, std::string_view key)
{
    if (!value.isArray() || value.size() != 3) {
        throw ParseFault(value.line(), "\"" + std::string(key) + "\" must be [x, y, z]");
    }
    float xyz[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!readSceneNumber(value.items()[i], xyz[i])) {
            throw ParseFault(value.line(), "\"" + std::string(key) + "\" must hold three numbers");
        }
    }
    return {xyz[0], xyz[1], xyz[2]};
}

std::string readText(const SourceJson& value, std::string_view key)
{
    if (!value.isString()) {
        throw ParseFault(value.line(), "\"" + std::string(key) + "\" must be a text");
    }
    return value.text();
}

// Reads one object and, by recursion, its children; a fault in a nested child rejects the whole
// file. The has... flags record which members were written, so that building can leave a template
// copy's other values alone. The node keeps pointers into json, which must outlive it.
SceneFile::Node readNode(const SourceJson& json)
{
    if (!json.isObject()) {
        throw ParseFault(json.line(), "an object must be a JSON object");
    }
    SceneFile::Node node;
    node.source = &json;
    for (const auto& [key, value] : json.members()) {
        if (key == "name") {
            node.name = readText(value, key);
            node.hasName = true;
        } else if (key == "active") {
            if (!value.isBool()) {
                throw ParseFault(value.line(), "\"active\" must be true or false");
            }
            node.active = value.asBool();
            node.hasActive = true;
        } else if (key == "layer") {
            // Called for its type check alone. The node keeps the JSON value instead of the text,
            // because layer names are looked up at build time and an unknown one is then reported
            // with its line.
            readText(value, key);
            node.layer = &value;
        } else if (key == "tag") {
            node.tag = readText(value, key);
            node.hasTag = true;
        } else if (key == "position") {
            node.position = readVector(value, key);
            node.hasPosition = true;
        } else if (key == "rotation") {
            node.rotation = readVector(value, key);
            node.hasRotation = true;
        } else if (key == "scale") {
            node.scale = readVector(value, key);
            node.hasScale = true;
        } else if (key == "template") {
            node.templatePath = readText(value, key);
            // The builders take an empty path to mean "no template", so an empty text must not get
            // through as if the member were absent.
            if (node.templatePath.empty()) {
                throw ParseFault(value.line(), "\"template\" must name a template");
            }
        } else if (key == "components") {
            if (!value.isObject()) {
                throw ParseFault(value.line(), "\"components\" must be an object of named blocks");
            }
            for (const auto& [blockName, block] : value.members()) {
                if (!block.isObject()) {
                    throw ParseFault(block.line(), "block \"" + blockName + "\" must be an object");
                }
                // Only the block's shape is checked here. Its content is left to the reader that
                // claims the name, at build time.
                node.blocks.emplace_back(blockName, &block);
            }
        } else if (key == "children") {
            if (!value.isArray()) {
                throw ParseFault(value.line(), "\"children\" must be a list of objects");
            }
            for (const SourceJson& child : value.items()) {
                node.children.push_back(readNode(child));
            }
        } else {
            // A misspelt member such as "postion" fails the file here instead of quietly leaving
            // the object at its default place.
            throw ParseFault(value.line(), "unknown member \"" + key + "\"");
        }
    }
    // The default name is for plain objects. hasName stays false, so a template copy without a
    // name is not renamed by applyNode.
    if (!node.hasName && node.templatePath.empty()) {
        node.name = "GameObject";
    }
    return node;
}

// Makes the objects of a node and its children; blocks wait for the whole tree (references).
struct Made {
    // Points into the SceneFile's own nodes, so the file must stay alive until the blocks are
    // read.
    const SceneFile::Node* node;
    SceneObject* object;
};

// Declared ahead because applyNode and buildChildren call each other to walk down the tree.
void applyNode(const SceneFile::Node& node, SceneObject& object, const SceneFileBuild& build, std::vector<Made>& made);

void buildChildren(const SceneFile::Node& node, SceneObject& parent, const SceneFileBuild& build, std::vector<Made>& made)
{
    World& world = build.world();
    for (const SceneFile::Node& child : node.children) {
        SceneObject* object = nullptr;
        if (!child.templatePath.empty()) {
            object = world.instantiate(child.templatePath, &parent);
            if (object == nullptr) {
                build.error(child.source->line(), "no template \"" + child.templatePath + "\"");
            }
        }
        // A missing template still yields a plain object, so the node's own members, blocks and
        // children are built and paths to them can resolve.
        if (object == nullptr) {
            object = &world.createObject(child.name, &parent);
        }
        applyNode(child, *object, build, made);
    }
}

// Writes only the members given in the file, then records the object before going down to its
// children. The list is thus parent first, depth first: A with children B and C, where B holds D,
// gives A, B, D, C.
void applyNode(const SceneFile::Node& node, SceneObject& object, const SceneFileBuild& build, std::vector<Made>& made)
{
    if (node.hasName) {
        object.setName(node.name);
    }
    if (node.layer != nullptr) {
        const int layer = build.world().layers().number(node.layer->text());
        // An unknown name leaves the layer as it was: 0 on a new object, the template's on a copy.
        if (layer < 0) {
            build.error(node.layer->line(), "unknown layer \"" + node.layer->text() + "\"");
        } else {
            object.setLayer(layer);
        }
    }
    if (node.hasTag) {
        object.setTag(node.tag);
    }
    Transform& t = object.transform();
    if (node.hasPosition) {
        t.setLocalPosition(node.position);
    }
    if (node.hasRotation) {
        t.setLocalEulerAngles(node.rotation);
    }
    if (node.hasScale) {
        t.setLocalScale(node.scale);
    }
    made.push_back({&node, &object});
    buildChildren(node, object, build, made);
}

// Must run after the whole tree is made and the build's roots are filled in, since readers resolve
// object paths through them.
void readBlocks(const std::vector<Made>& made, SceneFileBuild& build)
{
    World& world = build.world();
    for (const Made& m : made) {
        for (const auto& [name, block] : m.node->blocks) {
            const SceneBlockReader reader = SceneBlockRegistry::find(name);
            if (reader == nullptr) {
                const std::string mark = "scene-blocks/unclaimed/" + name;
                // The mark lives in the world's resources, not in this build, so loading the scene
                // again stays quiet. Ten objects with the same unclaimed block give one line, for
                // the first of them.
                if (!world.resources().findRecord<UnclaimedBlockMark>(mark)) {
                    world.resources().addRecord<UnclaimedBlockMark>(mark, std::make_shared<const UnclaimedBlockMark>());
                    build.error(block->line(), "no component claims the block \"" + name + "\"; it is left out");
                }
                continue;
            }
            const SceneBlockInput input(*block, build);
            // The result is not needed: a reader that returns false has reported the reason, and
            // the remaining blocks are read all the same.
            reader(*m.object, input);
        }
    }
    // Activation last: an inactive object's blocks are read like any other's.
    for (const Made& m : made) {
        if (m.node->hasActive && !m.node->active) {
            m.object->setActive(false);
        }
    }
}

// Uses forward slashes on every platform, so that names match the paths written in scene files:
// Monster/Bat.json becomes "Monster/Bat".
std::string withoutJson(const std::filesystem::path& relative)
{
    std::string s = relative.generic_string();
    // The size test keeps the subtraction from wrapping around on texts shorter than the ending.
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) {
        s.resize(s.size() - 5);
    }
    return s;
}

// Lists paths relative to the folder. A missing folder gives an empty list, and error codes are
// used throughout, so a walk that fails part way ends with what it has found instead of throwing.
std::vector<std::filesystem::path> jsonFilesBelow(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return files;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // The iterator's paths start with the folder: the relative path is lexical (no look-ups).
            files.push_back(it->path().lexically_relative(folder));
        }
    }
    // Directory order is unspecified; sorting keeps the order of registration and of error lines
    // the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, std::string label, std::string* error)
{
    std::string why;
    auto tree = SourceJson::parse(text, &why);
    if (!tree) {
        if (error != nullptr) {
            // The parser's reason already says "at line L, column C".
            *error = label + ": " + why;
        }
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    auto file = std::shared_ptr<SceneFile>(new SceneFile());
    file->label_ = std::move(label);
    // The tree has to be in its final place before any node is read, because the nodes store
    // pointers into it.
    file->tree_ = std::make_shared<const SourceJson>(std::move(*tree));
    const SourceJson& root = *file->tree_;
    try {
        if (!root.isObject()) {
            throw ParseFault(root.line(), "a scene or model file must be a JSON object");
        }
        const SourceJson* version = root.find("version");
        if (version == nullptr || version->text() != "1") {
            throw ParseFault(version != nullptr ? version->line() : root.line(), "\"version\" must be 1");
        }
        const SourceJson* objects = root.find("objects");
        const SourceJson* model = root.find("model");
        // True when both are absent (true == true) or both present (false == false), so exactly
        // one of them gets past.
        if ((objects == nullptr) == (model == nullptr)) {
            throw ParseFault(root.line(), "a file holds either \"objects\" (a scene) or \"model\" (a template)");
        }
        if (model != nullptr) {
            file->model_ = true;
            file->roots_.push_back(readNode(*model));
        } else {
            if (!objects->isArray()) {
                throw ParseFault(objects->line(), "\"objects\" must be a list of objects");
            }
            for (const SourceJson& o : objects->items()) {
                file->roots_.push_back(readNode(o));
            }
        }
    } catch (const ParseFault& fault) {
        // Uses the file's label_, since the label parameter has been moved from by now.
        if (error != nullptr) {
            *error = file->label_ + ":" + std::to_string(fault.line) + ": " + fault.what;
        }
        return nullptr;
    }
    return file;
}

std::shared_ptr<const SceneFile> SceneFile::Load(World& world, std::string_view assetPath)
{
    const std::string label(assetPath);
    const auto text = world.resources().loadText(assetPath);
    if (!text) {
        world.log().error(label + ": scene file not found");
        return nullptr;
    }
    std::string why;
    auto file = Parse(*text, label, &why);
    if (!file) {
        // The reason already begins with the label, so it is logged as it is.
        world.log().error(why);
    }
    return file;
}

bool SceneFile::RegisterScene(World& world, std::string name, std::string_view assetPath)
{
    auto file = Load(world, assetPath);
    if (!file) {
        return false;
    }
    if (file->isModel()) {
        world.log().error(file->label() + ": a model file is no scene");
        return false;
    }
    World* owner = &world;
    // The callback shares ownership of the parsed file, so later loads need no disk access. The
    // world is held by plain pointer and must outlive the registration.
    world.registerScene(std::move(name), [owner, file](Scene&) { file->buildRoots(*owner); });
    return true;
}

bool SceneFile::RegisterTemplate(World& world, std::string path, std::string_view assetPath)
{
    auto file = Load(world, assetPath);
    if (!file) {
        return false;
    }
    if (!file->isModel()) {
        world.log().error(file->label() + ": a scene file is no model");
        return false;
    }
    // No world is captured here: buildInto takes it from the root it is given.
    world.resources().addTemplate(std::move(path), [file](SceneObject& root) { file->buildInto(root); });
    return true;
}

int SceneFile::RegisterAssets(World& world)
{
    int failed = 0;
    const std::filesystem::path& assets = world.resources().assetsFolder();
    for (const auto& relative : jsonFilesBelow(assets / "scenes")) {
        // Scenes drop their folder while templates keep it: scenes/Act1/Cave.json is "Cave", but
        // models/Monster/Bat.json is "Monster/Bat".
        const std::string name = withoutJson(relative.filename());
        failed += RegisterScene(world, name, "scenes/" + relative.generic_string()) ? 0 : 1;
    }
    for (const auto& relative : jsonFilesBelow(assets / "models")) {
        failed += RegisterTemplate(world, withoutJson(relative), "models/" + relative.generic_string()) ? 0 : 1;
    }
    return failed;
}

namespace {

// A scene or model file read and parsed at its first use; a fault is logged then, once.
struct OnDemandFile {
    World* world = nullptr;
    std::string assetPath;
    bool model = false;
    bool tried = false;
    std::shared_ptr<const SceneFile> file;

    const SceneFile* get()
    {
        if (!tried) {
            // Set before loading, so a failed file is neither read nor logged again; later calls
            // return the same null.
            tried = true;
            file = SceneFile::Load(*world, assetPath);
            if (file && file->isModel() != model) {
                world->log().error(file->label() + (model ? ": a scene file is no model" : ": a model file is no scene"));
                // Dropping the file makes one of the wrong kind count as failed, so later uses
                // build nothing.
                file.reset();
            }
        }
        return file.get();
    }
};

}  // namespace

int SceneFile::RegisterAssetsOnDemand(World& world)
{
    int registered = 0;
    const std::filesystem::path& assets = world.resources().assetsFolder();
    for (const auto& relative : jsonFilesBelow(assets / "scenes")) {
        // Shared, so that copies of the callback use one entry and its file is parsed at most
        // once. It also lets get() change the entry from a lambda that is not mutable.
        auto entry = std::make_shared<OnDemandFile>(
            OnDemandFile{&world, "scenes/" + relative.generic_string(), false, false, nullptr});
        world.registerScene(withoutJson(relative.filename()), [entry](Scene&) {
            if (const SceneFile* file = entry->get()) {
                file->buildRoots(*entry->world);
            }
        });
        ++registered;
    }
    for (const auto& relative : jsonFilesBelow(assets / "models")) {
        auto entry = std::make_shared<OnDemandFile>(
            OnDemandFile{&world, "models/" + relative.generic_string(), true, false, nullptr});
        world.resources().addTemplate(withoutJson(relative), [entry](SceneObject& root) {
            if (const SceneFile* file = entry->get()) {
                file->buildInto(root);
            }
        });
        ++registered;
    }
    return registered;
}

std::vector<SceneObject*> SceneFile::buildRoots(World& world) const
{
    SceneFileBuild build(world, *this);
    std::vector<Made> made;
    for (const Node& node : roots_) {
        SceneObject* object = nullptr;
        if (!node.templatePath.empty()) {
            object = world.instantiate(node.templatePath);
            if (object == nullptr) {
                build.error(node.source->line(), "no template \"" + node.templatePath + "\"");
            }
        }
        if (object == nullptr) {
            object = &world.createObject(node.name);
        }
        build.roots.push_back(object);
        applyNode(node, *object, build, made);
    }
    readBlocks(made, build);
    return build.roots;
}

void SceneFile::buildInto(SceneObject& root) const
{
    SceneFileBuild build(root.world(), *this);
    build.roots.push_back(&root);
    std::vector<Made> made;
    // applyNode would overwrite the name with the model's. It is put back before the blocks are
    // read, so readers see the final name.
    const std::string keptName = root.name();
    applyNode(roots_.front(), root, build, made);
    root.setName(keptName);
    readBlocks(made, build);
}

void SceneFileBuild::error(int line, std::string_view what) const
{
    world_.log().error(file_.label() + ":" + std::to_string(line) + ": " + std::string(what));
}

// In a model the path starts below the root and leaves out its name; in a scene it starts with a
// root's name. "Road/Start_01" splits at index 4 into the root "Road" and the path "Start_01"
// below it.
SceneObject* SceneFileBuild::resolve(std::string_view path) const
{
    if (file_.isModel()) {
        if (roots.empty()) {
            return nullptr;
        }
        if (path.empty()) {
            return roots.front();
        }
        Transform* found = roots.front()->transform().find(path);
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->name() != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        // A miss does not end the search: if two roots are called "Road", the second is tried as
        // well.
        if (Transform* found = root->transform().find(path.substr(slash + 1))) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine
