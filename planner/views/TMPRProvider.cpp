#include "TMPRProvider.h"

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <algorithm>
#include <cmath>

namespace {

// Larger images than this per side are cut: a plane far outside a huge anisotropic box must not
// ask for gigabytes.
constexpr int kMaxImageSide = 8192;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool UsableVolume(const TRawData* volume) {
  if (!volume || !volume->GetVoxelBuffer()) return false;
  const int* dims = volume->GetDims();
  const double* sp = volume->GetSpacing();
  for (int i = 0; i < 3; ++i)
    if (dims[i] <= 0 || !(sp[i] > 0)) return false;
  return true;
}

// Pixel count along an axis for a span of projections (pixel centres one unit apart).
int PixelCount(double span) {
  if (!std::isfinite(span) || span < 0) return 0;
  const double n = std::floor(span + 1e-6) + 1;
  return static_cast<int>(std::min<double>(n, kMaxImageSide));
}

}  // namespace

TMPRProvider::TMPRProvider(int imageType, TRawData* volume)
    : T2DProvider(imageType), fixedVolume(volume) {
  ResetPlane();
}

TMPRProvider::~TMPRProvider() = default;

TRawData* TMPRProvider::GetVolume() const { return fixedVolume ? fixedVolume : xRawDataGlobal; }

void TMPRProvider::ResetPlane() {
  double n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  if (GetImageType() == CORONAL) {
    n[1] = 1;
    n[2] = 0;
    y[1] = 0;
    y[2] = -1;
  } else if (GetImageType() == SAGITTAL) {
    n[0] = 1;
    n[2] = 0;
    x[0] = 0;
    x[1] = 1;
    y[1] = 0;
    y[2] = -1;
  }
  double centre[3] = {0, 0, 0};
  const TRawData* volume = GetVolume();
  if (UsableVolume(volume)) {
    const double minSpacing = volume->GetMinSpacing();
    for (int i = 0; i < 3; ++i)
      centre[i] = (volume->GetDims()[i] - 1) * volume->GetSpacing()[i] / minSpacing / 2;
  }
  T2DProvider::SetPlane(centre, n, x, y);
  planeSet = false;
  geometryValid = false;
}

void TMPRProvider::SetPlane(const double newOrigin[3], const double newNormal[3],
                            const double newXAxis[3], const double newYAxis[3]) {
  T2DProvider::SetPlane(newOrigin, newNormal, newXAxis, newYAxis);
  planeSet = true;
  geometryValid = false;
}

void TMPRProvider::SetOrigin(const double newOrigin[3]) {
  T2DProvider::SetOrigin(newOrigin);
  planeSet = true;
  geometryValid = false;
}

void TMPRProvider::UpdateGeometry() {
  const TRawData* volume = GetVolume();
  bool changed = volume != computedVolume;
  if (volume) {
    for (int i = 0; i < 3; ++i)
      changed = changed || volume->GetDims()[i] != computedDims[i] ||
                volume->GetSpacing()[i] != computedSpacing[i];
  }
  if (changed) {
    computedVolume = volume;
    for (int i = 0; i < 3; ++i) {
      computedDims[i] = volume ? volume->GetDims()[i] : 0;
      computedSpacing[i] = volume ? volume->GetSpacing()[i] : 0;
    }
    // A view that was never given a plane follows the new volume's centre.
    if (!planeSet) ResetPlane();
    geometryValid = false;
    modified = true;
  }
  if (geometryValid) return;
  geometryValid = true;
  modified = true;
  if (!UsableVolume(volume)) {
    width = height = 0;
    uStart = vStart = 0;
    return;
  }
  // Projections of the eight corners of the box of voxel centres onto the image axes.
  const double minSpacing = volume->GetMinSpacing();
  double top[3];
  for (int i = 0; i < 3; ++i) top[i] = (volume->GetDims()[i] - 1) * volume->GetSpacing()[i] / minSpacing;
  double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
  for (int c = 0; c < 8; ++c) {
    const double corner[3] = {(c & 1) ? top[0] : 0.0, (c & 2) ? top[1] : 0.0, (c & 4) ? top[2] : 0.0};
    const double d[3] = {corner[0] - origin[0], corner[1] - origin[1], corner[2] - origin[2]};
    const double u = Dot(d, xAxis), v = Dot(d, yAxis);
    uMin = std::min(uMin, u);
    uMax = std::max(uMax, u);
    vMin = std::min(vMin, v);
    vMax = std::max(vMax, v);
  }
  uStart = uMin;
  vStart = vMin;
  width = PixelCount(uMax - uMin);
  height = PixelCount(vMax - vMin);
}

void TMPRProvider::Update() {
  UpdateGeometry();
  if (modified) ComputeImage();
}

void TMPRProvider::ComputeImage() {
  modified = false;
  values.assign(static_cast<size_t>(width) * height, 0);
  const TRawData* volume = GetVolume();
  if (values.empty() || !UsableVolume(volume)) return;
  const short background = static_cast<short>(volume->GetScalarLow());
  const int* dims = volume->GetDims();
  const double minSpacing = volume->GetMinSpacing();
  // Voxel steps per model unit along each axis.
  double toVoxel[3];
  for (int i = 0; i < 3; ++i) toVoxel[i] = minSpacing / volume->GetSpacing()[i];
  for (int v = 0; v < height; ++v) {
    short* row = values.data() + static_cast<size_t>(v) * width;
    for (int u = 0; u < width; ++u) {
      int index[3];
      bool inside = true;
      for (int i = 0; i < 3; ++i) {
        const double model = origin[i] + (uStart + u) * xAxis[i] + (vStart + v) * yAxis[i];
        const double voxel = std::floor(model * toVoxel[i] + 0.5);
        inside = inside && voxel >= 0 && voxel < dims[i];
        index[i] = inside ? static_cast<int>(voxel) : 0;
      }
      row[u] = inside ? volume->GetVoxel(index[0], index[1], index[2]) : background;
    }
  }
}

int TMPRProvider::GetImageWidth() {
  UpdateGeometry();
  return width;
}

int TMPRProvider::GetImageHeight() {
  UpdateGeometry();
  return height;
}

const short* TMPRProvider::GetImageValues() {
  Update();
  return values.empty() ? nullptr : values.data();
}

double TMPRProvider::GetValueAt(double x, double y) {
  Update();
  const TRawData* volume = GetVolume();
  const double background = UsableVolume(volume) ? volume->GetScalarLow() : 0.0;
  if (!std::isfinite(x) || !std::isfinite(y)) return background;
  const double u = std::floor(x + 0.5), v = std::floor(y + 0.5);
  if (u < 0 || v < 0 || u >= width || v >= height) return background;
  return values[static_cast<size_t>(v) * width + static_cast<size_t>(u)];
}

void TMPRProvider::WorldToImage(const double world[3], double image[2]) {
  UpdateGeometry();
  const double d[3] = {world[0] - origin[0], world[1] - origin[1], world[2] - origin[2]};
  image[0] = Dot(d, xAxis) - uStart;
  image[1] = Dot(d, yAxis) - vStart;
}

void TMPRProvider::ImageToWorld(const double image[2], double world[3]) {
  UpdateGeometry();
  const double u = image[0] + uStart, v = image[1] + vStart;
  for (int i = 0; i < 3; ++i) world[i] = origin[i] + u * xAxis[i] + v * yAxis[i];
}
