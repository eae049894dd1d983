/*
 * Adds up an angle from scaled frame time; at angle 0 with radius 2 the object stands at (2, 0,
 * 0).
 */
#include "framework/ObjCircleAnimation.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

void ObjCircleAnimation::Update()
{
    runningTime += world().clock().deltaTime() * speed;
    transform().setPosition({radius * std::cos(runningTime), radius * std::sin(runningTime), 0.0f});
}
