// CAD project files and STL parsing.
//
// BM_SaveCADProject: xDocument::SaveProject of five meshes of about 300,000 triangles each and a
// 400 x 400 x 300 volume label (float voxels and a byte mask), behind its progress dialog.  The
// reference fwrites the same bytes (the project file and the data file as saved) from memory.
// BM_LoadCADProject: xDocument::LoadProject of that pair against freading the same two files into
// new memory.
// BM_ParseStlBinary, BM_ParseStlAscii: ReadStlFile of a sphere of about 300,000 triangles as
// binary and as ASCII STL against vtkSTLReader reading the same file (both merge the points).
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "xCADProjectRecords.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xStlFiles.h"
#include "xVolumeLabel.h"

#include "BenchMeshes.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A sphere of 2 x theta x (phi - 2) triangles: about 300,000 in a measuring run.
vtkSmartPointer<vtkPolyData> Sphere(double radius) {
  return benchmeshes::SphereMesh(benchtiming::Sized(548, 24), benchtiming::Sized(275, 12))
      .Radius(radius)
      .Build();
}

// Adds six objects, five meshes and then one volume; BM_LoadCADProject checks for exactly that
// number, so a change here has to be carried over to that check.
void FillDocument(xDocument& document) {
  // The radii run from 20 to 24, so the five meshes have equal triangle counts but different
  // coordinates.
  for (int i = 0; i < 5; ++i)
    document.GetObjects().push_back(
        std::make_shared<xMeshLabel>(QString("Mesh %1").arg(i), 10, document.NextObjectId(), Sphere(20 + i), true));
  auto volume = std::make_shared<xVolumeLabel>("Model", 20, document.NextObjectId());
  const int dims[3] = {benchtiming::Sized(400, 20), benchtiming::Sized(400, 20), benchtiming::Sized(300, 15)};
  const double spacing[3] = {0.2, 0.2, 0.2}, origin[3] = {0, 0, 0};
  volume->SetGrid(dims, spacing, origin);
  double* values = volume->GetVolumeValues();
  // A pattern that repeats every 977 voxels: voxel 976 holds 976 and voxel 977 holds 0 again. The
  // grid is therefore neither constant nor random, and it is the same in every run.
  for (vtkIdType i = 0; i < volume->GetVoxelCount(); ++i) values[i] = double(i % 977);
  document.GetObjects().push_back(volume);
}

// A file that can't be opened gives an empty array, the same result as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening and closing are inside the timing, because fclose writes out what stdio still holds in
// its buffer. Mode "wb" truncates, so each round writes the file anew instead of appending to it.
double WriteRaw(const QByteArray& path, const QByteArray& bytes) {
  const auto start = Clock::now();
  FILE* file = std::fopen(path.constData(), "wb");
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
  std::fclose(file);
  return Seconds(start, Clock::now());
}

// Into a buffer of its own, as a load needs new memory for what it reads.
double ReadRaw(const QByteArray& path) {
  const auto start = Clock::now();
  std::vector<char> buffer;
  FILE* file = std::fopen(path.constData(), "rb");
  std::fseek(file, 0, SEEK_END);
  // The size comes from the position at the end of the file. resize also fills the buffer with
  // zeros, so that cost counts towards the reference time; freeing the buffer doesn't, as it
  // happens after the return value is computed.
  buffer.resize(static_cast<size_t>(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
  std::fclose(file);
  benchmark::DoNotOptimize(read);
  return Seconds(start, Clock::now());
}

// Saves the filled document once, outside any timing, and keeps the bytes of both files in memory.
// The save benchmark uses those bytes as the reference's input, the load benchmark uses the files
// on disk. The folder is declared first and so destroyed last, after the document.
struct SavedProject {
  QTemporaryDir folder;
  xDocument document;
  QByteArray xml, data;
  SavedProject() {
    // Registered before the save below, and so also before the load benchmark's first LoadProject,
    // which runs after a SavedProject has been built.
    RegisterCADProjectRecords();
    document.SetMode(3);
    FillDocument(document);
    document.SaveProject(folder.path(), "ours");
    xml = ReadAll(folder.filePath("ours.vnpr"));
    data = ReadAll(folder.filePath("ours.vnbd"));
  }
};

// Both sides write into the same temporary folder but under different names, so the reference
// never overwrites the project saved by the other side.
void BM_SaveCADProject(benchmark::State& state) {
  SavedProject saved;
  const QByteArray xmlPath = QFile::encodeName(saved.folder.filePath("reference.vnpr"));
  const QByteArray dataPath = QFile::encodeName(saved.folder.filePath("reference.vnbd"));
  std::vector<double> ours, reference;
  bool ok = true;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        // The call stands left of && so that it still runs, and is still timed, after an earlier
        // round has failed; one failure keeps ok false to the end.
        ok = saved.document.SaveProject(saved.folder.path(), "ours") && ok;
        return Seconds(start, Clock::now());
      },
      [&] { return WriteRaw(xmlPath, saved.xml) + WriteRaw(dataPath, saved.data); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // Decimal megabytes of the data file alone; the project file isn't counted.
  state.counters["data_MB"] = saved.data.size() / 1e6;
  if (!ok) state.SkipWithError("the save failed");
}

void BM_LoadCADProject(benchmark::State& state) {
  SavedProject saved;
  const QByteArray xmlPath = QFile::encodeName(saved.folder.filePath("ours.vnpr"));
  const QByteArray dataPath = QFile::encodeName(saved.folder.filePath("ours.vnbd"));
  xDocument loaded;
  // The same mode as SavedProject gives the document it saves.
  loaded.SetMode(3);
  std::vector<double> ours, reference;
  bool ok = true;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        ok = loaded.LoadProject(saved.folder.path(), "ours") && ok;
        return Seconds(start, Clock::now());
      },
      [&] { return ReadRaw(xmlPath) + ReadRaw(dataPath); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // Six is the five meshes plus the volume. One document takes all the loads, so this also fails
  // if a load adds to the objects of the round before: two such loads would leave 12.
  if (!ok || loaded.GetObjects().size() != 6) state.SkipWithError("the load failed");
}

// Writes the sphere to a temporary file once, then lets both readers parse that one file in turn.
// Each side starts with a new output object in each round, and its triangle count is taken after
// the clock has stopped.
void ParseStl(benchmark::State& state, bool ascii) {
  QTemporaryDir folder;
  const QString path = folder.filePath("scan.stl");
  vtkSmartPointer<vtkPolyData> sphere = Sphere(30);
  vtkNew<vtkSTLWriter> writer;
  writer->SetFileName(QFile::encodeName(path).constData());
  writer->SetInputData(sphere);
  if (ascii) writer->SetFileTypeToASCII(); else writer->SetFileTypeToBinary();
  writer->Write();
  std::vector<double> ours, reference;
  vtkIdType ourTriangles = 0, theirTriangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkPolyData> mesh;
        ReadStlFile(path, mesh);
        const double seconds = Seconds(start, Clock::now());
        ourTriangles = mesh->GetNumberOfPolys();
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        // A new reader each round: VTK's pipeline would treat a reader that has already run as up
        // to date, and Update would then parse nothing.
        vtkNew<vtkSTLReader> reader;
        reader->SetFileName(QFile::encodeName(path).constData());
        reader->Update();
        const double seconds = Seconds(start, Clock::now());
        theirTriangles = reader->GetOutput()->GetNumberOfPolys();
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(ourTriangles);
  // Compares the counts of the last round; if the two readers disagree on the mesh, the ratio
  // would compare different work.
  if (ourTriangles != theirTriangles) state.SkipWithError("the triangle counts differ");
}

void BM_ParseStlBinary(benchmark::State& state) { ParseStl(state, false); }
void BM_ParseStlAscii(benchmark::State& state) { ParseStl(state, true); }

}  // namespace

// With manual time the library reports the seconds handed to it for each iteration, not the wall
// time of the loop, which would cover both sides. The fixed iteration count keeps it from choosing
// one itself.
BENCHMARK(BM_SaveCADProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(6));
BENCHMARK(BM_LoadCADProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(6));
BENCHMARK(BM_ParseStlBinary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(8));
BENCHMARK(BM_ParseStlAscii)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(6));

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform plugin when constructed; with
  // "offscreen" the progress dialog of a save needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
