#include "xUndercutPreview.h"

#include "xDistanceMapAligned.h"
#include "xImageRowPasses.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

xUndercutPreview::xUndercutPreview(vtkPolyData* worldModel, const double dir[3])
    : model(vtkSmartPointer<vtkPolyData>::New()) {
  if (worldModel) model->DeepCopy(worldModel);
  for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  if (vtkMath::Normalize(direction) == 0.0) direction[0] = 0.0, direction[1] = 0.0, direction[2] = 1.0;
}

bool xUndercutPreview::BuildBlockoutVolume(xVolumeLabel* surface, float offset, float retention, float,
                                           float repairPasses, const float margins[6], bool withProgress) {
  if (!surface || sampleCount < 1 || model->GetNumberOfPolys() == 0) return false;
  vtkSmartPointer<vtkPolyData> source = model;
  const int passes = static_cast<int>(std::lround(repairPasses));
  if (passes > 0) {
    vtkNew<vtkSmoothPolyDataFilter> smooth;
    smooth->SetInputData(model);
    smooth->SetNumberOfIterations(passes);
    smooth->BoundarySmoothingOff();
    smooth->Update();
    source = vtkSmartPointer<vtkPolyData>::New();
    source->DeepCopy(smooth->GetOutput());
  }
  // Unsigned distances: the model may be open.  The shadow pass below makes everything behind
  // the first approach of a row inside, so open and closed models block out alike.
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const float reach = std::max(offset, 0.0f) + 0.5f;
  const DistanceMapLimits limits =
      ComputeDistanceMapAligned(source, image, back, direction, reach, margins, sampleCount, false,
                                withProgress ? QStringLiteral("Blockout Surface") : QString());
  if (limits.second <= 0.0 || !image->GetPointData() || !image->GetPointData()->GetScalars()) return false;
  // The direction lies along -X: the rows run from the side the restoration comes from into the
  // model's shadow, and nothing behind a row's nearest approach is farther than it.
  if (retention >= 0.0f) LimitDistanceSlopeAlongRows(image, 0.0);
  if (!surface->SetVolumeFrom(image)) return false;
  double* values = surface->GetVolumeValues();
  const vtkIdType count = surface->GetVoxelCount();
  for (vtkIdType i = 0; i < count; ++i) values[i] = offset - values[i];
  CloseBorder(surface);
  surface->SetTransform(back->GetMatrix());
  return true;
}

void xUndercutPreview::CloseBorder(xVolumeLabel* surface) {
  double* values = surface ? surface->GetVolumeValues() : nullptr;
  if (!values) return;
  const double outside = -surface->GetMaxSpacing();
  int dims[3];
  surface->GetDimensions(dims);
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x)
        if (x == 0 || y == 0 || z == 0 || x == dims[0] - 1 || y == dims[1] - 1 || z == dims[2] - 1) {
          double& value = values[(vtkIdType(z) * dims[1] + y) * dims[0] + x];
          value = std::min(value, outside);
        }
}
