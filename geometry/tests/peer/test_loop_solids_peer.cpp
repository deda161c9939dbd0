// Loop prisms, caps and extrusions judged by independent tools: CGAL's is_closed and volume on
// the mesh, admesh's report on it written as STL, and the closed-form volume of a prism.

#include "xCgalMeshes.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using PeerKernel = CGAL::Simple_cartesian<double>;
using PeerMesh = CGAL::Surface_mesh<PeerKernel::Point_3>;

PeerMesh ToPeerMesh(vtkPolyData* poly) {
  PeerMesh mesh;
  std::vector<PeerMesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i) {
    double p[3];
    poly->GetPoint(i, p);
    vertices.push_back(mesh.add_vertex(PeerKernel::Point_3(p[0], p[1], p[2])));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < poly->GetNumberOfPolys(); ++c) {
    poly->GetPolys()->GetCellAtId(c, ids);
    EXPECT_NE(mesh.add_face(vertices[ids->GetId(0)], vertices[ids->GetId(1)],
                            vertices[ids->GetId(2)]),
              PeerMesh::null_face())
        << "triangle " << c << " is not manifold or not consistently oriented";
  }
  return mesh;
}

struct AdmeshReport {
  bool ok = false;
  double parts = -1, edgesFixed = -1, backwards = -1, reversed = -1, volume = 0;
};

AdmeshReport RunAdmesh(vtkPolyData* mesh, const QString& path) {
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileName(path.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  writer->Write();
  AdmeshReport report;
  QProcess admesh;
  admesh.start("admesh", QStringList() << path);
  if (!admesh.waitForFinished(120000) || admesh.exitCode() != 0) return report;
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  auto number = [&](const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
  };
  report.parts = number(R"(Number of parts\s*:\s*(\d+))");
  report.edgesFixed = number(R"(Edges fixed\s*:\s*(\d+))");
  report.backwards = number(R"(Backwards edges\s*:\s*(\d+))");
  report.reversed = number(R"(Facets reversed\s*:\s*(\d+))");
  report.volume = number(R"(Volume\s*:\s*(-?[0-9.]+))");
  report.ok = true;
  return report;
}

double MassVolume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

vtkSmartPointer<vtkPoints> RegularLoop(int n, double radius, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / n;
    points->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), z);
  }
  return points;
}

// A polygon of the loop's float points, its area by the shoelace formula.
double LoopArea(vtkPoints* loop) {
  double area = 0.0;
  const vtkIdType n = loop->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    area += a[0] * b[1] - b[0] * a[1];
  }
  return std::fabs(area) / 2.0;
}

vtkSmartPointer<xPolyData> Reference(double height) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, height);
  points->InsertNextPoint(0, 1, 0);
  mesh->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  polys->InsertNextCell({0, 1, 2});
  mesh->SetPolys(polys);
  return mesh;
}

void ExpectClosedSolid(vtkPolyData* solid, double volume, const QString& file) {
  PeerMesh peer = ToPeerMesh(solid);
  EXPECT_TRUE(CGAL::is_closed(peer));
  EXPECT_NEAR(std::fabs(CGAL::Polygon_mesh_processing::volume(peer)), volume, 1e-3 * volume);
  EXPECT_NEAR(std::fabs(MassVolume(solid)), volume, 1e-3 * volume);
  const AdmeshReport report = RunAdmesh(solid, file);
  ASSERT_TRUE(report.ok) << "admesh did not run";
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.edgesFixed, 0);
  EXPECT_EQ(report.backwards, 0);
  EXPECT_EQ(report.reversed, 0);
  EXPECT_NEAR(std::fabs(report.volume), volume, 1e-3 * volume);
}

TEST(LoopSolidsPeer, CappedPrismsAreClosedWithTheirVolume) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const float up[3] = {0, 0, 1};
  struct Case { int n; double radius; float offset; float shift; double height; bool through; };
  for (const Case& c : {Case{4, 2.0, 0.f, 0.f, 4.0, false}, Case{48, 3.0, 0.5f, 1.f, 3.0, false},
                        Case{40, 2.0, 0.f, 0.f, 2.5, true}}) {
    auto loop = RegularLoop(c.n, c.radius, 0.5);
    auto reference = Reference(c.height);
    vtkNew<xPolyData> cup;
    if (c.through) {
      BuildLoopPrismThrough(reference, loop, up, cup);
    } else {
      BuildLoopPrism(reference, loop, up, c.offset, c.shift, cup);
    }
    CapBoundaryLoops(cup, up, cup);
    const double widened = c.radius + (c.through ? 0.01 : c.offset);
    const double wall = c.through ? 2.0 * c.height : c.height / 2.0;
    const double volume = LoopArea(RegularLoop(c.n, widened, 0.0)) * wall;
    ExpectClosedSolid(cup, volume, dir.filePath(QString("prism_%1.stl").arg(c.n)));
  }
}

TEST(LoopSolidsPeer, ExtrudedAndCappedHemisphereIsClosed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  sphere->SetEndPhi(90);
  sphere->Update();
  vtkNew<xPolyData> dome;
  CopyMesh(sphere->GetOutput(), dome, false, false);
  const double domeVolume = [&] {
    vtkNew<xPolyData> closedDome;
    const float down[3] = {0, 0, -1};
    CapBoundaryLoops(dome, down, closedDome);
    return std::fabs(MassVolume(closedDome));
  }();
  const float up[3] = {0, 0, 1};
  ExtrudeBoundary(dome, 1.5f, up, true, false, 8);
  CapBoundaryLoops(dome, up, dome);
  // The dome over a prism of the rim polygon.
  const double volume = domeVolume + LoopArea(RegularLoop(24, 2.0, 0.0)) * 1.5;
  ExpectClosedSolid(dome, volume, dir.filePath("dome.stl"));
}

}  // namespace

namespace {

size_t SelfIntersectingPairs(vtkPolyData* mesh) {
  const vltest::CgalMesh peer = vltest::ToCgalMesh(mesh);
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(peer, std::back_inserter(pairs));
  return pairs.size();
}

// The upper half of a 24 x 24 ball of 1 mm: its rim zigzags between the two rows next to the
// equator, so every other rim edge runs straight along z.
vtkSmartPointer<xPolyData> ZigzagHalfBall(double* sphereVolume, double* rimArea, double* rimDepth) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(1.0);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  sphere->Update();
  auto half = vtkSmartPointer<xPolyData>::New();
  CopyMesh(sphere->GetOutput(), half, false, false);
  *sphereVolume = MassVolume(half);
  vtkNew<vtkCellArray> upper;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < half->GetNumberOfPolys(); ++c) {
    half->GetCellPoints(c, cell);
    double z = 0;
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) z += half->GetPoint(cell->GetId(k))[2];
    if (z > 0.0) upper->InsertNextCell(cell);
  }
  half->SetPolys(upper);
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(half, rims);
  auto lower = vtkSmartPointer<vtkPoints>::New();
  for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i) {
    double p[3];
    rims->GetPoint(i, p);
    if (p[2] < 0) lower->InsertNextPoint(p), *rimDepth = -p[2];
  }
  *rimArea = LoopArea(lower);
  return half;
}

// A flat sheet shaped like a C (radii 1.5 and 3, open over 90 degrees), its area.
vtkSmartPointer<xPolyData> CSheet(double* area) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  for (int i = 0; i <= 24; ++i) {
    const double a = vtkMath::Pi() * (0.25 + 1.5 * i / 24.0);
    loop->InsertNextPoint(3.0 * std::cos(a), 3.0 * std::sin(a), 0.0);
  }
  for (int i = 24; i >= 0; --i) {
    const double a = vtkMath::Pi() * (0.25 + 1.5 * i / 24.0);
    loop->InsertNextPoint(1.5 * std::cos(a), 1.5 * std::sin(a), 0.0);
  }
  *area = LoopArea(loop);
  vtkNew<xPolyData> outline;
  outline->SetPoints(loop);
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(loop->GetNumberOfPoints() + 1);
  for (vtkIdType i = 0; i <= loop->GetNumberOfPoints(); ++i) line->InsertCellPoint(i % loop->GetNumberOfPoints());
  outline->SetLines(line);
  auto sheet = vtkSmartPointer<xPolyData>::New();
  TriangulateLoopsInBestPlane(outline, sheet);
  return sheet;
}

// A dome over the disc of radius 2 (1.5 high, a height field over the xy plane, so sound by
// construction) with a twist in its rim at 90 degrees: there the rim's height swings by 0.06 mm
// over a few hundredths of a millimetre, sampled every 4 micrometres.  Seen along the diagonal
// (1, 0, 1) the rim's outline then doubles back and crosses itself once, in a loop some
// hundredths of a millimetre wide, as a margin does where it steps steeply along the direction.
vtkSmartPointer<xPolyData> TwistedRimDome() {
  // The rim draws in by 0.03 mm round the twist, so that the loop seen along the diagonal is
  // as wide as it is long.
  auto rim = [](double a) { return 2.0 - 0.03 / std::cosh((a - vtkMath::Pi() / 2) / 0.005); };
  auto height = [](double s, double a) {
    const double t = a - vtkMath::Pi() / 2;
    return 1.5 * (1 - s * s) - 0.03 * std::pow(s, 4) * std::tanh(t / 0.005) * std::exp(-t * t / 0.0016);
  };
  std::vector<double> angles;
  for (int k = 0; k < 180; ++k) {
    const double a = vtkMath::Pi() * k / 90;
    if (std::fabs(a - vtkMath::Pi() / 2) > 0.03) angles.push_back(a);
    if (k == 45)
      for (int j = -15; j <= 15; ++j) angles.push_back(vtkMath::Pi() / 2 + 0.002 * j);
  }
  const int rings = 8, sectors = int(angles.size());
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, height(0, 0));
  for (int i = 1; i <= rings; ++i)
    for (const double a : angles) {
      const double s = double(i) / rings, r = s * rim(a);
      points->InsertNextPoint(r * std::cos(a), r * std::sin(a), height(s, a));
    }
  auto at = [&](int i, int k) { return i == 0 ? vtkIdType(0) : vtkIdType(1 + (i - 1) * sectors + k % sectors); };
  vtkNew<vtkCellArray> polys;
  for (int k = 0; k < sectors; ++k) {
    polys->InsertNextCell({at(0, 0), at(1, k), at(1, k + 1)});
    for (int i = 1; i < rings; ++i) {
      polys->InsertNextCell({at(i, k), at(i + 1, k), at(i + 1, k + 1)});
      polys->InsertNextCell({at(i, k), at(i + 1, k + 1), at(i, k + 1)});
    }
  }
  auto dome = vtkSmartPointer<xPolyData>::New();
  dome->SetPoints(points);
  dome->SetPolys(polys);
  return dome;
}

// How many pairs of the mesh's rim edges cross each other seen along the unit vector e.
int RimCrossingsSeenAlong(vtkPolyData* mesh, const double e[3]) {
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  vtkNew<vtkIdList> ids;
  rims->GetLines()->GetCellAtId(0, ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (ids->GetId(0) == ids->GetId(n - 1)) --n;
  double u[3], v[3];
  vtkMath::Perpendiculars(e, u, v, 0.0);
  std::vector<std::array<double, 2>> q;
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = rims->GetPoint(ids->GetId(i));
    q.push_back({vtkMath::Dot(p, u), vtkMath::Dot(p, v)});
  }
  auto turn = [](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  };
  int crossings = 0;
  for (vtkIdType i = 0; i < n; ++i)
    for (vtkIdType j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const auto &a = q[size_t(i)], &b = q[size_t((i + 1) % n)], &c = q[size_t(j)], &d = q[size_t((j + 1) % n)];
      if (turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0) ++crossings;
    }
  return crossings;
}

}  // namespace

// Where the rim doubles back seen along the direction, straight columns from every rim point
// would give a wall that folds through itself: the solid must still be closed, free of
// self-intersections and facing outward, its wall reaching 5 mm past the rim.
TEST(LoopSolidsPeer, ARimThatDoublesBackClosesIntoASoundSolid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  vtkSmartPointer<xPolyData> dome = TwistedRimDome();
  ASSERT_EQ(SelfIntersectingPairs(dome), 0u) << "the dome itself is sound";
  const double diagonal = std::sqrt(0.5);
  const double seen[3] = {diagonal, 0, diagonal};
  ASSERT_EQ(RimCrossingsSeenAlong(dome, seen), 1) << "the rim doubles back once seen along the diagonal";
  for (const float sense : {1.f, -1.f}) {
    SCOPED_TRACE(sense > 0 ? "direction from the rim into the dome" : "direction from the dome to the rim");
    vtkNew<xPolyData> solid;
    solid->DeepCopy(dome);
    const float direction[3] = {float(sense * diagonal), 0.f, float(sense * diagonal)};
    CloseRimAwayFromBody(solid, 5.f, direction, 5);
    EXPECT_EQ(SelfIntersectingPairs(solid), 0u);
    // The wall runs 5 mm down the diagonal from the rim, away from the dome.
    double bounds[6];
    solid->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -0.03 - 5 * diagonal, 0.05);
    EXPECT_NEAR(bounds[5], 1.5, 1e-5);
    const double volume = CGAL::Polygon_mesh_processing::volume(ToPeerMesh(solid));
    EXPECT_GT(volume, 0.0) << "faces outward";
    // About the dome (half a cylinder's worth of 1.5) over an oblique prism of the disc 5 mm long.
    const double disc = vtkMath::Pi() * 4;
    EXPECT_NEAR(volume, disc * 0.75 + disc * 5 * diagonal, 0.05 * disc * 5 * diagonal);
    ExpectClosedSolid(solid, volume, dir.filePath(QString("twisted_%1.stl").arg(sense > 0 ? "up" : "down")));
  }
}

// The wall runs from the rim away from the body whichever way the direction points, its
// columns do not coincide where the rim runs along the direction, and a far rim that a
// centroid fan would fold over is closed flat: a closed solid CGAL finds free of
// self-intersections, of the body's volume plus the prism under the rim.
TEST(LoopSolidsPeer, RimsClosedAwayFromTheBodyAreSoundSolids) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  double ball = 0, rimArea = 0, rimDepth = 0, cArea = 0;
  ZigzagHalfBall(&ball, &rimArea, &rimDepth);
  CSheet(&cArea);
  const struct {
    const char* name;
    bool ball;
    float dz;
    double volume;
    double lowest, highest;
  } cases[] = {
      // The half ball spans the equator band of half height rimDepth, a prism of the rim polygon.
      {"half ball, direction from the rim into the ball", true, 1.f, ball / 2 + rimArea * (5 + rimDepth), -5 - rimDepth, 1},
      {"half ball, direction from the ball to the rim", true, -1.f, ball / 2 + rimArea * (5 + rimDepth), -5 - rimDepth, 1},
      {"C-shaped sheet", false, 1.f, cArea * 5, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double unused = 0;
    vtkSmartPointer<xPolyData> body = c.ball ? ZigzagHalfBall(&unused, &unused, &unused) : CSheet(&unused);
    const float direction[3] = {0, 0, c.dz};
    CloseRimAwayFromBody(body, 5.f, direction, 5);
    EXPECT_EQ(SelfIntersectingPairs(body), 0u);
    vtkNew<xPolyData> used;
    CleanMesh(body, used, false, false, false, "");
    double bounds[6];
    used->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], c.lowest, 1e-5) << "the wall reaches 5 mm past the rim, away from the body";
    EXPECT_NEAR(bounds[5], c.highest, 1e-5);
    EXPECT_GT(CGAL::Polygon_mesh_processing::volume(ToPeerMesh(body)), 0.0) << "faces outward";
    ExpectClosedSolid(body, c.volume, dir.filePath(QString("%1.stl").arg(&c - cases)));
  }
}

