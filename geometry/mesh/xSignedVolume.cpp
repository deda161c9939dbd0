/*
 * Adds up one signed tetrahedron per fan triangle; a null mesh gives 0.
 */
#include "xSignedVolume.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPolyData.h>

double SignedVolume(vtkPolyData* mesh) {
  double volume = 0;
  vtkCellArray* polys = mesh ? mesh->GetPolys() : nullptr;
  if (!polys) return 0;
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    double a[3], b[3], c[3], bc[3];
    mesh->GetPoint(ids[0], a);
    for (vtkIdType k = 1; k + 1 < count; ++k) {
      mesh->GetPoint(ids[k], b);
      mesh->GetPoint(ids[k + 1], c);
      vtkMath::Cross(b, c, bc);
      // Corners (1, 0, 0), (0, 1, 0), (0, 0, 1) add 1/6; with b and c swapped they add -1/6.
      volume += vtkMath::Dot(a, bc) / 6.0;
    }
  }
  return volume;
}
