// Poisson reconstruction as the CAD module calls it, against the platform's screened Poisson
// (Open3D's octree solver) and against CGAL's Poisson reconstruction alone.
//
// Both run PoissonReconstruct at depth 12 (kernel depth 6, scale 1.3, the waxup volume's
// settings) of an open scan of 300,000 points with normals (a bumpy dome), from vtkPolyData to
// vtkPolyData.
// - BM_PoissonReconstruct, the aim: the reference is Open3D's CreateFromPointCloudPoisson on the
//   same oriented points already in its form, with the same depth, scale, fit and thread count.
//   Aim: ratio <= 1.1.
// - BM_PoissonReconstructOverCgal, where our time goes: the reference is CGAL's
//   poisson_surface_reconstruction_delaunay on the same points in CGAL's form, with the spacing
//   CGAL's own average spacing gives (six neighbours), the solver behind ours without the
//   conversions, the checks and the facing.
// Counters: `ratio` ours / reference of the median times, `triangles` of both results,
// `ours_peak_mb` / `reference_peak_mb` the resident memory each side added at its peak, and
// `peak_rss_MiB` the process's peak resident size after both (getrusage).  Peak under 24 GiB.

#include <benchmark/benchmark.h>

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "xCgalPoisson.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>

#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Kernel = vltest::CgalKernel;
using cgaljudge::PointWithNormal;

// A dome of radius 10 (the upper half of a sphere) with bumps of 0.3 mm, rows x columns points
// with the normals of the bumpy surface; its rim stays open, as a waxup scan's does.
vtkSmartPointer<vtkPolyData> DomeScan(int rows, int columns) {
  auto scan = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < rows; ++i) {
    const double phi = (i + 0.5) / rows * pi / 2;  // from the top to the rim
    for (int j = 0; j < columns; ++j) {
      const double theta = 2 * pi * j / columns;
      const double bump = 0.3 * std::sin(5 * theta) * std::sin(6 * phi);
      const double R = 10 + bump;
      const double n[3] = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)};
      points->InsertNextPoint(R * n[0], R * n[1], R * n[2]);
      normals->InsertNextTuple(n);  // the bumps are gentle: the sphere's normal serves
    }
  }
  scan->SetPoints(points);
  scan->GetPointData()->SetNormals(normals);
  return scan;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The scan and the settings both benchmarks reconstruct with.
struct Scan {
  vtkSmartPointer<vtkPolyData> polyData;
  xPoissonParams params;
};

Scan MakeScan() {
  Scan scan;
  scan.polyData = DomeScan(benchtiming::Sized(400, 50), benchtiming::Sized(750, 100));
  // The smoke run's few points at depth 12 still cost the octree solver many seconds.
  scan.params.Depth = benchtiming::Sized(12, 8);
  scan.params.KernelDepth = 6;
  scan.params.KernelDepthSet = true;
  scan.params.Scale = 1.3f;
  return scan;
}

// Our side: the reconstruction from vtkPolyData to vtkPolyData, its seconds and peak.
double RunOurs(benchmark::State& state, const Scan& scan, double& triangles, std::vector<double>& peaks) {
  vtkNew<vtkPolyData> out;
  bool ok = false;
  const benchmemory::Measured m = benchmemory::Measure([&] {
    xPoissonParams params = scan.params;
    ok = PoissonReconstruct(scan.polyData, params, out);
  });
  if (!ok) state.SkipWithError("PoissonReconstruct failed");
  triangles = static_cast<double>(out->GetNumberOfPolys());
  peaks.push_back(m.peakMiB);
  return m.seconds;
}

void ReportMemory(benchmark::State& state, const char* name, const std::vector<double>& oursPeaks,
                  const std::vector<double>& referencePeaks) {
  benchmemory::ReportPeaks(state, oursPeaks, referencePeaks);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  std::fprintf(stderr, "%s: peak resident size %.0f MiB (limit 24 GiB); ours added %.0f MiB, the reference %.0f MiB\n",
               name, PeakRssMiB(), benchtiming::Median(oursPeaks), benchtiming::Median(referencePeaks));
  if (PeakRssMiB() > 24.0 * 1024) state.SkipWithError("peak resident size above 24 GiB");
}

void BM_PoissonReconstruct(benchmark::State& state) {
  const Scan scan = MakeScan();
  open3d::geometry::PointCloud cloud;
  for (vtkIdType i = 0; i < scan.polyData->GetNumberOfPoints(); ++i) {
    double p[3], n[3];
    scan.polyData->GetPoint(i, p);
    scan.polyData->GetPointData()->GetNormals()->GetTuple(i, n);
    cloud.points_.emplace_back(p[0], p[1], p[2]);
    cloud.normals_.emplace_back(n[0], n[1], n[2]);
  }
  double triangles = 0, referenceTriangles = 0;
  std::vector<double> ours, reference, oursPeaks, referencePeaks;
  benchtiming::RunAlternating(
      state, [&] { return RunOurs(state, scan, triangles, oursPeaks); },
      [&] {
        std::shared_ptr<open3d::geometry::TriangleMesh> surface;
        const benchmemory::Measured m = benchmemory::Measure([&] {
          surface = std::get<0>(open3d::geometry::TriangleMesh::CreateFromPointCloudPoisson(
              cloud, static_cast<size_t>(scan.params.Depth), 0.0f, scan.params.Scale, scan.params.LinearFit,
              scan.params.Threads));
        });
        if (!surface || surface->triangles_.empty()) state.SkipWithError("the reference reconstruction failed");
        referenceTriangles = surface ? static_cast<double>(surface->triangles_.size()) : 0.0;
        referencePeaks.push_back(m.peakMiB);
        return m.seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = static_cast<double>(cloud.points_.size());
  state.counters["triangles"] = triangles;
  state.counters["reference_triangles"] = referenceTriangles;
  ReportMemory(state, "BM_PoissonReconstruct", oursPeaks, referencePeaks);
}

void BM_PoissonReconstructOverCgal(benchmark::State& state) {
  const Scan scan = MakeScan();
  std::vector<PointWithNormal> points;
  for (vtkIdType i = 0; i < scan.polyData->GetNumberOfPoints(); ++i) {
    double p[3], n[3];
    scan.polyData->GetPoint(i, p);
    scan.polyData->GetPointData()->GetNormals()->GetTuple(i, n);
    points.emplace_back(Kernel::Point_3(p[0], p[1], p[2]), Kernel::Vector_3(n[0], n[1], n[2]));
  }
  double triangles = 0, referenceTriangles = 0;
  std::vector<double> ours, reference, oursPeaks, referencePeaks;
  benchtiming::RunAlternating(
      state, [&] { return RunOurs(state, scan, triangles, oursPeaks); },
      [&] {
        vltest::CgalMesh surface;
        bool ok = false;
        const benchmemory::Measured m = benchmemory::Measure([&] {
          ok = cgaljudge::PoissonReconstruction(points, cgaljudge::AverageSpacing(points), surface);
        });
        if (!ok) state.SkipWithError("the reference reconstruction failed");
        referenceTriangles = static_cast<double>(surface.number_of_faces());
        referencePeaks.push_back(m.peakMiB);
        return m.seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["triangles"] = triangles;
  state.counters["reference_triangles"] = referenceTriangles;
  ReportMemory(state, "BM_PoissonReconstructOverCgal", oursPeaks, referencePeaks);
}

}  // namespace

BENCHMARK(BM_PoissonReconstruct)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(2))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoissonReconstructOverCgal)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(2))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
