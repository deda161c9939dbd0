// TImplant: the voxel volume a guide or surface object carries into a project, and the apical
// diameter it stores beside the coronal one.
//
// Under the object's prefix:
//   VOLUME_DATA::DIMENSIONS, ::SPACING, ::EXTENT, ::ORIGIN, ::DATA   the shell volume (doubles,
//                                          x fastest, 8 bytes per voxel, stored unscrambled)
//   offset1, offset2, capvalue, smoothing_distance, smoothing_on, inverted_volume
//   volume_transform, volume_transform_to_3D   4x4 matrices, row by row
//   offfset1_protection_mask                   8 bytes per voxel, only when the mesh has a mask
//   blockout_maxilla, blockout_retention, blockout_undercut_direction
//                                              the block-out settings the CAD module handed back
//                                              with the voxels (int, double, 3 doubles), only
//                                              when it did; a project without them knows none
//   tray_offset, tray_thickness, tray_individual_offset
//                                              the shell values a tray was made with (doubles,
//                                              mm), only when the CAD module handed them back
//   outline_points, outline_closed             the outline drawn on a block-out (8 bytes per
//                                              coordinate, x, y, z per point; int), only when
//                                              the CAD module handed one back
// The finished guide and the undercut helper are rebuilt from their sources and never carry it.
// A stored block of the wrong length is reported and copied only as far as the buffer reaches.

#include "TImplant.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "ImplantKeys.h"
#include "ImplantMath.h"
#include "TImplantVTK.h"
#include "TSimpleLogger.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using implantmath::ModelToMm;

namespace {

const char* const kTrayValueKeys[3] = {"tray_offset", "tray_thickness", "tray_individual_offset"};

// Voxel count of the dimensions, or -1 when they are not positive or too large for the store.
qint64 VoxelCount(const int dims[3]) {
  qint64 count = 1;
  for (int i = 0; i < 3; ++i) {
    if (dims[i] <= 0) return -1;
    count *= dims[i];
    if (count > std::numeric_limits<int>::max() / 8) return -1;
  }
  return count;
}

}  // namespace

void TImplant::WriteImageData(CXml* store, const QString& prefix, vtkImageData* image) {
  if (!store || !image) return;
  int dims[3];
  image->GetDimensions(dims);
  store->SetIntArrayData(prefix + "DIMENSIONS", dims, 3);
  store->SetDoubleArrayData(prefix + "SPACING", image->GetSpacing(), 3);
  store->SetIntArrayData(prefix + "EXTENT", image->GetExtent(), 6);
  store->SetDoubleArrayData(prefix + "ORIGIN", image->GetOrigin(), 3);
  const qint64 count = VoxelCount(dims);
  const bool doubles = image->GetScalarType() == VTK_DOUBLE &&
                       image->GetNumberOfScalarComponents() == 1 && image->GetScalarPointer();
  if (count < 0 || !doubles ||
      store->SetBinaryData(prefix + "DATA", static_cast<const char*>(image->GetScalarPointer()),
                           static_cast<int>(count * 8)) != 0) {
    CatchException("Error saving image data: " + prefix);
  }
}

int TImplant::ReadImageData(CXml* store, const QString& prefix, vtkImageData* image) {
  if (!store || !image) return -1;
  int dims[3];
  if (store->GetIntArrayData(prefix + "DIMENSIONS", dims, 3) != 0 || VoxelCount(dims) < 0) {
    CatchException("Error loading image data dims: " + prefix);
    return -1;
  }
  const qint64 count = VoxelCount(dims);
  double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
  int extent[6] = {0, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1};
  store->GetDoubleArrayData(prefix + "SPACING", spacing, 3);
  int storedExtent[6];
  // An extent that does not span the dimensions would make the buffer smaller than they say.
  if (store->GetIntArrayData(prefix + "EXTENT", storedExtent, 6) == 0 &&
      storedExtent[1] - storedExtent[0] + 1 == dims[0] &&
      storedExtent[3] - storedExtent[2] + 1 == dims[1] &&
      storedExtent[5] - storedExtent[4] + 1 == dims[2]) {
    std::copy(storedExtent, storedExtent + 6, extent);
  }
  store->GetDoubleArrayData(prefix + "ORIGIN", origin, 3);
  image->SetDimensions(dims);
  image->SetSpacing(spacing);
  image->SetExtent(extent);
  image->SetOrigin(origin);
  image->AllocateScalars(VTK_DOUBLE, 1);
  char* buffer = static_cast<char*>(image->GetScalarPointer());
  const size_t size = static_cast<size_t>(count) * 8;
  std::memset(buffer, 0, size);

  const char* data = nullptr;
  unsigned length = 0;
  if (store->GetBinaryData(prefix + "DATA", data, length) != 0) {
    CatchException("Error loading image data: " + prefix);
    return 0;
  }
  if (length != size) CatchException("Error loading image data LENGTH");
  if (data) std::memcpy(buffer, data, std::min<size_t>(length, size));
  image->Modified();
  return 0;
}

void TImplant::SaveVolumeKeys(CXml* store, const QString& prefix) {
  vtkImageData* volume = body ? body->GetShellVolume() : nullptr;
  if (!volume || name == "Undercut_helper" || name == "Surgical Guide (finished)") return;
  GlobalLog("Saving VOLUME object:" + GetSTLFileName());
  WriteImageData(store, prefix + "VOLUME_DATA::", volume);
  store->SetDoubleData(prefix + "offset1", body->innerOffset);
  store->SetDoubleData(prefix + "offset2", body->outerOffset);
  store->SetDoubleData(prefix + "capvalue", body->capDistance);
  store->SetDoubleData(prefix + "smoothing_distance", volumeExtras.smoothingDistance);
  store->SetIntData(prefix + "smoothing_on", volumeExtras.smoothingOn);
  store->SetIntData(prefix + "inverted_volume", body->normalsFlipped ? 1 : 0);
  implantkeys::WriteMatrix(store, prefix + "volume_transform", volumeExtras.volumeTransform);
  implantkeys::WriteMatrix(store, prefix + "volume_transform_to_3D",
                           volumeExtras.volumeTransformTo3D);
  if (volumeExtras.hasBlockOut) {
    store->SetIntData(prefix + "blockout_maxilla", volumeExtras.blockOutMaxilla ? 1 : 0);
    store->SetDoubleData(prefix + "blockout_retention", volumeExtras.retention);
    store->SetDoubleArrayData(prefix + "blockout_undercut_direction", volumeExtras.undercutDirection.data(), 3);
  }
  if (volumeExtras.hasTrayValues) {
    for (size_t i = 0; i < 3; ++i) store->SetDoubleData(prefix + kTrayValueKeys[i], volumeExtras.trayValues[i]);
  }
  const std::vector<double>& outline = volumeExtras.outline;
  if (!outline.empty() && outline.size() % 3 == 0 && outline.size() * 8 <= size_t(std::numeric_limits<int>::max())) {
    if (store->SetBinaryData(prefix + "outline_points", reinterpret_cast<const char*>(outline.data()),
                             static_cast<int>(outline.size() * 8)) != 0)
      CatchException("Error writing outline");
    store->SetIntData(prefix + "outline_closed", volumeExtras.outlineClosed ? 1 : 0);
  }
  const std::vector<double>& mask = volumeExtras.protectionMask;
  if (mask.empty()) return;
  int dims[3];
  volume->GetDimensions(dims);
  const qint64 count = VoxelCount(dims);
  if (count < 0 || static_cast<qint64>(mask.size()) < count ||
      store->SetBinaryData(prefix + "offfset1_protection_mask",
                           reinterpret_cast<const char*>(mask.data()),
                           static_cast<int>(count * 8)) != 0) {
    CatchException("Error writing protection mask");
  }
}

void TImplant::LoadBlockOutKeys(CXml* store, const QString& prefix) {
  const TVolumeExtras none;
  volumeExtras.hasBlockOut = false;
  volumeExtras.blockOutMaxilla = none.blockOutMaxilla;
  volumeExtras.retention = none.retention;
  volumeExtras.undercutDirection = none.undercutDirection;
  double retention = 0;
  if (store->GetDoubleData(prefix + "blockout_retention", retention) != 0) return;
  volumeExtras.hasBlockOut = true;
  volumeExtras.retention = retention;
  int maxilla = 0;
  if (store->GetIntData(prefix + "blockout_maxilla", maxilla) == 0) volumeExtras.blockOutMaxilla = maxilla != 0;
  double direction[3];
  // A direction that does not read whole, or has no length, stays the default.
  if (store->GetDoubleArrayData(prefix + "blockout_undercut_direction", direction, 3) == 0 &&
      std::isfinite(direction[0] + direction[1] + direction[2]) &&
      direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2] > 0)
    std::copy(direction, direction + 3, volumeExtras.undercutDirection.begin());
}

void TImplant::LoadTrayValueKeys(CXml* store, const QString& prefix) {
  volumeExtras.hasTrayValues = false;
  volumeExtras.trayValues = {0, 0, 0};
  std::array<double, 3> values{};
  for (size_t i = 0; i < 3; ++i)
    if (store->GetDoubleData(prefix + kTrayValueKeys[i], values[i]) != 0 || !std::isfinite(values[i])) return;
  volumeExtras.hasTrayValues = true;
  volumeExtras.trayValues = values;
}

void TImplant::LoadOutlineKeys(CXml* store, const QString& prefix) {
  volumeExtras.outline.clear();
  volumeExtras.outlineClosed = false;
  const QString key = prefix + "outline_points";
  if (!store->HasTag(key)) return;
  const char* data = nullptr;
  unsigned length = 0;
  if (store->GetBinaryData(key, data, length) != 0 || !data || length == 0 || length % 24 != 0) {
    CatchException("Error loading outline");
    return;
  }
  std::vector<double> outline(length / 8);
  std::memcpy(outline.data(), data, length);
  for (double v : outline)
    if (!std::isfinite(v)) {
      CatchException("Error loading outline");
      return;
    }
  volumeExtras.outline = std::move(outline);
  int closed = 0;
  store->GetIntData(prefix + "outline_closed", closed);
  volumeExtras.outlineClosed = closed != 0;
}

void TImplant::LoadVolumeKeys(CXml* store, const QString& prefix) {
  if (!body || !store->HasTag(prefix + "VOLUME_DATA")) return;
  auto volume = vtkSmartPointer<vtkImageData>::New();
  if (ReadImageData(store, prefix + "VOLUME_DATA::", volume) != 0) return;
  body->SetShellVolume(volume);
  double value = 0;
  if (store->GetDoubleData(prefix + "offset1", value) == 0) body->innerOffset = value;
  if (store->GetDoubleData(prefix + "offset2", value) == 0) body->outerOffset = value;
  if (store->GetDoubleData(prefix + "capvalue", value) == 0) body->capDistance = value;
  store->GetDoubleData(prefix + "smoothing_distance", volumeExtras.smoothingDistance);
  store->GetIntData(prefix + "smoothing_on", volumeExtras.smoothingOn);
  int inverted = body->normalsFlipped ? 1 : 0;
  store->GetIntData(prefix + "inverted_volume", inverted);
  body->normalsFlipped = inverted != 0;
  volumeExtras.volumeTransform = vtkSmartPointer<vtkMatrix4x4>::New();
  volumeExtras.volumeTransformTo3D = vtkSmartPointer<vtkMatrix4x4>::New();
  implantkeys::ReadMatrix(store, prefix + "volume_transform", volumeExtras.volumeTransform);
  implantkeys::ReadMatrix(store, prefix + "volume_transform_to_3D",
                          volumeExtras.volumeTransformTo3D);
  LoadBlockOutKeys(store, prefix);
  LoadTrayValueKeys(store, prefix);
  LoadOutlineKeys(store, prefix);

  volumeExtras.protectionMask.clear();
  const QString maskKey = prefix + "offfset1_protection_mask";
  if (!store->HasTag(maskKey)) return;
  const char* data = nullptr;
  unsigned length = 0;
  store->GetBinaryData(maskKey, data, length);
  int dims[3];
  volume->GetDimensions(dims);
  const qint64 count = std::max<qint64>(0, VoxelCount(dims));
  const size_t size = static_cast<size_t>(count) * 8;
  if (length != size) CatchException("Error loading protection mask");
  volumeExtras.protectionMask.assign(static_cast<size_t>(count), 0.0);
  if (data && size > 0) {
    std::memcpy(volumeExtras.protectionMask.data(), data, std::min<size_t>(length, size));
  }
}
