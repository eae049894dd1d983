#pragma once
// Draws the world through the main camera with SDL_RenderGeometry: the collision world's static meshes and
// boxes as shaded triangles, capsule bodies as lit capsules, spheres and particles as small shapes, and the
// world sprites (SpriteRenderer2D: a monster kind's icon above its body) facing the camera.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Geometry.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

class WidgetPainter;

/// Paints one view of the world. Upward-facing surfaces (the ground) go first, far to near; walls,
/// bodies, projectiles and particles follow in one far-to-near order, so a body in front of a wall covers
/// it. Only colliders on layers in the camera's culling mask are drawn; triggers other than spheres and
/// capsules (hit volumes, zones) are not drawn.
class WorldPainter {
public:
    /// Direction the light travels in the world (from above, front left).
    static Vector3 LightDirection();

    /// Clears the target with the main camera's background colour (black without one) and draws what the
    /// main camera sees; `screenWidth`/`screenHeight` are the device screen in pixels. False when the world
    /// has no main camera.
    bool draw(World& world, SDL_Renderer* renderer, int screenWidth, int screenHeight);
    /// Draws the world's sprites over what draw() painted, facing the camera at their objects' positions,
    /// by sorting order and then far to near, with the pictures of `pictures`. A sprite whose picture is
    /// missing draws a square in a colour derived from its name. Sprites on layers the main camera does not
    /// see, and every sprite when there is no main camera or no UI system, are not drawn.
    void drawSprites(World& world, SDL_Renderer* renderer, int screenHeight, WidgetPainter& pictures);

private:
    struct Shape {
        float depth = 0.0f;
        size_t first = 0;
        size_t count = 0;
    };

    /// Appends a shaded triangle (world points) unless it reaches behind the near plane (or, with
    /// `cullBack`, faces away). Walls sort by their farthest corner so bodies in front of them stay visible.
    void addTriangle(const Camera& camera, Vector3 a, Vector3 b, Vector3 c, Color base, bool cullBack);
    void addCapsule(const Camera& camera, Vector3 bottom, Vector3 top, float radius, Color base);
    void beginShape();
    void endShape(float depth, bool ground);
    Vector2 toPixels(Vector3 screen) const { return {screen.x, height_ - screen.y}; }

    float height_ = 0.0f;
    TriangleList scratch_;
    TriangleList out_;
    std::vector<Shape> ground_;
    std::vector<Shape> standing_;
    size_t shapeStart_ = 0;
};

}  // namespace engine::render
