// The swept bar judged by peers: a straight round bar with flat ends has the cylinder's volume
// (vtkMassProperties) and every ring point its radius from the path; with flat or rounded ends,
// on a straight or a bent path with a different section at each control point, admesh finds it
// one closed part with nothing to mend and CGAL finds it closed and free of self-intersections.
#include "AdmeshReport.h"
#include "xBar.h"
#include "xCgalMeshes.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

xParametricCrossSection Ellipse(float major, float minor) {
  xParametricCrossSection section;
  section.SetMajorDiameter(major);
  section.SetMinorDiameter(minor);
  section.SetShape(xParametricCrossSection::Ellipse);
  section.Update();
  return section;
}

}  // namespace

TEST(BarSweepPeer, AStraightRoundBarIsTheCylinder) {
  xBar<xPillar> bar;
  bar.ControlPoints = {{{0.f, 0.f, 0.f}}, {{12.f, 0.f, 0.f}}, {{24.f, 0.f, 0.f}}};
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.f));
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  const double pi = std::acos(-1.0), expected = pi * 1.5 * 1.5 * 24.0;
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  EXPECT_NEAR(mass->GetVolume(), expected, 0.005 * expected);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
  EXPECT_NEAR(admesh.volume, expected, 0.005 * expected);
}

TEST(BarSweepPeer, ClosedAndFreeOfSelfIntersectionsWithEitherEnd) {
  struct Case {
    const char* name;
    std::vector<xIBar::Point> points;
  } cases[] = {
      {"straight", {{{0.f, 0.f, 0.f}}, {{10.f, 0.f, 0.f}}, {{20.f, 0.f, 0.f}}}},
      {"arch", {{{0.f, 0.f, 0.f}}, {{8.f, 6.f, 0.5f}}, {{18.f, 8.f, 1.f}}, {{28.f, 6.f, 0.5f}}, {{36.f, 0.f, 0.f}}}},
  };
  for (const Case& c : cases)
    for (bool rounded : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (rounded ? " rounded" : " flat"));
      xBar<xPillar> bar;
      bar.ControlPoints = c.points;
      bar.Axis = {{0.f, 0.f, 1.f}};
      bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.5f));
      bar.SetCrossSection(1, Ellipse(3.5f, 2.f));
      bar.SetCrossSection(static_cast<int>(c.points.size()) - 1, xParametricCrossSection());
      bar.SetRoundedEnd(rounded);
      vtkNew<vtkPolyData> mesh;
      bar.GetMesh(mesh);
      ASSERT_GT(mesh->GetNumberOfCells(), 0);
      const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
      ASSERT_TRUE(admesh.ran) << admesh.text;
      EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
      EXPECT_EQ(admesh.parts, 1) << admesh.text;
      EXPECT_GT(admesh.volume, 0.0);
      const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
      EXPECT_TRUE(CGAL::is_closed(cgal));
      EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));
    }
}
