/*
 * Smooths per-point floats over neighbour rings in repeated parallel passes. Before each pass the
 * current values (and in SmoothScalarsOverRings the points too) are copied into a snapshot.
 * Threads read neighbours only from the snapshot and write only their own entries, so the result
 * does not depend on how the range is divided. Ring members index these arrays directly and must
 * lie in 0 .. count - 1.
 */
#include "xRingSmoothing.h"

#include <vtkSMPTools.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

void SmoothPointScalarsOverRings(const xRingList& rings, float* values, vtkIdType count,
                                 int iterations, const std::vector<std::uint8_t>& fixedMask) {
  if (!values || count <= 0 || iterations <= 0) return;
  const bool useMask = static_cast<vtkIdType>(fixedMask.size()) == count;
  // Points beyond the end of rings have no ring and keep their value.
  const vtkIdType n = std::min<vtkIdType>(count, static_cast<vtkIdType>(rings.size()));
  std::vector<float> scratch(static_cast<size_t>(count));
  for (int pass = 0; pass < iterations; ++pass) {
    vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
      std::copy(values + b, values + e, scratch.begin() + b);
    });
    vtkSMPTools::For(0, n, 1, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        if (useMask && fixedMask[static_cast<size_t>(i)]) continue;
        const auto& ring = rings[static_cast<size_t>(i)];
        if (ring.empty()) continue;
        float sum = 0.0f;
        // The point's own value counts only if its ring lists it: members 1, 2 and 6 give 3.
        for (vtkIdType j : ring) sum += scratch[static_cast<size_t>(j)];
        values[i] = sum / static_cast<float>(ring.size());
      }
    });
  }
}

void SmoothScalarsOverRingsPass(vtkIdType first, vtkIdType last, float* pointsOut,
                                const float* pointsIn, float* valuesOut, const float* valuesIn,
                                const xRingList& rings) {
  for (vtkIdType i = first; i < last; ++i) {
    const auto& ring = rings[static_cast<size_t>(i)];
    if (ring.empty()) continue;
    const float* p = pointsIn + 3 * i;
    float w = 0.0f, s = 0.0f, d[3] = {0.0f, 0.0f, 0.0f};
    for (vtkIdType j : ring) {
      const float* q = pointsIn + 3 * j;
      const float e[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
      const float c = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
      if (c < FLT_EPSILON) continue;
      // The weight is the distance itself, so far members count more: value 0 at distance 1 and
      // value 4 at distance 3 give 12 / 4 = 3.
      w += c;
      s += c * valuesIn[j];
      for (int k = 0; k < 3; ++k) d[k] += c * e[k];
    }
    if (w < FLT_EPSILON) continue;
    valuesOut[i] = s / w;
    // With those members at +1 and -3 along x, d is 1 - 9 = -8 and the step 0.5 / 4, so the point
    // moves by -1, half way to the weighted centre at -2.
    const float step = 0.5f / w;
    for (int k = 0; k < 3; ++k) pointsOut[3 * i + k] = p[k] + step * d[k];
  }
}

void SmoothScalarsOverRings(float* points, float* values, const xRingList& rings,
                            void* /*reserved*/, vtkIdType& count, int& passes) {
  if (!points || !values || count <= 0 || passes <= 0) return;
  const vtkIdType n = std::min<vtkIdType>(count, static_cast<vtkIdType>(rings.size()));
  const size_t coords = 3 * static_cast<size_t>(count);
  // Kept so that the points can be put back exactly, not by undoing the moves.
  const std::vector<float> original(points, points + coords);
  std::vector<float> pointsIn(coords);
  std::vector<float> valuesIn(static_cast<size_t>(count));
  for (int pass = 0; pass < passes; ++pass) {
    // Inputs and outputs start each pass equal, so a point the pass does not write keeps its place
    // and value.
    std::copy(points, points + coords, pointsIn.begin());
    std::copy(values, values + count, valuesIn.begin());
    vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
      SmoothScalarsOverRingsPass(b, e, points, pointsIn.data(), values, valuesIn.data(), rings);
    });
  }
  std::copy(original.begin(), original.end(), points);
}
