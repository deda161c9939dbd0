// The milling subtraction judged by admesh and CGAL: the final bodies of straight and curved
// paths, drawn either way and of round, flat and leaning cutters, are one closed part with
// nothing to mend and of the volume vtkMassProperties finds, closed, outward and free of
// self-intersections for CGAL; the reconstruction's subtraction of a body from a ball result
// leaves the volume of CGAL's own corefine_and_compute_difference of the same operands, the
// result closed; a unit bridge appended from two overlapping balls, which the boolean refuses as
// it is, is cut as their union: one closed part for admesh, free of self-intersections for CGAL,
// of the volume of CGAL's difference of the balls' union and the body.  The outer curve beside a curved path, drawn either way, lies on the boundary
// of shapely's buffer of the tool curve by the offset.
#include "../../../../geometry/tests/peer/xCgalJudges.h"
#include "../BridgeFixture.h"
#include "AdmeshReport.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMillingSubtractionBody.h"
#include "xParametricSpline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <cmath>

namespace {

// Debian's python3, which has the Debian modules (another python3 may come first on the path).
QString DebianPython() {
  if (QFile::exists("/usr/bin/python3")) return "/usr/bin/python3";
  return QStandardPaths::findExecutable("python3");
}

// Reads "x y" lines: the tool curve, a line "outer", the outer curve; prints the largest
// distance of an outer point from the buffer's boundary and from the tool curve itself.
const char* const kBufferScript = R"(
import sys
from shapely.geometry import LineString, Point
tool, outer, part = [], [], 0
for line in open(sys.argv[1]):
    if line.strip() == 'outer':
        part = 1
        continue
    x, y = map(float, line.split())
    (outer if part else tool).append((x, y))
curve = LineString(tool)
boundary = curve.buffer(float(sys.argv[2]), resolution=256).exterior
print(max(boundary.distance(Point(p)) for p in outer), max(abs(curve.distance(Point(p)) - float(sys.argv[2])) for p in outer))
)";

}  // namespace

TEST(MillingSubtractionPeer, TheOuterCurveLiesOnShapelysBufferOfTheToolCurve) {
  const QString python = DebianPython();
  if (python.isEmpty()) GTEST_SKIP() << "no python3";
  std::vector<std::array<double, 3>> arc;
  for (int i = 0; i <= 6; ++i) {
    const double a = vtkMath::Pi() * (0.2 + 0.1 * i);
    arc.push_back({8 * std::cos(a), 8 * std::sin(a), 0});
  }
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "the outer side" : "the inner side");
    if (reversed) std::reverse(arc.begin(), arc.end());
    xMillingSubtractionBody body;
    const double down[3] = {0, 0, -1};
    body.SetDirection(down);
    for (const auto& p : arc) body.GetControlPoints()->InsertNextPoint(p.data());
    body.GetPathSpline()->Modified();
    body.SetParameters({3.0f, 1.0f, 0.0f, 0.0f, 5.0f});
    ASSERT_GT(body.GetOuterCurvePointCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("curves.txt");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      QTextStream out(&file);
      out.setRealNumberPrecision(10);
      const int n = body.SampleCount();
      for (int k = 0; k < n; ++k) {
        double u[3] = {double(k) / double(n - 1), 0, 0}, p[3], du[9];
        body.GetToolSpline()->Evaluate(u, p, du);
        out << p[0] << " " << p[1] << "\n";
      }
      out << "outer\n";
      for (vtkIdType i = 0; i < body.GetOuterCurvePointCount(); ++i) {
        double p[3];
        body.GetOuterCurve()->GetPoint(i, p);
        out << p[0] << " " << p[1] << "\n";
      }
    }
    QProcess child;
    child.start(python, {"-c", kBufferScript, path, "5"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString text = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    if (child.exitCode() != 0 && QString::fromUtf8(child.readAllStandardError()).contains("No module named"))
      GTEST_SKIP() << "no shapely";
    ASSERT_EQ(child.exitCode(), 0) << text.toStdString();
    const QStringList values = text.split(' ');
    ASSERT_EQ(values.size(), 2) << text.toStdString();
    // The outer curve's moving averages pull it off the tight inner offset by a few hundredths.
    EXPECT_LT(values[0].toDouble(), 0.08) << "from the buffer's boundary";
    EXPECT_LT(values[1].toDouble(), 0.08) << "at the offset from the tool curve";
  }
}

TEST(MillingSubtractionPeer, FinalBodiesAreOneClosedPartForAdmeshAndCgal) {
  using Path = std::vector<std::array<double, 3>>;
  Path arcPoints;
  for (int i = 0; i <= 6; ++i) {
    const double a = vtkMath::Pi() * (0.2 + 0.1 * i);
    arcPoints.push_back({8 * std::cos(a), 8 * std::sin(a), 0});
  }
  const Path arc = arcPoints, back(arc.rbegin(), arc.rend());
  const Path straight{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  const Path wavy{{0, 0, 0}, {3, 1, 0}, {6, -1, 0.3}, {9, 0, 0}};
  const xMillingSubtractionParameters shapes[] = {
      {3.0f, 1.0f, 0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 3.0f, 100.0f, 5.0f}, {0.5f, 2.0f, 0.0f, 0.0f, 5.0f}};
  const double down[3] = {0, 0, -1}, slanted[3] = {0.2, -0.1, -1};
  struct Case {
    const Path* path;
    const xMillingSubtractionParameters& shape;
    const double* direction;
  };
  const Case cases[] = {{&straight, shapes[0], down}, {&arc, shapes[1], slanted}, {&back, shapes[2], down},
                        {&wavy, shapes[0], slanted},  {&back, shapes[1], slanted}, {&arc, shapes[2], down},
                        {&wavy, shapes[2], down}};
  for (const Case& c : cases) {
    const Path* path = c.path;
    const xMillingSubtractionParameters& shape = c.shape;
    const double* direction = c.direction;
    SCOPED_TRACE(testing::Message() << "path of " << path->size() << " points, diameter " << shape.Diameter
                                    << ", depth " << shape.Depth << ", direction x " << direction[0]);
    xMillingSubtractionBody body;
    body.SetDirection(direction);
    for (const auto& p : *path) body.GetControlPoints()->InsertNextPoint(p.data());
    body.GetPathSpline()->Modified();
    body.SetParameters(shape);
    vtkPolyData* mesh = body.GetOutputMesh();
    ASSERT_GT(mesh->GetNumberOfCells(), 0);
    const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
    ASSERT_TRUE(admesh.ran) << admesh.text;
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
    EXPECT_EQ(admesh.parts, 1) << admesh.text;
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    EXPECT_NEAR(admesh.volume, mass->GetVolume(), 1e-3 * mass->GetVolume());
    vltest::CgalMesh cgal = cgaljudge::ToMesh(mesh);
    EXPECT_TRUE(cgaljudge::IsClosed(cgal));
    EXPECT_TRUE(cgaljudge::IsOutwardOriented(cgal));
    EXPECT_FALSE(cgaljudge::DoesSelfIntersect(cgal));
  }
}

TEST(MillingSubtractionPeer, SubtractingACurvedPathEqualsCgalsDifference) {
  BridgeFixture f;
  const double centre[3] = {0, 0, 0};
  auto ball = std::make_shared<xMeshLabel>("11-12", 11, 40, SphereMesh(5.0, 48, centre), false);
  f.runtime.document->AddObject(ball, false);
  f.r.UnitBridgeIds = {40};
  vtkNew<vtkPolyData> crown;
  ball->GetWorldMesh(crown);

  xMillingSubtractionBody body;
  const double down[3] = {0, 0, -1};
  body.SetDirection(down);
  for (const auto& p : {std::array<double, 3>{-3, -1, 4}, {0, 0, 4}, {3, -1, 4}})
    body.GetControlPoints()->InsertNextPoint(p.data());
  body.GetPathSpline()->Modified();
  body.SetParameters({2.0f, 1.0f, 0.0f, 0.0f, 5.0f});
  vtkPolyData* tool = body.GetOutputMesh();
  ASSERT_GT(tool->GetNumberOfCells(), 0);

  vltest::CgalMesh a = cgaljudge::ToMesh(crown), b = cgaljudge::ToMesh(tool), difference;
  ASSERT_TRUE(cgaljudge::IsClosed(b));
  EXPECT_FALSE(cgaljudge::DoesSelfIntersect(b)) << "the tube does not fold over itself";
  EXPECT_TRUE(cgaljudge::IsOutwardOriented(b));
  cgaljudge::OrientToBoundAVolume(a);
  ASSERT_TRUE(cgaljudge::Difference(a, b, difference));
  const double peer = cgaljudge::Volume(difference);

  ASSERT_TRUE(f.r.SubtractMillingMesh(tool));
  for (const QString& m : f.Messages()) ADD_FAILURE() << m.toStdString();
  vtkNew<vtkPolyData> ours;
  ball->GetWorldMesh(ours);
  const double before = cgaljudge::Volume(a);
  EXPECT_LT(peer, before - 5.0) << "the body took a piece";
  EXPECT_NEAR(BridgeFixture::WorldVolume(*ball), peer, 1e-4 * peer);
  vltest::CgalMesh result = cgaljudge::ToMesh(ours);
  EXPECT_TRUE(cgaljudge::IsClosed(result));
}

TEST(MillingSubtractionPeer, ABridgeOfOverlappingCrownsIsCutAsTheirUnion) {
  BridgeFixture f;
  // The unit bridge is its crowns appended, coinciding points merged, never united.  The balls
  // differ in size, mesh and height: two copies of one sphere mesh share their rings' planes,
  // where rounded crossing points leave even CGAL's own union crossing itself.
  const double left[3] = {0, 0, 0}, right[3] = {4.5, 0.3, 0.2};
  vtkSmartPointer<vtkPolyData> first = SphereMesh(3.0, 48, left), second = SphereMesh(2.8, 40, right);
  std::vector<vtkPolyData*> crowns{first, second};
  vtkNew<vtkPolyData> appended;
  AppendMeshes(crowns, appended, false, true, false);
  CleanMesh(appended, appended, false, false, false, std::string());
  auto bridge = std::make_shared<xMeshLabel>("14-16", 11, 40, appended, false);
  f.runtime.document->AddObject(bridge, false);
  f.r.UnitBridgeIds = {40};
  ASSERT_TRUE(cgaljudge::DoesSelfIntersect(appended)) << "the crowns' shells cross";

  // A groove along the bridge, over the overlap between the crowns.
  xMillingSubtractionBody body;
  const double down[3] = {0, 0, -1};
  body.SetDirection(down);
  for (const auto& p : {std::array<double, 3>{-1.5, -0.5, 2.4}, {2.25, 0, 2.4}, {6, -0.5, 2.4}})
    body.GetControlPoints()->InsertNextPoint(p.data());
  body.GetPathSpline()->Modified();
  body.SetParameters({1.5f, 1.0f, 0.0f, 0.0f, 5.0f});
  vtkPolyData* tool = body.GetOutputMesh();
  ASSERT_GT(tool->GetNumberOfCells(), 0);

  vltest::CgalMesh a = cgaljudge::ToMesh(first), b = cgaljudge::ToMesh(second), c = cgaljudge::ToMesh(tool);
  vltest::CgalMesh united, difference;
  ASSERT_TRUE(cgaljudge::Union(a, b, united));
  ASSERT_TRUE(cgaljudge::Difference(united, c, difference));
  const double peer = cgaljudge::Volume(difference);
  EXPECT_LT(peer, cgaljudge::Volume(united) - 1.0) << "the body took a groove";

  ASSERT_TRUE(f.r.SubtractMillingMesh(tool));
  for (const QString& m : f.Messages()) ADD_FAILURE() << m.toStdString();
  vtkNew<vtkPolyData> ours;
  bridge->GetWorldMesh(ours);
  EXPECT_NEAR(BridgeFixture::WorldVolume(*bridge), peer, 0.01 * peer);
  vltest::CgalMesh result = cgaljudge::ToMesh(ours);
  EXPECT_TRUE(cgaljudge::IsClosed(result));
  EXPECT_FALSE(cgaljudge::DoesSelfIntersect(result));
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(ours);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;

  // One undo gives the bridge back as it was appended.
  ASSERT_TRUE(f.runtime.undo->Undo());
  vtkNew<vtkPolyData> restored;
  bridge->GetWorldMesh(restored);
  EXPECT_EQ(restored->GetNumberOfPoints(), appended->GetNumberOfPoints());
}
