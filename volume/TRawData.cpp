// TRawData: construction, coordinates, accessors and the VTK image over the voxels.

#include "TRawData.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "T3DEngine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

// The window used when the default window is empty.
constexpr int kFallbackWindowWidth = 1200;
constexpr int kFallbackWindowLevel = 600;

// The clamp comes before the cast because converting a double outside the int range is undefined;
// NaN and infinities give 0.
int TruncateToInt(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

}  // namespace

TRawData::TRawData(short* hostBuffer, const int dimsIn[3], const double spacingIn[3],
                   double* hostOrientation, const double* positions, int hostLevel, int hostWidth) {
  // Without a host array the pointer goes to the identity held in the object, so orientation is
  // not null in either case.
  orientation = hostOrientation ? hostOrientation : ownOrientation;
  for (int i = 0; i < 3; ++i) {
    dims[i] = dimsIn ? dimsIn[i] : 0;
    spacing[i] = spacingIn ? spacingIn[i] : 1.0;
  }
  buffer = hostBuffer;
  // The host's window is stored before anything can throw, so it is what remains when the build
  // below fails.
  defaultWindowWidth = windowWidth = hostWidth;
  defaultWindowLevel = windowLevel = hostLevel;

  bool built = false;
  try {
    UpdateCounts();
    if (buffer) {
      // UpdateCounts lets a zero dimension through, which suits an empty shell but not a volume
      // that has voxels.
      if (voxelCount <= 0) {
        throw std::invalid_argument("Strange voxel dimensions!");
      }
      slicePositionCount = dims[2];
      if (positions) {
        slicePositions.assign(positions, positions + 3L * dims[2]);
      } else {
        // Without positions the slices are taken as they come, one z step apart.
        slicePositions.assign(3L * dims[2], 0.0);
        for (int k = 0; k < dims[2]; ++k) slicePositions[2L * dims[2] + k] = k * spacing[2];
      }
      // Needs the positions filled in above, and must run before the slices are put in order along
      // the axis it finds.
      DetectSliceAxis();
      if (PlannerLoadMode != kPlannerLoadProject) {
        // OrderSlices sorts slicePositions itself, so the file order has to be handed over as a
        // separate copy.
        const std::vector<double> fileOrder = slicePositions;
        OrderSlices(fileOrder.data());
      } else {
        // A project's slices are in order already; its first position is the offset it was saved
        // with, kept whole (also its x and y when patient x/y are ignored for series).
        for (int i = 0; i < 3; ++i) offset[i] = slicePositions[static_cast<size_t>(i) * dims[2]];
      }
      // Built only now because ordering can move the voxels to other memory and change the slice
      // count; the scalar range below is read from this image.
      BuildImageData(0, nullptr);
      double range[2];
      imageData->GetScalarRange(range);
      scalarLow = TruncateToInt(range[0]);
      scalarHigh = TruncateToInt(range[1]);
      if (PlannerLoadMode != kPlannerLoadProject) {
        ReorientToPatientAxes();
      }
    }
    boneHU = ReadSettingInt(QString(), QStringLiteral("BoneHU"), 1000);
    // Ordering and reorienting can change the dimensions, so the counts are taken again.
    UpdateCounts();
    built = true;
  } catch (const std::exception& e) {
    CatchException(QCoreApplication::translate("TRawData", "Error reconstructing the dataset!"), &e);
  } catch (...) {
    CatchException(QCoreApplication::translate("TRawData", "Unknown Error reconstructing the dataset!"));
  }
  // Runs last because mode 2 derives the window from the scalar range; after an exception it is
  // skipped.
  if (built) {
    ReadDefaultWindow(hostWidth, hostLevel);
  }
}

TRawData::~TRawData() {
  DropLastSnapshotFile();
  // The image and the reslice filter go before the memory they may point into.
  imageData = nullptr;
  reslice = nullptr;
  ownBuffer.reset();
}

// The products are formed in 64 bits and checked before they are narrowed to int. For example,
// 2048 x 2048 x 512 is 2147483648, one more than INT_MAX, and throws. The exception leaves
// sliceSize and voxelCount as they were.
void TRawData::UpdateCounts() {
  const long long slice = static_cast<long long>(dims[0]) * dims[1];
  const long long count = slice * dims[2];
  if (dims[0] < 0 || dims[1] < 0 || dims[2] < 0 || count > INT_MAX) {
    throw std::length_error("Strange voxel dimensions!");
  }
  sliceSize = static_cast<int>(slice);
  voxelCount = static_cast<int>(count);
}

// Takes the axis with the largest frequent step. Steps of 0, 0 and 0.4 choose axis 2; on a tie the
// lower axis stays, and without a positive step the result is axis 0.
void TRawData::DetectSliceAxis() {
  sliceAxis = 0;
  double best = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double step = MostFrequentStep(axis);
    if (step > best) {
      best = step;
      sliceAxis = axis;
    }
  }
}

void TRawData::ReadDefaultWindow(int hostWidth, int hostLevel) {
  const int mode = ReadSettingInt(QString(), QStringLiteral("Override_DefaultWL"), 1);
  if (mode == 1) {
    defaultWindowWidth = ReadSettingInt(QString(), QStringLiteral("DefaultWW"), 4000);
    defaultWindowLevel = ReadSettingInt(QString(), QStringLiteral("DefaultWL"), 1000);
  } else if (mode == 2) {
    // A range of -1000 to 3000 gives width 4000 and level 1000.
    defaultWindowWidth = scalarHigh - scalarLow;
    defaultWindowLevel = (scalarHigh + scalarLow) / 2;
  } else {
    defaultWindowWidth = hostWidth;
    defaultWindowLevel = hostLevel;
  }
  // Reached, for instance, in mode 2 when all voxels are equal and the width is 0. Width and level
  // are replaced together, since the level belongs to the rejected width.
  if (defaultWindowWidth <= 0) {
    defaultWindowWidth = kFallbackWindowWidth;
    defaultWindowLevel = kFallbackWindowLevel;
  }
  windowWidth = defaultWindowWidth;
  windowLevel = defaultWindowLevel;
}

// ---- coordinates --------------------------------------------------------------------------

double TRawData::GetMinSpacing() const { return std::min({spacing[0], spacing[1], spacing[2]}); }

// With spacing 0.4, 0.4, 0.8 the smallest is 0.4, so voxel (10, 10, 10) becomes model (10, 10,
// 20). Each component is read before it is written, which lets both arguments be the same array.
void TRawData::VoxelToModel(const double voxel[3], double model[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) model[i] = voxel[i] * spacing[i] / m;
}

void TRawData::ModelToVoxel(const double model[3], double voxel[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) voxel[i] = model[i] / spacing[i] * m;
}

void TRawData::ModelToWorld(const double model[3], double world[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) world[i] = model[i] * m + offset[i];
}

void TRawData::WorldToModel(const double world[3], double model[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) model[i] = (world[i] - offset[i]) / m;
}

void TRawData::GetModelExtent(double extent[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) extent[i] = dims[i] * spacing[i] / m;
}

// Adds the absolute contributions of the axes. With spacing 0.4, 0.4, 0.8, direction (0, 0, 1)
// gives 2 and (1, 1, 0) also gives 2.
double TRawData::DirectionStepLength(const double d[3]) const {
  return (std::fabs(d[0]) * spacing[0] + std::fabs(d[1]) * spacing[1] +
          std::fabs(d[2]) * spacing[2]) /
         GetMinSpacing();
}

void TRawData::ClampModelPoint(double p[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) {
    // The inner max keeps the upper bound at 0 for an empty dimension, since std::clamp requires
    // low <= high. With 100 voxels of 0.8 mm and a smallest spacing of 0.4 mm the bound is 198,
    // the last voxel index in model units.
    p[i] = std::clamp(p[i], 0.0, std::max(0.0, (dims[i] - 1) * spacing[i] / m));
  }
}

void TRawData::ClampToModelExtent(double p[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) {
    // Stops one model unit short of the full extent: for the same 100 voxels of 0.8 mm the bound
    // is 200 - 1 = 199, not 198.
    p[i] = std::clamp(p[i], 0.0, std::max(0.0, dims[i] * spacing[i] / m - 1.0));
  }
}

void TRawData::ClampToVoxelIndex(double p[3]) const {
  for (int i = 0; i < 3; ++i) p[i] = std::clamp(p[i], 0.0, std::max(0.0, dims[i] - 1.0));
}

bool TRawData::IsInsideVolume(const double model[3]) const {
  const double m = GetMinSpacing();
  for (int i = 0; i < 3; ++i) {
    const double v = model[i] / spacing[i] * m;
    // The upper end is excluded, so a passing value truncates to a valid index; the negated test
    // also rejects NaN.
    if (!(v >= 0.0 && v < dims[i])) return false;
  }
  return true;
}

// Fractions are cut off, not rounded: voxel coordinate 12.9 reads index 12. There is no bounds
// check, so the point has to lie inside the volume (see IsInsideVolume).
short TRawData::GetVoxelAtModel(const double model[3]) const {
  double v[3];
  ModelToVoxel(model, v);
  return GetVoxel(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
}

// ---- image data -----------------------------------------------------------------------------

vtkImageData* TRawData::GetImageData() const { return imageData.Get(); }

void TRawData::BuildImageData(int keep, const double* imageSpacing) {
  UpdateCounts();
  double kept[3];
  // The custom spacing is stored only in the image, so it must be read out before a new image
  // object replaces the old one.
  if (customSpacingSet == 1 && !imageSpacing && imageData) {
    imageData->GetSpacing(kept);
    imageSpacing = kept;
  }
  if (!imageData || keep == 0) {
    imageData = vtkSmartPointer<vtkImageData>::New();
  }

  // The array points into our buffer; VTK neither copies nor frees it (save flag 1).
  vtkNew<vtkShortArray> voxels;
  voxels->SetNumberOfComponents(1);
  // A shell without a buffer gets an empty array, whatever its dimensions say.
  voxels->SetArray(buffer, buffer ? voxelCount : 0, 1);

  imageData->SetDimensions(dims);
  if (imageSpacing) {
    imageData->SetSpacing(imageSpacing[0], imageSpacing[1], imageSpacing[2]);
    customSpacingSet = 1;
  } else {
    const double m = GetMinSpacing();
    imageData->SetSpacing(spacing[0] / m, spacing[1] / m, spacing[2] / m);
  }
  imageData->SetOrigin(0, 0, 0);
  // Setting the wrapping array directly (instead of allocating scalars first and replacing
  // them) keeps a large volume from being allocated twice.
  imageData->GetPointData()->SetScalars(voxels);
  if (keep == 1) {
    imageData->Modified();
  }

  // The engine is given the image of the global volume, which need not be this object; nothing is
  // handed over while no global volume is set.
  if (x3DEngineGlobal && x3DEngineGlobal->HasVolumeInput() && xRawDataGlobal) {
    x3DEngineGlobal->SetVolumeInputData(xRawDataGlobal->GetImageData());
  }
}

short* TRawData::AllocateOwnBuffer() {
  // At least one element is requested, so a volume with no voxels still gets a non-null pointer
  // and null means only that memory ran out. In that case the old buffer and state are kept.
  std::unique_ptr<short[]> voxels(new (std::nothrow) short[std::max(voxelCount, 1)]);
  if (!voxels) return nullptr;
  // Must be read before TakeOwnBuffer overwrites buffer. A shell that had no host buffer goes
  // straight to state 3, so ReleaseHostBuffer has nothing to release.
  const bool hostHeld = buffer && bufferState == kHostBuffer;
  TakeOwnBuffer(std::move(voxels));
  bufferState = hostHeld ? kOwnBufferHostHeld : kOwnBuffer;
  return buffer;
}

void TRawData::TakeOwnBuffer(std::unique_ptr<short[]> voxels) {
  // The image may still point at the old memory: it is rebuilt by the caller.
  ownBuffer = std::move(voxels);
  // The assignment above frees the volume's former own voxels, so the raw pointer has to follow at
  // once; a host buffer is merely no longer pointed to.
  buffer = ownBuffer.get();
}

// Writing voxels in place does not touch VTK's modification times. Both the array and the image
// are marked, so that the cached scalar range and the filters downstream are brought up to date.
void TRawData::VoxelsChanged() {
  if (imageData) {
    if (vtkDataArray* scalars = imageData->GetPointData()->GetScalars()) scalars->Modified();
    imageData->Modified();
  }
}

void TRawData::SetOffset(const double value[3]) {
  for (int i = 0; i < 3; ++i) offset[i] = value[i];
}

// ---- scalar range, window, texts ------------------------------------------------------------

void TRawData::SetScalarRange(int low, int high) {
  scalarLow = low;
  scalarHigh = high;
}

void TRawData::GetWindowLevel(int& width, int& level) const {
  width = scalarHigh - scalarLow;
  level = (scalarLow + scalarHigh) / 2;
}

void TRawData::SetWindow(int width, int level) {
  windowWidth = width;
  windowLevel = level;
}

// Returns a reference, so the text for an index out of range must be a static that outlives the
// call.
const QString& TRawData::GetText(TextIndex index) const {
  static const QString empty;
  return (index >= 0 && index < kTextCount) ? texts[index] : empty;
}

void TRawData::SetText(TextIndex index, const QString& text) {
  if (index >= 0 && index < kTextCount) texts[index] = text;
}

const double* TRawData::GetSlicePositions() const {
  return slicePositions.empty() ? nullptr : slicePositions.data();
}

// ---- host buffer ------------------------------------------------------------------------------

void TRawData::SetHostBufferRelease(std::function<void(int)> release) {
  hostRelease = std::move(release);
}

// Only state 2 gets through, and moving to state 3 keeps a second call from releasing the same
// buffer again. The state advances even when no callback is installed.
void TRawData::ReleaseHostBuffer() {
  if (bufferState != kOwnBufferHostHeld) return;
  if (hostRelease) hostRelease(0);
  bufferState = kOwnBuffer;
}
