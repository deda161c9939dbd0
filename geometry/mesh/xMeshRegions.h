#pragma once
// Regions of triangle meshes: edge-connected pieces, labelled by a breadth-first walk over the
// vertex adjacency, then extracted one at a time or all at once.

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <cstdint>
#include <vector>

class vtkPolyData;
class xPolyData;

struct RegionInfo {
  std::int32_t label = -1;
  std::int64_t size = 0;  // triangles
};

// Labels every triangle (labels: one per cell, -1 on entry); regions are numbered in the order of
// their lowest triangle and listed largest first (equal sizes in label order).  With a position,
// returns the region with the corner nearest to it; without, -1.
std::int32_t LabelRegions(vtkPolyData* mesh, std::vector<std::int64_t>& labels,
                          std::vector<RegionInfo>& regions, const float* position);
// target = the triangles with that label over compacted points (may be the mesh itself).
void ExtractLabelledCells(vtkPolyData* mesh, const std::vector<std::int64_t>& labels,
                          std::int32_t label, vtkPolyData* target);
void ExtractLargestRegion(vtkPolyData* mesh, vtkPolyData* target);
void ExtractRegionNearestPoint(vtkPolyData* mesh, vtkPolyData* target, const float position[3]);
// One new mesh per region, largest first; raw pointers carry their creation's reference.
void SplitRegions(vtkPolyData* mesh, std::vector<xPolyData*>& out);
void SplitRegionsShared(vtkPolyData* mesh, std::vector<vtkSmartPointer<xPolyData>>& out);

// Removes every triangle that uses the point, then the points no triangle uses; the mesh keeps
// its triangles only (its lines and vertices go, as in a copy without lines).
void RemoveCellsUsingPoint(vtkPolyData* mesh, vtkIdType point);
