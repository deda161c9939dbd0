/*
 * Contours a volume at half its resolution, with an optional box to limit the work. The image is
 * coarsened first, and the box is then expressed in the coarse grid's indices and cut out before
 * contouring. The returned pointer is never null; having nothing to show means a surface without
 * points.
 */
#include "ResampledIsoSurface.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageClip.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace vl::registration {

vtkSmartPointer<vtkPolyData> ResampledIsoSurface(vtkImageData* image, double isoValue, const double* boxMin,
                                                 const double* boxMax) {
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  if (!image || image->GetNumberOfPoints() == 0) return surface;
  double spacing[3];
  double origin[3];
  image->GetSpacing(spacing);
  image->GetOrigin(origin);

  vtkNew<vtkImageResample> resample;
  resample->SetInputData(image);
  // Doubling the spacing on three axes leaves about an eighth of the voxels to contour.
  for (int axis = 0; axis < 3; ++axis) resample->SetAxisOutputSpacing(axis, 2.0 * spacing[axis]);
  resample->SetInterpolationModeToLinear();
  resample->Update();
  vtkImageData* coarse = resample->GetOutput();

  vtkSmartPointer<vtkImageData> contoured = coarse;
  // A single corner is ignored and the whole image is contoured.
  if (boxMin && boxMax) {
    int whole[6];
    coarse->GetExtent(whole);
    int extent[6];
    for (int axis = 0; axis < 3; ++axis) {
      // The box in the coarse image's indices: a corner is a coordinate, so it is divided by the
      // coarse spacing (after the origin is taken off), and the box grows to whole voxels.
      const double step = 2.0 * spacing[axis];
      const double lo = (std::min(boxMin[axis], boxMax[axis]) - origin[axis]) / step;
      const double hi = (std::max(boxMin[axis], boxMax[axis]) - origin[axis]) / step;
      // With origin 0 and spacing 0.5 the step is 1, so a box from 2.3 to 5.1 covers indices 2 to
      // 6. The min and max above accept corners in either order on each axis.
      extent[2 * axis] = std::max(whole[2 * axis], static_cast<int>(std::floor(lo)));
      extent[2 * axis + 1] = std::min(whole[2 * axis + 1], static_cast<int>(std::ceil(hi)));
      // A box beyond the image gives a reversed range, which must not reach the clip filter.
      if (extent[2 * axis] > extent[2 * axis + 1]) return surface;
    }
    vtkNew<vtkImageClip> clip;
    clip->SetInputData(coarse);
    clip->SetOutputWholeExtent(extent);
    // Without this the filter would only report the smaller extent and pass the uncropped data on.
    clip->ClipDataOn();
    clip->Update();
    contoured = clip->GetOutput();
  }

  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(contoured);
  contour->SetValue(0, isoValue);
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  contour->Update();
  // The arrays are shared by reference count, so they outlive the filter.
  surface->ShallowCopy(contour->GetOutput());
  return surface;
}

}  // namespace vl::registration
