// Opening the CAD module's implant library dialog down to its preview (the dialog shown: the
// library of 40 system folders read behind the progress dialog, the four lists filled along the
// preselected entry, its four STLs read, cleaned and shown) against reading the same files with
// QDomDocument and vtkSTLReader, in the same run.  Each folder holds one description (two types
// of two sub-types) and the four STLs of its entries, of about 5k, 15k, 30k and 50k triangles.
// Counter `ratio` is ours / reference of the median times per iteration.
#include "BenchQt.h"
#include "BenchTiming.h"
#include "GlobalSettings.h"
#include "TImplantLibraryWidget.h"
#include "xImplantLibrary.h"
#include "xImplantLibraryEntry.h"
#include "xKelmoCAD.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <unistd.h>

#include <array>
#include <memory>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

const int kFolders = benchtiming::Sized(40, 3);
const std::array<const char*, 4> kFiles = {"screw.stl", "implant.stl", "support.stl", "marker.stl"};

QByteArray Description(int folder) {
  QByteArray xml = "<ImplantLibrary><DisplayInformation>System " + QByteArray::number(folder) +
                   "</DisplayInformation><ScrewFilename>screw.stl</ScrewFilename>"
                   "<ImplantFilename>implant.stl</ImplantFilename><SupportFilename>support.stl</SupportFilename>"
                   "<MarkerFilename>marker.stl</MarkerFilename>";
  for (const char* type : {"Narrow", "Wide"}) {
    xml += QByteArray("<ImplantTypeConfig><DisplayInformation>") + type + "</DisplayInformation>";
    for (const char* length : {"8", "10"})
      xml += QByteArray("<ImplantSubtypeConfig><DisplayInformation>") + type + " " + length +
             "</DisplayInformation></ImplantSubtypeConfig>";
    xml += "</ImplantTypeConfig>";
  }
  return xml + "</ImplantLibrary>";
}

// The library: the four meshes written once and linked into every folder (the same bytes on
// disk, read anew from each folder's own names).
struct Library {
  Library() {
    const QString shared = folder.path() + "/meshes";
    QDir().mkpath(shared);
    // Sphere resolutions of about 5k, 15k, 30k and 50k triangles (a smoke run: small ones).
    const std::array<std::array<int, 2>, 4> resolutions = {{{50, 52}, {90, 85}, {125, 122}, {160, 158}}};
    for (size_t i = 0; i < kFiles.size(); ++i) {
      vtkNew<vtkSphereSource> sphere;
      sphere->SetRadius(2.0 + double(i));
      sphere->SetThetaResolution(benchtiming::Sized(resolutions[i][0], 8));
      sphere->SetPhiResolution(benchtiming::Sized(resolutions[i][1], 8));
      vtkNew<vtkTriangleFilter> triangles;
      triangles->SetInputConnection(sphere->GetOutputPort());
      vtkNew<vtkSTLWriter> writer;
      writer->SetInputConnection(triangles->GetOutputPort());
      writer->SetFileName((shared + "/" + kFiles[i]).toUtf8().constData());
      writer->SetFileTypeToBinary();
      writer->Write();
    }
    for (int f = 0; f < kFolders; ++f) {
      const QString system = folder.path() + QString("/system%1").arg(f, 2, 10, QChar('0'));
      QDir().mkpath(system);
      QFile config(system + "/config.xml");
      if (config.open(QIODevice::WriteOnly)) config.write(Description(f));
      for (const char* name : kFiles)
        if (::link((shared + "/" + name).toUtf8().constData(), (system + "/" + name).toUtf8().constData()) != 0)
          QFile::copy(shared + "/" + name, system + "/" + name);
      systems.push_back(system);
    }
  }
  QTemporaryDir folder;
  std::vector<QString> systems;
};

// The reference: every description parsed, then the previewed entry's four STLs read.
double ReadReference(const Library& library) {
  const auto start = Clock::now();
  for (const QString& system : library.systems) {
    QFile file(system + "/config.xml");
    if (!file.open(QIODevice::ReadOnly)) continue;
    QDomDocument document;
    document.setContent(&file);
    benchmark::DoNotOptimize(document.documentElement().childNodes().count());
  }
  for (const char* name : kFiles) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName((library.systems.back() + "/" + name).toUtf8().constData());
    reader->Update();
    benchmark::DoNotOptimize(reader->GetOutput()->GetNumberOfCells());
  }
  return Seconds(start, Clock::now());
}

void BM_ImplantLibraryDialogOpen(benchmark::State& state) {
  QTemporaryDir data;
  qputenv("VARNOLITH_DATA_DIR", data.path().toUtf8());
  GlobalSettingsOpen();
  Library library;
  WriteSettingString("ImplantLibrary", "Path", library.folder.path());
  QWidget window;
  window.resize(1920, 1080);
  xKelmoCAD::Instance().StartModule(nullptr, &window, 36);
  // The preselection: the last folder's last sub-type, so every list is walked to its end.
  const xImplantLibrary own(library.folder.path());
  const xImplantLibraryEntry* last = own.GetSystems().back()->GetEntries().front()->GetChildren().back()->GetChildren().back().get();

  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        TImplantLibraryWidget dialog(&window);
        dialog.SetPreselectedEntry(last);
        dialog.show();
        const double seconds = Seconds(start, Clock::now());
        if (dialog.GetPreviewObjects().size() != kFiles.size()) state.SkipWithError("the preview is incomplete");
        dialog.hide();
        return seconds;
      },
      [&] { return ReadReference(library); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  xKelmoCAD::Instance().StopModule();
}

}  // namespace

BENCHMARK(BM_ImplantLibraryDialogOpen)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(15))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
