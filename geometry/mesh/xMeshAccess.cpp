/*
 * Gives direct access to a mesh's arrays and uses it to empty, flip, transform and copy meshes.
 * The loops over points and connectivity write through raw pointers, in parallel where the
 * elements are independent, and mark the changed objects modified at the end. Resetting runs in
 * layers: cells first, then attribute arrays, then the normals. The pointer getters check nothing,
 * so callers test the mesh first.
 */
#include "xMeshAccess.h"

#include "xTriangleCells.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkHomogeneousTransform.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTriangle.h>
#include <vtkTypeInt64Array.h>

// The cast is unchecked: the mesh must have points, stored as float. Double points would be
// misread, and a later change of size can leave the pointer dangling.
float* GetPointsPointer(vtkPolyData* mesh) {
  return static_cast<float*>(mesh->GetPoints()->GetData()->GetVoidPointer(0));
}

vtkIdType* GetPolysPointer(vtkPolyData* mesh) {
  return xTriangleCells::ForWriting(mesh->GetPolys()).MutableData();
}

float* GetPointNormalsPointer(vtkPolyData* mesh) {
  return static_cast<float*>(mesh->GetPointData()->GetNormals()->GetVoidPointer(0));
}

float* GetCellNormalsPointer(vtkPolyData* mesh) {
  return static_cast<float*>(mesh->GetCellData()->GetNormals()->GetVoidPointer(0));
}

bool HasPointsAndPolys(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfPoints() > 0 && mesh->GetNumberOfPolys() > 0;
}

bool HasPointAndCellNormals(vtkPolyData* mesh) {
  return mesh && mesh->GetPointData()->GetNormals() && mesh->GetCellData()->GetNormals();
}

void ClearMesh(vtkPolyData* mesh) {
  mesh->Initialize();
  // The new arrays belong to this mesh alone, so filling them later cannot touch VTK's shared
  // empty array.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkCellArray> lines;
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  mesh->SetLines(lines);
}

void RemoveMeshNormals(vtkPolyData* mesh) {
  // RemoveArray by name would miss unnamed arrays: drop the attribute's array itself.
  for (vtkDataSetAttributes* data :
       {static_cast<vtkDataSetAttributes*>(mesh->GetPointData()),
        static_cast<vtkDataSetAttributes*>(mesh->GetCellData())}) {
    if (vtkDataArray* normals = data->GetNormals()) {
      for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
        if (data->GetAbstractArray(i) == normals) {
          data->RemoveArray(i);
          // Removal shifts the later arrays down by one, so the loop stops here instead of going
          // on with a stale index.
          break;
        }
      }
    }
  }
}

void ResetMeshAttributes(vtkPolyData* mesh) {
  for (vtkDataSetAttributes* data :
       {static_cast<vtkDataSetAttributes*>(mesh->GetPointData()),
        static_cast<vtkDataSetAttributes*>(mesh->GetCellData())}) {
    for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
      // Reset empties the array in place, so another mesh sharing it through a shallow copy sees
      // it empty too.
      data->GetAbstractArray(i)->Reset();
    }
  }
  RemoveMeshNormals(mesh);
}

void ResetMesh(vtkPolyData* mesh) {
  // vtkPolyData::Reset would empty the points too: only the cells go here.
  // A mesh without cells of a kind hands out VTK's one process-wide empty array for them: leave
  // empty arrays alone, so meshes reset on different threads never write to that shared one.
  for (vtkCellArray* cells : {mesh->GetVerts(), mesh->GetLines(), mesh->GetPolys(),
                              mesh->GetStrips()}) {
    if (cells && cells->GetNumberOfCells() > 0) {
      cells->Reset();
    }
  }
  // The cell map and the point-to-cell links were built from the old connectivity and would
  // otherwise still point into it.
  mesh->DeleteCells();
  mesh->DeleteLinks();
  mesh->Modified();
  ResetMeshAttributes(mesh);
}

// The traversal position lives in the cell array itself, so two threads must not run this on the
// same mesh.
double FacingAlong(vtkPolyData* mesh, const double direction[3]) {
  double sum = 0.0;
  vtkCellArray* polys = mesh ? mesh->GetPolys() : nullptr;
  if (!polys) return 0.0;
  vtkNew<vtkIdList> ids;
  polys->InitTraversal();
  while (polys->GetNextCell(ids)) {
    if (ids->GetNumberOfIds() < 3) continue;
    double a[3], b[3], c[3], n[3];
    mesh->GetPoint(ids->GetId(0), a);
    mesh->GetPoint(ids->GetId(1), b);
    mesh->GetPoint(ids->GetId(2), c);
    // The cross product is not normalised and its length is twice the area: the triangle (0,0,0),
    // (1,0,0), (0,1,0) adds 1 along z, not 0.5. Large triangles thus outweigh slivers, and the
    // sign of the sum is what matters.
    vtkTriangle::ComputeNormalDirection(a, b, c, n);
    sum += n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
  }
  return sum;
}

double FacingAlong(vtkPolyData* mesh, const float direction[3]) {
  const double d[3] = {direction[0], direction[1], direction[2]};
  return FacingAlong(mesh, d);
}

void FlipTriangles(vtkPolyData* mesh) {
  xTriangleCells cells = xTriangleCells::ForWriting(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  if (n == 0) {
    return;
  }
  vtkIdType* conn = cells.MutableData();
  vtkSMPTools::For(0, n, [conn](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      std::swap(conn[3 * i], conn[3 * i + 2]);
    }
  });
  cells.Modified();
  mesh->Modified();
}

void TransformMesh(vtkPolyData* mesh, vtkHomogeneousTransform* transform, bool invert) {
  vtkPoints* points = mesh->GetPoints();
  if (!points || points->GetNumberOfPoints() == 0 || !transform) {
    return;
  }
  if (invert) {
    // Inverse switches the caller's transform itself, so no other thread may use it until the
    // second call below switches it back. The early return comes before this step, which keeps the
    // two calls paired.
    transform->Inverse();
  }
  transform->Update();
  vtkNew<vtkMatrix4x4> matrix;
  transform->GetMatrix(matrix);
  double m[3][4];
  for (int r = 0; r < 3; ++r) {
    // The bottom row is not read and there is no division by w, so the transform has to be affine.
    for (int c = 0; c < 4; ++c) {
      m[r][c] = matrix->GetElement(r, c);
    }
  }
  float* p = GetPointsPointer(mesh);
  vtkSMPTools::For(0, points->GetNumberOfPoints(), [p, &m](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      float* q = p + 3 * i;
      // The old coordinates are read before any is overwritten. A quarter turn about z takes
      // (1,0,0) to (0,1,0); with the new x used in the second row it would end at (0,0,0).
      const double x = q[0], y = q[1], z = q[2];
      for (int r = 0; r < 3; ++r) {
        q[r] = static_cast<float>(m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3]);
      }
    }
  });
  if (invert) {
    transform->Inverse();
  }
  points->Modified();
}

void TransformMeshAlias(vtkPolyData* mesh, vtkHomogeneousTransform* transform, bool invert) {
  TransformMesh(mesh, transform, invert);
}

void CopyTriangleCells(vtkCellArray* source, vtkCellArray* target) {
  if (!source || !target || source->GetNumberOfCells() == 0) {
    return;
  }
  xTriangleCells from(source);
  const vtkIdType values = 3 * from.NumberOfTriangles();
  auto copy = vtkSmartPointer<vtkTypeInt64Array>::New();
  copy->SetNumberOfValues(values);
  const vtkIdType* in = from.Data();
  vtkTypeInt64* out = copy->GetPointer(0);
  vtkSMPTools::For(0, values, [in, out](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      out[i] = in[i];
    }
  });
  // A fixed cell size of 3 lets VTK derive the offsets: two triangles get 0, 3, 6.
  target->SetData(3, copy);
}

bool CollectTriangleIds(vtkPolyData* mesh, std::vector<std::uint32_t>& triangles) {
  if (!mesh || !mesh->GetPolys()) return false;
  const std::size_t before = triangles.size();
  const vtkIdType points = mesh->GetNumberOfPoints();
  // The iterator holds its own position, unlike the cell array's built-in traversal.
  auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    if (n != 3) continue;
    bool valid = true;
    // The range is tested before the cast to 32 bits, where an id of -1 would turn into
    // 4294967295.
    for (int k = 0; k < 3; ++k) valid = valid && ids[k] >= 0 && ids[k] < points;
    if (!valid) continue;
    for (int k = 0; k < 3; ++k) triangles.push_back(static_cast<std::uint32_t>(ids[k]));
  }
  // Compared with the size at entry, since the list may already hold ids from other meshes.
  return triangles.size() > before;
}
