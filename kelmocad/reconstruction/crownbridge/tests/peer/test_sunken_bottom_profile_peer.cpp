// An emergence profile over a walked implant site (tooth 34, healed gum): the crown bottom sinks
// about 0.3 mm just inside its rim, and the emergence line the user drew lies below the margin
// and, on two sides, nearer the axis than the margin.  The profile built on the line as drawn
// dives under the rim through the bottom's wall (CGAL finds the two crossing each other); with
// the line kept outside the rim it does not, and only points below and inside the rim moved.
// The bottom is the walked one lightened to its band within 0.8 mm of the rim.

#include "xCgalMeshes.h"
#include "xEmergenceLine.h"
#include "xEmergencyProfile.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkAppendPolyData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kData = std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/";

vtkSmartPointer<vtkPolyData> ReadBottom() {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((kData + "bottom34_sunken_rim.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  return clean->GetOutput();
}

// The bottom's rim and the emergence line, 107 points each, as walked.
std::pair<vtkSmartPointer<vtkPoints>, vtkSmartPointer<vtkPoints>> ReadCurves() {
  auto rim = vtkSmartPointer<vtkPoints>::New();
  auto line = vtkSmartPointer<vtkPoints>::New();
  std::ifstream in(kData + "emergence_line_34.txt");
  std::string text;
  int count = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream row(text);
    double p[3];
    row >> p[0] >> p[1] >> p[2];
    (count++ < 107 ? rim : line)->InsertNextPoint(p);
  }
  return {rim, line};
}

// CGAL's crossing pairs of the profile and the bottom taken as one surface (joined along the rim
// they share).
std::size_t CrossingPairs(vtkPolyData* profile, vtkPolyData* bottom) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(profile);
  append->AddInputData(bottom);
  vtkNew<vtkStaticCleanPolyData> weld;
  weld->SetInputConnection(append->GetOutputPort());
  weld->SetTolerance(0.0);
  weld->Update();
  const vltest::CgalMesh mesh = vltest::ToCgalMesh(weld->GetOutput());
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(pairs));
  return pairs.size();
}

}  // namespace

TEST(SunkenBottomProfilePeer, AnEmergenceLineUnderTheRimIsKeptOutsideSoThatTheProfileMissesTheBottom) {
  const vtkSmartPointer<vtkPolyData> bottom = ReadBottom();
  auto [rim, line] = ReadCurves();
  ASSERT_EQ(rim->GetNumberOfPoints(), 107);
  ASSERT_EQ(line->GetNumberOfPoints(), 107);
  const float axis[3] = {-0.07090355f, 0.03367372f, 0.99691462f};

  // As drawn, the profile passes through the bottom's wall.
  xEmergencyProfile drawn(rim, line, axis);
  ASSERT_GT(drawn.GetProfileMesh()->GetNumberOfPolys(), 0);
  EXPECT_GT(CrossingPairs(drawn.GetProfileMesh(), bottom), 100u);

  vtkNew<vtkPoints> kept;
  kept->DeepCopy(line);
  const int moved = KeepEmergenceLineOutsideSunkenBottom(rim, bottom, axis, kept);
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 107);
  // Moved points go out across the axis only, at their own height; the others stay.
  int changed = 0;
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
    double before[3];
    double after[3];
    line->GetPoint(i, before);
    kept->GetPoint(i, after);
    double d[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    if (vtkMath::Norm(d) == 0.0) continue;
    ++changed;
    const double along = (d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2]);
    EXPECT_NEAR(along, 0.0, 1e-4) << i;
    EXPECT_LT(vtkMath::Norm(d), 1.0) << i;
  }
  EXPECT_EQ(changed, moved);

  xEmergencyProfile profile(rim, kept, axis);
  ASSERT_GT(profile.GetProfileMesh()->GetNumberOfPolys(), 0);
  EXPECT_EQ(CrossingPairs(profile.GetProfileMesh(), bottom), 0u);
}
