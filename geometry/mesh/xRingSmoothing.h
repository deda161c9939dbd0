#pragma once
// Smoothing of per-point float values over precomputed vertex rings (see xVertexRings.h).
//
// Two flavours: the plain Jacobi mean of the ring members (SmoothPointScalarsOverRings), used
// for fall-off weights, and a distance-weighted mean whose points also take half a step towards
// their weighted ring centre during the passes (SmoothScalarsOverRings), used to smooth a
// labelling field before it is cut along its zero level.  The second restores the points after
// its last pass: only the values keep the smoothing, but the moving points let the weights
// follow a relaxed mesh.

#include "xVertexRings.h"

#include <cstdint>
#include <vector>

// Replaces every value not fixed by the mean of its ring members, once per iteration, each pass
// reading only the values of the pass before.  fixedMask is used only when it holds exactly
// count bytes (non-zero fixes the point); points with an empty ring keep their value.
void SmoothPointScalarsOverRings(const xRingList& rings, float* values, vtkIdType count,
                                 int iterations, const std::vector<std::uint8_t>& fixedMask);

// One distance-weighted step over the points [first, last): value(i) = sum c*value(j) / sum c and
// point(i) = p(i) + 0.5 * sum c*(p(j) - p(i)) / sum c over the ring members j, c = |p(j) - p(i)|,
// computed from the input arrays only.  Members closer than FLT_EPSILON are skipped; a point
// whose weights sum to less than FLT_EPSILON (or whose ring is empty) is not written at all.
void SmoothScalarsOverRingsPass(vtkIdType first, vtkIdType last, float* pointsOut,
                                const float* pointsIn, float* valuesOut, const float* valuesIn,
                                const xRingList& rings);

// passes runs of SmoothScalarsOverRingsPass over all count points in parallel (none for 0 or
// fewer).  points (x, y, z per point) are restored afterwards; values stay smoothed.  reserved
// is not read.
void SmoothScalarsOverRings(float* points, float* values, const xRingList& rings, void* reserved,
                            vtkIdType& count, int& passes);
