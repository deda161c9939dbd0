// The planner's library dialog's preview of one choice of six parts (PreviewSelectedSTL: the old
// preview dropped, the six plain copies restored, the preview implant built and rendered once)
// against reading the same six plain files with vtkSTLReader into the actors of one renderer and
// rendering it once, in the same run and at the same window size.  The implant file is stored as
// a zlib stream (as downloaded), the five components plain; spheres of about 200k, 100k, 60k,
// 40k, 30k and 20k triangles (a few hundred in a smoke run).  Counter `ratio` is ours /
// reference of the median times.  Needs an X server: run under xvfb-run (on the offscreen
// platform the dialog has no preview window and the benchmark reports `skipped`).  The second
// benchmark's reference draws what the preview shows: abutment and scan abutment as wireframes
// with the preview window's line smoothing (on a software renderer the costliest part of a frame).

#include "../stllibrary/tests/StlLibraryFiles.h"

#include "BenchQt.h"
#include "BenchTiming.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TSTLWidget.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A sphere of about `triangles` triangles as binary STL bytes.
QByteArray SphereStl(int triangles, const QString& scratch) {
  const int n = std::max(8, int(std::lround(std::sqrt(triangles / 2.0))) + 1);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(n);
  sphere->SetPhiResolution(n);
  sphere->SetRadius(2.0);
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(sphere->GetOutputPort());
  writer->SetFileTypeToBinary();
  writer->SetFileName(scratch.toUtf8().constData());
  writer->Write();
  QFile file(scratch);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Click(TSTLWidget& dialog, const char* tree, const QString& text) {
  TTreeWidget* t = dialog.Tree(tree);
  for (int i = 0; t && i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->text(0) == text) {
      emit t->itemClicked(t->topLevelItem(i), 0);
      return;
    }
}

// `sameLook`: the reference draws the abutment and the scan abutment as wireframes with smoothed
// lines, as the preview window shows them; otherwise every part as a surface.
void PreviewSixParts(benchmark::State& state, bool sameLook) {
  QTemporaryDir data;
  qputenv("VARNOLITH_DATA_DIR", data.path().toUtf8());
  GlobalSettingsOpen();
  vltest::StlLibraryFiles library;
  library.root = TSTLWidget::LibraryRootFolder() + "/stldb";
  library.WriteFiles();
  // The parts: kind folder, catalogue entry, triangles.
  struct Part {
    const char* kind;
    const char* entry;
    int triangles;
  };
  const Part parts[] = {{"implant", "3.5 x 10 mm", 200000},   {"primary_abutment", "GH 1", 100000},
                        {"primary_scanabutment", "Scan A", 60000}, {"secondary_abutment", "Sec A", 40000},
                        {"secondary_scanabutment", "Heal A", 30000}, {"implant_analog", "Ana A", 20000}};
  std::vector<QString> plainFiles;
  for (const Part& p : parts) {
    const QString plain = data.filePath(QString::fromLatin1(p.kind) + ".stl");
    const QByteArray bytes = SphereStl(benchtiming::Sized(p.triangles, 400), plain);
    plainFiles.push_back(plain);
    const bool packed = QByteArray(p.kind) == "implant";
    library.Store("Alpha Implants", p.kind, library.Guid(p.entry),
                  packed ? vltest::StlLibraryFiles::Deflate(bytes) : bytes);
  }

  TSTLWidget dialog;
  std::vector<double> ours, reference;
  int shownParts = 0;
  bool skipped = false;
  QTimer::singleShot(0, [&] {
    Click(dialog, "MANUFACTURER", "Alpha Implants");
    Click(dialog, "MODEL", "Straight for RP");
    Click(dialog, "ABUTMENT_COMPANY", "Alpha Implants");
    Click(dialog, "SECOND_ABUTMENT", "Sec A");
    Click(dialog, "SECOND_SCAN_ABUTMENT", "Heal A");
    Click(dialog, "IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
    Click(dialog, "IMPLANT_ANALOGUE", "Ana A");
    TPresenterWindow3D* window = dialog.PreviewWindow();
    if (!window || !dialog.PreviewImplant()) {
      skipped = true;
      for (auto _ : state) state.SetIterationTime(1e-9);
    } else {
      TImplant* implant = dialog.PreviewImplant();
      shownParts = 1 + (implant->GetAbutmentObject() != nullptr) + (implant->GetScanAbutmentObject() != nullptr) +
                   (implant->GetSecondaryAbutmentObject() != nullptr) +
                   (implant->GetSecondaryScanAbutmentObject() != nullptr) + (implant->GetPart(TImplant::kAnalog) != nullptr);
      vtkRenderWindow* previewWindow = window->GetPresenter3D()->GetVTKRenderWindow();
      vtkNew<vtkRenderWindow> referenceWindow;
      referenceWindow->SetSize(previewWindow->GetSize());
      if (sameLook) referenceWindow->SetLineSmoothing(previewWindow->GetLineSmoothing());
      const auto oursSide = [&]() {
        const auto start = Clock::now();
        dialog.PreviewSelectedSTL();
        return Seconds(start, Clock::now());
      };
      const auto referenceSide = [&]() {
        const auto start = Clock::now();
        vtkNew<vtkRenderer> renderer;
        for (size_t i = 0; i < plainFiles.size(); ++i) {
          vtkNew<vtkSTLReader> reader;
          reader->SetFileName(plainFiles[i].toUtf8().constData());
          vtkNew<vtkPolyDataMapper> mapper;
          mapper->SetInputConnection(reader->GetOutputPort());
          vtkNew<vtkActor> actor;
          actor->SetMapper(mapper);
          const QByteArray kind = parts[i].kind;
          if (sameLook && (kind == "primary_abutment" || kind == "primary_scanabutment"))
            actor->GetProperty()->SetRepresentationToWireframe();
          renderer->AddActor(actor);
        }
        referenceWindow->AddRenderer(renderer);
        renderer->ResetCamera();
        referenceWindow->Render();
        const double seconds = Seconds(start, Clock::now());
        referenceWindow->RemoveRenderer(renderer);
        return seconds;
      };
      benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
    }
    emit dialog.AbutmentForm()->cancelBtn->clicked();
  });
  TImplantParameters record;
  dialog.ShowForImplant(record);
  if (!skipped) benchtiming::ReportRatio(state, ours, reference);
  state.counters["parts"] = shownParts;
  state.counters["skipped"] = skipped ? 1 : 0;
  CloseGlobalSettings();
  qunsetenv("VARNOLITH_DATA_DIR");
}
void BM_PreviewSixParts(benchmark::State& state) { PreviewSixParts(state, false); }
void BM_PreviewSixPartsSameLook(benchmark::State& state) { PreviewSixParts(state, true); }
BENCHMARK(BM_PreviewSixParts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));
BENCHMARK(BM_PreviewSixPartsSameLook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return benchqt::RunBenchmarksAnsweringBoxes(argc, argv);
}
