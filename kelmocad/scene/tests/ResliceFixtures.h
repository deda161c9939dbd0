#pragma once
// A straight dental curve for the slice-view tests: samples points `step` mm apart along x,
// centred on the origin, up z, with a curve volume of samples x depth x height voxels of `step`
// mm filled with `grey`, its working curve built, and both curve views at the given position.

#include "xResliceData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace reslicefixtures {

inline std::unique_ptr<xResliceData> StraightCurve(int samples, double step, int depth, int height, double grey,
                                                   const double position[3]) {
  auto data = std::make_unique<xResliceData>();
  auto curve = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto line = vtkSmartPointer<vtkCellArray>::New();
  line->InsertNextCell(samples);
  for (int i = 0; i < samples; ++i)
    line->InsertCellPoint(points->InsertNextPoint((i - 0.5 * (samples - 1)) * step, 0, 0));
  curve->SetPoints(points);
  curve->SetLines(line);
  const double up[3] = {0, 0, 1};
  EXPECT_TRUE(data->SetReferenceCurve(curve, up));
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(samples, depth, height);
  volume->SetSpacing(step, step, step);
  volume->AllocateScalars(VTK_SHORT, 1);
  volume->GetPointData()->GetScalars()->Fill(grey);
  data->SetVolume(volume);
  data->RebuildOffsetCurve(0.0);  // the working curve the panoramic view follows
  for (int kind : {4, 5}) data->GetPlaneForView(kind)->SetOrigin(position);
  return data;
}

}  // namespace reslicefixtures
