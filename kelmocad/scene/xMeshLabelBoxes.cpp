/*
 * Grows each label's local bounds, meshes them as a box and then places it, so the boxes turn with
 * their labels instead of lying along the world axes.
 */
#include "xMeshLabelBoxes.h"

#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xPrimitiveMeshes.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

void AppendLabelBoxes(const std::vector<xMeshLabel*>& labels, vtkPolyData* out, double margin) {
  if (!out) return;
  std::vector<vtkSmartPointer<vtkPolyData>> boxes;
  for (xMeshLabel* label : labels) {
    if (!label || label->GetNumberOfPoints() == 0) continue;
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    // The margin is added in local units, before the transform, so a scaling transform scales it
    // too: bounds 0 to 10 with margin 2 become -2 to 12.
    for (int a = 0; a < 3; ++a) bounds[2 * a] -= margin, bounds[2 * a + 1] += margin;
    auto box = vtkSmartPointer<vtkPolyData>::New();
    MakeBoxMesh(box, bounds);
    vtkNew<vtkTransformPolyDataFilter> place;
    place->SetInputData(box);
    place->SetTransform(label->GetTransform());
    place->Update();
    auto placed = vtkSmartPointer<vtkPolyData>::New();
    placed->ShallowCopy(place->GetOutput());
    boxes.push_back(placed);
  }
  std::vector<vtkPolyData*> meshes;
  for (const auto& box : boxes) meshes.push_back(box);
  AppendMeshes(meshes, out, false, false, false);
}
