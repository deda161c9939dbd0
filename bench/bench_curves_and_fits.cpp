// The curvature estimation, the landmark fit and the consensus plane fit against references in
// the same run:
//
// BM_CrestCompute: Crest::Compute on a sphere of about 150,000 vertices (normals inward) against
// CGAL's Monge_via_jet_fitting (degree 3 fit, degree 2 Monge form) of each vertex's 2-ring in a
// TBB loop.  `kmax_error` and `reference_kmax_error` are the mean |k - 1/R| of each.
//
// BM_LandmarkTransform: one similarity update of xLandmarkTransform on 20,000 pairs against
// vtkLandmarkTransform on the same pairs; `matrix_difference` is the largest element difference.
//
// BM_RANSACPlane: vtkRANSACPlane (one iteration, as the mesh toolkit runs it) on 300,000 points
// against a plain Eigen covariance fit; `normal_cosine` compares the two normals.
//
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "Crest.h"
#include "CurvatureData.h"
#include "vtkRANSACPlane.h"
#include "xCgalJetFitting.h"
#include "xLandmarkTransform.h"

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <tbb/parallel_for.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// Builds the sphere, then negates its point normals in place, so Build has to deliver normals. The
// flip counts because BM_CrestCompute compares kmax with +1/radius without taking an absolute
// value.
vtkSmartPointer<vtkPolyData> InwardSphere(double radius, int resolution) {
  auto mesh = benchmeshes::SphereMesh(resolution, resolution / 2).Radius(radius).Build();
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i) {
    double n[3];
    normals->GetTuple(i, n);
    normals->SetTuple3(i, -n[0], -n[1], -n[2]);
  }
  return mesh;
}

// Each vertex's 1- and 2-ring with the vertex first, as the reference fits them.
std::vector<std::vector<vtkIdType>> TwoRings(vtkPolyData* mesh) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<std::set<vtkIdType>> ring(n);
  vtkNew<vtkIdList> cell;
  vtkCellArray* polys = mesh->GetPolys();
  // Reads three ids from each cell, so the mesh has to be all triangles. Each edge is entered in
  // both directions, and the sets absorb the repeats from edges shared by two triangles.
  for (polys->InitTraversal(); polys->GetNextCell(cell);)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (a != b) ring[cell->GetId(a)].insert(cell->GetId(b));
  std::vector<std::vector<vtkIdType>> rings(n);
  for (vtkIdType i = 0; i < n; ++i) {
    std::set<vtkIdType> all(ring[i]);
    // The union of the neighbours' rings brings vertex i back in, since each neighbour lists it.
    // It is therefore erased and then put at the front, because CGAL's jet fitting takes the first
    // point as the one where the curvature is wanted. On a regular patch with six neighbours this
    // gives 1 + 6 + 12 = 19 points.
    for (const vtkIdType j : ring[i]) all.insert(ring[j].begin(), ring[j].end());
    all.erase(i);
    rings[i].push_back(i);
    rings[i].insert(rings[i].end(), all.begin(), all.end());
  }
  return rings;
}

void BM_CrestCompute(benchmark::State& state) {
  const double radius = 10;
  auto mesh = InwardSphere(radius, benchtiming::Sized(550, 60));
  const vtkIdType n = mesh->GetNumberOfPoints();
  // Rings and CGAL points are prepared before any timing, so the reference's time covers gathering
  // the local points and fitting them, but not the neighbour search.
  const auto rings = TwoRings(mesh);
  using Kernel = cgaljudge::JetKernel;
  std::vector<Kernel::Point_3> points(n);
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = mesh->GetPoint(i);
    points[i] = Kernel::Point_3(p[0], p[1], p[2]);
  }
  CurvatureData data(n);
  std::vector<double> reference(n, 0.0);
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        Crest crest;
        crest.Compute(mesh, data);
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        // Each task writes only reference[i] and otherwise reads shared data, so the loop needs no
        // lock.
        tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
          std::vector<Kernel::Point_3> local;
          local.reserve(rings[i].size());
          for (const vtkIdType j : rings[i]) local.push_back(points[j]);
          // A degree 3 fit in two variables has 4 * 5 / 2 = 10 coefficients, so fewer points
          // cannot determine it. Such a vertex keeps its initial 0 and adds the full 1/radius,
          // here 0.1, to the reference's error sum.
          if (local.size() < 10) return;
          const cgaljudge::MongeForm form = cgaljudge::FitMonge(local, 3, 2);
          // The larger magnitude does not depend on which way the fitted normal points: curvatures
          // of -0.1 and -0.1 give 0.1, as 0.1 and 0.1 do.
          reference[i] = std::max(std::fabs(form.k1), std::fabs(form.k2));
        });
        return Seconds(start, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  double error = 0, referenceError = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    error += std::fabs(data.kmax[i] - 1 / radius);
    referenceError += std::fabs(reference[i] - 1 / radius);
  }
  state.counters["vertices"] = double(n);
  state.counters["kmax_error"] = error / double(n);
  state.counters["reference_kmax_error"] = referenceError / double(n);
}

void BM_LandmarkTransform(benchmark::State& state) {
  const int n = benchtiming::Sized(20000, 200);
  // A fixed seed gives the same pairs on each run, so the counters can be compared between runs.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> u(-50, 50), noise(-0.1, 0.1);
  vtkNew<vtkPoints> source, target;
  source->SetDataTypeToFloat();
  target->SetDataTypeToFloat();
  const double c = std::cos(0.4), s = std::sin(0.4);
  for (int i = 0; i < n; ++i) {
    const double x = u(random), y = u(random), z = u(random);
    source->InsertNextPoint(x, y, z);
    // The target is the source scaled by 1.1, turned 0.4 radians about z and moved by (3, -2, 1),
    // plus noise of at most 0.1 per axis. Without noise, (10, 0, 0) goes to about (13.13, 2.28,
    // 1).
    target->InsertNextPoint(1.1 * (c * x - s * y) + 3 + noise(random),
                            1.1 * (s * x + c * y) - 2 + noise(random), 1.1 * z + 1 + noise(random));
  }
  vtkNew<xLandmarkTransform> fit;
  fit->SetSourceLandmarks(source);
  fit->SetTargetLandmarks(target);
  vtkNew<vtkLandmarkTransform> peer;
  peer->SetSourceLandmarks(source);
  peer->SetTargetLandmarks(target);
  // The similarity mode allows one uniform scale; a rigid fit could not follow the factor 1.1.
  peer->SetModeToSimilarity();
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        // Both transforms live through all iterations. Marking one as modified, before the clock
        // starts, makes Update compute again instead of finding its result current.
        fit->Modified();
        const auto start = Clock::now();
        fit->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        peer->Modified();
        const auto start = Clock::now();
        peer->Update();
        return Seconds(start, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  double difference = 0;
  // Only the top three rows are compared, as the last row of an affine matrix is fixed at 0 0 0 1.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      difference = std::max(difference, std::fabs(fit->GetMatrix()->GetElement(i, j) -
                                                  peer->GetMatrix()->GetElement(i, j)));
  state.counters["matrix_difference"] = difference;
}

void BM_RANSACPlane(benchmark::State& state) {
  const int n = benchtiming::Sized(300000, 3000);
  std::mt19937 random(9);
  std::uniform_real_distribution<double> u(-20, 20), noise(-0.2, 0.2);
  vtkNew<vtkPoints> points;
  for (int i = 0; i < n; ++i) {
    const double x = u(random), y = u(random);
    // The points lie around z = 0.3x - 0.2y + 4 with up to 0.2 of noise along z. Measured at right
    // angles to that plane, about 53% of them fall within the inlier threshold of 0.1.
    points->InsertNextPoint(x, y, 0.3 * x - 0.2 * y + 4 + noise(random));
  }
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(points);
  vtkNew<vtkRANSACPlane> fit;
  fit->SetInlierThreshold(0.1);
  fit->SetMaxIterations(1);
  fit->SetInputData(cloud);
  Eigen::Vector3d referenceNormal;
  std::vector<double> ours, theirs;
  // The filter reports its iterations on standard output; keep them out of the benchmark's table.
  std::ostringstream quiet;
  benchtiming::RunAlternating(
      state,
      [&] {
        fit->Modified();
        // The swap and the restore both stay outside the timed span. The old buffer has to be put
        // back before `quiet` goes out of scope, or std::cout would keep a dangling pointer.
        // Clearing the text stops it from growing with each iteration.
        std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
        const auto start = Clock::now();
        fit->Update();
        const double seconds = Seconds(start, Clock::now());
        std::cout.rdbuf(saved);
        quiet.str("");
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        // The cast holds because vtkPoints stores floats by default, as packed x, y, z triples.
        // That matches a column-major 3 x n map, so nothing is copied; switching the points to
        // double would break it.
        const float* raw = static_cast<const float*>(points->GetVoidPointer(0));
        const Eigen::Map<const Eigen::Matrix<float, 3, Eigen::Dynamic>> all(raw, 3, n);
        // Sums are taken in double, since adding 300,000 values in float would lose digits.
        const Eigen::Vector3d centre = all.cast<double>().rowwise().mean();
        const Eigen::Matrix3Xd centred = all.cast<double>().colwise() - centre;
        const Eigen::Matrix3d covariance = centred * centred.transpose() / double(n - 1);
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
        // Eigen sorts the eigenvalues in increasing order, so column 0 is the unit direction of
        // least spread, which is the plane's normal.
        referenceNormal = solver.eigenvectors().col(0);
        return Seconds(start, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  const double* normal = fit->GetNormal();
  // A plane's normal may point either way, so the sign is dropped; 1 means that the planes are
  // parallel.
  state.counters["normal_cosine"] = std::fabs(normal[0] * referenceNormal(0) +
                                              normal[1] * referenceNormal(1) +
                                              normal[2] * referenceNormal(2));
}

}  // namespace

// Manual time makes Google Benchmark use the durations handed to the state. Its own clock would
// count both sides of an alternating iteration.
BENCHMARK(BM_CrestCompute)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandmarkTransform)->UseManualTime()->Iterations(benchtiming::Iterations(15))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RANSACPlane)->UseManualTime()->Iterations(benchtiming::Iterations(9))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
