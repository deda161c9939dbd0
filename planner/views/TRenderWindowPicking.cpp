// Picking and coordinate conversion of the render window.
//
// A pick finds what lies under a display point: with the cell picker a mesh point or cell;
// otherwise a prop of the world-point picker's pick list, or else the first voxel along the
// viewing ray whose opacity shows in the volume rendering (the brightest voxel with
// maximum-intensity projection), found by walking the ray through the voxels of the volume.
#include "TRenderWindow.h"

#include "PlannerGlobals.h"
#include "TRawData.h"
#include "x3DEngine.h"

#include <vtkAssemblyPath.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointPicker.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWorldPointPicker.h>

#include <cmath>
#include <cstring>

namespace {

// The volume the 3D view renders: the slab engine's, else the planner's global one.
TRawData* RenderedVolume() {
  if (const x3DEngine* engine = x3DEngine::Global()) {
    if (TRawData* data = engine->GetVolume()) return data;
  }
  return xRawDataGlobal;
}

// A voxel value is "visible" to the composite walk above this opacity.
constexpr double kVisibleOpacity = 0.001;

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool InsideBox(const double p[3], const double min[3], const double max[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!(p[i] >= min[i] && p[i] <= max[i])) return false;
  }
  return true;
}

// The voxel index along one axis of a voxel coordinate, or -1 outside the volume.  Voxel i is
// centred at coordinate i, as the ray caster draws it, so the point belongs to the nearest voxel.
// The clipping box is closed and reaches the dimension: points on or near an upper face belong to
// the last voxel.
int VoxelIndex(double coordinate, int dimension) {
  if (!(coordinate >= -0.5) || coordinate > dimension) return -1;
  const int index = static_cast<int>(std::floor(coordinate + 0.5));
  return index < dimension ? index : dimension - 1;
}

// Halvings of the last step of a composite walk: the hit comes within 1/64 unit of where the
// voxels turn visible along the ray.
constexpr int kRefineSteps = 6;

}  // namespace

void TRenderWindow::CreatePickers() {
  if (!cellPicker) {
    cellPicker = vtkSmartPointer<vtkCellPicker>::New();
    cellPicker->SetTolerance(0.0001);
    cellPicker->SetVolumeOpacityIsovalue(0.5);
  }
  if (!worldPointPicker) {
    worldPointPicker = vtkSmartPointer<vtkWorldPointPicker>::New();
    worldPointPicker->PickFromListOn();
  }
  if (!pointPicker) pointPicker = vtkSmartPointer<vtkPointPicker>::New();
}

vtkWorldPointPicker* TRenderWindow::GetWorldPointPicker() const { return worldPointPicker; }

vtkCellPicker* TRenderWindow::GetCellPicker() const { return cellPicker; }

// ---- coordinates ---------------------------------------------------------------------------------

// With a window the renderer converts (display -> view -> world, viewport and tiling included);
// without one the camera's composite projection at the stored window size does the same sum.
void TRenderWindow::DisplayPointToWorld(const double* display, double* world) const {
  if (renderWindow && renderer->GetRenderWindow() == renderWindow.Get()) {
    renderer->SetDisplayPoint(display[0], display[1], display[2]);
    renderer->DisplayToWorld();
    double point[4];
    renderer->GetWorldPoint(point);
    const double w = std::fabs(point[3]) > 1e-300 ? point[3] : 1.0;
    for (int i = 0; i < 3; ++i) world[i] = point[i] / w;
    return;
  }
  DisplayToWorldPoint(display[0], display[1], display[2], world);
}

void TRenderWindow::WorldPointToDisplay(const double* world, double* display) const {
  if (renderWindow && renderer->GetRenderWindow() == renderWindow.Get()) {
    renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
    renderer->WorldToDisplay();
    renderer->GetDisplayPoint(display);
    return;
  }
  int size[2];
  GetWindowSize(size);
  vtkCamera* camera = renderer->GetActiveCamera();
  vtkMatrix4x4* matrix =
      camera->GetCompositeProjectionTransformMatrix(double(size[0]) / double(size[1]), 0, 1);
  const double point[4] = {world[0], world[1], world[2], 1.0};
  double view[4];
  matrix->MultiplyPoint(point, view);
  const double w = std::fabs(view[3]) > 1e-300 ? view[3] : 1.0;
  display[0] = (view[0] / w + 1.0) * 0.5 * size[0];
  display[1] = (view[1] / w + 1.0) * 0.5 * size[1];
  display[2] = view[2] / w;
}

void TRenderWindow::ReadPixels(vtkRenderWindow* window, unsigned char* rgb) {
  if (!window || !rgb) return;
  const int* size = window->GetSize();
  if (!size || size[0] < 1 || size[1] < 1) return;
  vtkNew<vtkUnsignedCharArray> pixels;
  if (!window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, pixels)) return;
  const vtkIdType bytes = static_cast<vtkIdType>(size[0]) * size[1] * 3;
  if (pixels->GetNumberOfValues() < bytes) return;
  std::memcpy(rgb, pixels->GetPointer(0), static_cast<size_t>(bytes));
}

// ---- picking -------------------------------------------------------------------------------------

int TRenderWindow::Pick(int x, int y, double* position, vtkProp** picked, int mode) {
  // Without a window there is no display to pick in; the voxel walk below needs none.
  const bool hasWindow = renderWindow && renderer->GetRenderWindow() == renderWindow.Get();

  if (mode == 1 || mode == 2) {
    if (!hasWindow || !cellPicker->Pick(x, y, 0, renderer)) return -1;
    if (position) cellPicker->GetPickPosition(position);
    if (picked) *picked = cellPicker->GetViewProp();
    return mode == 1 ? static_cast<int>(cellPicker->GetPointId())
                     : static_cast<int>(cellPicker->GetCellId());
  }

  if (picked) *picked = nullptr;
  if (hasWindow) {
    vtkAssemblyPath* path =
        worldPointPicker->GetPickFromList()
            ? renderer->PickPropFrom(x, y, worldPointPicker->GetPickList())
            : renderer->PickProp(x, y);
    if (path) {
      if (picked) *picked = path->GetFirstNode()->GetViewProp();
      worldPointPicker->Pick(x, y, 0, renderer);
      if (position) worldPointPicker->GetPickPosition(position);
      return 1;
    }
  }

  vtkPiecewiseFunction* opacity = GetOpacityFunction();
  TRawData* data = RenderedVolume();
  if (!IsVolumeVisible() || !opacity || !data || !data->GetVoxelBuffer()) return 0;

  // The ray: from the near plane along the viewing direction, one model unit per step.
  const double near[3] = {double(x), double(y), 0.0};
  double start[3];
  DisplayPointToWorld(near, start);
  double direction[3];
  vtkCamera* camera = renderer->GetActiveCamera();
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(direction);
  } else {
    // Any second point of the ray serves; the conversion gives one without a render.
    const double deeper[3] = {double(x), double(y), 0.1};
    double second[3];
    DisplayPointToWorld(deeper, second);
    for (int i = 0; i < 3; ++i) direction[i] = second[i] - start[i];
  }
  const double length = Length(direction);
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  for (double& component : direction) component /= length;

  // The step budget: the sum of the volume's extents, in the model units the walk steps in.
  const int* dims = data->GetDims();
  double extent[3];
  data->GetModelExtent(extent);
  const double span = extent[0] + extent[1] + extent[2];
  const double distance = Length(start);
  const double budget = distance > 20.0 * span ? 20.0 * span : 2.0 * (distance + span);
  const long steps = static_cast<long>(std::ceil(budget));

  double boxMin[3], boxMax[3];
  GetClippingBox(boxMin, boxMax);

  double point[3] = {start[0], start[1], start[2]};
  long step = 0;
  while (!InsideBox(point, boxMin, boxMax) && step < steps) {
    for (int i = 0; i < 3; ++i) point[i] += direction[i];
    ++step;
  }
  if (!InsideBox(point, boxMin, boxMax)) return 0;
  // The walk through the box ends where the ray leaves it, at the latest after its diagonal.
  const double diagonal[3] = {boxMax[0] - boxMin[0], boxMax[1] - boxMin[1], boxMax[2] - boxMin[2]};
  const double through = Length(diagonal);
  if (!std::isfinite(through)) return 0;
  const long insideSteps = static_cast<long>(std::ceil(through)) + 2;

  const bool mip = GetMIP() != 0;
  // The value under a walk point, or false where the point has no voxel (a clipping box larger
  // than the volume).
  const auto sample = [&](const double p[3], double& value) {
    double voxel[3];
    data->ModelToVoxel(p, voxel);
    const int i = VoxelIndex(voxel[0], dims[0]);
    const int j = VoxelIndex(voxel[1], dims[1]);
    const int k = VoxelIndex(voxel[2], dims[2]);
    if (i < 0 || j < 0 || k < 0) return false;
    value = data->GetVoxel(i, j, k);
    return true;
  };
  const auto visible = [&](const double p[3]) {
    double value = 0;
    return sample(p, value) && opacity->GetValue(value) > kVisibleOpacity;
  };
  double brightest = -10000000.0;
  double brightestPoint[3] = {0, 0, 0};
  bool found = false;
  for (long n = 0; n < insideSteps && InsideBox(point, boxMin, boxMax); ++n) {
    double value = 0;
    if (sample(point, value)) {
      if (mip) {
        if (value > brightest) {
          brightest = value;
          for (int a = 0; a < 3; ++a) brightestPoint[a] = point[a];
          found = true;
        }
      } else if (opacity->GetValue(value) > kVisibleOpacity) {
        // A whole step may overshoot the surface: the crossing lies between the previous point
        // (not visible) and this one.
        if (n > 0) {
          double before[3], after[3];
          for (int a = 0; a < 3; ++a) {
            before[a] = point[a] - direction[a];
            after[a] = point[a];
          }
          for (int r = 0; r < kRefineSteps; ++r) {
            double middle[3];
            for (int a = 0; a < 3; ++a) middle[a] = 0.5 * (before[a] + after[a]);
            double* side = visible(middle) ? after : before;
            for (int a = 0; a < 3; ++a) side[a] = middle[a];
          }
          for (int a = 0; a < 3; ++a) point[a] = after[a];
        }
        if (position) {
          for (int a = 0; a < 3; ++a) position[a] = point[a];
        }
        return 1;
      }
    }
    for (int a = 0; a < 3; ++a) point[a] += direction[a];
  }
  if (mip && found) {
    if (position) {
      for (int a = 0; a < 3; ++a) position[a] = brightestPoint[a];
    }
    return 1;
  }
  return 0;
}
