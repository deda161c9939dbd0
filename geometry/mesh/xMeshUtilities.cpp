/*
 * Works on whole meshes through their point, cell and normal arrays. Exchanging and merging fill
 * fresh arrays first and attach them only when complete, so a mesh that is both source and target
 * is still read in its old state. Shifting ids edits the connectivity in place, and the alignment
 * changes only the transform.
 */
#include "xMeshUtilities.h"

#include "xMeshAccess.h"
#include "xMeshGeometry.h"
#include "xMeshRotations.h"
#include "xTriangleCells.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

void AveragePointNormal(vtkPolyData* mesh, float out[3]) {
  const vtkIdType n = mesh ? mesh->GetNumberOfPoints() : 0;
  if (n == 0) {
    return;
  }
  const float* normals = GetPointNormalsPointer(mesh);
  float sum[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      sum[k] += normals[3 * i + k];
    }
  }
  // The sum has the same direction as the mean, so no division by n is needed.
  NormalizeVectorF(sum);
  for (int k = 0; k < 3; ++k) {
    out[k] = sum[k];
  }
}

void SwapMeshes(vtkPolyData* a, vtkPolyData* b, bool swapLines) {
  if (!a || !b || a == b) {
    return;
  }
  ResetMeshAttributes(a);
  ResetMeshAttributes(b);
  // Both sides are copied before either mesh is given new data, so each can receive the other's
  // former geometry even if they shared an array.
  auto pointsA = vtkSmartPointer<vtkPoints>::New();
  auto pointsB = vtkSmartPointer<vtkPoints>::New();
  if (a->GetPoints()) pointsA->DeepCopy(a->GetPoints());
  if (b->GetPoints()) pointsB->DeepCopy(b->GetPoints());
  auto cellsA = vtkSmartPointer<vtkCellArray>::New();
  auto cellsB = vtkSmartPointer<vtkCellArray>::New();
  if (swapLines) {
    cellsA->DeepCopy(a->GetLines());
    cellsB->DeepCopy(b->GetLines());
  } else {
    CopyTriangleCells(a->GetPolys(), cellsA);
    CopyTriangleCells(b->GetPolys(), cellsB);
  }
  a->SetPoints(pointsB);
  b->SetPoints(pointsA);
  if (swapLines) {
    a->SetLines(cellsB);
    b->SetLines(cellsA);
  } else {
    a->SetPolys(cellsB);
    b->SetPolys(cellsA);
  }
}

void SetPointsAndTriangles(vtkPoints* points, vtkIdTypeArray* triangles, vtkPolyData* mesh) {
  if (!points || !triangles || !mesh) {
    return;
  }
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  // The records are converted into the cell array's own storage, whereas points is attached by
  // reference, so later edits of it show in the mesh.
  polys->ImportLegacyFormat(triangles);
  ResetMeshAttributes(mesh);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
}

void OffsetTriangleIds(vtkPolyData* mesh, vtkIdType offset) {
  if (!mesh || mesh->GetNumberOfPoints() == 0) {
    return;
  }
  xTriangleCells cells = xTriangleCells::ForWriting(mesh->GetPolys());
  vtkIdType* ids = cells.MutableData();
  if (!ids) {
    return;
  }
  // Each corner is a separate element, so the ranges need no lock. With offset 100, triangle (0,
  // 1, 2) becomes (100, 101, 102).
  vtkSMPTools::For(0, 3 * cells.NumberOfTriangles(), [ids, offset](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      ids[i] += offset;
    }
  });
  cells.Modified();
}

void AlignDirectionToZ(vtkPolyData* mesh, const float direction[3], vtkTransform* transform) {
  double c[3];
  mesh->GetCenter(c);
  transform->PostMultiply();  // marks the transform modified only when the mode changes
  const float z[3] = {0, 0, 1};
  RotationBetweenVectorsF(direction, z, transform);
  // In pre-multiply mode the translation acts on a point before the rotation added above, so the
  // mesh turns about its own centre. The transform is left in this mode.
  transform->PreMultiply();
  transform->Translate(-c[0], -c[1], -c[2]);
}

void MergeMeshPoints(std::vector<vtkPolyData*>& meshes, vtkPolyData* target) {
  std::vector<vtkPolyData*> list;
  // Taking the list over first empties the caller's vector even when target is null.
  list.swap(meshes);
  if (!target) {
    return;
  }
  vtkIdType total = 0;
  // One mesh without normals, even one without points, turns them off for the whole result.
  bool withNormals = !list.empty();
  for (vtkPolyData* m : list) {
    if (!m) {
      continue;
    }
    total += m->GetNumberOfPoints();
    withNormals = withNormals && m->GetPointData()->GetNormals() != nullptr;
  }
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(total);
  auto normals = vtkSmartPointer<vtkFloatArray>::New();
  normals->SetNumberOfComponents(3);
  if (withNormals) {
    normals->SetNumberOfTuples(total);
  }
  // The write position runs on across the meshes: with 10 and 5 points, the second mesh fills 10
  // to 14.
  vtkIdType at = 0;
  for (vtkPolyData* m : list) {
    if (!m) {
      continue;
    }
    vtkDataArray* n = m->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < m->GetNumberOfPoints(); ++i, ++at) {
      points->SetPoint(at, m->GetPoint(i));
      if (withNormals) {
        normals->SetTuple(at, n->GetTuple(i));
      }
    }
  }
  target->SetPoints(points);
  if (withNormals) {
    target->GetPointData()->SetNormals(normals);
  } else {
    // An empty normals array over T points would be read past its end by normals users.
    if (vtkDataArray* old = target->GetPointData()->GetNormals()) {
      // The array is looked up by pointer, so one without a name is found too.
      for (int i = 0; i < target->GetPointData()->GetNumberOfArrays(); ++i) {
        if (target->GetPointData()->GetAbstractArray(i) == old) {
          target->GetPointData()->RemoveArray(i);
          break;
        }
      }
    }
  }
}
