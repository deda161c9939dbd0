// The guide's voxels lose the sleeve channels the same extrusions cut out of its surface.

#include "xSleeveExtrusionCut.h"

#include <vtkCylinderSource.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A closed cylinder of radius 1 along local y, centred at (cx, cy, cz) and `height` long, placed
// by `place`.
vtkSmartPointer<vtkPolyData> Extrusion(vtkTransform* place, double cx, double cy, double cz, double height) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(1.0);
  cylinder->SetHeight(height);
  cylinder->SetCenter(cx, cy, cz);
  cylinder->SetResolution(64);
  cylinder->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(triangles->GetOutputPort());
  placed->SetTransform(place);
  placed->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(placed->GetOutput());
  return out;
}

struct ChannelCase {
  const char* name;
  double scale;
  double shift[3];
  bool flipped;
};

}  // namespace

TEST(SleeveExtrusionVoxels, AChannelThroughABlockEmptiesItsVoxelsAndLeavesTheRest) {
  const ChannelCase cases[] = {
      {"in place", 1.0, {0, 0, 0}, false},
      {"scaled and moved", 2.0, {10, -3, 4}, false},
      {"flipped intensities", 1.0, {0, 0, 0}, true},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A 12^3 block of material, 0.5 apart, filling the grid.
    vtkNew<vtkImageData> block;
    block->SetDimensions(12, 12, 12);
    block->SetSpacing(0.5, 0.5, 0.5);
    block->SetOrigin(0, 0, 0);
    block->AllocateScalars(VTK_DOUBLE, 1);
    const double material = c.flipped ? -1.0 : 1.0;
    auto* values = static_cast<double*>(block->GetScalarPointer());
    for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) values[i] = material;

    vtkNew<vtkTransform> place;
    place->Translate(c.shift);
    place->Scale(c.scale, c.scale, c.scale);
    // The channel runs along y through (2.75, *, 2.75), the lower extrusion below the upper one.
    const double axis = 2.75;
    const auto lower = Extrusion(place, axis, 0.0, axis, 6.0);
    const auto upper = Extrusion(place, axis, 5.5, axis, 6.0);

    const int emptied = ClearSleeveExtrusionVoxels(block, place, c.flipped, {{lower, upper}});
    int inside = 0;
    for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) {
      double p[3];
      block->GetPoint(i, p);
      const double r = std::hypot(p[0] - axis, p[2] - axis);
      if (r < 0.95) {
        ++inside;
        // Empty, by no more than the depth below the channel's wall (where the two extrusions
        // overlap, the nearer of their inner caps may count).
        EXPECT_LT(material * values[i], 0.0) << i;
        EXPECT_LE(-material * values[i], 1.0 - r + 0.02) << i;
      } else if (r > 1.05) {
        EXPECT_EQ(values[i], material) << i;
      }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(emptied, inside);  // no voxel between 0.95 and 1.05 from the axis on this grid
  }
}

TEST(SleeveExtrusionVoxels, VoxelsAlreadyEmptyAndMissingExtrusionsStayAsTheyAre) {
  vtkNew<vtkImageData> block;
  block->SetDimensions(8, 8, 8);
  block->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(block->GetScalarPointer());
  for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) values[i] = -5.0;
  vtkNew<vtkTransform> identity;
  const auto channel = Extrusion(identity, 3.5, 3.5, 3.5, 10.0);
  // Deeper outside than the channel would make them: nothing changes.
  EXPECT_EQ(ClearSleeveExtrusionVoxels(block, identity, false, {{channel, channel}}), 0);
  for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) ASSERT_EQ(values[i], -5.0) << i;
  // A pin without both extrusions, or no volume, cuts nothing.
  for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) values[i] = 1.0;
  EXPECT_EQ(ClearSleeveExtrusionVoxels(block, identity, false, {{nullptr, nullptr}}), 0);
  EXPECT_EQ(ClearSleeveExtrusionVoxels(block, identity, false, {{channel, nullptr}}), 0);
  EXPECT_EQ(ClearSleeveExtrusionVoxels(nullptr, identity, false, {{channel, channel}}), 0);
  for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) ASSERT_EQ(values[i], 1.0) << i;
}
