// The screw-access tube of a shrunk crown on an implant: the channel grown by the tube thickness,
// intersected with the crown closed on its bottom and united with the shrunk crown closed on the
// same bottom.  The channel comes up through the stump's top, so the tube's foot lies on the
// shrunk crown's bottom: faces lying on each other, which the exact corefinement of the union
// takes very long over unless the foot is lifted into the shrunk crown first.
//
// BM_CrownShrinkScrewAccessVsCgal: ours is xBaseShrink::AddScrewAccessTube (both booleans, each
// with its checks); the reference is CGAL's corefine_and_compute_intersection of the grown
// channel and the crown, then corefine_and_compute_union of that tube and the shrunk crown, all
// already CGAL surface meshes outside its time.  Counter `ratio` is ours / reference of the median
// times; the aim is at or below 1.1.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

#include "BenchCgalDifference.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xBaseShrink.h"
#include "xCgalJudges.h"
#include "xPillar.h"

namespace {

// A dome of radius `radius` over the ring of n points at z = 0, a flat band from it in to the
// stump's foot (radius 3), the stump up to its top (radius 2, height 2.5) and a fan over the top:
// one closed surface.  Every shape has n points round, so the rings join point to point; the
// stump's rows are the same for every radius.
vtkSmartPointer<vtkPolyData> CrownOnStump(double radius, int n) {
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  const int domeRows = n / 2;
  // Rows from the dome's pole down to its rim, then the band's inner edge, the stump's foot and top.
  std::vector<std::vector<vtkIdType>> rows;
  const vtkIdType pole = points->InsertNextPoint(0, 0, radius);
  const auto ring = [&](double r, double z) {
    std::vector<vtkIdType> ids;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      ids.push_back(points->InsertNextPoint(r * std::cos(a), r * std::sin(a), z));
    }
    rows.push_back(ids);
  };
  for (int row = 1; row <= domeRows; ++row) {
    const double phi = 0.5 * M_PI * row / domeRows;
    ring(radius * std::sin(phi), radius * std::cos(phi));
  }
  ring(3.0, 0.0);
  ring(2.0, 2.5);
  const vtkIdType top = points->InsertNextPoint(0, 0, 2.5);
  // Faces outward: down the dome's outside, across the band's underside, up the stump's inside
  // (out of the crown's material).
  for (int i = 0; i < n; ++i) {
    const vtkIdType t[3] = {pole, rows[0][size_t(i)], rows[0][size_t((i + 1) % n)]};
    cells->InsertNextCell(3, t);
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (int i = 0; i < n; ++i) {
      const vtkIdType a = rows[r][size_t(i)], b = rows[r][size_t((i + 1) % n)];
      const vtkIdType c = rows[r + 1][size_t(i)], d = rows[r + 1][size_t((i + 1) % n)];
      const vtkIdType t1[3] = {a, c, d}, t2[3] = {a, d, b};
      cells->InsertNextCell(3, t1);
      cells->InsertNextCell(3, t2);
    }
  for (int i = 0; i < n; ++i) {
    const vtkIdType t[3] = {rows.back()[size_t(i)], top, rows.back()[size_t((i + 1) % n)]};
    cells->InsertNextCell(3, t);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

void BM_CrownShrinkScrewAccessVsCgal(benchmark::State& state) {
  const int n = benchtiming::Sized(64, 32);
  vtkSmartPointer<vtkPolyData> crown = CrownOnStump(5.0, n), shrunk = CrownOnStump(4.6, n);
  xPillar pillar(nullptr, true);
  xPillarParameters params = pillar.GetParameters();
  params.PillarOuterRadii = 1.2f;
  params.PillarInnerRadii = 0.8f;
  params.SlotRadii = 0.5f;
  pillar.SetParams(params);
  xBaseShrink shrink;
  shrink.TubeThickness = 0.2f;
  pillar.ApplyOffset(shrink.TubeThickness);
  vtkNew<vtkPolyData> grown;
  pillar.GetMesh(grown);
  const benchcgal::Mesh cgalCrown = cgaljudge::ToVolume(crown), cgalShrunk = cgaljudge::ToVolume(shrunk),
                        cgalGrown = cgaljudge::ToVolume(grown);
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> result, tube, curve;
        result->DeepCopy(shrunk);
        QString message;
        const auto start = benchtiming::Clock::now();
        if (!shrink.AddScrewAccessTube(crown, pillar, result, tube, curve, message))
          state.SkipWithError("the tube failed");
        const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
        triangles = double(result->GetNumberOfPolys());
        return seconds;
      },
      [&] {
        benchcgal::Mesh channel = cgalGrown, body = cgalCrown, inner = cgalShrunk, tube, joined;
        const auto start = benchtiming::Clock::now();
        if (!cgaljudge::Intersection(channel, body, tube) ||
            !cgaljudge::Union(tube, inner, joined))
          state.SkipWithError("the reference booleans failed");
        return benchtiming::Seconds(start, benchtiming::Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles_in"] = double(shrunk->GetNumberOfPolys());
  state.counters["triangles_out"] = triangles;
}

}  // namespace

BENCHMARK(BM_CrownShrinkScrewAccessVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
