#pragma once
// Test fixture: a 16-bit CT of two upright cylinders ("teeth") 1 mm apart, with seeds on their
// axes and on the faces of a box around them, as the tooth tool would hand them over.

#include "VoxelTriple.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace toothtest {

struct Cylinder {
  double x, y, radius;  // mm
};

struct CylinderScene {
  vtkSmartPointer<vtkImageData> volume;
  double box[6];
  std::vector<VoxelTriple> teeth;
  std::vector<VoxelTriple> background;
  Cylinder a{8.0, 8.0, 3.5};
  Cylinder b{15.5, 8.0, 3.0};
  double zLow = 3.0, zHigh = 13.0;  // the cylinders' caps, mm
};

inline CylinderScene MakeCylinderScene(double spacing = 0.5, short toothValue = 2000, short boneValue = 0) {
  CylinderScene scene;
  const int dims[3] = {int(24.0 / spacing), int(16.0 / spacing), int(16.0 / spacing)};
  scene.volume = vtkSmartPointer<vtkImageData>::New();
  scene.volume->SetDimensions(dims);
  scene.volume->SetSpacing(spacing, spacing, spacing);
  scene.volume->SetOrigin(0, 0, 0);
  scene.volume->AllocateScalars(VTK_SHORT, 1);
  short* v = static_cast<short*>(scene.volume->GetScalarPointer());
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x) {
        const double px = x * spacing, py = y * spacing, pz = z * spacing;
        bool inside = false;
        for (const Cylinder& c : {scene.a, scene.b})
          inside = inside || ((px - c.x) * (px - c.x) + (py - c.y) * (py - c.y) <= c.radius * c.radius && pz >= scene.zLow && pz <= scene.zHigh);
        v[x + dims[0] * (y + dims[1] * z)] = inside ? toothValue : boneValue;
      }
  const double box[6] = {2.0, 21.5, 2.0, 14.0, 1.5, 14.5};
  std::copy(box, box + 6, scene.box);
  const auto voxel = [spacing](double mm) { return int(mm / spacing + 0.5); };
  // Lasso strokes as the tool makes them: a tooth disc inside each cylinder and a background
  // ring around it, on a plane every millimetre.
  for (int z = voxel(4.0); z <= voxel(12.0); z += voxel(1.0))
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x)
        for (const Cylinder& c : {scene.a, scene.b}) {
          const double d = std::hypot(x * spacing - c.x, y * spacing - c.y);
          if (d <= c.radius - 1.0) scene.teeth.push_back({x, y, z});
          if (d >= c.radius + 0.5 && d <= c.radius + 1.0) scene.background.push_back({x, y, z});
        }
  const int lo[3] = {voxel(box[0]), voxel(box[2]), voxel(box[4])};
  const int hi[3] = {voxel(box[1]), voxel(box[3]), voxel(box[5])};
  for (int z = lo[2]; z <= hi[2]; z += 2)
    for (int y = lo[1]; y <= hi[1]; y += 2)
      for (int x = lo[0]; x <= hi[0]; x += 2)
        if (x == lo[0] || x >= hi[0] - 1 || y == lo[1] || y >= hi[1] - 1 || z == lo[2] || z >= hi[2] - 1)
          scene.background.push_back({x, y, z});
  return scene;
}

}  // namespace toothtest
