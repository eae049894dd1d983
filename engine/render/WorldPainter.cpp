/*
 * Draws the world without a depth buffer, by painting far shapes before near ones. draw() turns
 * colliders and particles into flat shaded triangles in scratch_, with beginShape() and endShape()
 * recording each shape's vertex range and depth in the ground or the standing list. Both lists are
 * sorted, ground goes first, and the vertices are copied in that order to out_ and flushed at
 * once. drawSprites() is a separate pass that clears nothing, so it paints over what is already on
 * the target; it takes its pictures from the WidgetPainter.
 */
#include "engine/render/WorldPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/SpriteRenderer2D.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

namespace {

const Color GroundColor{0.42f, 0.55f, 0.36f, 1.0f};
const Color WallColor{0.58f, 0.52f, 0.46f, 1.0f};
const Color ProjectileColor{1.0f, 0.78f, 0.3f, 1.0f};

float brightness(Vector3 normal)
{
    const Vector3 toLight = WorldPainter::LightDirection() * -1.0f;
    return 0.4f + 0.6f * std::max(0.0f, Vector3::Dot(normal, toLight));
}

// Alpha is left alone, so shading does not change how opaque a colour is.
Color shade(Color c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float maxAbs(float a, float b)
{
    return std::max(std::fabs(a), std::fabs(b));
}

/// Colour of a body by its layer, so that heroes and monsters differ.
Color bodyColor(World& world, int layer)
{
    // A layer without a name gets its colour from its number, as "layer 9", so unnamed layers do
    // not all share the colour of an empty name.
    const std::string& name = world.layers().name(layer);
    return nameColor(name.empty() ? "layer " + std::to_string(layer) : name);
}

}  // namespace

// The way the light travels, mostly downwards; code that needs the direction towards the light
// negates it.
Vector3 WorldPainter::LightDirection()
{
    return Vector3{0.35f, -1.0f, 0.45f}.normalized();
}

// Pairs with endShape(). There is a single start index, so shapes cannot be nested, and a shape's
// vertices have to be added between the two calls.
void WorldPainter::beginShape()
{
    shapeStart_ = scratch_.vertices.size();
}

// Stores a start and a count rather than pointers, because scratch_ may move its vertices as it
// grows. A shape with no vertices is dropped.
void WorldPainter::endShape(float depth, bool ground)
{
    const size_t count = scratch_.vertices.size() - shapeStart_;
    if (count == 0) {
        return;
    }
    (ground ? ground_ : standing_).push_back(Shape{depth, shapeStart_, count});
}

// Adds one flat shaded triangle. With cullBack set, one seen from behind is dropped, which suits
// closed boxes; meshes pass false and show both sides.
void WorldPainter::addTriangle(const Camera& camera, Vector3 a, Vector3 b, Vector3 c, Color base, bool cullBack)
{
    const Vector3 sa = camera.WorldToScreenPoint(a);
    const Vector3 sb = camera.WorldToScreenPoint(b);
    const Vector3 sc = camera.WorldToScreenPoint(c);
    const float nearPlane = camera.nearClipPlane();
    // There is no clipping against the near plane: a triangle with a single corner in front of it
    // is left out whole, since such a point does not project usefully.
    if (sa.z < nearPlane || sb.z < nearPlane || sc.z < nearPlane) {
        return;
    }
    Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
    // An orthographic camera looks along the same direction everywhere, so the vector to the eye
    // does not depend on the triangle.
    const Vector3 toEye = camera.orthographic() ? camera.transform().forward() * -1.0f
                                                : camera.transform().position() - centre;
    if (Vector3::Dot(normal, toEye) < 0.0f) {
        if (cullBack) {
            return;
        }
        normal = normal * -1.0f;  // a surface seen from behind is lit as its visible side
    }
    // Tested after the flip, so a floor wound the wrong way still counts as ground when seen from
    // above. The limit is a slope of about 45 degrees, and the top of a box passes it too, taking
    // the ground colour instead of its own.
    const bool ground = normal.y > 0.7f;
    const Color colour = shade(ground ? GroundColor : base, brightness(normal));
    beginShape();
    scratch_.triangle(toPixels(sa), toPixels(sb), toPixels(sc), toSdl(colour));
    // A standing triangle sorts by its farthest corner, so that bodies in front of a long wall are
    // painted after it. With corners at 4, 6 and 11 it sorts at 11, before a body at 9; the
    // average of 7 would cover that body.
    endShape(ground ? (sa.z + sb.z + sc.z) / 3.0f : std::max({sa.z, sb.z, sc.z}), ground);
}

// Draws a capsule as a flat outline on the screen with one pixel radius, measured at its middle.
// Equal end points give a sphere.
void WorldPainter::addCapsule(const Camera& camera, Vector3 bottom, Vector3 top, float radius, Color base)
{
    const Vector3 sb = camera.WorldToScreenPoint(bottom);
    const Vector3 st = camera.WorldToScreenPoint(top);
    const Vector3 mid = (bottom + top) * 0.5f;
    const Vector3 sm = camera.WorldToScreenPoint(mid);
    if (sm.z < camera.nearClipPlane()) {
        return;
    }
    // A step of one radius along the camera's right is parallel to the screen, so its projected
    // length is the radius in pixels. The minimum of 2 keeps distant bodies visible.
    const Vector3 edge = camera.WorldToScreenPoint(mid + camera.transform().right() * radius);
    const float pixels = std::max(2.0f, std::hypot(edge.x - sm.x, edge.y - sm.y));
    const Vector3 lit = camera.WorldToScreenPoint(mid - LightDirection());
    // The y difference is reversed because screen points count upwards and pixels downwards. When
    // the light runs along the view this vector nearly vanishes, and a fixed unit direction to the
    // upper left replaces it.
    Vector2 light{lit.x - sm.x, sm.y - lit.y};
    const float len = std::hypot(light.x, light.y);
    light = len > 1.0e-4f ? Vector2{light.x / len, light.y / len} : Vector2{-0.6f, -0.8f};
    beginShape();
    litCapsule(scratch_, toPixels(sb), toPixels(st), pixels, base, light);
    endShape(sm.z, false);
}

// Returns false when there is no main camera; the target has then only been cleared to black.
bool WorldPainter::draw(World& world, SDL_Renderer* renderer, int screenWidth, int screenHeight)
{
    (void)screenWidth;
    height_ = static_cast<float>(screenHeight);
    Camera* camera = Camera::main(world);
    const SDL_Color clear = toSdl(camera != nullptr ? camera->backgroundColor() : Color::black());
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    if (camera == nullptr) {
        return false;
    }
    scratch_.clear();
    ground_.clear();
    standing_.clear();
    const int mask = camera->cullingMask();
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined.
    const auto visible = [mask](int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; };

    if (const PhysicsWorld* physics = world.findSystem<PhysicsWorld>()) {
        for (Collider* collider : physics->colliders()) {
            if (collider == nullptr || !visible(collider->layer())) {
                continue;
            }
            const Transform& t = collider->transform();
            if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
                if (mesh->isTrigger()) {
                    continue;
                }
                const auto& v = mesh->vertices();
                const auto& idx = mesh->indices();
                // Three indices make a triangle; one or two left over at the end are ignored.
                for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                    const auto at = [&](size_t k) { return t.transformPoint(v[static_cast<size_t>(idx[k])] + mesh->center()); };
                    addTriangle(*camera, at(i), at(i + 1), at(i + 2), WallColor, false);
                }
            } else if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                if (box->isTrigger()) {
                    continue;
                }
                const Vector3 h = box->size() * 0.5f;
                Vector3 p[8];
                for (int k = 0; k < 8; ++k) {
                    // The three bits of k choose the side on x, y and z: k = 5 is +x, -y, +z. The
                    // face table below depends on this numbering.
                    const Vector3 local{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z};
                    p[k] = t.transformPoint(box->center() + local);
                }
                // Faces wound so that their front faces outward.
                static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                for (const auto& f : faces) {
                    addTriangle(*camera, p[f[0]], p[f[1]], p[f[2]], WallColor, true);
                    addTriangle(*camera, p[f[0]], p[f[2]], p[f[3]], WallColor, true);
                }
            } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
                // The radius scales with the larger of the two axes across the capsule and the
                // height with the axis along it, so both have to be picked again for each
                // direction.
                const Vector3 scale = t.lossyScale();
                Vector3 axis = Vector3::up();
                float across = maxAbs(scale.x, scale.z);
                float along = std::fabs(scale.y);
                if (capsule->direction() == CapsuleCollider::Axis::X) {
                    axis = Vector3::right();
                    across = maxAbs(scale.y, scale.z);
                    along = std::fabs(scale.x);
                } else if (capsule->direction() == CapsuleCollider::Axis::Z) {
                    axis = Vector3::forward();
                    across = maxAbs(scale.x, scale.y);
                    along = std::fabs(scale.z);
                }
                const float radius = capsule->radius() * across;
                // The height includes the round ends. Height 2 and radius 0.5 put the end centres
                // 0.5 from the middle; height 0.8 would give -0.1, which becomes 0 and leaves a
                // sphere.
                const float half = std::max(0.0f, capsule->height() * along * 0.5f - radius);
                const Vector3 centre = collider->worldCenter();
                const Vector3 dir = t.transformDirection(axis);
                addCapsule(*camera, centre - dir * half, centre + dir * half, radius,
                           bodyColor(world, collider->layer()));
            } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
                const Vector3 s = t.lossyScale();
                // A sphere stays round under uneven scale, taking the largest of the three.
                const float radius = sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                const Vector3 c = collider->worldCenter();
                addCapsule(*camera, c, c, radius, ProjectileColor);
            }
        }
    }
    for (const ParticleSystem* system : world.findObjectsOfType<ParticleSystem>()) {
        if (system == nullptr || !visible(system->gameObject().layer())) {
            continue;
        }
        for (const Particle& particle : system->particles()) {
            const Vector3 s = camera->WorldToScreenPoint(particle.position);
            if (s.z < camera->nearClipPlane()) {
                continue;
            }
            const Vector3 e = camera->WorldToScreenPoint(particle.position + camera->transform().right() * (particle.size * 0.5f));
            // Half the particle's size in pixels, kept between 1.5 and 24 so that distant ones
            // stay visible and near ones do not fill the screen.
            const float r = std::clamp(std::hypot(e.x - s.x, e.y - s.y), 1.5f, 24.0f);
            const Vector2 c = toPixels(s);
            beginShape();
            Color colour = particle.color;
            // World shapes are drawn without blending, so a particle does not fade with its alpha.
            colour.a = 1.0f;
            // Four triangles around the centre make a diamond; the first outer point is repeated
            // to close it.
            scratch_.fan({c, {c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}},
                         toSdl(colour));
            endShape(s.z, false);
        }
    }

    out_.clear();
    for (std::vector<Shape>* list : {&ground_, &standing_}) {
        // Larger depths come first so that nearer shapes cover them. The stable sort keeps shapes
        // of equal depth in the order they were added. Sorting the lists apart puts the ground
        // under standing shapes whatever its depth.
        std::stable_sort(list->begin(), list->end(), [](const Shape& a, const Shape& b) { return a.depth > b.depth; });
        for (const Shape& s : *list) {
            out_.vertices.insert(out_.vertices.end(), scratch_.vertices.begin() + static_cast<std::ptrdiff_t>(s.first),
                                 scratch_.vertices.begin() + static_cast<std::ptrdiff_t>(s.first + s.count));
        }
    }
    // Everything of the world is opaque: unblended filling is much cheaper for the software renderer.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    out_.flush(renderer);
    // Blending is switched back on for whatever is drawn with this renderer next.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

// Collects the visible sprites with their place on the screen, sorts them, then draws them one at
// a time. Without a main camera or a UI system it draws nothing.
void WorldPainter::drawSprites(World& world, SDL_Renderer* renderer, int screenHeight, WidgetPainter& pictures)
{
    Camera* camera = Camera::main(world);
    auto* ui = world.findSystem<ui::UiSystem>();
    if (camera == nullptr || ui == nullptr) {
        return;
    }
    height_ = static_cast<float>(screenHeight);
    const int mask = camera->cullingMask();
    struct Placed {
        int order = 0;
        float depth = 0.0f;
        const ui::SpriteRenderer2D* sprite = nullptr;
        Vector2 centre;
        Vector2 half;
    };
    std::vector<Placed> placed;
    for (const ui::SpriteRenderer2D* sprite : world.findObjectsOfType<ui::SpriteRenderer2D>()) {
        const int layer = sprite->gameObject().layer();
        if (!sprite->isActiveAndEnabled() || sprite->spriteName().empty() || sprite->color().a <= 0.0f ||
            layer < 0 || layer >= 32 || ((mask >> layer) & 1) == 0) {
            continue;
        }
        const std::shared_ptr<ui::Atlas> atlas = ui->atlases().atlasHolding(sprite->spriteName());
        const ui::SpriteData* data = atlas != nullptr ? atlas->find(sprite->spriteName()) : nullptr;
        // A name outside the atlases still shows where the sprite is, at one world unit.
        const float w = data != nullptr ? data->width : 100.0f;
        const float h = data != nullptr ? data->height : 100.0f;
        const Transform& t = sprite->transform();
        const Vector3 scale = t.lossyScale();
        const Vector3 at = t.position();
        const Vector3 s = camera->WorldToScreenPoint(at);
        if (s.z < camera->nearClipPlane()) {
            continue;
        }
        // Half sizes are measured along the camera's right and up, so a sprite faces the camera
        // whatever its own rotation. Width 60 at scale 0.02 gives 0.6 world units, and a negative
        // scale does not mirror it.
        const Vector3 r = camera->WorldToScreenPoint(at + camera->transform().right() * (w * 0.5f * std::fabs(scale.x)));
        const Vector3 u = camera->WorldToScreenPoint(at + camera->transform().up() * (h * 0.5f * std::fabs(scale.y)));
        const float halfW = std::hypot(r.x - s.x, r.y - s.y);
        const float halfH = std::hypot(u.x - s.x, u.y - s.y);
        // Skips sprites less than one pixel wide or high.
        if (halfW < 0.5f || halfH < 0.5f) {
            continue;
        }
        placed.push_back({sprite->sortingOrder(), s.z, sprite, toPixels(s), {halfW, halfH}});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // A lower sorting order is painted first whatever its depth; within one order, far sprites
        // come before near ones.
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    TriangleList quad;
    for (const Placed& p : placed) {
        const std::string& name = p.sprite->spriteName();
        const std::shared_ptr<ui::Atlas> atlas = ui->atlases().atlasHolding(name);
        const ui::SpriteData* data = atlas != nullptr ? atlas->find(name) : nullptr;
        const WidgetPainter::Picture picture =
            data != nullptr ? pictures.spritePicture(*atlas, *data) : WidgetPainter::Picture{};
        // Without a picture the sprite becomes a plain rectangle in a colour made from its name,
        // still tinted by its own colour.
        const Color tint = picture.texture != nullptr ? p.sprite->color() : nameColor(name) * p.sprite->color();
        const SDL_Color colour = toSdl(tint);
        const Vector2 tl{p.centre.x - p.half.x, p.centre.y - p.half.y};
        const Vector2 br{p.centre.x + p.half.x, p.centre.y + p.half.y};
        // Two triangles sharing the diagonal from top left to bottom right, with picture fractions
        // counted from the top left as the pixels are.
        quad.add(tl, colour, picture.at(0.0f, 0.0f));
        quad.add({br.x, tl.y}, colour, picture.at(1.0f, 0.0f));
        quad.add(br, colour, picture.at(1.0f, 1.0f));
        quad.add(tl, colour, picture.at(0.0f, 0.0f));
        quad.add(br, colour, picture.at(1.0f, 1.0f));
        quad.add({tl.x, br.y}, colour, picture.at(0.0f, 1.0f));
        // Flushed per sprite because the texture can differ from one to the next, and drawing them
        // together would also lose the sorted order. The next pass needs the list empty again.
        quad.flush(renderer, picture.texture);
    }
}

}  // namespace engine::render
