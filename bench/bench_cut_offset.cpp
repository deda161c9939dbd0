// The offset-and-cut job and its triangle hierarchy, each beside a reference in the same run.
//
// BM_TriangleBVH: xTriangleBVH built over a 300k-triangle sphere, then 200k short segments (one
// flood step long, as the offset-and-cut job traces them) on 8 threads, against CGAL's AABB_tree
// built over the same triangles and answering do_intersect for the same segments.  Counter
// `ratio` is ours / reference of the median times of build plus queries; `build_ratio` the same
// for the builds alone.
// BM_OffsetAndCut/<cores>: the job trimming a 2 mm shell around a sphere of radius 10 (a 0.25 mm
// grid of 145^3 voxels) with a plane through its centre, with the SMP loops and the calling
// thread limited to <cores> cores, against the same job on one core; `ratio` is the time on
// <cores> over the time on one, and `ours_peak_mb` the peak memory the job added.

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "BenchMemory.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCutOffsetProgress.h"
#include "xTriangleBVH.h"

namespace {

using K = CGAL::Simple_cartesian<double>;
using Primitive = CGAL::AABB_triangle_primitive<K, std::vector<K::Triangle_3>::const_iterator>;
using AabbTree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

template <typename Body>
double OnEightThreads(std::size_t count, Body body) {
  const auto t0 = benchtiming::Clock::now();
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < count; i = next++) body(i);
    });
  }
  for (auto& thread : threads) thread.join();
  return benchtiming::Seconds(t0, benchtiming::Clock::now());
}

void BM_TriangleBVH(benchmark::State& state) {
  const int resolution = benchtiming::Sized(400, 60);
  auto sphere = benchmeshes::SphereMesh(resolution, resolution - 20).Build();
  std::vector<float> points(3 * static_cast<std::size_t>(sphere->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i) {
    double p[3];
    sphere->GetPoint(i, p);
    for (int a = 0; a < 3; ++a) points[3 * i + a] = static_cast<float>(p[a]);
  }
  std::vector<std::uint32_t> indices;
  std::vector<K::Triangle_3> triangles;
  auto it = vtk::TakeSmartPointer(sphere->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    K::Point_3 corner[3];
    for (int k = 0; k < 3; ++k) {
      indices.push_back(static_cast<std::uint32_t>(ids[k]));
      const float* p = &points[3 * static_cast<std::size_t>(ids[k])];
      corner[k] = K::Point_3(p[0], p[1], p[2]);
    }
    triangles.emplace_back(corner[0], corner[1], corner[2]);
  }
  const xTriangleSource source{points.data(), indices.data(), 12};

  // Segments of 0.25 mm around the surface (radius 10), in random directions.
  const std::size_t count = benchtiming::Sized<std::size_t>(200000, 2000);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<xRayQuery> rays(count);
  for (auto& ray : rays) {
    float d[3], o[3], length = 0, olength = 0;
    for (int a = 0; a < 3; ++a) {
      d[a] = unit(random);
      o[a] = unit(random);
      length += d[a] * d[a];
      olength += o[a] * o[a];
    }
    const float radius = 10.0f + 0.3f * unit(random);
    for (int a = 0; a < 3; ++a) {
      ray.Origin[a] = o[a] / std::sqrt(olength) * radius;
      ray.Direction[a] = d[a] / std::sqrt(length);
    }
    ray.MinT = 0.0f;
    ray.MaxT = 0.25f;
  }
  std::vector<char> ourHits(count), theirHits(count);
  std::vector<double> ours, reference, ourBuilds, theirBuilds;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = benchtiming::Clock::now();
        xTriangleBVH bvh;
        bvh.Build(static_cast<std::uint32_t>(indices.size() / 3), source);
        const double build = benchtiming::Seconds(t0, benchtiming::Clock::now());
        ourBuilds.push_back(build);
        return build + OnEightThreads(count, [&](std::size_t i) {
                 xRayHit hit;
                 ourHits[i] = bvh.Trace(rays[i], source, hit) ? 1 : 0;
               });
      },
      [&] {
        const auto t0 = benchtiming::Clock::now();
        AabbTree tree(triangles.cbegin(), triangles.cend());
        tree.build();
        const double build = benchtiming::Seconds(t0, benchtiming::Clock::now());
        theirBuilds.push_back(build);
        return build + OnEightThreads(count, [&](std::size_t i) {
                 const xRayQuery& r = rays[i];
                 const K::Point_3 a(r.Origin[0], r.Origin[1], r.Origin[2]);
                 const K::Point_3 b(r.Origin[0] + r.MaxT * r.Direction[0], r.Origin[1] + r.MaxT * r.Direction[1],
                                    r.Origin[2] + r.MaxT * r.Direction[2]);
                 theirHits[i] = tree.do_intersect(K::Segment_3(a, b)) ? 1 : 0;
               });
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["build_ratio"] = benchtiming::Median(ourBuilds) / benchtiming::Median(theirBuilds);
  state.counters["ours_build_ms"] = 1000.0 * benchtiming::Median(ourBuilds);
  state.counters["reference_build_ms"] = 1000.0 * benchtiming::Median(theirBuilds);
  state.counters["triangles"] = double(indices.size() / 3);
  std::size_t agree = 0;
  for (std::size_t i = 0; i < count; ++i) agree += ourHits[i] == theirHits[i];
  state.counters["agreement"] = double(agree) / double(count);
}

vtkSmartPointer<vtkImageData> ShellVolume(int dims, double spacing) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims, dims, dims);
  image->SetSpacing(spacing, spacing, spacing);
  const double origin = -0.5 * spacing * (dims - 1);
  image->SetOrigin(origin, origin, origin);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* d = static_cast<double*>(image->GetScalarPointer());
  vtkSMPTools::For(0, dims, [&](vtkIdType k0, vtkIdType k1) {
    for (vtkIdType k = k0; k < k1; ++k) {
      for (int j = 0; j < dims; ++j) {
        for (int i = 0; i < dims; ++i) {
          const double x = origin + i * spacing, y = origin + j * spacing, z = origin + k * spacing;
          d[i + dims * (j + static_cast<vtkIdType>(dims) * k)] = std::sqrt(x * x + y * y + z * z) - 10.0;
        }
      }
    }
  });
  return image;
}

vtkSmartPointer<vtkPolyData> CuttingPlane() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-20, -20, 0.1);
  plane->SetPoint1(20, -20, 0.1);
  plane->SetPoint2(-20, 20, 0.1);
  plane->SetResolution(200, 200);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// Runs the job on a fresh volume with the SMP loops and the calling thread (whose affinity the
// hierarchy's build threads inherit) on the first `cores` processors.
benchmemory::Measured RunJob(int cores, int dims, vtkPolyData* cut) {
  cpu_set_t all, some;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&some);
  for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cores; ++c) {
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &some);
      ++taken;
    }
  }
  auto volume = ShellVolume(dims, 29.0 / (dims - 1));
  sched_setaffinity(0, sizeof some, &some);
  vtkSMPTools::Initialize(cores);
  float inner = 0.0f, outer = 2.0f;
  xCutOffsetSeed seed;
  const benchmemory::Measured measured = benchmemory::Measure([&] {
    xCutOffsetProgress job(cut, volume, &inner, &outer, 2, true, &seed);
    job.Execute();
  });
  vtkSMPTools::Initialize(0);
  sched_setaffinity(0, sizeof all, &all);
  return measured;
}

void BM_OffsetAndCut(benchmark::State& state) {
  const int cores = static_cast<int>(state.range(0));
  const int dims = benchtiming::Sized(145, 40);
  auto cut = CuttingPlane();
  std::vector<double> ours, reference, peaks, referencePeaks;
  benchtiming::RunAlternating(
      state,
      [&] {
        const benchmemory::Measured m = RunJob(cores, dims, cut);
        peaks.push_back(m.peakMiB);
        return m.seconds;
      },
      [&] {
        const benchmemory::Measured m = RunJob(1, dims, cut);
        referencePeaks.push_back(m.peakMiB);
        return m.seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  benchmemory::ReportPeaks(state, peaks, referencePeaks);
  state.counters["voxels"] = double(dims) * dims * dims;
}

}  // namespace

BENCHMARK(BM_TriangleBVH)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetAndCut)->Arg(2)->Arg(8)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
