// The GPU distance map job on the processor (no device here): the image layout it derives, the
// fall-back to DistanceMapCpu and its lines, the "Weights" in closed form (scaling, shifting,
// the two-voxel border kept, too few values refused), the voxel function's area weights and blend
// factors, and the meshes it refuses.

#include "xGPUDistanceMap.h"

#include "xGeometryLog.h"
#include "xGpuLogCallback.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace jobtest {

// Both channels the job writes to: the CAD log's plain lines and the GPU log channel.
struct Lines {
  std::vector<std::string> lines;
  Lines() {
    SetGeometryLogger([this](const std::string& l) { lines.push_back(l); });
    CUDA::LogCallback = [this](const QString& l) { lines.push_back(l.toStdString()); };
  }
  ~Lines() {
    SetGeometryLogger({});
    CUDA::LogCallback = nullptr;
  }
  bool HasPrefix(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

vtkSmartPointer<vtkPolyData> Sphere(int resolution = 32) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(1.0);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
  mesh->GetPointData()->Initialize();  // no normals: the job reads points and triangles only
  return mesh;
}

const double kBounds[6] = {-1.5, 1.5, -1.5, 1.5, -1.5, 1.5};

std::vector<double> Values(vtkImageData* image) {
  const double* v = static_cast<const double*>(image->GetScalarPointer());
  return std::vector<double>(v, v + image->GetNumberOfPoints());
}

// The distances of the sphere into a fresh image, with an optional "Weights" array.
std::vector<double> Distances(vtkPolyData* mesh, vtkImageData* image, double* far = nullptr) {
  double f = 0.0;
  xGPUDistanceMap job(mesh, kBounds, image, 24, far ? far : &f, false);
  job.Execute();
  EXPECT_TRUE(job.Succeeded());
  return Values(image);
}

void SetWeights(vtkPolyData* mesh, float weight, std::vector<float> parameters) {
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) weights->InsertNextValue(weight);
  for (float p : parameters) weights->InsertNextValue(p);
  mesh->GetPointData()->AddArray(weights);
}

bool Interior(vtkImageData* image, vtkIdType v) {
  int d[3];
  image->GetDimensions(d);
  const int x = int(v % d[0]), y = int((v / d[0]) % d[1]), z = int(v / (d[0] * d[1]));
  return x >= 2 && x <= d[0] - 3 && y >= 2 && y <= d[1] - 3 && z >= 2 && z <= d[2] - 3;
}

}  // namespace jobtest

using namespace jobtest;

TEST(GPUDistanceMapJob, LaysTheImageOutAndFallsBackToTheProcessor) {
  Lines log;
  auto mesh = Sphere();
  vtkNew<vtkImageData> image;
  const double bounds[6] = {-5, 5, -2.5, 2.5, -1, 1};  // extents 10, 5, 2
  double far = 0.0;
  xGPUDistanceMap job(mesh, bounds, image, 100, &far, false);
  std::vector<int> percents;
  job.Progress = [&](int p) { percents.push_back(p); };
  job.Execute();
  ASSERT_TRUE(job.Succeeded());
  int dims[3];
  image->GetDimensions(dims);
  EXPECT_EQ(dims[0], 100);
  EXPECT_EQ(dims[1], 50);
  EXPECT_EQ(dims[2], 20);
  EXPECT_NEAR(image->GetSpacing()[0], 0.1, 1e-12);
  EXPECT_EQ(image->GetOrigin()[1], -2.5);
  EXPECT_NEAR(far, 170 * 0.1, 1e-9);
  EXPECT_EQ(percents, (std::vector<int>{7, 15, 23, 30, 38, 46, 53, 61, 69, 76, 84, 92, 100}));
  // The voxel at the centre lies one radius inside, a corner far outside.
  const double* v = static_cast<const double*>(image->GetScalarPointer());
  EXPECT_NEAR(v[50 + 100 * (25 + 50 * 10)], -1.0, 0.06);
  EXPECT_GT(v[0], 3.0);
  ASSERT_GE(log.lines.size(), 5u);
  EXPECT_EQ(log.lines.front().rfind("xGPUDistanceMap::Start ", 0), 0u);
  EXPECT_TRUE(log.HasPrefix("xGPUDistanceMap::CPU::"));
  EXPECT_TRUE(log.HasPrefix("DistanceMapCpu::Part2::"));
  EXPECT_TRUE(log.HasPrefix("xGPUDistanceMap::End"));
  EXPECT_EQ(log.lines.back().rfind("xGPUDistanceMap::Finalize ", 0), 0u);
}

TEST(GPUDistanceMapJob, EmptyInputsWriteTheStartLineOnly) {
  vtkNew<vtkPolyData> empty;
  auto sphere = Sphere(8);
  vtkNew<vtkImageData> noVoxels;
  noVoxels->SetDimensions(0, 0, 0);
  struct Case {
    vtkPolyData* mesh;
    vtkImageData* image;
    bool given;
  };
  vtkNew<vtkImageData> image;
  for (const Case& c : {Case{empty, image, false}, Case{sphere, noVoxels, true}}) {
    Lines log;
    double far = -1.0;
    xGPUDistanceMap job(c.mesh, kBounds, c.image, 10, &far, c.given);
    job.Execute();
    EXPECT_FALSE(job.Succeeded());
    EXPECT_EQ(far, -1.0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("xGPUDistanceMap::Start ", 0), 0u);
  }
  // Cells other than triangles are refused as well.
  vtkNew<vtkPolyData> quad;
  quad->SetPoints(sphere->GetPoints());
  vtkNew<vtkCellArray> cells;
  const vtkIdType ids[4] = {0, 1, 2, 3};
  cells->InsertNextCell(4, ids);
  quad->SetPolys(cells);
  double far = -1.0;
  xGPUDistanceMap job(quad, kBounds, image, 10, &far, false);
  job.Execute();
  EXPECT_FALSE(job.Succeeded());
}

TEST(GPUDistanceMapJob, WeightsScaleOrShiftTheInteriorInClosedForm) {
  auto plain = Sphere();
  vtkNew<vtkImageData> reference;
  const std::vector<double> d = Distances(plain, reference);
  struct Case {
    const char* what;
    float weight;
    std::vector<float> parameters;
    double scale, shift;
  } cases[] = {
      {"offset 0: scaled by the weight", 0.5f, {0.f}, 0.5, 0.0},
      {"offset 2, weight 0.5: half the offset", 0.5f, {2.f}, 1.0, 1.0},
      {"offset 2, weight 1: the whole offset", 1.0f, {2.f, 3.f}, 1.0, 2.0},
      {"offset 2, weight 0: nothing", 0.0f, {2.f, -0.5f}, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = Sphere();
    SetWeights(mesh, c.weight, c.parameters);
    vtkNew<vtkImageData> image;
    const std::vector<double> w = Distances(mesh, image);
    ASSERT_EQ(w.size(), d.size());
    for (vtkIdType v = 0; v < vtkIdType(d.size()); ++v) {
      if (Interior(image, v)) {
        ASSERT_NEAR(w[size_t(v)], d[size_t(v)] * c.scale + c.shift, 1e-5) << v;
      } else {
        ASSERT_EQ(w[size_t(v)], d[size_t(v)]) << v;
      }
    }
  }
}

TEST(GPUDistanceMapJob, TooFewWeightsAreRefusedAndSaidSo) {
  auto plain = Sphere();
  vtkNew<vtkImageData> reference;
  const std::vector<double> d = Distances(plain, reference);
  auto mesh = Sphere();
  SetWeights(mesh, 0.25f, {});  // P values: no offset
  Lines log;
  vtkNew<vtkImageData> image;
  EXPECT_EQ(Distances(mesh, image), d);
  EXPECT_TRUE(log.HasPrefix("xGPUDistanceMap::InvalidWeights"));
  // An array of another type is ignored without a line.
  auto doubles = Sphere();
  vtkNew<vtkDoubleArray> other;
  other->SetName("Weights");
  other->SetNumberOfValues(doubles->GetNumberOfPoints() + 2);
  other->Fill(0.1);
  doubles->GetPointData()->AddArray(other);
  Lines quiet;
  vtkNew<vtkImageData> second;
  EXPECT_EQ(Distances(doubles, second), d);
  EXPECT_FALSE(quiet.HasPrefix("xGPUDistanceMap::InvalidWeights"));
}

TEST(GPUDistanceMapJob, TheVoxelFunctionSeesAreaWeightsAndBlends) {
  auto plain = Sphere();
  vtkNew<vtkImageData> reference;
  const std::vector<double> d = Distances(plain, reference);
  auto mesh = Sphere();
  SetWeights(mesh, 0.5f, {0.f});  // a voxel function overrides the weights
  std::atomic<int> calls{0}, badSums{0}, smallSums{0};
  const float minimumArea = [&] {
    float smallest = 1e30f;
    vtkNew<vtkIdList> ids;
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
      double p[3][3];
      mesh->GetCellPoints(c, ids);
      for (int k = 0; k < 3; ++k) mesh->GetPoint(ids->GetId(k), p[k]);
      const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      const double x[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      smallest = std::min(smallest, float(0.5 * std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2])));
    }
    return smallest;
  }();
  double far = 0.0;
  vtkNew<vtkImageData> image;
  xGPUDistanceMap job(mesh, kBounds, image, 24, &far, false);
  job.VoxelFunction = [&](float a, float b, float c, float sum, const vtkIdType* ids, double distance,
                          float& blend) {
    ++calls;
    if (std::fabs(a + b + c - sum) > 1e-6f * sum || !(ids[0] >= 0)) ++badSums;
    // The foot point lies in the triangle's plane: the areas cover the triangle at least.
    if (sum < minimumArea * (1.f - 1e-3f)) ++smallSums;
    blend = 0.f;
    return distance + 1.0;
  };
  job.Execute();
  ASSERT_TRUE(job.Succeeded());
  EXPECT_EQ(calls.load(), static_cast<int>(d.size()));
  EXPECT_EQ(badSums.load(), 0);
  EXPECT_EQ(smallSums.load(), 0);
  // Blend factors of 0 keep the function's values through the smoothing; no weight pass runs.
  const std::vector<double> w = Values(image);
  for (size_t v = 0; v < d.size(); ++v) ASSERT_DOUBLE_EQ(w[v], d[v] + 1.0) << v;

  // Blend factors of 1 smooth the interior; the two-voxel border stays the function's.
  vtkNew<vtkImageData> smoothed;
  xGPUDistanceMap blended(mesh, kBounds, smoothed, 24, &far, false);
  blended.VoxelFunction = [](float, float, float, float, const vtkIdType*, double distance, float& blend) {
    blend = 1.f;
    return distance;
  };
  blended.Execute();
  const std::vector<double> s = Values(smoothed);
  int changed = 0;
  for (vtkIdType v = 0; v < vtkIdType(d.size()); ++v) {
    if (!Interior(smoothed, v)) {
      ASSERT_EQ(s[size_t(v)], d[size_t(v)]);
    }
    changed += s[size_t(v)] != d[size_t(v)];
  }
  EXPECT_GT(changed, 1000);
}

// A nearest triangle without area (here three points on a line, away from the sphere) has no
// foot point: its voxels get equal thirds, never a division by zero, and finite distances.
TEST(GPUDistanceMapJob, ATriangleWithoutAreaGivesFiniteWeights) {
  auto mesh = Sphere(16);
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType a = points->InsertNextPoint(1.3, 1.3, 1.2), b = points->InsertNextPoint(1.3, 1.3, 1.3),
                  c = points->InsertNextPoint(1.3, 1.3, 1.4);
  const vtkIdType ids[3] = {a, b, c};
  mesh->GetPolys()->InsertNextCell(3, ids);
  SetWeights(mesh, 0.5f, {0.f});
  vtkNew<vtkImageData> image;
  const std::vector<double> w = Distances(mesh, image);
  for (double v : w) ASSERT_TRUE(std::isfinite(v));
  std::atomic<int> degenerate{0}, bad{0};
  double far = 0.0;
  vtkNew<vtkImageData> second;
  xGPUDistanceMap job(mesh, kBounds, second, 24, &far, false);
  job.VoxelFunction = [&](float x, float y, float z, float sum, const vtkIdType* corner, double distance, float&) {
    if (!(sum > 0.f) || !std::isfinite(x + y + z)) ++bad;
    if (corner[0] == a) {
      ++degenerate;
      if (x != 1.f / 3.f || sum != 1.f) ++bad;
    }
    return distance;
  };
  job.Execute();
  EXPECT_GT(degenerate.load(), 0);
  EXPECT_EQ(bad.load(), 0);
}
