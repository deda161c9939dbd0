#pragma once
// Vertex3D: one vertex record of the light teeth-extraction mesh (Mesh): its position as read
// from the input points and its normal (mean of the incident face normals, zero when undefined).

struct Vertex3D {
  float Position[3] = {0.0f, 0.0f, 0.0f};
  float Normal[3] = {0.0f, 0.0f, 0.0f};
};
