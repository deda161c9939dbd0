// xKelmoCAD: the start of the tooth segmentation from the planner.
#include "xKelmoCAD.h"

#include "xCADRuntime.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xViewLayout.h"

#include <vtkImageData.h>

namespace {

// The CAD view layouts of the slice views: the 3D view, the MPR views and the dental-curve view
// (7), or without a curve the 3D and MPR views alone (6).
constexpr int kSliceLayoutWithCurve = 7;
constexpr int kSliceLayout = 6;
constexpr int kToothSegmentationTool = 61;

}  // namespace

bool xKelmoCAD::StartToothSegmentation() {
  xMPRData* mpr = GetMPRData();
  if (!IsCreated() || !mpr || !mpr->GetImage() || mpr->GetImage()->GetNumberOfPoints() == 0) return false;
  xResliceData* reslice = GetResliceData();
  const bool curve = reslice && reslice->GetImage() && reslice->GetVolumeDims()[0] > 0;
  viewLayout->SetLayoutType(curve ? kSliceLayoutWithCurve : kSliceLayout, false, nullptr);
  return SetTool(kToothSegmentationTool) || GetCurrentToolId() == kToothSegmentationTool;
}
