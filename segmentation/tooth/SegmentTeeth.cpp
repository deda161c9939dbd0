/*
 * Turns a CT volume, a box and two seed lists into one smoothed 16-bit mask per connected
 * component. SegmentTeeth resets the output, calls Run and turns an exception into an error text.
 * Run takes the data through a coarse grid, a random walk, a finer thresholded grid and a
 * component labelling, then cuts the components out. The same kernel smooths the whole mask first
 * and each cut-out later. Large intermediate images are released once the next stage has its own
 * data.
 */
#include "SegmentTeeth.h"

#include "ByteSpinLock.h"
#include "Images3D_F.h"
#include "RandomWalkSegmentation.h"
#include "ToothCoarseGrid.h"
#include "ToothComponentLabels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>

#include <vtkImageResample.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkSMPTools.h>

// Qt's keyword macros (emit) after TBB's headers, which use the word.
#include <QElapsedTimer>
#include <QtDebug>

namespace {

void Timing(const char* line, const QElapsedTimer& clock) { qDebug(line, double(float(clock.elapsed()) * 0.001f)); }

// x runs fastest, then y, then z. The factors are widened before multiplying so that a large grid
// does not overflow int.
std::size_t Offset(const int dims[3], int x, int y, int z) {
  return std::size_t(x) + std::size_t(y) * std::size_t(dims[0]) + std::size_t(z) * std::size_t(dims[0]) * std::size_t(dims[1]);
}

// Three one-dimensional passes (x, y, z) of the kernel over `values`, each reading a copy taken
// before it; the kernel is cut off at the borders, not renormalised.  Sums in float, stored as T
// (truncated toward zero for integers).
template <typename T>
void SmoothSeparable(T* values, const int dims[3], const std::vector<float>& kernel) {
  const int r = int(kernel.size()) > 1 ? int((kernel.size() - 1) / 2) : 0;
  const std::size_t count = std::size_t(dims[0]) * std::size_t(dims[1]) * std::size_t(dims[2]);
  std::vector<T> copy(values, values + count);
  const std::size_t strides[3] = {1, std::size_t(dims[0]), std::size_t(dims[0]) * std::size_t(dims[1])};
  for (int axis = 0; axis < 3; ++axis) {
    const int n = dims[axis];
    const std::size_t stride = strides[axis];
    // Threads write only their own slices of values and read only copy, so the z pass can reach
    // into neighbouring slices without a lock.
    vtkSMPTools::For(0, dims[2], 1, [&](vtkIdType first, vtkIdType last) {
      for (int z = int(first); z < int(last); ++z)
        for (int y = 0; y < dims[1]; ++y)
          for (int x = 0; x < dims[0]; ++x) {
            const int c = axis == 0 ? x : axis == 1 ? y : z;
            const std::size_t p = Offset(dims, x, y, z);
            float sum = 0.f;
            // The reach shrinks near a border: with r = 4, n = 20 and c = 1, j runs from -1 to 4.
            // The missing taps count as zeros, so values fade towards the image edge.
            for (int j = -std::min(r, c); j <= std::min(r, n - c - 1); ++j)
              sum += float(copy[std::size_t(std::ptrdiff_t(p) + std::ptrdiff_t(j) * std::ptrdiff_t(stride))]) * kernel[std::size_t(j + r)];
            values[p] = static_cast<T>(sum);
          }
    });
    // The next axis must read the finished result of this one; a stale copy would discard this
    // pass.
    std::copy(values, values + count, copy.begin());
  }
}

// Inclusive voxel bounds. They start inverted, so the first Widen sets both corners.
struct Region {
  int lo[3] = {INT_MAX, INT_MAX, INT_MAX};
  int hi[3] = {INT_MIN, INT_MIN, INT_MIN};
  void Widen(int x, int y, int z) {
    const int v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v[i]);
      hi[i] = std::max(hi[i], v[i]);
    }
  }
};

void Run(vtkImageData* volume, const double box[6], const std::vector<VoxelTriple>& toothSeeds,
         const std::vector<VoxelTriple>& backgroundSeeds, const ToothRunSettings& settings,
         const QElapsedTimer& clock, ToothRunOutput& output) {
  // 1-5: the coarse grid and its seeds.
  ToothCoarseGrid grid = MakeToothCoarseGrid(volume, box, toothSeeds, backgroundSeeds, settings);
  // Without a grid the output stays as SegmentTeeth reset it: no teeth and no error.
  if (!grid.image) return;
  const int r[3] = {grid.dims[0], grid.dims[1], grid.dims[2]};
  const double rs[3] = {grid.spacing[0], grid.spacing[1], grid.spacing[2]};
  const float intervals = ToothCoarseIntervals(settings);

  // 6-7: the walker's probabilities back into a VTK image over the coarse grid.
  auto probability = vtkSmartPointer<vtkImageData>::New();
  {
    const std::shared_ptr<Images3D_F> p = RandomWalkSegmentation(grid.image, grid.teeth, grid.background);
    probability->SetDimensions(r);
    probability->SetSpacing(rs[0], rs[1], rs[2]);
    probability->SetOrigin(grid.origin);
    // Lets go of the coarse image and seeds before the next allocation. The dimensions, spacing
    // and origin had to be copied out first.
    grid = ToothCoarseGrid();
    probability->AllocateScalars(VTK_FLOAT, 1);
    float* dst = static_cast<float*>(probability->GetScalarPointer());
    vtkSMPTools::For(0, r[2], 1, [&](vtkIdType first, vtkIdType last) {
      for (int z = int(first); z < int(last); ++z)
        for (int y = 0; y < r[1]; ++y)
          for (int x = 0; x < r[0]; ++x) dst[Offset(r, x, y, z)] = p->At(x, y, z);
    });
  }

  // 8-9: the fine grid, about 1.3 N intervals on every axis, thresholded at one half.
  vtkSmartPointer<vtkImageData> mask;
  {
    vtkNew<vtkImageResample> resample;
    resample->SetInputData(probability);
    // Each axis gets its own spacing, so the fine grid is generally not isotropic. With 100
    // intervals, an axis of 101 voxels gets 100 / 130 = 0.77 of the coarse spacing and one of 51
    // voxels gets 0.38. A single-voxel axis keeps its spacing, since the formula would give 0.
    for (int i = 0; i < 3; ++i)
      resample->SetAxisOutputSpacing(i, r[i] > 1 ? double(r[i] - 1) / (1.3 * double(intervals)) * rs[i] : rs[i]);
    resample->SetInterpolationModeToLinear();
    vtkNew<vtkImageThreshold> threshold;
    threshold->SetInputConnection(resample->GetOutputPort());
    threshold->ThresholdByUpper(0.5);
    threshold->SetInValue(255);
    threshold->SetOutValue(0);
    threshold->ReplaceInOn();
    threshold->ReplaceOutOn();
    // Float keeps the smoothing below from truncating after each pass.
    threshold->SetOutputScalarTypeToFloat();
    threshold->Update();
    mask = threshold->GetOutput();
  }
  probability = nullptr;
  int f[3];
  mask->GetDimensions(f);
  const std::size_t fineCount = std::size_t(f[0]) * std::size_t(f[1]) * std::size_t(f[2]);

  // 10-12: smoothed, binarised at 112 of 255, as 16-bit.
  const std::vector<float> kernel = ToothSmoothingKernel(settings.smoothing);
  auto binary = vtkSmartPointer<vtkImageData>::New();
  binary->SetDimensions(f);
  binary->SetSpacing(mask->GetSpacing());
  binary->SetOrigin(mask->GetOrigin());
  binary->AllocateScalars(VTK_SHORT, 1);
  {
    float* m = static_cast<float*>(mask->GetScalarPointer());
    SmoothSeparable(m, f, kernel);
    short* b = static_cast<short*>(binary->GetScalarPointer());
    // 112 is 44 percent of 255, so a voxel stays when a little under half of its weighted
    // neighbourhood is inside.
    for (std::size_t i = 0; i < fineCount; ++i) b[i] = m[i] >= 112.f ? 255 : 0;
  }
  mask = nullptr;

  // 13: components of 100 voxels or more, largest first.
  const ToothComponents components = LabelToothComponents(binary, 100);
  binary = nullptr;
  Timing("Relabel 0 %f", clock);
  const int teeth = components.count;
  const std::size_t toothCount = static_cast<std::size_t>(teeth);
  const double* ls = components.labels->GetSpacing();
  const double* lorigin = components.labels->GetOrigin();
  const int* labels = static_cast<const int*>(components.labels->GetScalarPointer());

  // 14: each component's bounding box: per slice range first, then merged under its lock.
  std::vector<Region> regions(toothCount);
  std::unique_ptr<std::atomic<std::uint8_t>[]> regionLocks(new std::atomic<std::uint8_t>[toothCount]);
  for (std::size_t t = 0; t < toothCount; ++t) regionLocks[t].store(0);
  vtkSMPTools::For(0, f[2], 1, [&](vtkIdType first, vtkIdType last) {
    // Collecting per range first means a lock is taken at most once per component and range, not
    // per voxel.
    std::vector<Region> local(toothCount);
    std::vector<bool> touched(toothCount, false);
    for (int z = int(first); z < int(last); ++z)
      for (int y = 0; y < f[1]; ++y)
        for (int x = 0; x < f[0]; ++x) {
          const int b = labels[Offset(f, x, y, z)];
          // Label b uses slot b - 1; background and dropped components are 0 and have no slot.
          if (b <= 0 || b > teeth) continue;
          local[std::size_t(b - 1)].Widen(x, y, z);
          touched[std::size_t(b - 1)] = true;
        }
    for (std::size_t t = 0; t < local.size(); ++t) {
      // An untouched box is still inverted; merging its INT_MAX and INT_MIN corners would stretch
      // the shared one over the whole int range.
      if (!touched[t]) continue;
      const ByteSpinGuard guard(regionLocks[t]);
      regions[t].Widen(local[t].lo[0], local[t].lo[1], local[t].lo[2]);
      regions[t].Widen(local[t].hi[0], local[t].hi[1], local[t].hi[2]);
    }
  });
  Timing("Relabel 1 %f", clock);

  // 15: one 16-bit image per component with a 2 mm margin.
  std::vector<vtkSmartPointer<vtkImageData>> masks(toothCount);
  std::vector<std::array<int, 3>> margins(toothCount);
  std::vector<std::array<int, 3>> toothDims(toothCount);
  std::vector<short*> toothValues(toothCount);
  for (std::size_t t = 0; t < masks.size(); ++t) {
    const Region& region = regions[t];
    auto tooth = vtkSmartPointer<vtkImageData>::New();
    int dims[3];
    for (int i = 0; i < 3; ++i) {
      // Truncated to whole voxels: a spacing of 0.3 mm gives 6, or 1.8 mm.
      margins[t][std::size_t(i)] = int(2.0 / ls[i]);
      dims[i] = region.hi[i] - region.lo[i] + 2 * margins[t][std::size_t(i)] + 1;
      toothDims[t][std::size_t(i)] = dims[i];
    }
    tooth->SetDimensions(dims);
    tooth->SetSpacing(ls[0], ls[1], ls[2]);
    // Shifts the origin so that the cut-out keeps its place in the label image's space.
    tooth->SetOrigin((region.lo[0] - margins[t][0]) * ls[0] + lorigin[0], (region.lo[1] - margins[t][1]) * ls[1] + lorigin[1],
                     (region.lo[2] - margins[t][2]) * ls[2] + lorigin[2]);
    tooth->AllocateScalars(VTK_SHORT, 1);
    short* values = static_cast<short*>(tooth->GetScalarPointer());
    // AllocateScalars does not clear the memory, and the pass below writes only the 255s.
    std::fill(values, values + std::size_t(dims[0]) * std::size_t(dims[1]) * std::size_t(dims[2]), short(0));
    toothValues[t] = values;
    masks[t] = tooth;
  }
  // One pass fills all the teeth. A voxel has one label and so one target, which lets the threads
  // write without a lock.
  vtkSMPTools::For(0, f[2], 1, [&](vtkIdType first, vtkIdType last) {
    for (int z = int(first); z < int(last); ++z)
      for (int y = 0; y < f[1]; ++y)
        for (int x = 0; x < f[0]; ++x) {
          const int b = labels[Offset(f, x, y, z)];
          if (b <= 0 || b > teeth) continue;
          const std::size_t t = std::size_t(b - 1);
          const auto& m = margins[t];
          const Region& region = regions[t];
          toothValues[t][Offset(toothDims[t].data(), x - region.lo[0] + m[0], y - region.lo[1] + m[1], z - region.lo[2] + m[2])] = 255;
        }
  });
  Timing("Relabel 3 %f", clock);

  // 16: each tooth smoothed once more on its own values, not binarised again.
  for (std::size_t t = 0; t < masks.size(); ++t) SmoothSeparable(toothValues[t], toothDims[t].data(), kernel);
  Timing("Relabel 4 %f", clock);

  output.masks = std::move(masks);
  output.toothCount = int(output.masks.size());
}

}  // namespace

// The cast truncates toward zero, so the half is added with the sign of v: -2.5 becomes -3 and
// -2.4 becomes -2. The result must fit an int.
int ToothNearestInt(double v) { return int(v + (v < 0 ? -0.5 : 0.5)); }

float ToothCoarseIntervals(const ToothRunSettings& settings) {
  const float span = settings.qualityMaximum - settings.qualityMinimum;
  // A degenerate range has no place in it: the coarsest grid.  A value outside its range (or not
  // a number) would ask for a grid of no or unbounded size: it is held to the range.
  float t = span > 0.f ? (settings.quality - settings.qualityMinimum) / span : 0.f;
  // Infinity goes to 0 here, not to 1, so it yields 50 intervals.
  t = std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 0.f;
  return 50.f + 150.f * t;
}

std::vector<float> ToothSmoothingKernel(float smoothing) {
  // Without smoothing sigma is 0 and every tap 0/0: the identity kernel instead.
  if (!(smoothing > 0.f)) return {1.f};
  // A smoothing of 4 gives radius 4, 9 taps and sigma 1.33, so the outermost taps lie three sigma
  // out, at exp(-4.5) = 0.011 before scaling.
  const int radius = int(smoothing);
  const int taps = int(2.f * smoothing + 1.f);
  const double sigma = double(smoothing) / 3.0;
  std::vector<float> kernel(static_cast<std::size_t>(taps));
  float sum = 0.f;
  for (int i = 0; i < taps; ++i) {
    const double exponent = -double(i - radius) * double(i - radius) / (2.0 * sigma * sigma);
    kernel[std::size_t(i)] = std::exp(float(exponent));
    sum += kernel[std::size_t(i)];
  }
  for (float& k : kernel) k /= sum;
  return kernel;
}

// The handlers run from specific to general: bad_alloc is itself a std::exception and would lose
// its own message if caught second.
void SegmentTeeth(vtkImageData* volume, const double box[6], const std::vector<VoxelTriple>& toothSeeds,
                  const std::vector<VoxelTriple>& backgroundSeeds, const ToothRunSettings& settings,
                  const QElapsedTimer& clock, ToothRunOutput& output) {
  output = ToothRunOutput();
  // The run hands over all its teeth or none: a failure part-way would leave a count above the
  // masks made.
  try {
    Run(volume, box, toothSeeds, backgroundSeeds, settings, clock, output);
  } catch (const std::bad_alloc&) {
    output = ToothRunOutput();
    output.error = "Not enough memory to segment the teeth in this box.";
  } catch (const std::exception& e) {
    output = ToothRunOutput();
    output.error = e.what();
  } catch (...) {
    output = ToothRunOutput();
    output.error = "The tooth segmentation failed.";
  }
}
