// The tube through a polyline, the implant mesh (STL files, the generic cylinder, its
// object-space convention) and the implant's safety zone.

#include "../../tests/ViewTestVolume.h"
#include "MeshTestSupport.h"
#include "TCurveVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Distance of a point from the segment a-b.
double SegmentDistance(const double p[3], const double a[3], const double b[3]) {
  double ab[3], ap[3];
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    ap[i] = p[i] - a[i];
  }
  const double t = std::clamp(vtkMath::Dot(ap, ab) / vtkMath::Dot(ab, ab), 0.0, 1.0);
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = a[i] + t * ab[i];
  return std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
}

// A tetrahedron in millimetres, apex up: base triangle at z = 2, apex at z = 10.
const float kTetra[4][3] = {{0, 0, 2}, {6, 0, 2}, {0, 4, 2}, {0, 0, 10}};
const int kFaces[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};

QByteArray BinarySTL(uint32_t declaredTriangles, int writtenTriangles) {
  QByteArray data(80, ' ');
  data.append(reinterpret_cast<const char*>(&declaredTriangles), 4);
  for (int f = 0; f < writtenTriangles; ++f) {
    const float normal[3] = {0, 0, 0};
    data.append(reinterpret_cast<const char*>(normal), 12);
    for (int k = 0; k < 3; ++k) data.append(reinterpret_cast<const char*>(kTetra[kFaces[f % 4][k]]), 12);
    data.append(2, '\0');
  }
  return data;
}

QByteArray AsciiSTL() {
  QByteArray text = "solid tetra\n";
  for (const auto& face : kFaces) {
    text += "facet normal 0 0 0\nouter loop\n";
    for (int k : face)
      text += QByteArray("vertex ") + QByteArray::number(kTetra[k][0]) + " " + QByteArray::number(kTetra[k][1]) +
              " " + QByteArray::number(kTetra[k][2]) + "\n";
    text += "endloop\nendfacet\n";
  }
  text += "endsolid tetra\n";
  return text;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
  return path;
}

}  // namespace

TEST(TCurveVTK, TubeFollowsThePolylineAtTheRadius) {
  vtkNew<vtkRenderer> renderer;
  TCurveVTK tube(renderer);
  EXPECT_FALSE(tube.HasTube());
  EXPECT_DOUBLE_EQ(tube.GetRadius(), 1.25);  // 2.5 mm thick without a volume
  // An L-shaped path with a repeated point, which is dropped.
  const double points[] = {0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0};
  tube.BuildTube(4, points, 2);
  ASSERT_TRUE(tube.HasTube());
  EXPECT_EQ(tube.GetCurvePoints().size(), 9u);
  EXPECT_TRUE(renderer->HasViewProp(tube.GetActor()));
  EXPECT_EQ(tube.IsClosed(), 1);  // capped at both ends

  auto check = [&](double radius) {
    vtkPolyData* mesh = tube.GetPolyData();
    ASSERT_GT(mesh->GetNumberOfPoints(), 0);
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 10, 0};
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      const double d = std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c));
      // On the straight stretches the wall is at the radius; the bend's ring is turned half way.
      EXPECT_LE(d, radius + 1e-9);
      if (p[0] < 9 - radius || p[1] > 1 + radius) {
        EXPECT_NEAR(d, radius, 1e-9);
      }
    }
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[0], 0, 1e-9);       // flat cap at the first point
    EXPECT_NEAR(bounds[3], 10, 1e-9);      // flat cap at the last point
    EXPECT_GT(bounds[1], 10 + 0.5 * radius);  // the wall around the corner
  };
  check(2);
  tube.SetRadius(0.5);
  EXPECT_DOUBLE_EQ(tube.GetRadius(), 0.5);
  check(0.5);

  tube.SetColorAndVisibility(1, 0, 0, 0);
  EXPECT_EQ(tube.GetColor(), QColor(255, 0, 0));
  EXPECT_EQ(tube.IsVisible(), 0);

  tube.ClearTube();
  EXPECT_FALSE(tube.HasTube());
  EXPECT_EQ(tube.GetNumberOfCells(), 0);
  EXPECT_FALSE(renderer->HasViewProp(tube.GetActor()));
  // One distinct point (or none) gives no tube, and no error.
  const double same[] = {1, 2, 3, 1, 2, 3};
  tube.SetPoints(2, same, 1);
  EXPECT_FALSE(tube.HasTube());
  tube.SetPoints(0, nullptr, 1);
  EXPECT_FALSE(tube.HasTube());
}

TEST(TImplantVTK, GenericBodyFollowsTheObjectSpaceConvention) {
  TImplantVTK implant(nullptr);
  implant.BuildGeneric(4, 12);
  EXPECT_TRUE(implant.IsGeneric());
  EXPECT_TRUE(implant.GetFileName().isEmpty());
  EXPECT_DOUBLE_EQ(implant.GetLength(), 12);
  EXPECT_DOUBLE_EQ(implant.GetRadius(1), 2);
  EXPECT_DOUBLE_EQ(implant.GetRadius(0), 2);
  EXPECT_EQ(implant.IsClosed(), 1);
  EXPECT_GT(implant.GetNumberOfCells(), 0);
  double bounds[6];
  implant.GetPolyData()->GetBounds(bounds);
  // Centred on the origin along object y.
  EXPECT_NEAR(bounds[2], -6, 1e-6);
  EXPECT_NEAR(bounds[3], 6, 1e-6);
  EXPECT_NEAR(bounds[0], -2, 1e-6);
  EXPECT_NEAR(bounds[1], 2, 1e-6);
  double p[3], s[3];
  implant.GetAxis(p, s);
  EXPECT_EQ(p[1], -1);  // the platform at -y
  EXPECT_EQ(s[2], -1);

  // Placed: the centre at the position, the platform half a length along the axis.
  const double position[3] = {5, 5, 5}, direction[3] = {0, 1, 0}, side[3] = {1, 0, 0};
  implant.SetPosition(position);
  implant.AlignAxis(direction, side);
  const double apex[3] = {0, 6, 0}, top[3] = {0, -6, 0};
  double wApex[3], wTop[3];
  meshtest::ToWorld(&implant, apex, wApex);
  meshtest::ToWorld(&implant, top, wTop);
  EXPECT_NEAR(wTop[1], 11, 1e-9);
  EXPECT_NEAR(wApex[1], -1, 1e-9);
  EXPECT_NEAR(wApex[0], 5, 1e-9);

  implant.BuildGeneric(0, 12);
  EXPECT_EQ(implant.GetNumberOfCells(), 0);
  EXPECT_EQ(implant.GetLength(), 0);
}

// Scaling along a world direction: the frame is taken into object space with the placement,
// the shown mesh stretches about the object's origin, factors that are not positive are refused,
// and applying keeps the shape with the factors back at 1.
TEST(TImplantVTK, ScalingStretchesAlongTheFrameAndIsApplied) {
  TImplantVTK implant(nullptr);
  implant.BuildGeneric(4, 12);
  // The axis (object z) along world y.
  const double position[3] = {5, 5, 5}, direction[3] = {0, 1, 0}, side[3] = {1, 0, 0};
  implant.SetPosition(position);
  implant.AlignAxis(direction, side);
  const double worldAxis[3] = {0, 1, 0}, viewNormal[3] = {0, 0, 1};
  implant.SetScaleFrame(worldAxis, viewNormal);
  const double stretch[3] = {1.5, 1, 1};
  implant.SetScale(stretch);
  EXPECT_NEAR(implant.GetLength(), 18, 1e-9);  // along the axis
  EXPECT_NEAR(implant.GetRadius(1), 2, 1e-9);  // across it unchanged
  double scale[3];
  implant.GetScale(scale);
  EXPECT_DOUBLE_EQ(scale[0], 1.5);
  for (const double bad : {0.0, -1.0, std::nan("")}) {
    const double refused[3] = {bad, 1, 1};
    implant.SetScale(refused);
    EXPECT_NEAR(implant.GetLength(), 18, 1e-9);
  }
  // A new factor is taken from the unscaled mesh, not on top of the shown one.
  const double less[3] = {0.5, 1, 1};
  implant.SetScale(less);
  EXPECT_NEAR(implant.GetLength(), 6, 1e-9);
  implant.ApplyScale();
  implant.GetScale(scale);
  EXPECT_DOUBLE_EQ(scale[0], 1.0);
  EXPECT_NEAR(implant.GetLength(), 6, 1e-9);
  // Across: the view normal's factor widens the implant facing the viewer (object y after the
  // placement maps world z to an object axis across the implant).
  const double wider[3] = {1, 2, 1};
  implant.SetScale(wider);
  double bounds[6];
  implant.GetPolyData()->GetBounds(bounds);
  EXPECT_NEAR(implant.GetLength(), 6, 1e-9);
  EXPECT_NEAR(std::max(bounds[1] - bounds[0], bounds[3] - bounds[2]), 8, 1e-9);
  // A new mesh forgets the scaling.
  implant.BuildGeneric(4, 12);
  EXPECT_DOUBLE_EQ(implant.GetLength(), 12);
  implant.GetScale(scale);
  EXPECT_DOUBLE_EQ(scale[1], 1.0);
}

TEST(TImplantVTK, LoadsBinaryAndAsciiSTLIntoModelUnits) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString binary = Write(dir, "tetra.stl", BinarySTL(4, 4));
  const QString ascii = Write(dir, "tetra_ascii.stl", AsciiSTL());
  for (const QString& path : {binary, ascii}) {
    SCOPED_TRACE(path.toStdString());
    TImplantVTK implant(nullptr);
    QString error = "stale";
    ASSERT_TRUE(implant.LoadSTL(path, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(implant.GetFileName(), path);
    EXPECT_FALSE(implant.IsGeneric());
    EXPECT_EQ(implant.GetNumberOfCells(), 4);
    EXPECT_EQ(implant.IsClosed(), 1);  // the reader merges the corners
    double bounds[6];
    implant.GetPolyData()->GetBounds(bounds);
    // Centred on its bounds: x 0..6, y 0..4 and z 2..10 around the origin.
    EXPECT_NEAR(bounds[0], -3, 1e-6);
    EXPECT_NEAR(bounds[1], 3, 1e-6);
    EXPECT_NEAR(bounds[2], -2, 1e-6);
    EXPECT_NEAR(bounds[4], -4, 1e-6);
    EXPECT_NEAR(bounds[5], 4, 1e-6);
    EXPECT_NEAR(implant.GetLength(), 8, 1e-6);
    EXPECT_NEAR(implant.GetRadius(1), 3, 1e-6);
  }
  // With a volume loaded, millimetres become model units (0.2 mm per unit here); the file's own
  // coordinates can be kept.
  vltest::ViewVolume volume;
  TImplantVTK scaled(nullptr);
  ASSERT_TRUE(scaled.LoadSTL(binary, nullptr, true));
  double bounds[6];
  scaled.GetPolyData()->GetBounds(bounds);
  EXPECT_NEAR(bounds[1], 30, 1e-5);
  EXPECT_NEAR(bounds[4], 10, 1e-5);
  EXPECT_NEAR(bounds[5], 50, 1e-5);
  EXPECT_NEAR(scaled.GetLength(), 40, 1e-5);
}

TEST(TImplantVTK, BadFilesGiveAnErrorAndKeepTheMesh) {
  vltest::App();
  vltest::MessageRecorder recorder;  // nothing may pop up
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray brokenAscii = AsciiSTL();
  brokenAscii.replace("vertex 6 0 2", "vertex six zero");
  struct Case {
    const char* name;
    QString path;
    const char* start;
  };
  const std::vector<Case> cases = {
      {"missing", dir.filePath("missing.stl"), "STLFileName does not exist: "},
      {"no name", QString(), "STLFileName does not exist: "},
      {"a folder", dir.path(), "STLFileName does not exist: "},
      {"empty", Write(dir, "empty.stl", QByteArray()), "Loading Object failed: "},
      {"header only", Write(dir, "header.stl", BinarySTL(0, 0)), "Loading Object failed: "},
      {"garbage", Write(dir, "garbage.stl", QByteArray(300, '\x7f')), "Loading Object failed: "},
      {"broken ascii", Write(dir, "broken.stl", brokenAscii), "Loading Object failed: "},
      {"truncated binary", Write(dir, "short.stl", BinarySTL(1000000, 0).append(20, '\1')), "Loading Object failed: "},
      // Four triangles under a header announcing 1.8 billion: refused before anything is
      // allocated for them (the reader would ask for some 60 GB).
      {"count beyond the file", Write(dir, "count.stl", BinarySTL(1800000000u, 4)), "Loading Object failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImplantVTK implant(nullptr);
    implant.BuildGeneric(3, 9);
    const vtkIdType cells = implant.GetNumberOfCells();
    QString error;
    EXPECT_FALSE(implant.LoadSTL(c.path, &error));
    EXPECT_TRUE(error.startsWith(c.start)) << error.toStdString();
    if (std::string(c.name) == "count beyond the file") {
      EXPECT_TRUE(error.endsWith("its header announces 1800000000 triangles, the file holds at most 4."))
          << error.toStdString();
    }
    EXPECT_TRUE(implant.IsGeneric());
    EXPECT_EQ(implant.GetNumberOfCells(), cells);
    EXPECT_DOUBLE_EQ(implant.GetLength(), 9);
    EXPECT_TRUE(implant.GetFileName().isEmpty());
    EXPECT_FALSE(implant.LoadSTL(c.path, nullptr));  // no error string wanted: still safe
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(TImplantVTK, SetPolyDataCopiesTheMesh) {
  auto cube = meshtest::Cube(2);
  TImplantVTK object(nullptr);
  object.SetPolyData(cube);
  EXPECT_EQ(object.GetNumberOfCells(), 12);
  cube->Initialize();  // the caller's mesh may change afterwards
  EXPECT_EQ(object.GetNumberOfCells(), 12);
  EXPECT_DOUBLE_EQ(object.GetLength(), 2);
  object.SetPolyData(nullptr);
  EXPECT_EQ(object.GetNumberOfCells(), 0);
}

TEST(TImplantCollisionZoneVTK, ConeBeyondTheApexThenAnOpenCylinder) {
  const double length = 10, margin = 2, radius = 3;
  TImplantCollisionZoneVTK zone(nullptr, length, margin, radius);
  vtkPolyData* mesh = zone.GetPolyData();
  ASSERT_GT(mesh->GetNumberOfCells(), 0);
  EXPECT_EQ(zone.IsClosed(), 0);
  double bounds[6];
  mesh->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -margin / 2, 1e-12);          // the cone's apex
  EXPECT_NEAR(bounds[5], margin / 2 + length, 1e-12);  // the open end
  EXPECT_NEAR(bounds[1], radius, 1e-12);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    if (p[2] >= margin / 2 - 1e-12) {
      EXPECT_NEAR(r, radius, 1e-9);  // the cylinder
    } else {
      EXPECT_NEAR(r, radius * (p[2] + margin / 2) / margin, 1e-9);  // the cone
    }
  }
  // Aligned with an implant of that length and placed margin / 2 below the implant's apex, it
  // wraps the implant without touching it.
  auto implant = meshtest::Cylinder(2 * (radius - 1), length);
  const double position[3] = {3, 4, 5}, direction[3] = {1, 0, 0}, side[3] = {0, 1, 0};
  const double zoneOrigin[3] = {3 - length - margin / 2, 4, 5};
  implant->SetPosition(position);
  implant->AlignAxis(direction, side);
  zone.SetPosition(zoneOrigin);
  zone.AlignAxis(direction, side);
  EXPECT_EQ(zone.Collides(implant.get()), 0);
  // A neighbour reaching into the zone touches it.
  auto neighbour = meshtest::Cylinder(2, length);
  const double near[3] = {3, 4 + radius + 0.5, 5};
  neighbour->SetPosition(near);
  neighbour->AlignAxis(direction, side);
  EXPECT_EQ(zone.Collides(neighbour.get()), 1);

  zone.SetDimensions(length, 0, radius);  // without margin: a flat end instead of the cone
  zone.GetPolyData()->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 0, 1e-12);
  EXPECT_NEAR(bounds[5], length, 1e-12);
}
