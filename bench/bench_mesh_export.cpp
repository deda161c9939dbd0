// The export writers of the item collection on a scan of about 300,000 triangles.
//
// BM_ExportObjectsToSTL: the scan and four guide parts (cylinders of 128 sides), each placed by
// its own actor, through TItem3DCollection::ExportObjectsToSTL into one binary STL in patient
// millimetres (a volume of 0.3 mm voxels with an offset).  The reference is vtkSTLWriter writing
// the same triangles already placed and in millimetres, in the same run: it does no placement,
// no merging and no conversion.
// BM_WriteOBJ: TItem3DCollection::WriteOBJ of the scan (points, normals, faces) against
// vtkOBJWriter of the same mesh already in millimetres.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`); `triangles`
// and `points` check that both sides wrote the same amount.

#include "PlannerGlobals.h"
#include "TItem3DCollection.h"
#include "TRawData.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkOBJWriter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A 64^3 volume of 0.3 mm voxels shifted by an offset: only its spacing and offset matter here.
struct Volume {
  int dims[3] = {64, 64, 64};
  double spacing[3] = {0.3, 0.3, 0.3};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  std::unique_ptr<TRawData> data;
  Volume() : voxels(size_t(64) * 64 * 64, 0) {
    positions.assign(size_t(3 * dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * spacing[2];
    data = std::make_unique<TRawData>(voxels.data(), dims, spacing, direction, positions.data(), 500, 2000);
    const double offset[3] = {-12.5, 40.0, 7.25};
    data->SetOffset(offset);
    xRawDataGlobal = data.get();
  }
  ~Volume() { xRawDataGlobal = nullptr; }
};

vtkSmartPointer<vtkPolyData> Scan() {
  vtkNew<vtkSphereSource> sphere;  // 2 x 548 x 274 = about 300,000 triangles
  sphere->SetRadius(60);
  sphere->SetThetaResolution(548);
  sphere->SetPhiResolution(275);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(sphere->GetOutputPort());
  normals->SplittingOff();
  normals->Update();
  return normals->GetOutput();
}

vtkSmartPointer<vtkPolyData> GuidePart() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(8);
  cylinder->SetHeight(20);
  cylinder->SetResolution(128);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// The mesh placed by the actor and converted to millimetres, as the reference writer gets it.
vtkSmartPointer<vtkPolyData> InMillimetres(vtkPolyData* mesh, vtkActor* actor) {
  vtkNew<vtkTransform> transform;
  transform->PostMultiply();
  transform->Concatenate(actor->GetMatrix());
  const double s = xRawDataGlobal->GetMinSpacing();
  const double* offset = xRawDataGlobal->GetOffset();
  transform->Scale(s, s, s);
  transform->Translate(offset);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(mesh);
  place->SetTransform(transform);
  place->Update();
  return place->GetOutput();
}

struct Scene {
  Volume volume;
  TItem3DCollection collection;
  std::vector<vtkSmartPointer<vtkPolyData>> meshes;
  std::vector<vtkSmartPointer<vtkActor>> actors;
  vtkSmartPointer<vtkPolyData> millimetres;  // everything placed, merged and converted
  Scene() {
    meshes.push_back(Scan());
    for (int i = 0; i < 4; ++i) meshes.push_back(GuidePart());
    for (int i = 0; i < 5; ++i) {
      auto actor = vtkSmartPointer<vtkActor>::New();
      actor->SetPosition(10.0 * i, 5.0 * i, -3.0 * i);
      actor->RotateZ(15.0 * i);
      actors.push_back(actor);
    }
    vtkNew<vtkAppendPolyData> append;
    for (int i = 0; i < 5; ++i) append->AddInputData(InMillimetres(meshes[size_t(i)], actors[size_t(i)]));
    append->Update();
    millimetres = append->GetOutput();
    collection.overwriteMode = 0;
  }
};

void BM_ExportObjectsToSTL(benchmark::State& state) {
  Scene scene;
  QTemporaryDir folder;
  const QString ours = folder.filePath("ours.stl");
  const QByteArray reference = QFile::encodeName(folder.filePath("reference.stl"));
  std::vector<vtkActor*> actors;
  std::vector<vtkPolyData*> meshes;
  for (size_t i = 0; i < scene.meshes.size(); ++i) {
    actors.push_back(scene.actors[i]);
    meshes.push_back(scene.meshes[i]);
  }
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        scene.collection.ExportObjectsToSTL(ours, actors, meshes, 0, 0, nullptr);
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkSTLWriter> writer;
        writer->SetFileTypeToBinary();
        writer->SetFileName(reference.constData());
        writer->SetInputData(scene.millimetres);
        writer->Write();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(scene.millimetres->GetNumberOfPolys());
  state.counters["size_match"] = QFile(ours).size() == QFile(folder.filePath("reference.stl")).size() ? 1 : 0;
}

void BM_WriteOBJ(benchmark::State& state) {
  Scene scene;
  QTemporaryDir folder;
  const QByteArray ours = QFile::encodeName(folder.filePath("ours.obj"));
  const QByteArray reference = QFile::encodeName(folder.filePath("reference.obj"));
  vtkSmartPointer<vtkPolyData> scanMm = InMillimetres(scene.meshes[0], scene.actors[0]);
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        FILE* file = std::fopen(ours.constData(), "w");
        int idStart = 1;
        scene.collection.WriteOBJ(scene.actors[0], scene.meshes[0], file, idStart);
        std::fclose(file);
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkOBJWriter> writer;
        writer->SetFileName(reference.constData());
        writer->SetInputData(scanMm);
        writer->Write();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["points"] = double(scanMm->GetNumberOfPoints());
}

}  // namespace

BENCHMARK(BM_ExportObjectsToSTL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(8));
BENCHMARK(BM_WriteOBJ)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(6));

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
