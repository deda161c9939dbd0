// TRawData: edits of the voxels in place: the sculpt mask and its rays, the box cut, the median
// and sharpen filters, and trimming to a box.

// The SMP back end is TBB, whose headers use the name `emit`: they must come before Qt's.
#include <vtkSMPTools.h>

#include "TRawData.h"

#include "ErrorReporting.h"
#include "PlannerGlobals.h"
#include "TSculptSurface.h"
#include "VolumeMessages.h"
#include "VoxelMedian.h"

#include <QCoreApplication>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

using vl::volume::ShowVolumeWarning;

namespace {

// A ray whose dominant component is not above this is not walked.
constexpr double kMinComponent = 1e-6;
// The largest median kernel whose element count fits the filter's counter.
constexpr int kMaxMedianKernel = 1290;

// Bytes of the mask one worker clears at a time.
constexpr vtkIdType kClearChunk = 1 << 20;

const char* const kFilterMemoryText = "Not enough memory for filtering.";

short ClampToShort(double v) {
  return static_cast<short>(std::clamp(v, double(SHRT_MIN), double(SHRT_MAX)));
}

bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// The two axes other than the dominant one, the lower-numbered first.
void OtherAxes(int axis, int& first, int& second) {
  first = axis == 0 ? 1 : 0;
  second = axis == 2 ? 1 : 2;
}

// count bytes of zeros (at least one).  Fresh memory from calloc is cleared already, and pages the
// marks never touch are never touched.  A large block asks for huge pages: the first touch of a
// 100 MB mask then costs about fifty page faults instead of twenty-five thousand (a quarter of
// the marking time).  Null when the memory is not there.
unsigned char* AllocateClearedBytes(std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(std::calloc(std::max<std::size_t>(count, 1), 1));
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (bytes && count >= 2 * kHugePage) {
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t aligned = (start + kPage - 1) & ~(kPage - 1);
    // Only a hint: a kernel that does not take it changes nothing.
    madvise(reinterpret_cast<void*>(aligned), count - (aligned - start), MADV_HUGEPAGE);
  }
#endif
  return bytes;
}

// The block of neighbours a visited voxel is marked with, by ray thickness.
struct Stencil {
  enum Kind { kThin, kThree, kBlock } kind = kBlock;
  int span = 0;  // kBlock: neighbours k = 0 .. span - 1 on each axis (before the volume limit)

  explicit Stencil(double thickness) {
    if (thickness == 1.0) {
      kind = kThin;
    } else if (thickness == 2.0) {
      kind = kThree;
    } else if (thickness + 1.0 > 0.0) {
      // u + k < u + t + 1 for k = 0 .. ceil(t + 1) - 1.
      span = static_cast<int>(std::min(std::ceil(thickness + 1.0), double(INT_MAX / 2)));
    }
  }
};

// Sets the planner's processing state to 2 while a filter runs, and to 0 afterwards.
class ProcessingState {
 public:
  ProcessingState() { PlannerProcessingState = 2; }
  ~ProcessingState() { PlannerProcessingState = 0; }
  ProcessingState(const ProcessingState&) = delete;
  ProcessingState& operator=(const ProcessingState&) = delete;
};

}  // namespace

// ---- allocation ------------------------------------------------------------------------------

void TRawData::SetAllocationGuard(AllocationGuard guard) { allocationGuard = std::move(guard); }

bool TRawData::EditAllocationAllowed(std::size_t bytes) const {
  return !allocationGuard || allocationGuard(bytes);
}

// ---- sculpt mask -----------------------------------------------------------------------------

int TRawData::PrepareSculptMask() {
  const std::size_t count = static_cast<std::size_t>(std::max(voxelCount, 0));
  if (!sculptMask) {
    if (EditAllocationAllowed(count)) sculptMask.reset(AllocateClearedBytes(count));
    if (!sculptMask) {
      ShowVolumeWarning("Warning", "Not enough memory for sculpting!");
      return 0;
    }
    return 1;
  }
  unsigned char* mask = sculptMask.get();
  vtkSMPTools::For(0, static_cast<vtkIdType>(count), kClearChunk,
                   [mask](vtkIdType begin, vtkIdType end) {
                     std::memset(mask + begin, 0, static_cast<std::size_t>(end - begin));
                   });
  return 1;
}

unsigned char TRawData::GetSculptMaskByte(int i, int j, int k) const {
  if (!sculptMask) return 0;
  return sculptMask[i + static_cast<long>(j) * dims[0] + static_cast<long>(k) * sliceSize];
}

void TRawData::DropSculptMask() { sculptMask.reset(); }

bool TRawData::PrepareSculptRay(const double point[3], const double direction[3], int axis,
                                double component, int threadIndex, SculptRay& ray) const {
  if (!(component > kMinComponent) || axis < 0 || axis > 2 || !AllFinite(point, 3) ||
      !AllFinite(direction, 3) || !(std::fabs(direction[axis]) > kMinComponent)) {
    return false;
  }
  int o0, o1;
  OtherAxes(axis, o0, o1);
  const double da = direction[axis];
  const double slope[2] = {direction[o0] / da, direction[o1] / da};
  ray.intercept[0] = point[o0] - point[axis] / da * direction[o0];
  ray.intercept[1] = point[o1] - point[axis] / da * direction[o1];
  ray.first = 0;
  ray.last = dims[axis];

  // The steps at which the ray is inside the volume form one interval; the walk is cut to it,
  // widened by a step at each end so that rounding never drops a step the walk would take (the
  // walk still tests every step).
  const int other[2] = {o0, o1};
  for (int c = 0; c < 2 && ray.first < ray.last; ++c) {
    const double ic = ray.intercept[c];
    const double dim = dims[other[c]];
    if (slope[c] == 0.0) {
      if (!(ic >= 0.0 && ic < dim)) ray.last = ray.first;
      continue;
    }
    const double a = -ic / slope[c];
    const double b = (dim - ic) / slope[c];
    const double low = std::floor(std::min(a, b)) - 1.0;
    const double high = std::ceil(std::max(a, b)) + 1.0;
    if (low > ray.first) ray.first = static_cast<int>(std::min(low, double(ray.last)));
    if (high < ray.last) ray.last = static_cast<int>(std::max(high, double(ray.first)));
  }
  if (ray.first >= ray.last) return false;

  if (sculptObject && dims[axis] > 0) {
    // The ray's ends at g = 0 and g = dim, in model coordinates.
    const double dim = dims[axis];
    double start[3], end[3];
    start[axis] = 0.0;
    start[o0] = ray.intercept[0];
    start[o1] = ray.intercept[1];
    end[axis] = dim;
    end[o0] = dim * slope[0] + ray.intercept[0];
    end[o1] = dim * slope[1] + ray.intercept[1];
    VoxelToModel(start, start);
    VoxelToModel(end, end);
    double camera[3];
    sculptObject->GetCameraPosition(camera);
    // Which end the camera looks from: the sign of the ray vector against the camera as seen
    // from the ray's middle (the camera's absolute position would depend on where the model
    // origin lies).
    double side = 0.0;
    for (int i = 0; i < 3; ++i)
      side += (end[i] - start[i]) * (camera[i] - 0.5 * (start[i] + end[i]));
    double t = 0.0;
    if (side < 0.0) {
      // The camera looks from the start: walk from the surface to the far end.
      if (sculptObject->IntersectSegment(end, start, t, threadIndex)) {
        ray.first = std::max(ray.first,
                             static_cast<int>(std::trunc((1.0 - std::clamp(t, 0.0, 1.0)) * dim)));
      }
    } else if (sculptObject->IntersectSegment(start, end, t, threadIndex)) {
      ray.last = std::min(ray.last, static_cast<int>(std::trunc(std::clamp(t, 0.0, 1.0) * dim)));
    }
  }
  return ray.first < ray.last;
}

namespace {

// The target and geometry one walk of the rays goes with: the mask (marks of 1) or the voxels
// themselves (the cut's value).
template <class T>
struct MarkFrame {
  T* mask;
  T value;
  double slope0, slope1;
  int du, dv;
  long su, sv, sg;
  int span;
  int stepLow, stepHigh;
};

// A visited element only ever gets the one value; several workers may write the same element.
// Relaxed atomic stores make that free of data races at the cost of a plain store.
template <class T>
inline void Put(T* at, T value) {
  __atomic_store_n(at, value, __ATOMIC_RELAXED);
}

// Rays walked together, step by step: neighbouring rays mark the same few mask lines at one step.
// (One ray after the other would visit one line per slice, and slices lie a power of two apart:
// those lines compete for the same cache sets.)
constexpr std::size_t kRayGroup = 1024;

// The walk of the rays, with the neighbour rule fixed at compile time (the innermost loop).
template <Stencil::Kind kKind, class T>
void WalkRays(const TRawData::SculptRay* rays, std::size_t count, const MarkFrame<T>& f) {
  for (std::size_t r0 = 0; r0 < count; r0 += kRayGroup) {
    const std::size_t r1 = std::min(count, r0 + kRayGroup);
    int gFirst = f.stepHigh;
    int gLast = f.stepLow;
    for (std::size_t r = r0; r < r1; ++r) {
      gFirst = std::min(gFirst, rays[r].first);
      gLast = std::max(gLast, rays[r].last);
    }
    gFirst = std::max(gFirst, f.stepLow);
    gLast = std::min(gLast, f.stepHigh);
    for (int g = gFirst; g < gLast; ++g) {
      T* const plane = f.mask + g * f.sg;
      const double along0 = g * f.slope0;
      const double along1 = g * f.slope1;
      for (std::size_t r = r0; r < r1; ++r) {
        const TRawData::SculptRay& ray = rays[r];
        if (g < ray.first || g >= ray.last) continue;
        const double uf = along0 + ray.intercept[0];
        const double vf = along1 + ray.intercept[1];
        // Truncation toward zero is the floor here: a coordinate below 0 is outside.
        if (!(uf >= 0.0 && uf < f.du && vf >= 0.0 && vf < f.dv)) continue;
        const int u = static_cast<int>(uf);
        const int v = static_cast<int>(vf);
        T* at = plane + u * f.su + v * f.sv;
        if constexpr (kKind == Stencil::kThin) {
          Put(at, f.value);
          if (u < f.du - 1) Put(at + f.su, f.value);
          if (v < f.dv - 1) Put(at + f.sv, f.value);
        } else {
          // kThree: u .. u + 2 inside the volume; kBlock: below min(dim - 1, u + t + 1), so the
          // last index of an axis is never reached.
          const int nu =
              kKind == Stencil::kThree ? std::min(3, f.du - u) : std::min(f.span, f.du - 1 - u);
          const int nv =
              kKind == Stencil::kThree ? std::min(3, f.dv - v) : std::min(f.span, f.dv - 1 - v);
          for (int b = 0; b < nv; ++b) {
            for (int a = 0; a < nu; ++a) Put(at + a * f.su + b * f.sv, f.value);
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// Walks the rays over the steps firstStep <= g < lastStep, writing `value` into `target` (the
// mask or the voxels, laid out as the volume) at every visited element and its neighbours.
template <class T>
void WalkSculptRays(T* target, T value, const int dims[3], int sliceSize,
                    const TRawData::SculptRay* rays, std::size_t count, double thickness,
                    const double direction[3], int axis, int firstStep, int lastStep) {
  if (!target || !rays || axis < 0 || axis > 2 || !AllFinite(direction, 3) ||
      !(std::fabs(direction[axis]) > kMinComponent)) {
    return;
  }
  int o0, o1;
  OtherAxes(axis, o0, o1);
  const long stride[3] = {1, dims[0], sliceSize};
  const Stencil stencil(thickness);
  const MarkFrame<T> frame = {target,
                              value,
                              direction[o0] / direction[axis],
                              direction[o1] / direction[axis],
                              dims[o0],
                              dims[o1],
                              stride[o0],
                              stride[o1],
                              stride[axis],
                              stencil.span,
                              std::max(firstStep, 0),
                              std::min(lastStep, dims[axis])};
  switch (stencil.kind) {
    case Stencil::kThin:
      WalkRays<Stencil::kThin>(rays, count, frame);
      break;
    case Stencil::kThree:
      WalkRays<Stencil::kThree>(rays, count, frame);
      break;
    case Stencil::kBlock:
      WalkRays<Stencil::kBlock>(rays, count, frame);
      break;
  }
}

}  // namespace

void TRawData::MarkSculptRays(const SculptRay* rays, std::size_t count, double thickness,
                              const double direction[3], int axis, int firstStep, int lastStep) {
  WalkSculptRays<unsigned char>(sculptMask.get(), 1, dims, sliceSize, rays, count, thickness,
                                direction, axis, firstStep, lastStep);
}

void TRawData::CutSculptRays(const SculptRay* rays, std::size_t count, double thickness,
                             const double direction[3], int axis, int firstStep, int lastStep,
                             short value) {
  if (!buffer || voxelCount <= 0) return;
  WalkSculptRays<short>(buffer, value, dims, sliceSize, rays, count, thickness, direction, axis,
                        firstStep, lastStep);
}

void TRawData::EndSculptCut() {
  modified = 1;
  VoxelsChanged();
}

void TRawData::MarkSculptRay(const double point[3], double thickness, const double direction[3],
                             int axis, double component, int threadIndex) {
  if (!sculptMask) return;
  SculptRay ray;
  if (!PrepareSculptRay(point, direction, axis, component, threadIndex, ray)) return;
  MarkSculptRays(&ray, 1, thickness, direction, axis, 0, dims[axis]);
}

void TRawData::ApplySculptMask(bool invert, short value) {
  if (!sculptMask) return;
  if (buffer && voxelCount > 0) {
    const unsigned char* mask = sculptMask.get();
    short* voxels = buffer;
    const unsigned char written = invert ? 0 : 1;
    vtkSMPTools::For(0, static_cast<vtkIdType>(voxelCount), [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        // Written as a select so that the loop vectorises.
        voxels[i] = (mask[i] != 0) == (written != 0) ? value : voxels[i];
      }
    });
  }
  sculptMask.reset();
  modified = 1;
  VoxelsChanged();
}

// ---- box cut ---------------------------------------------------------------------------------

bool TRawData::CutOutsideBox(const double box[6]) {
  if (!box || !AllFinite(box, 6)) return false;
  if (!PrepareSculptMask()) return false;
  double low[3], high[3], scale[3];
  const double m = GetMinSpacing();
  for (int a = 0; a < 3; ++a) {
    low[a] = std::min(box[2 * a], box[2 * a + 1]);
    high[a] = std::max(box[2 * a], box[2 * a + 1]);
    scale[a] = spacing[a] / m;
  }
  const auto outside = [&](int a, int index) {
    const double model = index * scale[a];
    return model < low[a] || model > high[a];
  };
  unsigned char* mask = sculptMask.get();
  const int dx = dims[0];
  const int dy = dims[1];
  vtkSMPTools::For(0, static_cast<vtkIdType>(dims[2]), [&](vtkIdType kBegin, vtkIdType kEnd) {
    for (vtkIdType k = kBegin; k < kEnd; ++k) {
      const bool zOut = outside(2, static_cast<int>(k));
      for (int j = 0; j < dy; ++j) {
        const bool yzOut = zOut || outside(1, j);
        unsigned char* row = mask + k * sliceSize + static_cast<long>(j) * dx;
        for (int i = 0; i < dx; ++i) row[i] = (yzOut || outside(0, i)) ? 1 : 0;
      }
    }
  });
  ApplySculptMask(false, ClampToShort(scalarLow));
  return true;
}

// ---- filters ---------------------------------------------------------------------------------

bool TRawData::RunMedian(int n, const std::function<void(const short* median)>& apply) {
  const ProcessingState busy;
  try {
    if (!imageData || !buffer || voxelCount <= 0) return false;
    // The filter's output is the one large allocation.
    if (!EditAllocationAllowed(static_cast<std::size_t>(voxelCount) * sizeof(short))) {
      throw std::bad_alloc();
    }
    // The same voxels as vtkImageMedian3D with an n x n x n kernel, by selection instead of
    // sorted insertion (VoxelMedian.h).
    std::unique_ptr<short[]> median(new short[static_cast<std::size_t>(voxelCount)]);
    const int kernel[3] = {n, n, n};
    MedianFilterVoxels(buffer, median.get(), dims, kernel);
    apply(median.get());
  } catch (const std::exception& e) {
    CatchException(QCoreApplication::translate("TRawData", kFilterMemoryText), &e);
    return false;
  } catch (...) {
    CatchException(QCoreApplication::translate("TRawData", kFilterMemoryText));
    return false;
  }
  modified = 1;
  VoxelsChanged();
  return true;
}

bool TRawData::MedianFilter(int n) {
  if (n < 1 || n > kMaxMedianKernel) return false;
  return RunMedian(n, [this](const short* median) {
    std::memcpy(buffer, median, sizeof(short) * static_cast<std::size_t>(voxelCount));
  });
}

bool TRawData::SharpenFilter(double amount) {
  if (!std::isfinite(amount)) return false;
  return RunMedian(3, [this, amount](const short* median) {
    short* voxels = buffer;
    vtkSMPTools::For(0, static_cast<vtkIdType>(voxelCount), [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        const double v = voxels[i];
        // Limited to the 16-bit range: a bright edge must not wrap round to a dark value.
        voxels[i] = ClampToShort(std::trunc((v - median[i]) * amount + v));
      }
    });
  });
}

// ---- trimming --------------------------------------------------------------------------------

void TRawData::SetImplantShiftHandler(ImplantShiftHandler handler) {
  implantShift = std::move(handler);
}

int TRawData::TrimToBox(const int lower[3], const int upper[3]) {
  if (!lower || !upper || !buffer) return 0;
  int n[3];
  for (int a = 0; a < 3; ++a) {
    if (lower[a] < 0 || upper[a] > dims[a] || upper[a] <= lower[a]) return 0;
    n[a] = upper[a] - lower[a];
  }
  const long newSlice = static_cast<long>(n[0]) * n[1];
  const long newCount = newSlice * n[2];

  // Everything that can fail comes before the first change: a volume that cannot be trimmed
  // keeps its voxels, its offset and its implants where they were.
  std::unique_ptr<short[]> trimmed;
  if (EditAllocationAllowed(static_cast<std::size_t>(newCount) * sizeof(short))) {
    trimmed.reset(new (std::nothrow) short[static_cast<std::size_t>(newCount)]);
  }
  if (!trimmed) {
    ShowVolumeWarning(
        "Error", "Not enough memory for saving project file! Disable Trim Mode and try again!");
    return 0;
  }

  const short empty = ClampToShort(scalarLow);
  const short* source = buffer;
  short* target = trimmed.get();
  const int dx = dims[0];
  const long oldSlice = sliceSize;
  vtkSMPTools::For(0, static_cast<vtkIdType>(n[2]), [&](vtkIdType zBegin, vtkIdType zEnd) {
    for (vtkIdType z = zBegin; z < zEnd; ++z) {
      for (int y = 0; y < n[1]; ++y) {
        short* row = target + z * newSlice + static_cast<long>(y) * n[0];
        if (z == 0 || z == n[2] - 1 || y == 0 || y == n[1] - 1) {
          std::fill(row, row + n[0], empty);
          continue;
        }
        const short* from =
            source + (z + lower[2]) * oldSlice + static_cast<long>(y + lower[1]) * dx + lower[0];
        std::memcpy(row, from, sizeof(short) * static_cast<std::size_t>(n[0]));
        row[0] = empty;
        row[n[0] - 1] = empty;
      }
    }
  });

  const double m = GetMinSpacing();
  double shift[3];
  for (int a = 0; a < 3; ++a) shift[a] = -(lower[a] * spacing[a] / m);
  if (implantShift) implantShift(shift);
  for (int a = 0; a < 3; ++a) offset[a] += lower[a] * spacing[a];

  const bool hostHeld = bufferState == kHostBuffer;
  sculptMask.reset();  // sized for the old voxels
  reslice = nullptr;   // may have owned the old voxels
  TakeOwnBuffer(std::move(trimmed));
  std::copy(n, n + 3, dims);
  UpdateCounts();
  if (hostHeld) {
    bufferState = kOwnBufferHostHeld;
    ReleaseHostBuffer();
  }
  BuildImageData(0, nullptr);
  modified = 1;
  firstCopySaved = false;
  return 1;
}
