// Poisson reconstruction of a real scanned point set, CGAL's noisy sphere of 20,000 oriented
// points (libcgal-demo's data archive): judged by admesh (one closed, oriented part) and by the
// radius the surface keeps.

#include "AdmeshReport.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <fstream>
#include <string>

namespace {

// The member data/points_3/<name> of the archive: six numbers a line, position and normal; null
// when the archive or the member is missing.
vtkSmartPointer<vtkPolyData> ReadArchivedPoints(const QTemporaryDir& dir, const std::string& name) {
  const QString member = QString::fromStdString("data/points_3/" + name);
  QProcess tar;
  tar.start("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), member});
  if (!tar.waitForFinished(120000) || tar.exitCode() != 0) return nullptr;
  std::ifstream in((dir.path() + "/" + member).toStdString());
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  double v[6];
  while (in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) {
    points->InsertNextPoint(v);
    normals->InsertNextTuple(v + 3);
  }
  if (points->GetNumberOfPoints() == 0) return nullptr;
  auto cloud = vtkSmartPointer<vtkPolyData>::New();
  cloud->SetPoints(points);
  cloud->GetPointData()->SetNormals(normals);
  return cloud;
}

}  // namespace

TEST(PoissonPointSetsPeer, TheNoisySphereGivesOneClosedSphereOfItsRadius) {
  QTemporaryDir dir;
  auto cloud = ReadArchivedPoints(dir, "sphere_20k_normal.xyz");
  if (!cloud) GTEST_SKIP() << "libcgal-demo's sphere_20k_normal.xyz is missing";
  ASSERT_EQ(cloud->GetNumberOfPoints(), 21000);
  xPoissonParams params;
  vtkNew<vtkPolyData> surface;
  ASSERT_TRUE(PoissonReconstruct(cloud, params, surface));
  double sum = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) sum += vtkMath::Norm(surface->GetPoint(i));
  EXPECT_NEAR(sum / surface->GetNumberOfPoints(), 1.0, 0.01);
  const vltest::AdmeshReport report = vltest::RunAdmesh(surface);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1) << report.text;
  EXPECT_EQ(report.disconnectedFacets, 0) << report.text;
  EXPECT_EQ(report.backwardsEdges, 0) << report.text;
  EXPECT_GT(report.volume, 0) << "faces out, along the scan's normals";
}
