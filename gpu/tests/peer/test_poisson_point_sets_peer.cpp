// Poisson reconstruction of real scanned point sets of libcgal-demo's data archive: CGAL's noisy
// sphere of 20,000 oriented points, judged by admesh (one closed, oriented part) and by the radius
// the surface keeps; the kitten, judged by its Hausdorff distance to CGAL's own reconstruction of
// the same file.

#include "AdmeshReport.h"
#include "xCgalDistances.h"
#include "xCgalJudges.h"
#include "xCgalPoisson.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <gtest/gtest.h>

#include <CGAL/Random.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// CGAL's own run on the kitten: its example's settings (the average spacing to six neighbours,
// the mesher's defaults) on the file's points in double precision, its mesher seeded so that the
// run repeats.  Our result, at the mesh labels' depth 12 and with the defaults the loop cut takes
// (depth 6 for 5,210 points), lies within 1.5 average spacings of it both ways: two meshers each keep
// their facets within 0.375 spacings of the implicit surface at their centres and cut chords
// between, and over reference seeds the distance runs from 0.64 to 0.93 spacings; a surface
// moved, scaled or coarsened by the driver lies several spacings off.
TEST(PoissonPointSetsPeer, TheKittenLiesCloseToCgalsOwnReconstruction) {
  QTemporaryDir dir;
  auto cloud = ReadArchivedPoints(dir, "kitten.xyz");
  if (!cloud) GTEST_SKIP() << "libcgal-demo's kitten.xyz is missing";
  using Kernel = vltest::CgalKernel;
  std::vector<cgaljudge::PointWithNormal> points;
  {
    std::ifstream in((dir.path() + "/data/points_3/kitten.xyz").toStdString());
    double v[6];
    while (in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])
      points.emplace_back(Kernel::Point_3(v[0], v[1], v[2]), Kernel::Vector_3(v[3], v[4], v[5]));
  }
  ASSERT_EQ(points.size(), 5210u);
  const double spacing = cgaljudge::AverageSpacing(points);
  CGAL::get_default_random() = CGAL::Random(7);
  vltest::CgalMesh reference;
  ASSERT_TRUE(cgaljudge::PoissonReconstruction(points, spacing, reference));

  for (const bool labelDepth : {true, false}) {
    xPoissonParams params;
    params.Depth = 12;
    if (!labelDepth) params = DefaultPoissonParams(cloud->GetNumberOfPoints());
    SCOPED_TRACE(params.Depth);
    vtkNew<vtkPolyData> surface;
    ASSERT_TRUE(labelDepth ? PoissonReconstruct(cloud, params, surface) : PoissonReconstructDefault(cloud, surface));
    const vltest::CgalMesh ours = cgaljudge::ToMesh(surface);
    ASSERT_GT(ours.number_of_faces(), 1000u);
    const double hausdorff = cgaljudge::SymmetricHausdorff(ours, reference, 4.0 / (spacing * spacing));
    std::printf("kitten, depth %d: Hausdorff distance %.3g average spacings of %.3g (%zu and %zu faces)\n",
                params.Depth, hausdorff / spacing, spacing, static_cast<size_t>(ours.number_of_faces()),
                static_cast<size_t>(reference.number_of_faces()));
    EXPECT_LT(hausdorff, 1.5 * spacing);
  }
}
