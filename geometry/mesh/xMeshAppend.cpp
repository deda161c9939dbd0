/*
 * Filters a list of meshes, joins what is left through VTK's append filter and copies the result
 * into the target, with an optional merging of close points in between.
 */
#include "xMeshAppend.h"

#include "xMeshCleaning.h"

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

std::vector<vtkPolyData*> TakeMeshesWithPoints(std::vector<vtkPolyData*>& meshes) {
  std::vector<vtkPolyData*> kept;
  for (vtkPolyData* m : meshes) {
    if (m && m->GetNumberOfPoints() > 0) kept.push_back(m);
  }
  // The swap also frees the list's storage; the meshes themselves stay with their owner.
  std::vector<vtkPolyData*>().swap(meshes);
  return kept;
}

void AppendMeshes(std::vector<vtkPolyData*>& meshes, vtkPolyData* target, bool copyLines,
                  bool skipClean, bool copyAttributes) {
  std::vector<vtkPolyData*> kept = TakeMeshesWithPoints(meshes);
  if (kept.empty() || !target) {
    return;
  }
  if (kept.size() == 1) {
    CopyMesh(kept[0], target, copyLines, copyAttributes);
    return;
  }
  auto append = vtkSmartPointer<vtkAppendPolyData>::New();
  for (vtkPolyData* m : kept) {
    append->AddInputData(m);
  }
  append->Update();
  if (skipClean) {
    // The filter's output is a separate mesh, so the target is overwritten only after its own
    // points have been read.
    CopyMesh(append->GetOutput(), target, copyLines, copyAttributes);
    return;
  }
  auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
  clean->SetInputConnection(append->GetOutputPort());
  clean->SetTolerance(1e-6);
  clean->Update();
  CopyMesh(clean->GetOutput(), target, copyLines, copyAttributes);
}
