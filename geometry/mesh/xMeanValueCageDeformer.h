#pragma once
// MeanValueCageDeformer: moves a mesh with a closed triangle cage through 3D mean-value
// coordinates.  Built once on the mesh and the cage; Apply moves the cage by per-vertex
// displacements and every mesh point with a positive "Weights" value (every point without that
// array) to its weighted blend of old position and mean-value image in the moved cage.
#include <vtkType.h>

#include <vector>

class vtkFloatArray;
class vtkPointSet;
class vtkPolyData;

class MeanValueCageDeformer {
 public:
  MeanValueCageDeformer(vtkPointSet* mesh, vtkPolyData* cage);

  // displacements: three components, one tuple per cage point.  Another size changes nothing
  // and returns false.
  bool Apply(vtkFloatArray* displacements);

  vtkIdType NumberOfRows() const { return static_cast<vtkIdType>(rowPoint.size()); }

 private:
  vtkPointSet* mesh;
  vtkPolyData* cage;
  vtkIdType cageCount = 0;
  std::vector<vtkIdType> rowPoint;     // mesh point of each row
  std::vector<float> rowWeight;        // its blend weight (1 without "Weights")
  std::vector<double> coordinates;     // rowPoint.size() * cageCount
};
