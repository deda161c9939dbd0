// Surface generation of the render window: a ball in a generated volume becomes a closed STL in
// millimetres whose volume and area VTK's own mass properties confirm, the same surface as
// marching cubes at the same threshold, numbered file names, the batch output path with its
// marker file, an empty surface and the errors.

#include "../GeneratedVolume.h"
#include "DataFolder.h"
#include "MeshChecks.h"
#include "SurfaceMarkerFile.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TestSupport.h"
#include "VtkActivityState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThreshold = 500.0;

// A ball of radiusMm around the volume's centre, its values rising linearly towards the centre
// (100 per millimetre, kThreshold on the sphere), so the iso-surface lies on the sphere.
std::unique_ptr<vltest::GeneratedVolume> BallVolume(const std::array<int, 3>& dims,
                                                    const std::array<double, 3>& spacing,
                                                    double radiusMm) {
  std::array<double, 3> centre{};
  for (int a = 0; a < 3; ++a) centre[a] = (dims[a] - 1) * spacing[a] / 2.0;
  return std::make_unique<vltest::GeneratedVolume>(
      dims, spacing,
      [=](int i, int j, int k) {
        const double d = std::sqrt(std::pow(i * spacing[0] - centre[0], 2) +
                                   std::pow(j * spacing[1] - centre[1], 2) +
                                   std::pow(k * spacing[2] - centre[2], 2));
        return static_cast<short>(std::clamp(kThreshold + 100.0 * (radiusMm - d), -1000.0, 2000.0));
      },
      true);
}

struct Measured {
  double volume = 0;
  double area = 0;
  long long openEdges = -1;  // boundary and non-manifold edges
  double bounds[6] = {};
};

Measured Measure(vtkPolyData* mesh) {
  Measured m;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  m.volume = mass->GetVolume();
  m.area = mass->GetSurfaceArea();
  m.openEdges = vltest::BoundaryEdges(mesh, vltest::kWithNonManifold)->GetNumberOfCells();
  mesh->GetBounds(m.bounds);
  return m;
}

vtkSmartPointer<vtkPolyData> ReadStl(const QString& path) {
  vtkNew<vtkSTLReader> reader;
  const QByteArray name = QFile::encodeName(path);
  reader->SetFileName(name.constData());
  reader->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(reader->GetOutput());
  return mesh;
}

QString TmpFolder() { return AppDataFolder() + "tmp/"; }

class SurfaceGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    QDir(TmpFolder()).removeRecursively();
    view = std::make_unique<TRenderWindow>();
  }
  void TearDown() override {
    view.reset();
    QDir(TmpFolder()).removeRecursively();
  }
  std::unique_ptr<TRenderWindow> view;
};

// The ball's surface, closed, in millimetres, at the right place, for plain and anisotropic
// voxels and the three reductions the main window uses.
TEST_F(SurfaceGeneration, BallBecomesClosedStlOfTheBallsVolume) {
  struct Case {
    std::array<double, 3> spacing;
    std::array<int, 3> dims;
    std::array<int, 3> reduction;
    double tolerance;  // relative, about a tenth of a voxel over the ball's surface
  };
  const Case cases[] = {
      {{1.0, 1.0, 1.0}, {40, 40, 40}, {1, 1, 1}, 0.01},
      {{1.0, 1.0, 1.0}, {40, 40, 40}, {2, 2, 1}, 0.03},
      {{1.0, 1.0, 1.0}, {40, 40, 40}, {2, 2, 2}, 0.03},
      {{0.4, 0.4, 0.8}, {80, 80, 40}, {1, 1, 1}, 0.01},
      {{0.4, 0.4, 0.8}, {80, 80, 40}, {2, 2, 2}, 0.03},
  };
  const double radius = 11.0;  // mm
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing[0] << "," << c.spacing[2] << " reduction "
                                    << c.reduction[0] << c.reduction[1] << c.reduction[2]);
    auto volume = BallVolume(c.dims, c.spacing, radius);
    const QString path = view->GenerateSurface(kThreshold, c.reduction.data());
    ASSERT_TRUE(QFileInfo(path).isFile());
    const auto mesh = ReadStl(path);
    const Measured m = Measure(mesh);
    EXPECT_EQ(m.openEdges, 0);
    EXPECT_NEAR(m.volume, 4.0 / 3.0 * kPi * std::pow(radius, 3), c.tolerance * 4.0 / 3.0 * kPi * std::pow(radius, 3));
    EXPECT_NEAR(m.area, 4.0 * kPi * radius * radius, 2 * c.tolerance * 4.0 * kPi * radius * radius);
    for (int a = 0; a < 3; ++a) {
      const double centre = (c.dims[a] - 1) * c.spacing[a] / 2.0;
      EXPECT_NEAR((m.bounds[2 * a] + m.bounds[2 * a + 1]) / 2, centre, 0.1 * c.reduction[a] * c.spacing[a]);
    }
    // No triangle collapses: the reader, merging points by position, keeps every one.
    EXPECT_EQ(QFileInfo(path).size(), 84 + 50 * view->GetLastSurfaceTriangleCount());
    EXPECT_EQ(view->GetLastSurfaceTriangleCount(), mesh->GetNumberOfPolys());
    EXPECT_EQ(view->GetLastSurfaceThreshold(), 500);
    EXPECT_EQ(GetVtkActivityState(), kVtkIdle);
    QFile::remove(path);
  }
}

// The iso-surface filter in use gives marching cubes' surface of the same voxels: those at or above
// the threshold, so for these integer voxels the level half way below it (no voxel on the level).
TEST_F(SurfaceGeneration, SameSurfaceAsMarchingCubes) {
  auto volume = BallVolume({48, 44, 40}, {0.5, 0.5, 0.5}, 8.3);
  for (double threshold : {kThreshold, 900.0, 650.0}) {
    SCOPED_TRACE(threshold);
    const int reduction[3] = {1, 1, 1};
    const Measured ours = Measure(view->BuildIsoSurface(threshold, reduction));
    vtkNew<vtkMarchingCubes> cubes;
    cubes->SetInputData(volume->Get()->GetImageData());
    cubes->ComputeGradientsOff();
    cubes->ComputeNormalsOff();
    cubes->SetValue(0, std::ceil(threshold) - 0.5);
    cubes->Update();
    const Measured reference = Measure(cubes->GetOutput());
    view->ReleaseSurfaceObjects();
    ASSERT_GT(reference.volume, 0);
    EXPECT_EQ(ours.openEdges, 0);
    EXPECT_EQ(reference.openEdges, 0);
    EXPECT_NEAR(ours.volume, reference.volume, 1e-6 * reference.volume);
    EXPECT_NEAR(ours.area, reference.area, 1e-6 * reference.area);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ours.bounds[i], reference.bounds[i], 1e-9);
  }
}

TEST_F(SurfaceGeneration, RunsNumberTheFilesInTheDataFolder) {
  auto volume = BallVolume({24, 24, 24}, {1, 1, 1}, 6);
  const int reduction[3] = {2, 2, 2};
  const QString first = view->GenerateSurface(kThreshold, reduction);
  const QString second = view->GenerateSurface(kThreshold, reduction);
  EXPECT_EQ(first, TmpFolder() + "0generate_surface.stl");
  EXPECT_EQ(second, TmpFolder() + "1generate_surface.stl");
  EXPECT_TRUE(QFileInfo(first).isFile());
  EXPECT_TRUE(QFileInfo(second).isFile());
  QFile::remove(first);
  EXPECT_EQ(view->GenerateSurface(kThreshold, reduction), first);  // the first free name
}

// A threshold no voxel reaches: a valid STL without triangles, no error.
TEST_F(SurfaceGeneration, ThresholdAboveEveryVoxelGivesEmptyStl) {
  auto volume = BallVolume({24, 24, 24}, {1, 1, 1}, 6);
  const int reduction[3] = {1, 1, 1};
  const QString path = view->GenerateSurface(5000.0, reduction);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 84);
  EXPECT_EQ(bytes.mid(80), QByteArray(4, '\0'));
  EXPECT_EQ(view->GetLastSurfaceTriangleCount(), 0);
  EXPECT_EQ(GetVtkActivityState(), kVtkIdle);
}

// Batch mode: the surface goes to the output path; the markers (world millimetres) go into the
// data folder's tmp/ only when there are at least seven of them.
TEST_F(SurfaceGeneration, BatchModeWritesOutputAndMarkerFile) {
  auto volume = BallVolume({24, 24, 24}, {0.5, 0.5, 0.5}, 3);
  const double offset[3] = {-10.0, 5.0, 30.0};
  volume->Get()->SetOffset(offset);
  const QString output = vltest::DataFolder() + "/batch_surface.stl";
  const int reduction[3] = {1, 1, 1};
  for (int count : {7, 6, 9}) {
    SCOPED_TRACE(count);
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i < count; ++i) points.push_back({1.0 * i, 2.5 * i, 0.125 + i});
    view->SetSurfaceBatchMode(true, output, points);
    QFile::remove(output);
    EXPECT_EQ(view->GenerateSurface(512.25, reduction), output);
    EXPECT_TRUE(QFileInfo(output).isFile());
    EXPECT_TRUE(SurfaceMarkerFilePath().startsWith(TmpFolder()));
    QString error;
    const auto markers = ReadSurfaceMarkerFile(SurfaceMarkerFilePath(), &error);
    if (count < kMinSurfaceMarkers) {
      EXPECT_FALSE(markers.has_value());  // and the previous run's file is gone
      continue;
    }
    ASSERT_TRUE(markers.has_value()) << error.toStdString();
    EXPECT_DOUBLE_EQ(markers->threshold, 512.25);
    ASSERT_EQ(markers->points.size(), points.size());
    for (int i = 0; i < count; ++i) {
      double world[3];
      volume->Get()->ModelToWorld(points[i].data(), world);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(markers->points[i][a], world[a], 1e-4 * std::max(1.0, std::abs(world[a])));
    }
  }
  // Outside batch mode no marker file is written.
  QFile::remove(SurfaceMarkerFilePath());
  view->SetSurfaceBatchMode(false, QString(), std::vector<std::array<double, 3>>(8));
  view->GenerateSurface(kThreshold, reduction);
  EXPECT_FALSE(QFile::exists(SurfaceMarkerFilePath()));
}

TEST_F(SurfaceGeneration, ErrorsThrowClearMessages) {
  const int reduction[3] = {1, 1, 1};
  EXPECT_THROW(view->GenerateSurface(kThreshold, reduction), std::runtime_error);  // no volume
  auto volume = BallVolume({16, 16, 16}, {1, 1, 1}, 4);
  const int zero[3] = {1, 0, 1};
  EXPECT_THROW(view->GenerateSurface(kThreshold, zero), std::runtime_error);
  EXPECT_THROW(view->GenerateSurface(std::nan(""), reduction), std::runtime_error);

  const QString unwritable = vltest::DataFolder() + "/missing-folder/out.stl";
  view->SetSurfaceBatchMode(true, unwritable, {});
  try {
    view->GenerateSurface(kThreshold, reduction);
    FAIL() << "a write into a missing folder must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(QString(e.what()).indexOf(unwritable), -1) << e.what();
  }
  EXPECT_FALSE(QFile::exists(unwritable));
  EXPECT_EQ(GetVtkActivityState(), kVtkIdle);
}

TEST(SurfaceMarkerFile, MalformedFilesAreRejected) {
  vltest::App();
  const QString path = vltest::DataFolder() + "/markers.txt";
  const char* const bad[] = {"", "abc", "500\n1 2", "500\n1 2 3 4", "500\n1 nan 3", "500\n1,5 2 3"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    QString error;
    EXPECT_FALSE(ReadSurfaceMarkerFile(path, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
  QString error;
  EXPECT_FALSE(ReadSurfaceMarkerFile(path + ".missing", &error).has_value());
}

}  // namespace
