/*
 * Numbers objects from 1 and clears their shared cell on destruction.
 */
#include "platform/core/Object.h"

namespace gs {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : cell_(std::make_shared<Object*>(this)), id_(nextInstanceId++) {}

Object::~Object() { *cell_ = nullptr; }

} // namespace gs
