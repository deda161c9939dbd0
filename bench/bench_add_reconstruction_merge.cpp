// OK in the Add New Reconstruction dialog with three antagonist scans of about 300,000 triangles
// each chosen (spheres, each placed by its own transform): the merge into one antagonist object.
//
// BM_AddReconstructionMerge: ours is TAddNewReconstructionWidget::Create, the whole OK (the
// scans taken to the world and back, appended and welded by AppendMeshesKeepingArray, the new
// object in the scans' first frame added with undo, the model's clone, the record with its jaw
// and undercut directions); the reference takes the three scans to the world with
// vtkTransformPolyDataFilter and merges them with vtkAppendPolyData and VTK's
// vtkStaticCleanPolyData (tolerance 1e-6 of the diagonal).  One undo after each of our runs
// gives the document back.  Counter `ratio` is ours / reference of the median times; `points`
// the merged antagonist's point count, `reference_points` the reference's.

#include <benchmark/benchmark.h>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xReconstruction.h"
#include "xTeethLibraries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <vtkAppendPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A library with a name and a GUID is enough for the dialog: the merge needs no crowns.
bool WriteLibrary(const QString& folder) {
  QDir().mkpath(folder);
  QFile file(folder + "/meta_data.xml");
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("<library><name>Bench</name><guid>{bench}</guid></library>");
  return true;
}

void BM_AddReconstructionMerge(benchmark::State& state) {
  xKelmoCAD::Instance();
  CADRuntimeFixture runtime(false);
  QTemporaryDir data;
  if (!WriteLibrary(data.path() + "/teeth_libraries/bench")) {
    state.SkipWithError("no library folder");
    return;
  }
  xTeethLibraries registry(data.path() + "/");
  xTeethLibraries* previous = GetTeethDatabase();
  *GetTeethDatabaseSlot() = &registry;

  // 2 x 388 x 386 triangles: about 300,000 a scan.
  const int resolution = benchtiming::Sized(388, 30);
  std::vector<xMeshLabel*> scans;
  for (int i = 0; i < 3; ++i) {
    auto mesh = benchmeshes::SphereMesh(resolution, resolution).Radius(10).Centre(15.0 * i, 0, 0).Build();
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("scan %1").arg(i), i == 2 ? 48 : 1,
                                              runtime.document->NextObjectId(), mesh, false);
    vtkNew<vtkTransform> place;
    place->RotateZ(10.0 * i);
    place->Translate(0, 2.0 * i, 0);
    label->SetTransform(place->GetMatrix());
    scans.push_back(label.get());
    runtime.document->GetObjects().push_back(label);
  }
  runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>(
      "model", 0, runtime.document->NextObjectId(), benchmeshes::SphereMesh(20, 20).Radius(5).Build(), false));

  QWidget window;
  window.resize(1000, 800);
  TAddNewReconstructionWidget dialog(&window);
  dialog.GetTeethWidget()->GetToothBox(36)->setChecked(true);
  QListWidget* antagonists = dialog.GetAntagonistList();
  antagonists->clearSelection();
  for (int row = 0; row < 3; ++row) antagonists->item(row)->setSelected(true);

  double points = 0, referencePoints = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        xReconstruction* made = dialog.Create();
        const double seconds = Seconds(start, Clock::now());
        if (made && made->GetObjectIds().size() > 1)
          if (const xVisualObject* merged = runtime.document->FindObject(made->GetObjectIds()[1]))
            points = double(merged->GetMesh()->GetNumberOfPoints());
        runtime.undo->Undo();
        runtime.undo->Clear();
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkAppendPolyData> append;
        for (xMeshLabel* scan : scans) {
          vtkNew<vtkTransformPolyDataFilter> move;
          move->SetInputData(scan->GetMesh());
          move->SetTransform(scan->GetTransform());
          move->Update();
          append->AddInputData(move->GetOutput());
        }
        vtkNew<vtkStaticCleanPolyData> clean;
        clean->SetInputConnection(append->GetOutputPort());
        clean->SetTolerance(1e-6);
        clean->Update();
        referencePoints = double(clean->GetOutput()->GetNumberOfPoints());
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = points;
  state.counters["reference_points"] = referencePoints;
  if (points != referencePoints) state.SkipWithError("the merged antagonist differs from the reference");
  *GetTeethDatabaseSlot() = previous;
}

BENCHMARK(BM_AddReconstructionMerge)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

// The dialog is a widget: the application comes first.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
