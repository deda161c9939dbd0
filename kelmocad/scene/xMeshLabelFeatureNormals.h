#pragma once
// The closest-feature normals of a mesh label's mesh: its topology and unit cell normals, the
// label's own when they describe the mesh as it is, else made here.  For TriangleNormalAt.

#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkPolyData.h>

#include <memory>
#include <vector>

struct xMeshLabelFeatureNormals {
  const xMeshTopology* topology = nullptr;
  const float* cellNormals = nullptr;
  xMeshTopology ownTopology;
  std::vector<float> ownNormals;

  xMeshLabelFeatureNormals(xMeshLabel& other, vtkPolyData* mesh) {
    const vtkIdType points = mesh->GetNumberOfPoints();
    const vtkIdType triangles = mesh->GetNumberOfPolys();
    const std::unique_ptr<xMeshTopology>& labelTopology = other.GetTopology();
    if (labelTopology && labelTopology->Offsets.size() == size_t(points + 1)) {
      topology = labelTopology.get();
    } else {
      ownTopology.Build(mesh);
      topology = &ownTopology;
    }
    vtkDataArray* normals = mesh->GetCellData()->GetNormals();
    if (normals && normals->GetNumberOfTuples() == triangles && normals->GetNumberOfComponents() == 3 &&
        GetCellNormalsPointer(mesh)) {
      cellNormals = GetCellNormalsPointer(mesh);
    } else {
      ownNormals.resize(size_t(3 * triangles));
      ComputeCellNormals(mesh, ownNormals.data());
      cellNormals = ownNormals.data();
    }
  }
};

