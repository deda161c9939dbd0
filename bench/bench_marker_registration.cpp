// The marker registration on a 300,000-triangle scan: a sphere of radius 20 with the two-part
// marker (a cylinder and a lug above it) standing on it, turned 10 degrees and clicked 0.5 mm
// off its click centre.
//
// BM_MarkerRegisterVsIcp: ours is xMarkerRegistration::Register (the marker STL read, the scan's
// world copy and locator, 20 parallel start poses and the refinement); the reference is VTK's
// iterative closest point transform of the same marker from the clicked pose onto the same scan
// (rigid, all marker points, at most 200 iterations, its own locator built).  Counter `ratio` is
// ours / reference of the median times; the aim is at or below 1.5.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkAppendPolyData.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xImplantLibraryEntry.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// Builds a scan whose marker pose is known, then times two ways of finding that pose from the same
// slightly wrong click. The marker is written to a temporary folder as STL and reached through a
// library entry, while the scan is placed in the runtime's document under an object id. Both
// closures start afresh in each run, so no result carries over as a better start for the next.
// This point is the centre of the cylinder's top face, and the entry's XML has to state the same
// coordinates.
constexpr double kClickCentre[3] = {0.0, 0.0, 6.0};

// Triangulates the source's output and applies the transform; the deep copy detaches the result
// from the local pipeline.
vtkSmartPointer<vtkPolyData> Triangles(vtkAlgorithm* source, vtkTransform* place) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputConnection(triangles->GetOutputPort());
  move->SetTransform(place);
  move->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(move->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  append->AddInputData(b);
  append->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(append->GetOutput());
  return out;
}

// vtkCylinderSource makes a cylinder along y, centred on the origin. PostMultiply applies the
// calls in written order: the turn brings the axis onto z, spanning -3 to 3, and the shift moves
// it to 0 to 6. The lug starts at x = 2.5, clear of the radius of 2, and breaks the symmetry about
// z, so the spin can be determined.
vtkSmartPointer<vtkPolyData> Marker() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(2.0);
  cylinder->SetHeight(6.0);
  cylinder->SetResolution(32);
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  upright->RotateX(90.0);
  upright->Translate(0, 0, 3);
  vtkNew<vtkCubeSource> lug;
  lug->SetBounds(2.5, 4.0, -0.75, 0.75, 4.0, 7.5);
  vtkNew<vtkTransform> none;
  return Joined(Triangles(cylinder, upright), Triangles(lug, none));
}

std::unique_ptr<xImplantLibraryEntry> Entry(const QString& folder, vtkPolyData* marker) {
  vtkNew<vtkSTLWriter> writer;
  writer->SetFileName((folder + "/marker.stl").toUtf8().constData());
  writer->SetInputData(marker);
  writer->SetFileTypeToBinary();
  writer->Write();
  QDomDocument doc;
  // The file name is relative to the folder handed to the entry, so the folder must still exist
  // when the marker is loaded.
  doc.setContent(QStringLiteral("<Library><MarkerFilename>marker.stl</MarkerFilename><RegistrationClickCenter>"
                                "<x>0</x><y>0</y><z>6</z></RegistrationClickCenter></Library>"));
  auto entry = std::make_unique<xImplantLibraryEntry>(folder);
  xSerialize::ReadChildren(entry.get(), doc.documentElement(), nullptr, false);
  return entry;
}

void BM_MarkerRegisterVsIcp(benchmark::State& state) {
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  vtkSmartPointer<vtkPolyData> marker = Marker();
  std::unique_ptr<xImplantLibraryEntry> entry = Entry(folder.path(), marker);

  // 388 both ways gives 2 * 388 * 386 = 299,536 sphere triangles.
  const int resolution = benchtiming::Sized(388, 40);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(20);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTransform> none;
  vtkNew<vtkTransform> truth;
  // Applied in written order: a spin of 40 degrees about the marker's own axis, the 10 degree
  // tilt, then a lift by the sphere's radius that puts the centre of the base on the pole.
  truth->PostMultiply();
  truth->RotateZ(40);
  truth->RotateWXYZ(10.0, 1.0, 1.0, 0.0);
  truth->Translate(0, 0, 20);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputData(marker);
  placed->SetTransform(truth);
  placed->Update();
  vtkSmartPointer<vtkPolyData> scan = Joined(Triangles(sphere, none), placed->GetOutput());
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("scan"), 79, runtime.document->NextObjectId(), scan, false);
  runtime.document->GetObjects().push_back(label);
  double p[3];
  truth->TransformPoint(kClickCentre, p);
  // The true click centre lands near (0.74, -0.74, 25.91); the click is moved to x = 1.24.
  p[0] += 0.5;
  vtkNew<vtkPolyData> loaded;
  entry->LoadMarkerMesh(loaded);

  state.counters["triangles"] = double(scan->GetNumberOfCells());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        xMarkerRegistration registration{false};
        registration.SetLabelId(label->GetId());
        registration.AddRegistrationPoint({float(p[0]), float(p[1]), float(p[2])});
        registration.SetLibraryEntry(entry.get());
        const auto from = Clock::now();
        const bool done = registration.Register();
        const double seconds = Seconds(from, Clock::now());
        if (!done) state.SkipWithError("Register failed");
        return seconds;
      },
      [&] {
        vtkNew<vtkTransform> start;
        // A pure shift that puts the marker's click centre on the clicked point; the spin and the
        // tilt are left for the iteration to find.
        start->Translate(p[0] - kClickCentre[0], p[1] - kClickCentre[1], p[2] - kClickCentre[2]);
        vtkNew<vtkTransformPolyDataFilter> moved;
        moved->SetInputData(loaded);
        moved->SetTransform(start);
        moved->Update();
        vtkNew<vtkIterativeClosestPointTransform> icp;
        icp->SetSource(moved->GetOutput());
        icp->SetTarget(scan);
        icp->GetLandmarkTransform()->SetModeToRigidBody();
        // Matching centroids would drag the marker towards the middle of the sphere and throw the
        // clicked start away.
        icp->StartByMatchingCentroidsOff();
        icp->SetMaximumNumberOfIterations(200);
        // The default caps the landmarks at 200, so the limit is raised to the marker's point
        // count. Iteration ends early once the mean movement between two steps falls to 1e-7.
        icp->SetMaximumNumberOfLandmarks(int(loaded->GetNumberOfPoints()));
        icp->CheckMeanDistanceOn();
        icp->SetMaximumMeanDistance(1e-7);
        const auto from = Clock::now();
        icp->Update();
        return Seconds(from, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_MarkerRegisterVsIcp)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
