#pragma once
// Internal to engine/physics: conversions between our math types and Bullet's. Include only
// from .cpp files of this folder, after Bullet's headers.

#include <cmath>

#include "engine/physics/ShapeMath.h"

namespace engine::physics_detail {

inline btVector3 toBt(vec3 v) { return {v.x, v.y, v.z}; }
inline vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline quat toQuat(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::physics_detail
