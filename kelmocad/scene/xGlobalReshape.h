#pragma once
// xGlobalReshape: the region of a running global drag of a mesh label (the global reshape tool):
// the points within twice the radius of the seed and their distances from it.  Begin at the
// press, Move per mouse move (between the label's interactive-editing brackets), Clear at the
// release.  Valid while the label's point count stays.

#include <vtkType.h>

#include <vector>

class xMeshLabel;

class xGlobalReshape {
 public:
  // Refines the area about to be dragged and collects it; the seed is re-picked after the
  // refinement renumbered the points (written back).  Marks the mesh modified.
  void Begin(xMeshLabel& label, vtkIdType* seed, double radius);
  // Moves every selected point by the displacement (world, overwritten with the local vector)
  // times exp(-0.5 (d / radius)^2 / 0.1225).  Marks the mesh modified.
  void Move(xMeshLabel& label, double radius, float displacement[3]);
  void Clear();
  const std::vector<vtkIdType>& GetSelectedIds() const { return ids; }
  const std::vector<float>& GetWeights() const { return weights; }

 private:
  std::vector<vtkIdType> ids;
  std::vector<float> weights;
};
