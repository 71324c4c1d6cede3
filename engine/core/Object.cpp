/*
 * Construction points a fresh control block at the object; destruction nulls it, so outstanding
 * Refs read null.
 */
#include "engine/core/Object.h"

namespace eng {

namespace {
uint64_t gNextInstanceId = 1;
}

Object::Object() : mBlock(std::make_shared<detail::RefBlock>()), mInstanceId(gNextInstanceId++) {
    mBlock->target = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    mBlock->target = nullptr;
}

} // namespace eng
