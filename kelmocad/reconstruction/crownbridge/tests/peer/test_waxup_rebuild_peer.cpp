// The rebuild of an open waxup judged against Open3D's screened Poisson reconstruction: an open
// hemisphere over one stump is rebuilt by the stitcher (depth 12) and, from the same oriented
// points (the rim-smoothed waxup's own and the cone closing the opening under the bottom), by
// Open3D's create_from_point_cloud_poisson at depth 12 in a Python child process; VTK's Hausdorff
// filter measures the two surfaces both ways.  Skipped where python3 or its open3d module is absent.
#include "../WaxupFixture.h"
#include "xMeshCleaning.h"
#include "xMeshNormals.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkHausdorffDistancePointSetFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

namespace {

// The waxup checks' voxel, as in the stitch's peer test.
constexpr double kRebuildVoxel = 0.08;
// The script's exit code when open3d cannot be imported: the peer is absent, not failing.
constexpr int kNoOpen3d = 77;

// Reads "x y z nx ny nz" lines, rebuilds at depth 12 and scale 1.3 on one thread (many threads
// spin against each other on a loaded machine), and writes "V T", the vertices, the triangles.
const char* const kOpen3dRebuildScript = R"PY(
import sys
try:
    import numpy as np
    import open3d as o3d
except ImportError:
    sys.exit(77)
data = np.loadtxt(sys.argv[1], ndmin=2)
cloud = o3d.geometry.PointCloud()
cloud.points = o3d.utility.Vector3dVector(data[:, 0:3])
cloud.normals = o3d.utility.Vector3dVector(data[:, 3:6])
mesh, _ = o3d.geometry.TriangleMesh.create_from_point_cloud_poisson(cloud, depth=12, scale=1.3, n_threads=1)
v = np.asarray(mesh.vertices)
t = np.asarray(mesh.triangles)
with open(sys.argv[2], "w") as out:
    out.write("%d %d\n" % (len(v), len(t)))
    np.savetxt(out, v, fmt="%.9g")
    np.savetxt(out, t, fmt="%d")
)PY";

// Debian's own interpreter first (a user's interpreter on PATH may lack the distribution's modules).
QString FindDebianPython() {
  if (QFile::exists("/usr/bin/python3")) return "/usr/bin/python3";
  return QStandardPaths::findExecutable("python3");
}

// The upper half of a sphere about the first stump's margin centre, its open rim on the margin
// loop in z = 0, some 0.15-0.2 mm between its points.
vtkSmartPointer<vtkPolyData> OpenHemisphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(waxupfixture::kToothX[0], 0, 0);
  sphere->SetRadius(waxupfixture::kMarginRadius);
  sphere->SetThetaResolution(96);
  sphere->SetPhiResolution(48);
  sphere->SetEndPhi(90);
  return shrinkfixture::Triangulated(sphere);
}

// The oriented points the rebuild hands to its Poisson solver: the waxup's world mesh cleaned
// and rim-smoothed, with its point normals, and under each bottom's loop (lowered by the bottom
// offset) a cone of nine more points per loop point, all facing down the loop's axis.
bool WriteOrientedPoints(const xWaxupStitcher& stitcher, const std::string& path) {
  vtkNew<vtkPolyData> world, mesh;
  stitcher.WaxupLabel->GetWorldMesh(world);
  CleanMesh(world, mesh, false, false, false, "Mesh Clean");
  stitcher.SmoothWaxupBoundary(mesh);
  xWaxupStitcher::DensifySamples(mesh, stitcher.PoissonDepth, stitcher.PoissonScale);
  ComputeMeshNormals(mesh);
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f || !normals) {
    if (f) std::fclose(f);
    return false;
  }
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    const double* n = normals->GetTuple3(i);
    std::fprintf(f, "%.9g %.9g %.9g %.9g %.9g %.9g\n", p[0], p[1], p[2], n[0], n[1], n[2]);
  }
  const double h = stitcher.BottomOffset;
  for (const auto& entry : stitcher.BottomMap) {
    vtkNew<vtkPoints> loop;
    float c[3], n[3], d[3];
    if (!xWaxupStitcher::GetBottomLoop(*entry.second, loop, c, n, d)) continue;
    const double centre[3] = {c[0] - h * n[0], c[1] - h * n[1], c[2] - h * n[2]};
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
      double p[3];
      loop->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) p[k] -= h * n[k];
      double u[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
      vtkMath::Normalize(u);
      for (int j = 0; j <= 9; ++j) {
        const double t = 0.1 * j;
        std::fprintf(f, "%.9g %.9g %.9g %g %g %g\n", p[0] - t * (u[0] + n[0]), p[1] - t * (u[1] + n[1]),
                     p[2] - t * (u[2] + n[2]), -n[0], -n[1], -n[2]);
      }
    }
  }
  return std::fclose(f) == 0;
}

// The largest distance the Hausdorff filter found from a point of its output `side` at z >= 0
// (above the bottom's margin plane) to the other surface.
double MaxDistanceAbove(vtkHausdorffDistancePointSetFilter* hausdorff, int side) {
  vtkPointSet* points = vtkPointSet::SafeDownCast(hausdorff->GetOutput(side));
  vtkDataArray* distances = points ? points->GetPointData()->GetArray("Distance") : nullptr;
  if (!distances) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (vtkIdType i = 0; i < distances->GetNumberOfTuples(); ++i)
    if (points->GetPoint(i)[2] >= 0) worst = std::max(worst, distances->GetTuple1(i));
  return worst;
}

// "V T", V vertex lines, T triangle lines; an empty mesh when the file is short.
vtkSmartPointer<vtkPolyData> ReadOpen3dMesh(const std::string& path) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  std::ifstream in(path);
  vtkIdType vertices = 0, triangles = 0;
  if (!(in >> vertices >> triangles)) return mesh;
  vtkNew<vtkPoints> points;
  for (vtkIdType i = 0; i < vertices; ++i) {
    double p[3];
    if (!(in >> p[0] >> p[1] >> p[2])) return vtkSmartPointer<vtkPolyData>::New();
    points->InsertNextPoint(p);
  }
  vtkNew<vtkCellArray> cells;
  for (vtkIdType i = 0; i < triangles; ++i) {
    vtkIdType ids[3];
    if (!(in >> ids[0] >> ids[1] >> ids[2])) return vtkSmartPointer<vtkPolyData>::New();
    for (vtkIdType id : ids)
      if (id < 0 || id >= vertices) return vtkSmartPointer<vtkPolyData>::New();
    cells->InsertNextCell(3, ids);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace

TEST(WaxupRebuildPeer, AnOpenHemisphereRebuildsAsOpen3dsPoissonDoesWithinTwoVoxels) {
  const QString python = FindDebianPython();
  if (python.isEmpty()) GTEST_SKIP() << "no python3";

  waxupfixture::Fixture f;
  f.waxup->SetMesh(OpenHemisphere(), false);
  auto bottoms = f.record.GetBottoms();
  bottoms.erase(waxupfixture::kTeeth[1]);  // the hemisphere covers the first stump only
  xWaxupStitcher stitcher(f.waxup.get(), bottoms);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string pointsPath = dir.filePath("points.txt").toStdString();
  const std::string meshPath = dir.filePath("mesh.txt").toStdString();
  ASSERT_TRUE(WriteOrientedPoints(stitcher, pointsPath));

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("OMP_NUM_THREADS", "1");
  child.setProcessEnvironment(environment);
  child.start(python, {"-c", kOpen3dRebuildScript, QString::fromStdString(pointsPath), QString::fromStdString(meshPath)});
  ASSERT_TRUE(child.waitForStarted()) << "python3 did not start";
  ASSERT_TRUE(child.waitForFinished(180000)) << "Open3D's rebuild did not end";
  const std::string output = (child.readAllStandardOutput() + child.readAllStandardError()).toStdString();
  if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoOpen3d) GTEST_SKIP() << "no open3d";
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
  ASSERT_EQ(child.exitCode(), 0) << output;
  const auto theirs = ReadOpen3dMesh(meshPath);
  ASSERT_GT(theirs->GetNumberOfPolys(), 0) << output;

  vtkNew<vtkPolyData> ours;
  stitcher.ReconstructWaxupSurface(ours);
  ASSERT_GT(ours->GetNumberOfPolys(), 0);
  EXPECT_FALSE(HasBoundaryEdges(ours)) << "closed over the bottom";

  vtkNew<vtkHausdorffDistancePointSetFilter> hausdorff;
  hausdorff->SetInputData(0, ours);
  hausdorff->SetInputData(1, theirs);
  hausdorff->SetTargetDistanceMethodToPointToCell();
  hausdorff->Update();
  // Where the points carry the waxup (above the margin plane) the two surfaces agree within two
  // voxels both ways.  Underneath, the cone leaves its centre (more than 0.9 mm inside the loop)
  // to each solver's own extrapolation, which the stitch cuts away at the bottom: there they
  // agree within the depth the cone starts under the loop.
  EXPECT_LT(MaxDistanceAbove(hausdorff, 0), 2 * kRebuildVoxel) << "ours to Open3D's";
  EXPECT_LT(MaxDistanceAbove(hausdorff, 1), 2 * kRebuildVoxel) << "Open3D's to ours";
  EXPECT_LT(hausdorff->GetHausdorffDistance(), stitcher.BottomOffset) << "the closing underneath";
}
