#pragma once
// Face-connected components of a binary 16-bit mask, numbered 1, 2, ... by decreasing voxel count,
// components below a minimum size set to 0.  ITK's connected-component and relabel filters do the
// work; where ITK's headers cannot be compiled (clang builds) VTK's connectivity filter gives the
// same labelling.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

struct ToothComponents {
  vtkSmartPointer<vtkImageData> labels;  // one 32-bit int component, same geometry as the mask
  int count = 0;
};

ToothComponents LabelToothComponents(vtkImageData* mask, int minimumSize);
