// xDocument: the CT display's slice planes follow the view layout.  A layout with a dental-curve
// view shows the slices across and along the curve at the current position; the others show
// them along the volume's axes through its centre.

#include "xDocument.h"

#include "xCADRuntime.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xViewLayout.h"

#include <vtkProp3D.h>

#include <algorithm>
#include <cmath>

void xDocument::AlignVolumeSlices() {
  xMPRData* display = *GetVolumePropSlot();
  if (!viewLayout || !display) return;
  xResliceData* curve = *GetResliceDataSlot();
  if (xViewLayout::IsCurveLayout(viewLayout->GetLayoutType()) && curve) {
    curve->Reset();
    const double* centre = curve->GetSliceCenter();
    const double* spacing = curve->GetVolumeSpacing();
    int voxel[3];
    // Halves away from zero.
    for (int k = 0; k < 3; ++k) voxel[k] = int(std::lround(centre[k] / spacing[k]));
    if (!curve->IsInsideVolume(voxel)) return;
    const int samples = curve->GetSampleCount();
    const float* tangents = curve->GetCurveTangents();
    if (samples <= 0 || !tangents) return;
    voxel[0] = std::clamp(voxel[0], 0, samples - 1);
    double point[3], up[3];
    curve->VoxelToWorld(voxel, point);
    curve->GetUp(up);
    const float* tangent = tangents + 3 * voxel[0];
    const double against[3] = {-double(tangent[0]), -double(tangent[1]), -double(tangent[2])};
    display->AlignPlanes(point, up, against);
    return;
  }
  double centre[3];
  vtkProp3D* prop = display->GetVolumeProp();
  std::copy_n(prop ? prop->GetCenter() : display->GetCenter(), 3, centre);
  const double z[3] = {0, 0, 1}, y[3] = {0, 1, 0};
  display->AlignPlanes(centre, z, y);
}
