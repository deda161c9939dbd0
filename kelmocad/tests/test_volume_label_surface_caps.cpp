// The surface the guide and tray export hands back is a closed solid also where the material runs
// to the end of the label's grid: capped on the border's plane, placed as the label is, the same
// with flipped intensities (an undercut's: the flag turns only its mask, its material still lies
// above 0, and the empty voxels on its border are no material to cap).  The label's own surface
// (what the views show) stays as it was.
#include "MeshChecks.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelSurface.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr double kRadius = 4.9;  // no grid point on the ball's surface

// A ball as signed distances (material above 0) on a grid of 0.25 from 0 to 10 in each axis, its
// centre at c.
void FillBall(xVolumeLabel& label, const double c[3], bool flipped) {
  const int dims[3] = {41, 41, 41};
  const double spacing[3] = {0.25, 0.25, 0.25}, origin[3] = {0, 0, 0};
  ASSERT_TRUE(label.SetGrid(dims, spacing, origin));
  label.SetFlipIntensities(flipped);
  double* values = label.GetVolumeValues();
  for (int k = 0; k < 41; ++k)
    for (int j = 0; j < 41; ++j)
      for (int i = 0; i < 41; ++i) {
        const double d = kRadius - std::sqrt(std::pow(i * 0.25 - c[0], 2) + std::pow(j * 0.25 - c[1], 2) +
                                             std::pow(k * 0.25 - c[2], 2));
        values[(k * 41 + j) * 41 + i] = d;
      }
}

// Whether every edge of the mesh is used by two triangles running it opposite ways.
bool ClosedAndConsistent(vtkPolyData* mesh) {
  if (vltest::OpenEdgeCount(mesh, vltest::kWithNonManifold) != 0) return false;
  std::set<std::pair<vtkIdType, vtkIdType>> directed;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      if (!directed.insert({ids->GetId(k), ids->GetId((k + 1) % ids->GetNumberOfIds())}).second) return false;
  }
  return true;
}

}  // namespace

TEST(VolumeLabelSurfaceCaps, MaterialRunningToTheGridsEndIsCappedThere) {
  const double ball = 4.0 / 3.0 * M_PI * std::pow(kRadius, 3);
  const struct {
    const char* name;
    double centre[3];
    double volume;  // of the ball's part within the grid
    bool open;      // the label's own surface
  } cases[] = {
      {"inside the grid", {5, 5, 5}, ball, false},
      {"cut by the grid's +y face", {5, 10, 5}, ball / 2, true},
      {"cut by the -x and +z faces", {0, 5, 10}, ball / 4, true},
  };
  for (const auto& c : cases) {
    for (const bool flipped : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (flipped ? ", flipped" : ""));
      xVolumeLabel label(QStringLiteral("Tray"), 0, -1);
      FillBall(label, c.centre, flipped);
      vtkNew<vtkTransform> placement;
      placement->Translate(100, 0, 0);
      label.SetTransform(placement->GetMatrix());
      const double corner = label.GetVolumeValues()[0];
      vtkNew<vtkPolyData> solid;
      ASSERT_TRUE(VolumeLabelSurface(label, solid, true));
      EXPECT_TRUE(ClosedAndConsistent(solid));
      vtkNew<vtkMassProperties> mass;
      mass->SetInputData(solid);
      mass->Update();
      EXPECT_NEAR(mass->GetVolume(), c.volume, 0.02 * c.volume);
      EXPECT_NEAR(solid->GetBounds()[0], 100 + std::max(0.0, c.centre[0] - kRadius), 0.1) << "placed as the label";
      // The label, its grid and its own surface are left as they were.
      EXPECT_EQ(label.GetVolumeValues()[0], corner);
      EXPECT_EQ(vltest::OpenEdgeCount(label.GetMesh()) > 0, c.open);
      vtkNew<vtkPolyData> shown;
      ASSERT_TRUE(VolumeLabelSurface(label, shown));
      EXPECT_EQ(shown->GetNumberOfCells(), label.GetMesh()->GetNumberOfCells());
    }
  }
}
