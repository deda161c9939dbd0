// The CAD module's import from files, ReadMeshFiles, on three files of one import: a binary and
// an ASCII STL of about 250,000 triangles each and a vertex-coloured OBJ (a sphere of about 50,000
// triangles), read, coloured and merged into one cleaned mesh.
//
// The reference, in the same run, is what VTK offers for the same job: vtkSTLReader for both
// STL files and vtkOBJReader for the OBJ, vtkAppendPolyData and vtkStaticCleanPolyData at the
// same tolerance (1e-6 of the diagonal).  It paints no colours on the STL parts.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`);
// `triangles` checks that both sides made the same mesh.

#include "ReadMeshFiles.h"
#include "xStlFiles.h"

#include "BenchMeshes.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkStaticCleanPolyData.h>

#include <cstdio>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

struct Files {
  QTemporaryDir dir;
  QString binary, ascii, obj;

  Files() {
    const int big = benchtiming::Sized(354, 40), small = benchtiming::Sized(160, 20);
    binary = dir.filePath("upper.stl");
    ascii = dir.filePath("lower.stl");
    obj = dir.filePath("scan.obj");
    QByteArray bytes;
    WriteBinaryStl(benchmeshes::SphereMesh(big, big + 1).WithoutPointData().Build(), bytes);
    QFile file(binary);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    vtkNew<vtkSTLWriter> writer;
    writer->SetFileTypeToASCII();
    writer->SetFileName(ascii.toLocal8Bit().constData());
    writer->SetInputData(benchmeshes::SphereMesh(big, big + 1).Centre(25, 0, 0).WithoutPointData().Build());
    writer->Write();
    WriteColouredObj(benchmeshes::SphereMesh(small, small + 1).Centre(0, 25, 0).WithoutPointData().Build());
  }

  void WriteColouredObj(vtkPolyData* mesh) const {
    std::FILE* out = std::fopen(obj.toLocal8Bit().constData(), "w");
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      const double* p = mesh->GetPoint(i);
      std::fprintf(out, "v %.6f %.6f %.6f %d %d %d\n", p[0], p[1], p[2], int(i % 256), int(i * 7 % 256), 200);
    }
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    vtkCellArray* polys = mesh->GetPolys();
    for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
      std::fprintf(out, "f %lld %lld %lld\n", (long long)ids[0] + 1, (long long)ids[1] + 1, (long long)ids[2] + 1);
    std::fclose(out);
  }
};

void BM_ReadMeshFiles(benchmark::State& state) {
  Files files;
  std::vector<double> ours, reference;
  vtkIdType ourTriangles = 0, referenceTriangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        const xMeshFilesRead read = ReadMeshFiles({files.binary, files.ascii, files.obj}, 0);
        const double seconds = Seconds(start, Clock::now());
        ourTriangles = read.mesh->GetNumberOfPolys();
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkAppendPolyData> append;
        for (const QString& path : {files.binary, files.ascii}) {
          vtkNew<vtkSTLReader> reader;
          reader->SetFileName(path.toLocal8Bit().constData());
          reader->Update();
          append->AddInputData(reader->GetOutput());
        }
        vtkNew<vtkOBJReader> objReader;
        objReader->SetFileName(files.obj.toLocal8Bit().constData());
        objReader->Update();
        append->AddInputData(objReader->GetOutput());
        vtkNew<vtkStaticCleanPolyData> clean;
        clean->SetInputConnection(append->GetOutputPort());
        clean->SetTolerance(1e-6);
        clean->Update();
        const double seconds = Seconds(start, Clock::now());
        referenceTriangles = clean->GetOutput()->GetNumberOfPolys();
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(ourTriangles);
  if (ourTriangles != referenceTriangles) state.SkipWithError("the two sides made different meshes");
}

}  // namespace

BENCHMARK(BM_ReadMeshFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(6));

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
