#pragma once
// The float 3-vector of the segmentation code and the few operations its walkers and the teeth
// extraction use; each writing operation hands back its destination.

#include <cmath>

struct Vec3F {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
};

inline void Vec3Copy(Vec3F& destination, const Vec3F& source) { destination = source; }

inline Vec3F& Vec3Scale(const Vec3F& v, Vec3F& destination, float s) {
  destination = {s * v.x, s * v.y, s * v.z};
  return destination;
}

inline Vec3F& Vec3Sub(const Vec3F& a, Vec3F& destination, const Vec3F& b) {
  destination = {a.x - b.x, a.y - b.y, a.z - b.z};
  return destination;
}

inline Vec3F& Vec3Div(const Vec3F& v, Vec3F& destination, float s) {
  destination = {v.x / s, v.y / s, v.z / s};
  return destination;
}

inline float Vec3Dot(const Vec3F& a, const Vec3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline float Vec3Length(const Vec3F& v) { return std::sqrt(Vec3Dot(v, v)); }

inline float Vec3Distance(const Vec3F& a, const Vec3F& b) {
  Vec3F d;
  return Vec3Length(Vec3Sub(a, d, b));
}
