#pragma once
// The bone of a generated CBCT series (tools/dicomgen; the including target links
// vl_dicomgen_core): the series' options for a field of view that cuts through the jaws, its
// voxels as a DICOM reader gives them, and the raw bone surface the program wrote before its
// surfaces were closed (flying edges at the integer bone threshold, in millimetres): open where
// the bone meets the border, and with points repeated where the contour meets a voxel of exactly
// the threshold, so that merged by position it has degenerate, non-manifold and misoriented
// triangles.

#include "CbctSeries.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace vltest {

// size x size x slices voxels of `spacing` mm around the middle of the jaws.
inline vl::dicomgen::CbctSeriesOptions JawCutSeries(int size, int slices, double spacing) {
  vl::dicomgen::CbctSeriesOptions o;
  o.geometry.columns = o.geometry.rows = size;
  o.geometry.slices = slices;
  o.geometry.columnSpacing = o.geometry.rowSpacing = o.geometry.sliceSpacing = spacing;
  return o;
}

// The series' Hounsfield units in a volume of millimetre spacing (origin at the first voxel).
inline vtkSmartPointer<vtkImageData> GeneratedVolume(const vl::dicomgen::CbctSeriesOptions& o) {
  const auto& g = o.geometry;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(g.columns, g.rows, g.slices);
  image->SetSpacing(g.columnSpacing, g.rowSpacing, g.sliceSpacing);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<std::int16_t*>(image->GetScalarPointer());
  const std::size_t perSlice = std::size_t(g.columns) * std::size_t(g.rows);
  // The phantom is evaluated voxel by voxel: slices dealt round-robin to one thread per core
  // (std::thread: TBB's headers clash with Qt's macros in the files that include both).
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int k = t; k < g.slices; k += threads) {
        const std::vector<std::int16_t> slice = vl::dicomgen::RescaledSlice(o, k);
        std::memcpy(voxels + perSlice * std::size_t(k), slice.data(), perSlice * sizeof(std::int16_t));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return image;
}

// The surface the program wrote before: flying edges at `threshold`, nothing closed or merged.
inline vtkSmartPointer<vtkPolyData> RawBoneSurface(vtkImageData* volume, double threshold = 1000.0) {
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(volume);
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  contour->SetValue(0, threshold);
  contour->Update();
  vtkSmartPointer<vtkPolyData> surface = contour->GetOutput();
  return surface;
}

}  // namespace vltest
