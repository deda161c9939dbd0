// The guide region cut on a dome-shaped scan: the footprint is the part the selected points
// enclose grown by the margin band, whichever side of the loop is larger and whichever way the
// points were clicked; the border objects are replaced on every cut; bad selections change
// nothing.

#include "MeshTestSupport.h"
#include "TViewServices.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <vtkCellArray.h>
#include <vtkCellCenters.h>
#include <vtkCellLocator.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double kRadius = 10.0;
// Model units per millimetre of the fake volume: the 10 mm margin is 2 units, 11.5 degrees of
// the dome.
constexpr double kModelPerMm = 0.2;

// The main window's side as the region cut sees it: counts the live objects per name.
class FakeServices : public TViewServices {
 public:
  double MmToModel(double mm) override { return mm * modelPerMm; }
  TPolyObjectVTK* AddPolyDataObject(vtkPolyData* mesh, const QString& name, const QColor& colour,
                                    vtkActor* placement, const QString&, bool visible) override {
    ++live[name];
    ++added;
    lastPoints[name] = mesh ? mesh->GetNumberOfPoints() : -1;
    last[name] = vtkSmartPointer<vtkPolyData>::New();
    if (mesh) last[name]->DeepCopy(mesh);
    EXPECT_EQ(colour, QColor(255, 255, 255));
    EXPECT_NE(placement, nullptr);
    EXPECT_FALSE(visible);
    return nullptr;
  }
  int DeleteObjectsByName(const QString& name, int) override {
    const int count = live[name];
    live[name] = 0;
    return count;
  }
  bool GetInsertionDirection(double direction[3]) override {
    direction[0] = 0;
    direction[1] = 0;
    direction[2] = 1;
    return true;
  }
  double modelPerMm = kModelPerMm;
  std::map<QString, int> live;
  std::map<QString, vtkIdType> lastPoints;
  std::map<QString, vtkSmartPointer<vtkPolyData>> last;
  int added = 0;
};

class RegionCut : public testing::Test {
 protected:
  void SetUp() override { Build(0.0); }
  // The dome, with a hole around the top (the cells within the polar angle, degrees, when it is
  // above 0).
  void Build(double holeDegrees) {
    SetViewServices(&services);
    vtkNew<vtkSphereSource> dome;
    dome->SetRadius(kRadius);
    dome->SetThetaResolution(96);
    dome->SetPhiResolution(61);
    dome->SetStartPhi(0);
    dome->SetEndPhi(90);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(dome->GetOutputPort());
    triangles->Update();
    mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(triangles->GetOutput());
    if (holeDegrees > 0) {
      vtkNew<vtkCellArray> kept;
      vtkNew<vtkIdList> ids;
      // Whole rings of cells go, so the hole's edge is a clean circle.
      for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
        mesh->GetCellPoints(c, ids);
        bool inside = true;
        for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
          double p[3];
          mesh->GetPoint(ids->GetId(i), p);
          inside = inside && vtkMath::DegreesFromRadians(std::acos(p[2] / vtkMath::Norm(p))) < holeDegrees;
        }
        if (!inside) kept->InsertNextCell(ids);
      }
      mesh->SetPolys(kept);
      vtkNew<vtkCleanPolyData> clean;
      clean->SetInputData(mesh);
      clean->Update();
      mesh->DeepCopy(clean->GetOutput());
    }
    scan = meshtest::Object(mesh);
    locator = vtkSmartPointer<vtkKdTreePointLocator>::New();
    locator->SetDataSet(mesh);
    locator->BuildLocator();
  }
  void TearDown() override { SetViewServices(nullptr); }

  // The mesh points nearest eight points around the ring at the polar angle (degrees), counter-
  // clockwise seen from above unless reversed.
  std::vector<vtkIdType> Ring(double polarDegrees, bool reversed) const {
    std::vector<vtkIdType> ids;
    const double polar = vtkMath::RadiansFromDegrees(polarDegrees);
    for (int i = 0; i < 8; ++i) {
      const double a = 2 * vtkMath::Pi() * (reversed ? 8 - i : i) / 8 + 0.1;
      const double p[3] = {kRadius * std::sin(polar) * std::cos(a), kRadius * std::sin(polar) * std::sin(a),
                           kRadius * std::cos(polar)};
      ids.push_back(locator->FindClosestPoint(p));
    }
    return ids;
  }

  // The polar angles (degrees) of the footprint's cell centres: smallest and largest.
  static void PolarRange(vtkPolyData* footprint, double& lowest, double& highest) {
    vtkNew<vtkCellCenters> centres;
    centres->SetInputData(footprint);
    centres->Update();
    lowest = 180;
    highest = 0;
    for (vtkIdType c = 0; c < centres->GetOutput()->GetNumberOfPoints(); ++c) {
      double p[3];
      centres->GetOutput()->GetPoint(c, p);
      const double polar = vtkMath::DegreesFromRadians(std::acos(p[2] / vtkMath::Norm(p)));
      lowest = std::min(lowest, polar);
      highest = std::max(highest, polar);
    }
  }

  FakeServices services;
  vtkSmartPointer<vtkPolyData> mesh;
  std::unique_ptr<TImplantVTK> scan;
  vtkSmartPointer<vtkKdTreePointLocator> locator;
};

// A ring around the top (the smaller part) and one near the rim (the top is the larger part),
// clicked either way round: the footprint is always the top cap inside the ring plus the margin
// of about 11.5 degrees, never the part outside.
TEST_F(RegionCut, FootprintIsTheEnclosedPartPlusTheMargin) {
  const double margin = vtkMath::DegreesFromRadians(10 * kModelPerMm / kRadius);
  for (double ring : {30.0, 65.0}) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "ring " << ring << (reversed ? " clockwise" : " counter-clockwise"));
      ASSERT_TRUE(scan->CutSelectedRegion(Ring(ring, reversed), 2.0, 0.5, false));
      vtkPolyData* footprint = scan->GetGuideFootprint();
      ASSERT_NE(footprint, nullptr);
      double lowest = 0, highest = 0;
      PolarRange(footprint, lowest, highest);
      EXPECT_LT(lowest, 3.0);                        // the top is in it
      EXPECT_GT(highest, ring + 0.5 * margin);       // so is the margin band
      EXPECT_LT(highest, ring + margin + 4.0);       // but not the rest of the dome
    }
  }
}

// A hole inside the region does not become the border: the border wall passes through the ring
// (its arc runs through every border point), nowhere near the hole.
TEST_F(RegionCut, HoleInsideIsNoBorder) {
  Build(8.0);
  ASSERT_TRUE(scan->CutSelectedRegion(Ring(30, false), 2.0, 0.5, false));
  vtkPolyData* strip = services.last["border"];
  ASSERT_NE(strip, nullptr);
  ASSERT_GT(strip->GetNumberOfPoints(), 0);
  vtkNew<vtkCellLocator> wall;
  wall->SetDataSet(strip);
  wall->BuildLocator();
  const double polar = vtkMath::RadiansFromDegrees(30.0);
  for (int i = 0; i < 36; ++i) {
    const double a = 2 * vtkMath::Pi() * i / 36;
    const double p[3] = {kRadius * std::sin(polar) * std::cos(a), kRadius * std::sin(polar) * std::sin(a),
                         kRadius * std::cos(polar)};
    double closest[3], d2 = 0;
    vtkIdType cell = 0;
    int sub = 0;
    wall->FindClosestPoint(p, closest, cell, sub, d2);
    EXPECT_LT(std::sqrt(d2), 0.35) << "at " << i * 10 << " degrees";
  }
  double lowest = 0, highest = 0;
  PolarRange(scan->GetGuideFootprint(), lowest, highest);
  EXPECT_GT(lowest, 7.0);  // the hole stays a hole
}

// From the cut to the sweep: the insertion border rises along the insertion direction (z) from
// the offset loop's plane with the program's insertion profile (30, 50 and 80 mm, a 50 mm lip
// through 9 degrees; 17.29 units from its foot to its lip here), and a border slider past the
// border profile's arc (height 3.5 and overshoot 2 against a radius of 2) leaves "border" empty
// instead of NaN while the cut and the insertion border go on.
TEST_F(RegionCut, BorderWallsFollowTheirProfiles) {
  ASSERT_TRUE(scan->CutSelectedRegion(Ring(30, false), 2.0, 0.5, false));
  vtkPolyData* insertion = services.last["insertion_border"];
  ASSERT_NE(insertion, nullptr);
  ASSERT_GT(insertion->GetNumberOfPoints(), 0);
  EXPECT_EQ(insertion->GetNumberOfPoints() % (10 + 20 - 1), 0);  // whole rings of wall and lip
  double bounds[6];
  insertion->GetBounds(bounds);
  const double lipTop = 3 + 3 + 10 * std::cos(vtkMath::RadiansFromDegrees(51.0));
  EXPECT_NEAR(bounds[5] - bounds[4], lipTop + 5, 1e-3);
  vtkPolyData* border = services.last["border"];
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->GetNumberOfPoints() % (10 + 20 - 1), 0);
  EXPECT_GT(border->GetNumberOfPoints(), 0);

  ASSERT_TRUE(scan->CutSelectedRegion(Ring(30, false), 6.0, 0.5, false));
  EXPECT_EQ(services.lastPoints["border"], 0);
  EXPECT_GT(services.lastPoints["insertion_border"], 0);
  EXPECT_EQ(services.live["border"], 1);
}

TEST_F(RegionCut, SecondCutReplacesTheBorderObjects) {
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(scan->CutSelectedRegion(Ring(35, false), 2.0, 0.5, true));
  EXPECT_EQ(services.added, 4);
  EXPECT_EQ(services.live["border"], 1);
  EXPECT_EQ(services.live["insertion_border"], 1);
  EXPECT_GT(services.lastPoints["border"], 0);
  EXPECT_GT(services.lastPoints["insertion_border"], 0);
}

// Three neighbouring points (a loop far shorter than 21 points), ids off the mesh, a narrow
// margin: nothing or only the margin changes.
TEST_F(RegionCut, BadSelectionsChangeNothing) {
  const vtkIdType top = locator->FindClosestPoint(std::array<double, 3>{0, 0, kRadius}.data());
  const std::vector<vtkIdType> close = {top, top + 1, top + 2};
  EXPECT_FALSE(scan->CutSelectedRegion(close, 2.0, 0.5, false));
  EXPECT_FALSE(scan->CutSelectedRegion({0, 1, mesh->GetNumberOfPoints()}, 2.0, 0.5, false));
  EXPECT_FALSE(scan->CutSelectedRegion({-1, 1, 2}, 2.0, 0.5, false));
  EXPECT_EQ(scan->GetGuideFootprint(), nullptr);
  EXPECT_EQ(services.added, 0);
  EXPECT_EQ(mesh->GetNumberOfPoints(), scan->GetPolyData()->GetNumberOfPoints());

  // The narrow margin (1 mm) keeps the footprint close to the ring.
  scan->SetNarrowMargin(1);
  EXPECT_EQ(scan->GetNarrowMargin(), 1);
  ASSERT_TRUE(scan->CutSelectedRegion(Ring(30, false), 2.0, 0.5, false));
  double lowest = 0, highest = 0;
  PolarRange(scan->GetGuideFootprint(), lowest, highest);
  EXPECT_LT(highest, 30.0 + 4.0);
}

// The guide step's flat model (a 30 x 30 square of 2-unit cells) and five picked grid points.
// With no margin band the footprint is the cut alone: it has the area and the bounds of the
// polygon the points span (on a plane the geodesic loop is that polygon), whichever way the
// points were clicked.  Grown by the program's margin (10 mm is 20 units on a 0.5 mm volume)
// the band reaches the square's edges from every side of the loop, so a footprint that covers
// the whole model there is the band, not a cut that keeps more than the loop.
TEST(RegionCutOnPlane, FootprintIsTheLoopsPolygonGrownOnlyByTheBand) {
  FakeServices services;
  SetViewServices(&services);
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(5, 5, 50);
  plane->SetPoint1(35, 5, 50);
  plane->SetPoint2(5, 35, 50);
  plane->SetResolution(15, 15);
  vtkSmartPointer<vtkPolyData> square = meshtest::Triangulated(plane);
  std::unique_ptr<TImplantVTK> scan = meshtest::Object(square);
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(square);
  locator->BuildLocator();

  const std::vector<std::array<double, 2>> corners = {{9, 11}, {31, 9}, {33, 23}, {21, 31}, {9, 25}};
  double polygonArea = 0;
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % corners.size()];
    polygonArea += 0.5 * (a[0] * b[1] - b[0] * a[1]);
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], a[k]);
      hi[k] = std::max(hi[k], a[k]);
    }
  }
  const auto area = [](vtkPolyData* mesh) {
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    return mass->GetSurfaceArea();
  };

  struct Case {
    double modelPerMm;
    bool reversed;
  };
  for (const Case& c : {Case{0.0, false}, Case{0.0, true}, Case{2.0, false}}) {
    SCOPED_TRACE(testing::Message() << c.modelPerMm << " units per mm" << (c.reversed ? ", clockwise" : ""));
    services.modelPerMm = c.modelPerMm;
    std::vector<vtkIdType> ids;
    for (const auto& p : corners) {
      const double at[3] = {p[0], p[1], 50};
      ids.push_back(locator->FindClosestPoint(at));
    }
    if (c.reversed) std::reverse(ids.begin(), ids.end());
    ASSERT_TRUE(scan->CutSelectedRegion(ids, 2.0, 0.5, false));
    vtkPolyData* footprint = scan->GetGuideFootprint();
    ASSERT_NE(footprint, nullptr);
    double bounds[6];
    footprint->GetBounds(bounds);
    if (c.modelPerMm == 0.0) {
      // The loop's points lie on the polygon's sides within the marching's first-order error
      // (well under one cell); the clip at the loop is linear along each edge.
      EXPECT_NEAR(area(footprint), polygonArea, 0.02 * polygonArea);
      for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(bounds[2 * k], lo[k], 0.5);
        EXPECT_NEAR(bounds[2 * k + 1], hi[k], 0.5);
      }
    } else {
      EXPECT_NEAR(area(footprint), 900.0, 1e-6);
      EXPECT_DOUBLE_EQ(bounds[0], 5.0);
      EXPECT_DOUBLE_EQ(bounds[1], 35.0);
      EXPECT_DOUBLE_EQ(bounds[2], 5.0);
      EXPECT_DOUBLE_EQ(bounds[3], 35.0);
    }
  }
  SetViewServices(nullptr);
}

}  // namespace
