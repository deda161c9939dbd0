/*
 * Turns a surface mesh into a voxel shell: it sizes a padded grid, fills it with unsigned
 * distances to the triangulated mesh, flips these into values positive inside the shell, and hands
 * the grid to a new label that builds its own surface.
 */
#include "xUndercutShell.h"

#include "xDistanceMap.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace vl::cad {

std::shared_ptr<xVolumeLabel> MakeUndercutShell(vtkPolyData* mesh, int kind, int id, double spacing,
                                                double thickness, double maxVoxels) {
  if (!mesh || mesh->GetNumberOfCells() == 0 || !(spacing > 0) || !(thickness > 0)) return nullptr;
  double bounds[6];
  mesh->GetBounds(bounds);
  double size[3];
  for (int a = 0; a < 3; ++a) size[a] = bounds[2 * a + 1] - bounds[2 * a];
  // Room for the shell and the surface extraction's border on every side.
  const auto padding = [&](double h) { return std::max(thickness, h) + 3 * h; };
  const auto voxelsAt = [&](double h) {
    // Counted in a double, since a fine spacing over a large mesh could overflow an integer.
    double count = 1;
    for (double s : size) count *= std::floor((s + 2 * padding(h)) / h) + 1;
    return count;
  };
  double h = spacing;
  while (voxelsAt(h) > maxVoxels) h *= 1.25;
  // A shell thinner than a voxel would break up into patches.
  thickness = std::max(thickness, h);

  int dims[3];
  double origin[3], spacings[3] = {h, h, h};
  for (int a = 0; a < 3; ++a) {
    // The same formula as in the count above. Raising the thickness to h doesn't change the
    // padding, which already takes the larger of the two, so the grid keeps the size tested
    // against maxVoxels.
    dims[a] = int(std::floor((size[a] + 2 * padding(h)) / h)) + 1;
    origin[a] = bounds[2 * a] - padding(h);
  }
  vtkNew<vtkImageData> grid;
  grid->SetSpacing(spacings);
  grid->SetDimensions(dims);
  grid->SetOrigin(origin);
  grid->AllocateScalars(VTK_DOUBLE, 1);

  // The distance search runs on triangles.
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  vtkNew<xDistanceMap> map;
  map->SetOutputImage(grid);
  map->SetSignedDistance(0);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(triangles->GetOutput());
  map->AdjustBoundsOff();
  map->SetModelBounds(grid->GetBounds());
  map->SetProcessModeToPerVoxel();
  map->SetSampleDimensions(dims);
  // Only samples near the shell matter: farther ones keep the (large) cap value, outside.
  const double longest = std::max({size[0], size[1], size[2], h});
  // Given as a fraction of the mesh's longest side: thickness 1, h 0.25 and a side of 50 give 1.5
  // / 50 = 0.03. The two extra voxels leave true distances on both sides of the zero level.
  map->SetMaximumDistance(std::min(1.0, (thickness + 2 * h) / longest));
  map->Update();

  auto* values = static_cast<double*>(grid->GetScalarPointer());
  const vtkIdType count = grid->GetNumberOfPoints();
  // With thickness 1, a voxel 0.4 from the mesh gets 0.6 (material), one at 1 gets 0 (the surface)
  // and one at 3 would be negative. The distance has no sign, so the shell grows to both sides of
  // the mesh.
  for (vtkIdType i = 0; i < count; ++i) values[i] = thickness - values[i];

  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Surgical Guide"), kind, id);
  if (!label->SetVolumeFrom(grid)) return nullptr;
  label->ResetVolumeMask(0);
  label->UpdatePipeline();
  return label;
}

}  // namespace vl::cad
