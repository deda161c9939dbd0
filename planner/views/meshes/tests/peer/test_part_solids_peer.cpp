// The solids of the parametric sources, the sleeve builder and the part meshes read by CGAL:
// after merging coincident points each must be a closed surface without self-intersections,
// facing outwards where it is built so, with the volume of its closed form (polygon areas of the
// segment counts the meshes use; a flat cut from a polygon against the circle's segment).

#include "TGuideVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TModelToolVTK.h"
#include "TRingSurface.h"
#include "TSleeveVTK.h"
#include "TestSupport.h"
#include "xCutCylinderSource.h"
#include "xImplantSource.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>
#include <vtkTriangleFilter.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr double kPi = 3.14159265358979323846;

// Area of the regular n-gon inscribed in the circle of radius r.
double PolygonArea(int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPi / n); }
// Area of a disc of radius r less the segment beyond the chord at distance h from the centre.
double FlattenedDiscArea(double r, double h) {
  if (h >= r) return kPi * r * r;
  return kPi * r * r - (r * r * std::acos(h / r) - h * std::sqrt(r * r - h * h));
}

struct Solid {
  bool consistent = false;  // the faces as built already form an oriented polygon mesh
  bool isMesh = false;      // once oriented, the merged triangles make a polygon mesh
  bool closed = false;
  bool selfIntersecting = true;
  bool outward = false;
  double volume = 0;
  int borderEdges = 0;
  size_t faces = 0;
};

// The mesh as CGAL reads it after merging coincident points (what a mesh exchange would do).
Solid Inspect(vtkPolyData* input) {
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputData(input);
  merge->ToleranceIsAbsoluteOn();
  merge->SetAbsoluteTolerance(1e-9);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  vtkPolyData* mesh = triangles->GetOutput();
  std::vector<Kernel::Point_3> points;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  std::vector<std::array<std::size_t, 3>> faces;
  vtkNew<vtkIdList> ids;
  for (vtkIdType i = 0; i < mesh->GetNumberOfCells(); ++i) {
    mesh->GetCellPoints(i, ids);  // triangles only: lines and vertices were left out
    faces.push_back({static_cast<std::size_t>(ids->GetId(0)), static_cast<std::size_t>(ids->GetId(1)),
                     static_cast<std::size_t>(ids->GetId(2))});
  }
  Solid solid;
  solid.faces = faces.size();
  if (faces.empty()) return solid;
  solid.consistent = PMP::is_polygon_soup_a_polygon_mesh(faces);
  if (!solid.consistent) PMP::orient_polygon_soup(points, faces);
  if (!PMP::is_polygon_soup_a_polygon_mesh(faces)) return solid;
  solid.isMesh = true;
  Mesh surface;
  PMP::polygon_soup_to_polygon_mesh(points, faces, surface);
  for (auto h : surface.halfedges()) {
    if (surface.is_border(h)) ++solid.borderEdges;
  }
  solid.closed = CGAL::is_closed(surface);
  solid.selfIntersecting = PMP::does_self_intersect(surface);
  if (solid.closed) {
    solid.outward = PMP::is_outward_oriented(surface);
    solid.volume = std::fabs(PMP::volume(surface));
  }
  return solid;
}

void ExpectClosedSolid(vtkPolyData* mesh, double volume, double relativeTolerance) {
  const Solid solid = Inspect(mesh);
  ASSERT_TRUE(solid.isMesh);
  EXPECT_TRUE(solid.closed);
  EXPECT_FALSE(solid.selfIntersecting);
  EXPECT_NEAR(solid.volume, volume, relativeTolerance * volume);
}

vtkPolyData* Output(vtkPolyDataAlgorithm* source) {
  source->Update();
  return source->GetOutput();
}

// ---- xImplantSource --------------------------------------------------------------------------

TEST(ImplantSourcePeer, FrustumsAreClosedWithTheirVolume) {
  struct Case {
    int resolution;
    double top, bottom, height;
  };
  const Case cases[] = {
      {6, 1.0, 2.0, 3.0},     // the constructor's hexagonal rings, tapered
      {128, 2.5, 2.5, 10.0},  // a cylinder as the parts build it
      {32, 0.0, 1.5, 4.0},    // a cone: the apex ring collapses
      {2, 1.0, 1.0, 1.0},     // the smallest resolution is flat: no volume, still closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution << " sides, radii " << c.top << "/" << c.bottom);
    vtkNew<xImplantSource> source;
    source->SetResolution(c.resolution);
    source->SetTopRadius(c.top);
    source->SetBottomRadius(c.bottom);
    source->SetHeight(c.height);
    source->SetPosition(1, 2, 3);
    const double a1 = PolygonArea(c.resolution, c.top), a2 = PolygonArea(c.resolution, c.bottom);
    const double volume = c.height / 3 * (a1 + a2 + std::sqrt(a1 * a2));
    if (c.resolution == 2) {
      const Solid solid = Inspect(Output(source));
      EXPECT_NEAR(solid.volume, 0, 1e-12);
      continue;
    }
    ExpectClosedSolid(Output(source), volume, 1e-9);
    const Solid solid = Inspect(Output(source));
    EXPECT_TRUE(solid.consistent);  // oriented as built, not only after CGAL's orientation
    EXPECT_TRUE(solid.outward);
    double b[6];
    source->GetOutput()->GetBounds(b);
    EXPECT_NEAR(b[2], 2 - c.height / 2, 1e-12);
    EXPECT_NEAR(b[3], 2 + c.height / 2, 1e-12);
  }
}

TEST(ImplantSourcePeer, TurnedTipIsClosedAndHangsBelowTheBody) {
  const double height = 4, length = 6, radius = 1.5, angle = 20;
  vtkNew<xImplantSource> source;
  source->SetResolution(64);
  source->SetShapeType(1);
  source->SetTopRadius(radius);
  source->SetBottomRadius(radius);
  source->SetHeight(height);
  source->SetTipLength(length);
  source->SetTipAngle(angle);
  const Solid straight = [&] {
    source->SetTipAngle(0);
    return Inspect(Output(source));
  }();
  source->SetTipAngle(angle);
  const Solid turned = Inspect(Output(source));
  EXPECT_TRUE(turned.closed);
  EXPECT_FALSE(turned.selfIntersecting);
  EXPECT_TRUE(turned.consistent);
  EXPECT_TRUE(turned.outward);
  EXPECT_NEAR(straight.volume, PolygonArea(64, radius) * length, 1e-9);
  double centre[3];
  source->GetCenter(centre);
  EXPECT_NEAR(centre[1], -height / 2 - length / 2, 1e-12);
  // The far ring turned about x through the near ring's centre: its centre moves to
  // (0, near - L cos A, -L sin A) (a right-handed turn takes -y towards -z).
  vtkPolyData* mesh = source->GetOutput();
  const double nearY = -height / 2;
  double far[3] = {0, 0, 0};
  int count = 0;
  for (vtkIdType i = 1; i < 128; i += 2) {  // the odd points: the far ring
    double p[3];
    mesh->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) far[k] += p[k];
    ++count;
  }
  const double a = angle * kPi / 180;
  EXPECT_NEAR(far[0] / count, 0, 1e-9);
  EXPECT_NEAR(far[1] / count, nearY - length * std::cos(a), 1e-9);
  EXPECT_NEAR(far[2] / count, -length * std::sin(a), 1e-9);
}

// ---- xCutCylinderSource ----------------------------------------------------------------------

// The extrusion gives single-precision points: closed forms hold to about 1e-7.
TEST(CutCylinderSourcePeer, PrismsAreClosedWithTheirSectionTimesHeight) {
  struct Case {
    int type;
    double radius, cutRadius, offset, area, tolerance;
  };
  const double h = 3;
  const Case cases[] = {
      {0, 2.0, 0, 0, PolygonArea(128, 2.0), 1e-6},
      {1, 2.0, 0, 0, PolygonArea(6, 2.0), 1e-6},
      {-1, 2.0, 0, 0, PolygonArea(6, 2.0), 1e-6},
      {4, 1.0, 2.5, 0, PolygonArea(100, 2.5) - PolygonArea(100, 1.0), 1e-6},
      {2, 0.0, 2.5, 1.5, FlattenedDiscArea(2.5, 1.5), 2e-3},
      {3, 0.0, 2.5, 1.5, FlattenedDiscArea(2.5, 1.5) - (kPi * 2.5 * 2.5 - FlattenedDiscArea(2.5, 1.5)), 2e-3},
      {3, 1.0, 2.5, 2.0, FlattenedDiscArea(2.5, 2.0) * 2 - kPi * 2.5 * 2.5 - kPi * 1.0, 2e-3},
      {5, 0.0, 2.5, 9.0, PolygonArea(100, 2.5), 1e-6},  // the flat beyond the ring leaves it round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cut type " << c.type << " offset " << c.offset);
    vtkNew<xCutCylinderSource> source;
    source->SetCutType(c.type);
    source->SetRadius(c.radius);
    source->SetCutRadius(c.cutRadius);
    source->SetCutOffset(c.offset);
    source->SetHeight(h);
    source->SetCenter(0, 1, 0);
    ExpectClosedSolid(Output(source), c.area * h, c.tolerance);
    double b[6];
    source->GetOutput()->GetBounds(b);
    EXPECT_NEAR(b[2], 1 - h / 2, 1e-6);
    EXPECT_NEAR(b[3], 1 + h / 2, 1e-6);
    if (c.type == 2 || c.type == 3) {
      EXPECT_NEAR(b[5], c.offset, 1e-6);  // the flat
    }
    if (c.type == 3) {
      EXPECT_NEAR(b[4], -c.offset, 1e-6);
    }
    if (c.type == 2) {
      EXPECT_NEAR(b[4], -c.cutRadius * std::sin(kPi / 2), 1e-6);
    }
  }
}

TEST(CutCylinderSourcePeer, TheHexagonHasCornersOnTheXAxis) {
  vtkNew<xCutCylinderSource> source;
  source->SetCutType(1);
  source->SetRadius(2);
  double b[6];
  Output(source)->GetBounds(b);
  EXPECT_NEAR(b[0], -2, 1e-6);  // corners
  EXPECT_NEAR(b[1], 2, 1e-6);
  EXPECT_NEAR(b[5], 2 * std::cos(kPi / 6), 1e-6);  // flats facing +-z
  source->SetCutType(-1);
  Output(source)->GetBounds(b);
  EXPECT_NEAR(b[5], 2, 1e-6);
  EXPECT_NEAR(b[1], 2 * std::cos(kPi / 6), 1e-6);
}

// ---- BuildSleeveSolid ------------------------------------------------------------------------

TEST(BuildSleeveSolidPeer, PlainTubeHasTheCountsAndVolume) {
  const int g = 180;
  auto tube = BuildSleeveSolid(5, 0, 5, 2.2, 0, 0, g);
  ASSERT_TRUE(tube);
  EXPECT_EQ(tube->GetNumberOfPoints(), 4 * g);  // 2g bore, 2g body
  EXPECT_EQ(tube->GetNumberOfCells(), 8 * g);   // 2g bore, 6g body
  ExpectClosedSolid(tube, 5 * (PolygonArea(g, 2.5) - PolygonArea(g, 1.1)), 1e-9);
  EXPECT_TRUE(Inspect(tube).consistent);
  EXPECT_TRUE(Inspect(tube).outward);
  // The bore's first points: t = 0 along +y, at z = 0 then z = a.
  double p[3];
  tube->GetPoint(0, p);
  EXPECT_NEAR(p[1], 1.1, 1e-12);
  tube->GetPoint(1, p);
  EXPECT_NEAR(p[2], 5, 1e-12);
}

TEST(BuildSleeveSolidPeer, HeadsAndFlatsAreClosedWithTheirVolume) {
  struct Case {
    const char* name;
    double a, b, c, d, e, f;
    int g;
    int usedSegments;
  };
  const Case cases[] = {
      {"hexagonal head", 6, 8, 5, 2.2, 1, 0, 180, 180},
      {"hexagonal head, 100 segments", 6, 8, 5, 2.2, 1, 0, 100, 96},
      {"circular head", 6, -7, 5, 2.2, 1.5, 0, 120, 120},
      {"flat", 6, 0, 5, 2.2, 0, 1, 180, 180},
      {"flat and hexagonal head", 6, 8, 5, 2.2, 1, 1, 180, 180},
      {"flat and circular head, odd segments", 6, -7, 5, 2.2, 1, 0.7, 101, 101},
      {"flat reaching the bore", 6, 0, 5, 2.2, 0, 1.4, 180, 180},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QString error;
    auto solid = BuildSleeveSolid(k.a, k.b, k.c, k.d, k.e, k.f, k.g, &error);
    ASSERT_TRUE(solid) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const int g = k.usedSegments;
    const int headSides = k.b >= 0 ? 6 : g;
    const double rBody = k.c / 2, rBore = k.d / 2;
    const double bore = PolygonArea(g, rBore);
    double body = PolygonArea(g, rBody);
    if (k.f > 0) {
      // The polygon less the circle's segment beyond the flat: close to the polygon's own.
      body = FlattenedDiscArea(rBody, rBody - k.f) * PolygonArea(g, rBody) / (kPi * rBody * rBody);
    }
    const double head = k.e > 0 ? PolygonArea(headSides, std::fabs(k.b) / 2) : 0;
    const double volume = (body - bore) * (k.a - k.e) + (head - bore) * k.e;
    const Solid s = Inspect(solid);
    if (k.c - 2 * k.f <= k.d) {
      // The flat touches the bore: the wall is a line there, where the bore's ring point lies on
      // the flat's end edges (open at that point on both ends: three border edges each), and
      // the fan triangles that would have no area are left out.
      EXPECT_EQ(s.borderEdges, 6);
      for (vtkIdType i = 0; i < solid->GetNumberOfCells(); ++i) {
        double p0[3], p1[3], p2[3];
        vtkIdType count;
        const vtkIdType* ids;
        solid->GetCellPoints(i, count, ids);
        solid->GetPoint(ids[0], p0);
        solid->GetPoint(ids[1], p1);
        solid->GetPoint(ids[2], p2);
        EXPECT_GT(vtkTriangle::TriangleArea(p0, p1, p2), 1e-9) << i;
      }
    } else {
      EXPECT_TRUE(s.isMesh);
      EXPECT_TRUE(s.closed);
      EXPECT_FALSE(s.selfIntersecting);
      EXPECT_TRUE(s.consistent);
      EXPECT_TRUE(s.outward);
      EXPECT_NEAR(s.volume, volume, (k.f > 0 ? 2e-3 : 1e-9) * volume);
    }
    // The bore's ring count and the flat on the -y side at c/2 - f from the axis.
    double b[6];
    solid->GetBounds(b);
    double p[3];
    solid->GetPoint(2 * g - 2, p);
    EXPECT_NEAR(std::atan2(p[0], p[1]), -2 * kPi / g, 1e-9);
    if (k.f > 0 && k.e == 0) {
      EXPECT_NEAR(b[2], -(rBody - k.f), 1e-9);
    }
    EXPECT_NEAR(b[4], 0, 1e-12);
    EXPECT_NEAR(b[5], k.a, 1e-12);
  }
}

// ---- the part meshes -------------------------------------------------------------------------

TEST(PartMeshesPeer, SleeveTubeIsClosedFromZeroToItsLength) {
  vltest::App();
  TSleeveVTK sleeve(nullptr, 1.1, 2.5, 5);
  ExpectClosedSolid(sleeve.GetPolyData(), 5 * (PolygonArea(64, 2.5) - PolygonArea(64, 1.1)), 1e-6);
  double b[6];
  sleeve.GetPolyData()->GetBounds(b);
  EXPECT_NEAR(b[4], 0, 1e-12);
  EXPECT_NEAR(b[5], 5, 1e-6);
}

TEST(PartMeshesPeer, CollisionZoneHasOneOpenRimOf128Edges) {
  vltest::App();
  const double length = 10, margin = 2, radius = 3;
  TImplantCollisionZoneVTK zone(nullptr, length, margin, radius);
  const Solid solid = Inspect(zone.GetPolyData());
  ASSERT_TRUE(solid.isMesh);
  EXPECT_FALSE(solid.closed);
  EXPECT_EQ(solid.borderEdges, 128);
  EXPECT_FALSE(solid.selfIntersecting);
  double b[6];
  zone.GetPolyData()->GetBounds(b);
  EXPECT_NEAR(b[4], -margin / 2, 1e-9);          // the cone's apex
  EXPECT_NEAR(b[5], margin / 2 + length, 1e-9);  // the open end
  EXPECT_NEAR(b[1], radius, 1e-9);
}

TEST(PartMeshesPeer, SleeveShapeIsTheHeadPrismLessTheBoreOverTheFlattenedTube) {
  vltest::App();
  vltest::MessageRecorder recorder;
  // Outer radius 2.5, inner 1.1, length 5, hexagonal head of circumradius 4 and height 1, one
  // flat at 2 from the axis.
  const double R = 2.5, Rs = 1.1, S = 5, H = 4, Lp = 1, C = 2;
  TGuideVTK shape(nullptr, R, Rs, 30, 0, S, H, Lp, C, 0, 2, 1);
  TGuideVTK head(nullptr, R, Rs, 30, 0, S, H, Lp, C, 0, 7, 1);
  TGuideVTK body(nullptr, R, Rs, 30, 0, S, H, Lp, C, 0, 8, 1);
  ExpectClosedSolid(head.GetPolyData(), (PolygonArea(6, H) - PolygonArea(64, Rs)) * Lp, 1e-6);
  ExpectClosedSolid(body.GetPolyData(),
                    (FlattenedDiscArea(R, C) * PolygonArea(100, R) / (kPi * R * R) - PolygonArea(100, Rs)) * (S - Lp),
                    2e-3);
  double b[6];
  head.GetPolyData()->GetBounds(b);
  EXPECT_NEAR(b[4], S - Lp - 0.02, 1e-6);
  EXPECT_NEAR(b[5], S - 0.02, 1e-6);
  body.GetPolyData()->GetBounds(b);
  EXPECT_NEAR(b[4], 0.11, 1e-6);
  EXPECT_NEAR(b[5], S - Lp + 0.11, 1e-6);
  EXPECT_NEAR(b[3], C, 1e-9);  // the flat faces object +y
  EXPECT_EQ(shape.GetPolyData()->GetNumberOfCells(),
            head.GetPolyData()->GetNumberOfCells() + body.GetPolyData()->GetNumberOfCells());
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(PartMeshesPeer, GuidePartSolidsAreClosed) {
  vltest::App();
  vltest::MessageRecorder recorder;
  for (int mode : {1, 7, 8}) {
    SCOPED_TRACE(mode);
    TGuideVTK part(nullptr, 2.5, 5, 30, 10, 5, 4, 1, -1.5, 0, mode, 0);
    const Solid solid = Inspect(part.GetPolyData());
    EXPECT_TRUE(solid.closed);
    EXPECT_FALSE(solid.selfIntersecting);
    EXPECT_GT(solid.volume, 0);
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

}  // namespace
