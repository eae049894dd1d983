#pragma once
// A world with helpers that place colliders.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/WorldTest.h"

namespace engine::testing {

class PhysicsFixture : public WorldTest {
protected:
    PhysicsWorld& physics() { return world().system<PhysicsWorld>(); }

    /// An object placed first, so that its collider starts where it stands.
    SceneObject& place(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::identity(),
                       int layer = 0, const std::string& tag = "Untagged")
    {
        SceneObject& o = world().createObject(name);
        o.transform().setPosition(position);
        o.transform().setRotation(rotation);
        o.setLayer(layer);
        o.setTag(tag);
        return o;
    }

    BoxCollider& box(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation = Quaternion::identity(),
                     int layer = 0, const std::string& tag = "Untagged")
    {
        return place(name, position, rotation, layer, tag).addComponent<BoxCollider>(size);
    }

    SphereCollider& sphere(const std::string& name, Vector3 position, float radius, int layer = 0,
                           const std::string& tag = "Untagged")
    {
        return place(name, position, Quaternion::identity(), layer, tag).addComponent<SphereCollider>(radius);
    }

    /// A square of side `size` in the object's x-y plane whose front faces -z.
    MeshCollider& wallQuad(const std::string& name, Vector3 position, float size)
    {
        const float h = size * 0.5f;
        std::vector<Vector3> v{{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        return place(name, position).addComponent<MeshCollider>(v, std::vector<int>{0, 1, 2, 0, 2, 3});
    }
};

}  // namespace engine::testing
