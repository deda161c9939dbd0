// The volume label's sphere brushes against VTK's flying edges and mass properties: a painted
// sphere on an empty grid and a sphere erased from a full one enclose 4/3 pi r^3 at the zero
// level, centred on the brush point itself (not on the voxel holding it).
#include "../VolumeLabelFixtures.h"
#include "xVolumeLabel.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Measured {
  double volume;
  double centre[3];
};

// The zero level of the label's volume as VTK's flying edges finds it, with its enclosed volume
// and the mean of its points.
Measured MeasureZeroLevel(xVolumeLabel& label) {
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(label.GetVolume());
  contour->SetValue(0, 0.0);
  contour->Update();
  vtkPolyData* surface = contour->GetOutput();
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(surface);
  mass->Update();
  Measured out{std::abs(mass->GetVolume()), {0, 0, 0}};
  const vtkIdType n = surface->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) out.centre[a] += surface->GetPoint(i)[a] / double(n);
  return out;
}

}  // namespace

TEST(VolumeBrushPeer, PaintAndEraseEncloseTheSphereVolume) {
  const double spacing = 0.25, r = 2.5;
  const double point[3] = {0.1, -0.07, 0.05};  // off every voxel centre
  const double expected = 4.0 / 3.0 * M_PI * r * r * r;
  struct Case {
    const char* name;
    int mode;
    double fill;       // the value of every voxel before
    bool threshold;    // ObtainedByThreshold (step 100 per millimetre)
  };
  const Case cases[] = {
      {"paint", 5, -1.0, false},
      {"paint, thresholded", 5, -100.0, true},
      {"erase", 6, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = volumefixtures::SphereLabel(41, spacing, 0.0);
    double* values = label->GetVolumeValues();
    // The grid's outer layer stays outside, so that a full grid has a closed surface too.
    for (int k = 0; k < 41; ++k)
      for (int j = 0; j < 41; ++j)
        for (int i = 0; i < 41; ++i) {
          const bool border = i == 0 || j == 0 || k == 0 || i == 40 || j == 40 || k == 40;
          values[i + 41 * (j + 41 * k)] = border ? -1.0 : c.fill;
        }
    label->SetObtainedByThreshold(c.threshold);
    const double before = MeasureZeroLevel(*label).volume;
    EXPECT_EQ(label->Brush(point, r, 1.0, c.mode), 0);
    const Measured m = MeasureZeroLevel(*label);
    // The sphere painted (or the hole erased): within a voxel's volume per unit of the sphere's
    // area shell, i.e. the equivalent radius within a tenth of a voxel.
    const double enclosed = c.mode == 5 ? m.volume : before - m.volume;
    const double equivalentRadius = std::cbrt(3 * enclosed / (4 * M_PI));
    EXPECT_NEAR(equivalentRadius, r, 0.1 * spacing) << "volume " << enclosed << " against " << expected;
    if (c.mode == 5) {
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(m.centre[a], point[a], 0.02) << "axis " << a;
    }
  }
}
