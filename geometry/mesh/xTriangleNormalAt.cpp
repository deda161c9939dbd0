/*
 * Counts the weights below the tolerance to tell face, edge and corner apart, then takes the face
 * normal or combines the pseudo-normals of the corners concerned.
 */
#include "xTriangleNormalAt.h"

#include "xMeshNormals.h"

#include <cmath>

void TriangleNormalAt(float out[3], vtkIdType cell, const xMeshTopology& topology,
                      vtkTriangle* triangle, double weights[3], const vtkIdType* polys,
                      const float* points, const float* faceNormals, double tolerance) {
  int smallest = 0;
  int zeros = 0;
  for (int i = 0; i < 3; ++i) {
    weights[i] = std::fabs(weights[i]);
    if (weights[i] < weights[smallest]) smallest = i;
    if (weights[i] < tolerance) ++zeros;
  }
  if (zeros == 0) {
    for (int i = 0; i < 3; ++i) out[i] = faceNormals[3 * cell + i];
  } else if (zeros == 1) {
    // On the edge opposite the smallest weight's corner.
    float a[3], b[3];
    // Weights (0.5, 0.5, 0) give smallest = 2, so corners 0 and 1 are used.
    ComputeVertexPseudoNormal((smallest + 1) % 3, a, topology, triangle, polys, points, faceNormals);
    ComputeVertexPseudoNormal((smallest + 2) % 3, b, topology, triangle, polys, points, faceNormals);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // Two opposite corner normals cancel; out then stays zero instead of being divided by zero.
    if (length != 0.f) {
      for (int i = 0; i < 3; ++i) out[i] /= length;
    }
  } else if (zeros == 2) {
    // With exactly two weights below the tolerance, just one corner passes the test in this loop.
    int corner = 0;
    for (int i = 0; i < 3; ++i) {
      if (weights[i] >= tolerance) corner = i;
    }
    ComputeVertexPseudoNormal(corner, out, topology, triangle, polys, points, faceNormals);
  }
}
