// The collider blocks of scene and model files:
//   "BoxCollider":     { "size": [x, y, z], "center": [x, y, z], "isTrigger": false }
//   "SphereCollider":  { "radius": r, "center": [...], "isTrigger": false }
//   "CapsuleCollider": { "radius": r, "height": h, "direction": "X" | "Y" | "Z", "center": [...], "isTrigger": false }
//   "MeshCollider":    { "vertices": [x, y, z, x, y, z, ...], "indices": [a, b, c, ...] }

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Reads the two settings that boxes, spheres and capsules share. readMesh() does not call it, so a
// mesh block's centre and trigger flag are not read here.
void readCommon(Collider& collider, const SceneBlockInput& input)
{
    collider.setCenter(input.vector("center", Vector3::zero()));
    collider.setTrigger(input.flag("isTrigger", false));
}

bool readBox(SceneObject& object, const SceneBlockInput& input)
{
    auto& box = object.addComponent<BoxCollider>(input.vector("size", Vector3::one()));
    readCommon(box, input);
    return true;
}

bool readSphere(SceneObject& object, const SceneBlockInput& input)
{
    auto& sphere = object.addComponent<SphereCollider>(input.number("radius", 0.5f));
    readCommon(sphere, input);
    return true;
}

bool readCapsule(SceneObject& object, const SceneBlockInput& input)
{
    auto& capsule = object.addComponent<CapsuleCollider>();
    capsule.setRadius(input.number("radius", 0.5f));
    capsule.setHeight(input.number("height", 2.0f));
    const std::string axis = input.text("direction", "Y");
    if (axis == "X") {
        capsule.setDirection(CapsuleCollider::Axis::X);
    } else if (axis == "Z") {
        capsule.setDirection(CapsuleCollider::Axis::Z);
    } else if (axis != "Y") {
        // An absent key reads as "Y" and never gets here, so find() is dereferenced only for a key
        // the block has. If error() returns, the capsule keeps the direction it was constructed
        // with.
        input.error(*input.find("direction"), "\"direction\" must be \"X\", \"Y\" or \"Z\"");
    }
    readCommon(capsule, input);
    return true;
}

// Both lists are checked in full before the component is added, so a false return leaves the
// object as it was. Two empty lists pass the checks and give a mesh without triangles.
bool readMesh(SceneObject& object, const SceneBlockInput& input)
{
    const std::vector<float> packed = input.numbers("vertices");
    const std::vector<float> rawIndices = input.numbers("indices");
    // Seven numbers would be two vertices and one number over: the loop below would then read
    // packed[7] and packed[8], past the end.
    if (packed.size() % 3 != 0 || rawIndices.size() % 3 != 0) {
        input.error(input.block(), "a mesh needs whole vertices (x, y, z) and whole triangles (three indices)");
        return false;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(packed.size() / 3);
    for (std::size_t i = 0; i < packed.size(); i += 3) {
        vertices.push_back({packed[i], packed[i + 1], packed[i + 2]});
    }
    std::vector<int> indices;
    indices.reserve(rawIndices.size());
    for (const float f : rawIndices) {
        const int index = static_cast<int>(f);
        // The cast back catches fractions: 1.5 becomes 1, which differs from 1.5, and -0.5 becomes
        // 0 and fails the same way.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size() || static_cast<float>(index) != f) {
            input.error(input.block(), "a mesh index must name one of its vertices");
            return false;
        }
        indices.push_back(index);
    }
    object.addComponent<MeshCollider>(std::move(vertices), std::move(indices));
    return true;
}

// These objects tie each block name to its reader while static objects are initialised, so no
// function has to be called for it. The names are the keys used in the files.
const SceneBlockRegistration boxBlock("BoxCollider", &readBox);
const SceneBlockRegistration sphereBlock("SphereCollider", &readSphere);
const SceneBlockRegistration capsuleBlock("CapsuleCollider", &readCapsule);
const SceneBlockRegistration meshBlock("MeshCollider", &readMesh);

}  // namespace

}  // namespace engine
