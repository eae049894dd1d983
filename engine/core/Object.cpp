/*
 * Gives each object its own shared record and marks that record dead on destruction, so outliving
 * handles notice.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : control_(std::make_shared<ObjectControl>())
{
    control_->object = this;
}

Object::Object(const Object&) : Object()
{
}

Object& Object::operator=(const Object&)
{
    // Identity is never copied.
    return *this;
}

Object::~Object()
{
    control_->alive = false;
    control_->object = nullptr;
}

}  // namespace engine
