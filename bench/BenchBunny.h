#pragma once
// The real mesh several benchmarks time on: libcgal-demo's bunny00.off after one Loop pass, or a
// small sphere in a smoke run.

#include "../geometry/tests/peer/xArchivedMeshes.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"

#include <vtkLoopSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace benchmeshes {

// Read and subdivided once per run; null when the archive is missing.
inline vtkSmartPointer<vtkPolyData> LoopedBunny() {
  static vtkSmartPointer<vtkPolyData> mesh = [] {
    if (benchtiming::Smoke()) return SphereMesh(24, 24).Build();
    QTemporaryDir dir;
    vtkSmartPointer<vtkPolyData> bunny = vltest::ReadArchivedOff<vtkPolyData>(dir, "bunny00.off");
    if (!bunny) return vtkSmartPointer<vtkPolyData>();
    vtkNew<vtkLoopSubdivisionFilter> loop;
    loop->SetInputData(bunny);
    loop->SetNumberOfSubdivisions(1);
    loop->Update();
    vtkSmartPointer<vtkPolyData> fine = loop->GetOutput();
    return fine;
  }();
  return mesh;
}

}  // namespace benchmeshes
