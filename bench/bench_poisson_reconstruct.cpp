// Poisson reconstruction as the CAD module calls it, against CGAL's Poisson reconstruction alone.
//
// BM_PoissonReconstruct: PoissonReconstruct at depth 12 (kernel depth 6, scale 1.3, the waxup
// volume's settings) of an open scan of 300,000 points with normals (a bumpy dome), from
// vtkPolyData to vtkPolyData.  Reference: CGAL's poisson_surface_reconstruction_delaunay on the
// same oriented points already in CGAL's form, with the spacing CGAL's own average spacing gives
// (six neighbours), which is the whole work without the conversions.  Counters: `ratio` ours /
// reference of the median times, `triangles` of our result, `peak_rss_MiB` the process's peak
// resident size after both (getrusage).  Aims: ratio <= 1.1, peak under 24 GiB.

#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/poisson_surface_reconstruction.h>
#include <CGAL/property_map.h>

#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using PointWithNormal = std::pair<Kernel::Point_3, Kernel::Vector_3>;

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

void BM_PoissonReconstruct(benchmark::State& state) {
  const int rows = benchtiming::Sized(400, 50), columns = benchtiming::Sized(750, 100);
  auto scan = DomeScan(rows, columns);
  std::vector<PointWithNormal> points;
  for (vtkIdType i = 0; i < scan->GetNumberOfPoints(); ++i) {
    double p[3], n[3];
    scan->GetPoint(i, p);
    scan->GetPointData()->GetNormals()->GetTuple(i, n);
    points.emplace_back(Kernel::Point_3(p[0], p[1], p[2]), Kernel::Vector_3(n[0], n[1], n[2]));
  }
  xPoissonParams params;
  params.Depth = 12;
  params.KernelDepth = 6;
  params.KernelDepthSet = true;
  params.Scale = 1.3f;
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> out;
        const auto start = Clock::now();
        const bool ok = PoissonReconstruct(scan, params, out);
        const double seconds = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("PoissonReconstruct failed");
        triangles = static_cast<double>(out->GetNumberOfPolys());
        return seconds;
      },
      [&] {
        CGAL::Surface_mesh<Kernel::Point_3> surface;
        const auto start = Clock::now();
        const double spacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
            points, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<PointWithNormal>()));
        const bool ok = CGAL::poisson_surface_reconstruction_delaunay(
            points.begin(), points.end(), CGAL::First_of_pair_property_map<PointWithNormal>(),
            CGAL::Second_of_pair_property_map<PointWithNormal>(), surface, spacing);
        const double seconds = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("the reference reconstruction failed");
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["triangles"] = triangles;
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  std::fprintf(stderr, "BM_PoissonReconstruct: peak resident size %.0f MiB (limit 24 GiB)\n", PeakRssMiB());
  if (PeakRssMiB() > 24.0 * 1024) state.SkipWithError("peak resident size above 24 GiB");
}

}  // namespace

BENCHMARK(BM_PoissonReconstruct)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(2))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
