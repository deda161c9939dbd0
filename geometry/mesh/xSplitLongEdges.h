#pragma once
// Refining a triangle mesh in place until no unprotected edge is longer than a limit.
//
// Each pass gives every edge longer than the limit its midpoint, shared by the edge's two
// triangles (found again by its exact coordinates), and replaces each triangle by one to four
// according to which of its edges were split; with two split edges the remaining quadrilateral
// is cut along its shorter diagonal.  An edge between two protected points is never split; the
// protection mask (one byte per point, non-zero protects) is carried along, midpoints being
// unprotected.  An empty mask stays empty.
//
// Every pass rebuilds the mesh: its point and cell data (normals included) are dropped.

#include <vtkType.h>

#include <cstdint>
#include <vector>

class vtkLinearTransform;
class vtkPoints;
class vtkPolyData;

// Rows of 13 values: output triangle count, then up to four triangles of local corners (0-2 the
// triangle's corners, 3-5 the midpoints of edges (0,1), (1,2), (2,0)).  Rows 0-7 by split mask,
// 8-15 the alternatives with the other diagonal.
extern const std::int32_t kSplitPatterns[16][13];

// |M(a - b)|^2 with M the metric's linear part, or the identity without one.
float TransformedDistance2(vtkLinearTransform* metric, const float a[3], const float b[3]);

// The table row for the split mask of a triangle with local ids (its three corners then the
// three midpoints, -1 where unsplit) into points (the mesh's) and midpoints.
const std::int32_t* SelectSplitPattern(int mask, const vtkIdType local[6],
                                       vtkLinearTransform* metric, const float* points,
                                       const float* midpoints);

// Splits all edges longer than maxLength, passes times.  A missing or empty mesh is not
// changed, nor is its mask; a mask of another length than the point count is first resized
// (new entries 0), unless it is empty.
void SplitLongEdges(vtkPolyData* mesh, std::vector<std::uint8_t>& mask,
                    vtkLinearTransform* metric, float maxLength, int passes);

// One pass of SplitLongEdges.
void SplitLongEdgesPass(vtkPolyData* mesh, std::vector<std::uint8_t>& mask,
                        vtkLinearTransform* metric, float maxLength);

// The per-triangle work of a pass over the triangles from first on: appends output triangles
// (three ids each) and new midpoints (numbered after the mesh's points).
void SplitTrianglesByEdgeLength(vtkPolyData* mesh, vtkPoints* midpoints, vtkIdType first,
                                std::vector<std::int32_t>& triangles,
                                const std::vector<std::uint8_t>& mask,
                                vtkLinearTransform* metric, float maxLength);
