// A one-million-triangle binary STL file through the implant mesh object (TImplantVTK: read,
// checked, centred and brought into model units, normals, the pick locator), against the same
// work done straight with VTK in the same run: vtkSTLReader, one vtkTransformPolyDataFilter of
// the composed matrix, vtkPolyDataNormals with the same settings and a vtkCellLocator built as
// the object builds its own.  Counter `ratio` is ours / reference of the median times
// (`ours_ms`, `reference_ms`).

#include "PlannerGlobals.h"
#include "TImplantVTK.h"
#include "TRawData.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkCellLocator.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kGrid = 708;  // 707 x 707 squares, two triangles each: 999,698 triangles
constexpr double kSpacing = 0.25;

using benchtiming::Clock;
using benchtiming::Seconds;

// A closed-looking surface in millimetres: a wavy height field, written as binary STL.
QString WriteSurface(const QString& path, int* triangles) {
  auto height = [](int i, int j) {
    const double x = i * 0.05, y = j * 0.05;
    return 5 * std::sin(0.3 * x) * std::cos(0.2 * y) + 0.4 * std::sin(3 * x + y);
  };
  QByteArray data(80, ' ');
  const uint32_t count = 2u * (kGrid - 1) * (kGrid - 1);
  data.append(reinterpret_cast<const char*>(&count), 4);
  data.reserve(84 + 50 * int(count));
  auto corner = [&](int i, int j, float out[3]) {
    out[0] = float(i * 0.05);
    out[1] = float(j * 0.05);
    out[2] = float(height(i, j));
  };
  for (int j = 0; j + 1 < kGrid; ++j)
    for (int i = 0; i + 1 < kGrid; ++i) {
      float a[3], b[3], c[3], d[3];
      corner(i, j, a);
      corner(i + 1, j, b);
      corner(i, j + 1, c);
      corner(i + 1, j + 1, d);
      const float normal[3] = {0, 0, 1};
      const uint16_t attribute = 0;
      const float* first[3] = {a, b, d};
      const float* second[3] = {a, d, c};
      for (const float* const* tri : {first, second}) {
        data.append(reinterpret_cast<const char*>(normal), 12);
        for (int k = 0; k < 3; ++k) data.append(reinterpret_cast<const char*>(tri[k]), 12);
        data.append(reinterpret_cast<const char*>(&attribute), 2);
      }
    }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return QString();
  *triangles = int(count);
  return path;
}

// A volume whose smallest spacing makes the model units.
struct Volume {
  Volume() : voxels(8, 0), positions(6, 0.0) {
    const int dims[3] = {2, 2, 2};
    const double spacing[3] = {kSpacing, kSpacing, kSpacing};
    positions[5] = kSpacing;
    raw = std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation, positions.data(), 500, 2000);
    xRawDataGlobal = raw.get();
  }
  ~Volume() { xRawDataGlobal = nullptr; }
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> raw;
};

void BM_ImplantStl(benchmark::State& state) {
  QTemporaryDir dir;
  int triangles = 0;
  const QString path = WriteSurface(dir.filePath("surface.stl"), &triangles);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the STL file");
    return;
  }
  const QByteArray name = QFile::encodeName(path);
  Volume volume;
  std::vector<double> ours, reference;
  vtkIdType ourCells = 0, referenceCells = 0;

  const auto oursSide = [&]() {
    const auto start = Clock::now();
    TImplantVTK object(nullptr, path, false, 0, nullptr, nullptr, 0, 1, 0, 8, "bench", 0);
    const double seconds = Seconds(start, Clock::now());
    ourCells = object.GetNumberOfCells();
    return seconds;
  };
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(name.constData());
    reader->Update();
    double bounds[6];
    reader->GetOutput()->GetBounds(bounds);
    vtkNew<vtkTransform> transform;
    transform->Scale(1 / kSpacing, 1 / kSpacing, 1 / kSpacing);
    transform->Translate(-(bounds[0] + bounds[1]) / 2, -(bounds[2] + bounds[3]) / 2, -(bounds[4] + bounds[5]) / 2);
    vtkNew<vtkTransformPolyDataFilter> place;
    place->SetInputConnection(reader->GetOutputPort());
    place->SetTransform(transform);
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(place->GetOutputPort());
    normals->ComputeCellNormalsOn();
    normals->ComputePointNormalsOn();
    normals->SplittingOff();
    normals->Update();
    vtkNew<vtkCellLocator> locator;
    locator->CacheCellBoundsOn();
    locator->AutomaticOff();
    locator->SetMaxLevel(4);
    locator->SetDataSet(normals->GetOutput());
    locator->BuildLocator();
    const double seconds = Seconds(start, Clock::now());
    referenceCells = normals->GetOutput()->GetNumberOfCells();
    return seconds;
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
  state.counters["same_cells"] = ourCells == referenceCells ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_ImplantStl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(5));

BENCHMARK_MAIN();
