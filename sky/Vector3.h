#pragma once
// A vector of three components, in metres or as a unit direction, and the little the sky needs of
// vector arithmetic. A plain aggregate: arrays of them are filled, never zeroed first.

struct Vector3 {
  double x, y, z;
};

inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
