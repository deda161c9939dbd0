// The union of a bar piece with an abutment it stands on, judged by CGAL: the bar was cut for the
// crown's minimal thickness, which left slivers along the cut where the abutment's collar touches
// it.  Nudging the bar's touching points off the collar folds a sliver through its neighbour,
// although the bar as read is sound; the union must still join the collar to the bar.

#include "BooleanResult.h"
#include "RunCarveBoolean.h"
#include "xCgalMeshes.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>

#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <cmath>
#include <string>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;

vtkSmartPointer<vtkPolyData> ReadFixture(const std::string& name) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((std::string(VL_SOURCE_DIR) + "/geometry/tests/peer/data/" + name).c_str());
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(reader->GetOutputPort());
  merge->PointMergingOn();
  merge->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(merge->GetOutput());
  return mesh;
}

struct Judged {
  bool closed = false;
  bool crossesItself = true;
  std::size_t parts = 0;
  double volume = 0;
};

Judged Judge(vtkPolyData* mesh) {
  vltest::CgalMesh m = vltest::ToCgalMesh(mesh);
  Judged j;
  j.closed = CGAL::is_closed(m);
  j.crossesItself = PMP::does_self_intersect(m);
  auto component = m.add_property_map<vltest::CgalMesh::Face_index, std::size_t>("f:component").first;
  j.parts = PMP::connected_components(m, component);
  if (j.closed) j.volume = std::abs(PMP::volume(m));
  return j;
}

}  // namespace

TEST(BarAbutmentUnion, ACollarTouchingABarCutForTheCrownIsJoinedIntoOneSoundBody) {
  vtkSmartPointer<vtkPolyData> bar = ReadFixture("bar_cut_for_crown.stl");
  vtkSmartPointer<vtkPolyData> collar = ReadFixture("abutment_collar.stl");
  const Judged barJudged = Judge(bar), collarJudged = Judge(collar);
  ASSERT_TRUE(barJudged.closed && !barJudged.crossesItself && barJudged.parts == 1);
  ASSERT_TRUE(collarJudged.closed && !collarJudged.crossesItself && collarJudged.parts == 1);

  // As the bar merge runs it: touching points separated.
  auto united = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult outcome = RunCarveBoolean(bar, collar, united, nullptr, 0, false, "", false, true, nullptr, true);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  const Judged result = Judge(united);
  EXPECT_TRUE(result.closed);
  EXPECT_FALSE(result.crossesItself);
  EXPECT_EQ(result.parts, 1u);
  EXPECT_GT(result.volume, barJudged.volume + 0.1 * collarJudged.volume);
  EXPECT_LT(result.volume, barJudged.volume + collarJudged.volume);
  // The collar reaches below the bar's floor; joined, the body reaches as low.
  double barBounds[6], collarBounds[6], unitedBounds[6];
  bar->GetBounds(barBounds);
  collar->GetBounds(collarBounds);
  united->GetBounds(unitedBounds);
  ASSERT_LT(collarBounds[4], barBounds[4] - 1.0);
  EXPECT_NEAR(unitedBounds[4], collarBounds[4], 1e-4);
}
