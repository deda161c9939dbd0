// TRawData: slice order, gap filling, reorientation to the patient axes, mirrors and
// 90-degree rotations.

// The SMP back end is TBB, whose headers use the name `emit`: they must come before Qt's.
#include <vtkSMPTools.h>

#include "TRawData.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "SliceOrdering.h"
#include "TSimpleLogger.h"
#include "VectorFunctions.h"
#include "VolumeMessages.h"

#include <QCoreApplication>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

using vl::MessageKind;
using vl::volume::ShowVolumeMessage;
using vl::volume::ShowVolumeWarning;

namespace {

constexpr double kZeroStep = 1e-6;
constexpr double kHugeStep = 10000.0;
constexpr double kSpacingTolerance = 0.1;

const char* const kRotationMemoryText =
    "Not enough memory! Please save your work because program may become unstable.";

void ShowStrangeDimensions() {
  ShowVolumeMessage(MessageKind::Information, "Information",
                    QCoreApplication::translate("TRawData", "Strange voxel dimensions!"));
}

// Component of a unit vector as the orientation tests see it: x 100, truncated toward zero.
int Percent(double v) { return static_cast<int>(v * 100.0); }

bool IsAxis(const double* v, int a, int b, int c) {
  return Percent(v[0]) == a && Percent(v[1]) == b && Percent(v[2]) == c;
}

// Runs body(i) for every i in [first, last), spread over VTK's SMP threads.
template <class Body>
void ForEach(long first, long last, Body body) {
  vtkSMPTools::For(first, last, [&](long begin, long end) {
    for (long i = begin; i < end; ++i) body(i);
  });
}

}  // namespace

// ---- slice order ----------------------------------------------------------------------------

double TRawData::MostFrequentStep(int axis) const {
  const int n = slicePositionCount;
  if (n < 2 || axis < 0 || axis > 2) return 0.0;
  const double* v = slicePositions.data() + static_cast<long>(axis) * n;
  std::vector<double> steps(n - 1);
  for (int k = 1; k < n; ++k) steps[k - 1] = std::fabs(v[k] - v[k - 1]);
  return MostFrequentValue(steps.data(), n - 1);
}

int TRawData::CountExpectedSlices(double* step) const {
  const int n = slicePositionCount;
  const double* v = slicePositions.data() + static_cast<long>(sliceAxis) * n;
  std::vector<double> steps(std::max(n - 1, 0));
  for (int k = 1; k < n; ++k) steps[k - 1] = v[k] - v[k - 1];
  const double s = MostFrequentValue(steps.data(), n - 1);
  if (step) *step = s;
  if (s < kZeroStep || s > kHugeStep) {
    ShowStrangeDimensions();
  }
  // Slices that all share one position have no step: there is no grid to put them on.
  if (!(s >= kZeroStep) || n < 1) {
    return -1;
  }
  const double expected = std::floor(std::fabs(v[n - 1] - v[0]) / s + 1.5);
  return expected > INT_MAX ? INT_MAX : static_cast<int>(expected);
}

int TRawData::OrderSlices(const double* filePositions) {
  const int n = slicePositionCount;
  if (n < 1 || !filePositions) return 1;
  for (double v : slicePositions) {
    if (!std::isfinite(v)) {
      ShowStrangeDimensions();
      return -1;
    }
  }

  bool rearrange = false;
  bool slicesReversed = false;
  const int order = GetSliceOrder(slicePositions.data(), n, sliceAxis);
  if (order != 1) {
    SortSlicePositions(slicePositions.data(), n, sliceAxis);
    rearrange = true;
    if (sliceAxis == 2 && order == 2) {
      // The stack is simply upside down: turn it over in place and say so in the orientation.
      for (int i = 6; i < 9; ++i) orientation[i] = -orientation[i];
      for (int k = 0; k < dims[2] / 2; ++k) {
        short* a = buffer + static_cast<long>(k) * sliceSize;
        short* b = buffer + static_cast<long>(dims[2] - 1 - k) * sliceSize;
        std::swap_ranges(a, a + sliceSize, b);
      }
      slicesReversed = true;
      rearrange = false;
    }
  }

  for (int i = 0; i < 3; ++i) offset[i] = slicePositions[static_cast<long>(i) * n];
  if (ReadSettingInt(QString(), QStringLiteral("Ignore_XY_PatientCoords"), 0) == 1 &&
      ReadSettingInt(QString(), QStringLiteral("Opened_From_Project"), 0) == 0) {
    offset[0] = 0;
    offset[1] = 0;
  }

  double s = 0.0;
  const int expected = CountExpectedSlices(&s);
  if (expected < 0) {
    // Refused: the voxels stay in file order with the host's spacing.
    return -1;
  }
  const bool missing = dims[2] < expected;

  if (missing || rearrange) {
    ShowVolumeWarning("Warning",
                      "Rearranging data due to missing slices/strange position data - the image "
                      "may appear distorted.");
    spacing[2] = s;

    const long long newCount = static_cast<long long>(sliceSize) * expected;
    std::unique_ptr<short[]> grid;
    if (newCount <= INT_MAX) grid.reset(new (std::nothrow) short[std::max(newCount, 1LL)]);
    if (!grid) {
      ShowVolumeWarning("Error",
                        "Not enough memory for rearranging data! Orientation and slice distances "
                        "may be incorrect.\nUse Flip Data from Tools menu to fix the orientation!");
      ShowVolumeMessage(MessageKind::Warning, "Error",
                        QString::number(newCount * 2) +
                            QCoreApplication::translate("TRawData", " bytes could not be allocated!"));
      return -1;
    }

    const double* sorted = slicePositions.data() + static_cast<long>(sliceAxis) * n;
    const double low = std::min(sorted[0], sorted[n - 1]);
    double widest = 0.0;
    for (int k = 1; k < n; ++k) widest = std::max(widest, sorted[k] - sorted[k - 1]);
    for (int k = 1; k < n; ++k) {
      if (std::fabs((sorted[k] - sorted[k - 1]) - widest) > kSpacingTolerance) {
        ShowVolumeWarning("Warning", "Different slice spacing - the image may appear distorted.");
        break;
      }
    }

    // Gap slices take the lowest value of the data itself, so that the empty grid does not
    // stretch the scalar range (and with it the full-range window) down to a placeholder.
    const short empty = *std::min_element(buffer, buffer + voxelCount);
    std::fill(grid.get(), grid.get() + newCount, empty);

    const double* fileAxis = filePositions + static_cast<long>(sliceAxis) * n;
    for (int k = 0; k < n; ++k) {
      const double q = std::floor((fileAxis[k] - low) / s + 0.5);
      if (!(q >= 0 && q < expected)) continue;  // a position outside the sorted range
      const long target = expected - 1 - static_cast<long>(q);
      // After an upside-down fix the voxels of file slice k lie at the mirrored index.
      const long source = slicesReversed ? dims[2] - 1 - k : k;
      std::memcpy(grid.get() + target * sliceSize, buffer + source * sliceSize,
                  sizeof(short) * static_cast<size_t>(sliceSize));
    }
    TakeOwnBuffer(std::move(grid));
    dims[2] = expected;
    UpdateCounts();
    bufferState = kOwnBufferHostHeld;
    return 0;
  }
  spacing[2] = s;
  return 1;
}

// ---- reorientation --------------------------------------------------------------------------

void TRawData::ReorientToPatientAxes() {
  double* row = orientation;
  double* thirdDir = orientation + 6;
  for (int v = 0; v < 3; ++v) Normalize(orientation + 3 * v);
  double column[3] = {orientation[3], orientation[4], orientation[5]};

  if (IsAxis(column, 0, -100, 0)) {
    MirrorRows();
    offset[1] -= dims[1] * spacing[1];
    column[0] = 0;
    column[1] = 1;
    column[2] = 0;
  }

  const bool aligned = IsAxis(row, 100, 0, 0) && IsAxis(column, 0, 100, 0) &&
                       IsAxis(thirdDir, 0, 0, 100);
  if (!aligned) {
    vtkNew<vtkMatrix4x4> inverse;
    for (int c = 0; c < 3; ++c) {
      inverse->SetElement(0, c, row[c]);
      inverse->SetElement(1, c, column[c]);
      inverse->SetElement(2, c, thirdDir[c]);
    }
    if (std::fabs(inverse->Determinant()) < 1e-6) {
      GlobalLog("ReorientToPatientAxes: degenerate directions, the volume keeps its axes");
    } else {
      inverse->Invert();
      try {
        vtkNew<vtkImageChangeInformation> centre;
        centre->SetInputData(imageData);
        centre->CenterImageOn();

        auto filter = vtkSmartPointer<vtkImageReslice>::New();
        filter->SetInputConnection(centre->GetOutputPort());
        double axes[3][3];
        for (int r = 0; r < 3; ++r) {
          for (int c = 0; c < 3; ++c) axes[r][c] = inverse->GetElement(r, c);
        }
        filter->SetResliceAxesDirectionCosines(axes[0], axes[1], axes[2]);
        filter->SetInterpolationModeToLinear();
        filter->AutoCropOutputOn();
        filter->SetBackgroundColor(scalarLow, scalarLow, scalarLow, scalarLow);
        filter->Update();

        vtkImageData* out = filter->GetOutput();
        int outDims[3];
        double outSpacing[3];
        out->GetDimensions(outDims);
        out->GetSpacing(outSpacing);
        const long long outCount =
            static_cast<long long>(outDims[0]) * outDims[1] * static_cast<long long>(outDims[2]);
        vtkDataArray* outScalars = out->GetPointData()->GetScalars();
        short* outVoxels = outScalars ? static_cast<short*>(outScalars->GetVoidPointer(0)) : nullptr;
        if (!outVoxels || outScalars->GetDataType() != VTK_SHORT ||
            outScalars->GetNumberOfTuples() != outCount || outCount > INT_MAX || outCount <= 0) {
          throw std::bad_alloc();
        }
        // The result no longer depends on the old image, which may be freed below.
        filter->RemoveAllInputConnections(0);

        double low[3] = {1e300, 1e300, 1e300};
        const double minOld = GetMinSpacing();
        double newSpacing[3];
        for (int i = 0; i < 3; ++i) newSpacing[i] = outSpacing[i] * minOld;
        for (int corner = 0; corner < 8; ++corner) {
          const double p[3] = {(corner & 1) ? dims[0] * spacing[0] : 0.0,
                               (corner & 2) ? dims[1] * spacing[1] : 0.0,
                               (corner & 4) ? 0.0 : -dims[2] * spacing[2]};
          double t[3];
          for (int c = 0; c < 3; ++c) {
            t[c] = p[0] * inverse->GetElement(0, c) + p[1] * inverse->GetElement(1, c) +
                   p[2] * inverse->GetElement(2, c);
          }
          t[2] -= outDims[2] * newSpacing[2];
          for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], t[c]);
        }

        const int oldCount = voxelCount;
        for (int i = 0; i < 3; ++i) {
          offset[i] += low[i];
          spacing[i] = newSpacing[i];
          dims[i] = outDims[i];
        }
        UpdateCounts();
        imageData = nullptr;  // wrapped the old buffer
        if (oldCount >= voxelCount) {
          std::memcpy(buffer, outVoxels, sizeof(short) * static_cast<size_t>(voxelCount));
          reslice = nullptr;
        } else {
          reslice = filter;  // owns the voxel memory from now on
          buffer = outVoxels;
          ownBuffer.reset();
          bufferState = kOwnBufferHostHeld;
        }
      } catch (const std::bad_alloc& e) {
        CatchException(QCoreApplication::translate("TRawData", "Not enough memory for transformation data"), &e);
      }
    }
  }
  BuildImageData(0, nullptr);
}

// ---- mirrors --------------------------------------------------------------------------------

void TRawData::MirrorRows() {
  const int dx = dims[0];
  const int dy = dims[1];
  ForEach(0, dims[2], [&](long k) {
    short* slice = buffer + k * sliceSize;
    for (int j = 0; j < dy / 2; ++j) {
      std::swap_ranges(slice + static_cast<long>(j) * dx, slice + static_cast<long>(j + 1) * dx,
                       slice + static_cast<long>(dy - 1 - j) * dx);
    }
  });
  VoxelsChanged();
}

void TRawData::MirrorColumns() {
  const int dx = dims[0];
  const long rows = static_cast<long>(dims[1]) * dims[2];
  ForEach(0, rows, [&](long r) { std::reverse(buffer + r * dx, buffer + (r + 1) * dx); });
  VoxelsChanged();
}

void TRawData::MirrorSlices() {
  const int dz = dims[2];
  ForEach(0, dz / 2, [&](long k) {
    short* a = buffer + k * sliceSize;
    std::swap_ranges(a, a + sliceSize, buffer + (dz - 1 - k) * sliceSize);
  });
  VoxelsChanged();
}

// ---- rotations ------------------------------------------------------------------------------
//
// A 90-degree rotation is a permutation of the axes with one of them reversed: destination axis i
// takes source axis from[i], counted backwards when flip[i].  So the destination index of source
// voxel (x, y, z) is base + x * step[0] + y * step[1] + z * step[2] with signed steps.

void TRawData::RotateByAxes(const int from[3], const bool flip[3]) {
  std::unique_ptr<short[]> copy(new (std::nothrow) short[std::max(voxelCount, 1)]);
  if (!copy) {
    const std::bad_alloc error;
    CatchException(QCoreApplication::translate("TRawData", kRotationMemoryText), &error);
    return;
  }
  const int d[3] = {dims[0], dims[1], dims[2]};
  const int nd[3] = {d[from[0]], d[from[1]], d[from[2]]};
  const long stride[3] = {1, nd[0], static_cast<long>(nd[0]) * nd[1]};
  long step[3] = {0, 0, 0};
  long base = 0;
  for (int i = 0; i < 3; ++i) {
    const int a = from[i];
    if (flip[i]) {
      base += (d[a] - 1) * stride[i];
      step[a] = -stride[i];
    } else {
      step[a] = stride[i];
    }
  }
  const short* source = buffer;
  short* target = copy.get();
  ForEach(0, d[2], [&](long z) {
    const short* src = source + z * d[0] * d[1];
    for (int y = 0; y < d[1]; ++y) {
      long dest = base + z * step[2] + y * step[1];
      for (int x = 0; x < d[0]; ++x, dest += step[0]) target[dest] = *src++;
    }
  });
  std::memcpy(buffer, copy.get(), sizeof(short) * static_cast<size_t>(voxelCount));
  copy.reset();

  const double oldSpacing[3] = {spacing[0], spacing[1], spacing[2]};
  for (int i = 0; i < 3; ++i) {
    dims[i] = nd[i];
    spacing[i] = oldSpacing[from[i]];
  }
  BuildImageData(0, nullptr);
  modified = 1;
  DropLastSnapshotFile();
}

void TRawData::RotateAboutZ(int direction) {
  // 0: x' = dimY - 1 - y, y' = x;  1: x' = y, y' = dimX - 1 - x.
  const int from[3] = {1, 0, 2};
  const bool flip0[3] = {true, false, false};
  const bool flip1[3] = {false, true, false};
  RotateByAxes(from, direction == 0 ? flip0 : flip1);
}

void TRawData::RotateAboutY(int direction) {
  // 0: x' = dimZ - 1 - z, z' = x;  1: x' = z, z' = dimX - 1 - x.
  const int from[3] = {2, 1, 0};
  const bool flip0[3] = {true, false, false};
  const bool flip1[3] = {false, false, true};
  RotateByAxes(from, direction == 0 ? flip0 : flip1);
}

void TRawData::RotateAboutX(int direction) {
  // 0: y' = dimZ - 1 - z, z' = y;  1: y' = z, z' = dimY - 1 - y.
  const int from[3] = {0, 2, 1};
  const bool flip0[3] = {false, true, false};
  const bool flip1[3] = {false, false, true};
  RotateByAxes(from, direction == 0 ? flip0 : flip1);
}
