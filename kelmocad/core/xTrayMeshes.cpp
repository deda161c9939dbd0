/*
 * Keeps two meshes for the life of the process, created empty on the first call; callers get a
 * pointer and no ownership.
 */
#include "xTrayMeshes.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>

vtkPolyData* GetTrayMesh(int which) {
  static std::array<vtkSmartPointer<vtkPolyData>, 2> meshes{{vtkSmartPointer<vtkPolyData>::New(),
                                                             vtkSmartPointer<vtkPolyData>::New()}};
  if (which < 0 || which > 1) return nullptr;
  return meshes[size_t(which)];
}
