#pragma once
// The measure the crown cut tests judge a gap by: the smallest distance VTK's
// vtkDistancePolyDataFilter finds from one mesh's points to the other's surface.

#include <vtkDataArray.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace vltest {

inline double SurfaceGap(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkDistancePolyDataFilter> distance;
  distance->SetInputData(0, a);
  distance->SetInputData(1, b);
  distance->SignedDistanceOff();
  distance->ComputeSecondDistanceOff();
  distance->Update();
  double range[2];
  distance->GetOutput()->GetPointData()->GetScalars()->GetRange(range);
  return range[0];
}

}  // namespace vltest
