#pragma once
// Something agents steer around.

#include <memory>

#include "engine/core/Component.h"

struct dtCrowdAgentParams;

namespace engine {

class NavigationWorld;

/// A standing body that agents steer around while it is enabled on an active object; it never moves
/// its object and is held where its object stands. While its object's own NavAgent is enabled the
/// obstacle rests (the agent is what others avoid), so the two never push each other.
class NavObstacle : public Component {
public:
    NavObstacle() = default;
    NavObstacle(const NavObstacle& other);
    ~NavObstacle() override;

    /// World units. [Limit: > 0; default 0.5]
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// World units. [Limit: > 0; default 2]
    float height() const { return height_; }
    void setHeight(float height);

    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<NavObstacle>(*this); }

private:
    friend class NavigationWorld;

    void fillParams(dtCrowdAgentParams& params) const;
    void pushParams();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    NavigationWorld* nav_ = nullptr;
    int crowdIndex_ = -1;
};

}  // namespace engine
