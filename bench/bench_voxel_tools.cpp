// The voxel tools on the generated 512 x 512 x 400 CBCT (the fixture generator's phantom sampled
// at the series' voxel centres, with its +-10 HU noise), each against its reference in the same
// run.  Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).
//  - PathTracker: the first march at "High Quality" (no subsampling) from one end of a nerve
//    canal to the other, window [8, 31], against itk::FastMarchingImageFilterBase with speed 1 in
//    the window and 1e-4 outside, stopping when it reaches the target (its speed image is made
//    beforehand).  `grid_MB_<quality>`: the engine's grid at each quality.
//  - BoneRemoval: "Highest Quality" growth from a mandible voxel, window [900, 3071], and the
//    four in-plane dilations, against itk::ConnectedThresholdImageFilter and four
//    itk::BinaryDilateImageFilter passes with a 3 x 3 x 1 box.  `mismatch`: cells where the
//    growth and ITK's region differ.
//  - ApplyMedian/k: the volume median with a k x k x k kernel against vtkImageMedian3D, on the
//    whole volume for k = 3 and on a slab of the volume's middle for k = 5 (64 slices) and
//    k = 8 (16 slices), VTK's insertion being too slow for the whole; ApplySharpen: the 3 x 3 x 3
//    median and the sharpening pass against vtkImageMedian3D and the same pass.  `identical`: 1
//    when every voxel agrees.
//  - SlicePreview/k: the dialog's preview median of the middle axial slice against
//    vtkImageMedian3D with a k x k x 1 kernel.

#include <itkBinaryDilateImageFilter.h>
#include <itkConnectedThresholdImageFilter.h>
#include <itkFastMarchingImageFilterBase.h>
#include <itkFastMarchingReachedTargetNodesStoppingCriterion.h>
#include <itkFlatStructuringElement.h>
#include <itkImage.h>
#include <itkImportImageFilter.h>

#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

// ITK's headers come before any Qt header: Qt's keyword macros break them.
#include "CbctPhantom.h"
#include "SeriesGeometry.h"
#include "TBoneRemovalEngine.h"
#include "TBoneRemovalRun.h"
#include "TFilterPreview.h"
#include "TFastMarchingGrid.h"
#include "TRawData.h"
#include "TVesselSegmentator.h"
#include "VoxelMedian.h"

#include "BenchTiming.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
namespace dg = vl::dicomgen;

const int kDims[3] = {benchtiming::Sized(512, 256), benchtiming::Sized(512, 256), benchtiming::Sized(400, 200)};

// Deterministic noise in [-10, 10] HU per voxel.
int Noise(int i, int j, int k) {
  // Unsigned products wrap without undefined behaviour, so the value depends on the voxel's
  // indices alone, whatever the thread count or the order in which slices are filled.
  uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u ^ uint32_t(k) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder is 0 to 20, so the result is -10 to 10. Voxel (0, 0, 0) hashes to 0 and gets
  // -10.
  return int(h % 21) - 10;
}

// Samples the phantom once and keeps it in two versions: the benchmarks look up structures in the
// clean voxels and run the filters on the noisy ones. The engines read `volume`, which is filled
// from `noisy`, while the ITK and VTK sides read `noisy` or a slab copied from it, so both sides
// see the same values.
struct Cbct {
  Cbct() : geometry(dg::SeriesGeometry::FieldOfView(kDims[0], kDims[1], kDims[2])) {
    const std::size_t count = std::size_t(kDims[0]) * kDims[1] * kDims[2];
    // Both arrays get their full size before the threads start: the workers then only write to
    // existing elements, and no reallocation can move the storage under them.
    clean.resize(count);
    noisy.resize(count);
    const dg::CbctPhantom phantom;
    // hardware_concurrency() may return 0 when the count is unknown; at least one worker must run
    // or the arrays would stay zero.
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      // `t` is captured by value because the loop goes on changing it while the thread runs. The
      // rest is captured by reference and outlives the threads, which are joined below.
      workers.emplace_back([&, t] {
        // Slices are dealt out in turn: with 8 threads, worker 3 fills slices 3, 11, 19 and so on.
        // No two workers share a slice, so the writes need no lock.
        for (int k = t; k < kDims[2]; k += threads)
          for (int j = 0; j < kDims[1]; ++j)
            for (int i = 0; i < kDims[0]; ++i) {
              // x runs fastest, then y, then z, the order that Index(), ITK and VTK use too. On a
              // 512 x 512 slice, voxel (1, 2, 3) is at 1 + 512 * (2 + 512 * 3) = 787457.
              const std::size_t index = i + std::size_t(kDims[0]) * (j + std::size_t(kDims[1]) * k);
              const int hu = phantom.Hu(geometry.Voxel(i, j, k));
              clean[index] = short(hu);
              noisy[index] = short(hu + Noise(i, j, k));
            }
      });
    }
    // All slices must be finished before `noisy` is copied into the volume, and a std::thread
    // destroyed while still joinable would end the program.
    for (std::thread& w : workers) w.join();
    const double spacing[3] = {geometry.columnSpacing, geometry.rowSpacing, geometry.sliceSpacing};
    volume = std::make_unique<TRawData>(nullptr, kDims, spacing, nullptr, nullptr, 0, 0);
    short* voxels = volume->AllocateOwnBuffer();
    std::copy(noisy.begin(), noisy.end(), voxels);
    volume->SetScalarRange(-1010, 2310);
    volume->BuildImageData(0, nullptr);
  }
  std::size_t Index(int i, int j, int k) const { return i + std::size_t(kDims[0]) * (j + std::size_t(kDims[1]) * k); }

  dg::SeriesGeometry geometry;
  std::vector<short> clean;  // noise-free, to find the structures
  std::vector<short> noisy;
  std::unique_ptr<TRawData> volume;
};

// The phantom is built at the first call and shared by the benchmarks after that. Each benchmark
// calls this, directly or through Slab(), before its timed functions, so the sampling is never
// part of a measured time.
Cbct& Data() {
  static Cbct data;
  return data;
}

// VTK's median of a raw x-fastest block, returned as a vector. When it is called inside a timed
// function, the wrapping of the input and the copy of the output count as part of the reference
// time.
std::vector<short> VtkMedian(const short* voxels, const int dims[3], const int kernel[3]) {
  const vtkIdType count = vtkIdType(dims[0]) * dims[1] * dims[2];
  vtkNew<vtkShortArray> scalars;
  // The last argument, 1, tells VTK not to free the memory, which stays the caller's. The array is
  // used in place without a copy; the const_cast is needed only for the signature, as the filter
  // reads its input and writes a separate output.
  scalars->SetArray(const_cast<short*>(voxels), count, 1);
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->GetPointData()->SetScalars(scalars);
  vtkNew<vtkImageMedian3D> median;
  median->SetInputData(image);
  median->SetKernelSize(kernel[0], kernel[1], kernel[2]);
  median->Update();
  const auto* out = static_cast<const short*>(median->GetOutput()->GetScalarPointer());
  // The output belongs to the filter, which goes away on return, so the voxels are copied out
  // here.
  return std::vector<short>(out, out + count);
}

// Wraps voxels as an ITK image without copying them. The `false` passed to SetImportPointer leaves
// ownership with the caller, so the buffer must outlive the returned image. Spacing is not set and
// stays at ITK's default of 1, so distances in the image are counted in voxels.
template <class Pixel>
typename itk::Image<Pixel, 3>::Pointer Import(const Pixel* voxels, const int dims[3]) {
  using Importer = itk::ImportImageFilter<Pixel, 3>;
  auto import = Importer::New();
  typename Importer::SizeType size;
  for (int a = 0; a < 3; ++a) size[a] = itk::SizeValueType(dims[a]);
  typename Importer::RegionType region;
  region.SetSize(size);
  import->SetRegion(region);
  import->SetImportPointer(const_cast<Pixel*>(voxels), size[0] * size[1] * size[2], false);
  import->Update();
  return import->GetOutput();
}

// ---- path tracker ------------------------------------------------------------------------------

void BM_PathTracker(benchmark::State& state) {
  Cbct& data = Data();
  constexpr int left = 8, right = 31;
  // One canal (patient's right, x < 0): its voxels farthest apart along y.
  int seed[3] = {-1, -1, -1}, target[3] = {-1, -1, -1};
  // Start values beyond any coordinate in the volume make the first nerve voxel set both the seed
  // and the target.
  double minY = 1e9, maxY = -1e9;
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0] / 2; ++i) {
        // The exact comparison works only on the clean voxels; the noise would change most of the
        // canal's values.
        if (data.clean[data.Index(i, j, k)] != dg::hu::kNerve) continue;
        const double y = data.geometry.Voxel(i, j, k).y;
        // The strict comparison keeps the first voxel found when several share the lowest y; the
        // next line does the same for the highest.
        if (y < minY) minY = y, seed[0] = i, seed[1] = j, seed[2] = k;
        if (y > maxY) maxY = y, target[0] = i, target[1] = j, target[2] = k;
      }
  // Seed and target are set together by the first nerve voxel, so testing the seed covers both.
  if (seed[0] < 0) {
    state.SkipWithError("no nerve canal in the phantom");
    return;
  }
  std::vector<float> speed(data.noisy.size());
  // Both window bounds are inclusive. The speed outside is small but not zero, so the front can
  // still cross a gap in the canal, at a cost of 1 / 1e-4 = 10000 per voxel against 1 inside the
  // window.
  for (std::size_t c = 0; c < speed.size(); ++c)
    speed[c] = (data.noisy[c] >= left && data.noisy[c] <= right) ? 1.0f : 1e-4f;
  using SpeedImage = itk::Image<float, 3>;
  // The image refers to the memory of `speed`, which must be neither resized nor freed while the
  // marcher uses it.
  SpeedImage::Pointer speedImage = Import<float>(speed.data(), kDims);

  // Written by each run of our side and read after the loop, so the counters describe the last
  // run.
  int result = 0, points = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        // The engine is made anew in each run and inside the clock, so its set-up counts as part
        // of the time.
        TVesselSegmentator engine(data.volume.get(), 1, 1, left, right);
        engine.SetSeed(seed[0], seed[1], seed[2]);
        const double end[3] = {double(target[0]), double(target[1]), double(target[2])};
        engine.SetTarget(end);
        result = engine.ExecuteMarch(2);
        points = engine.pathCount;
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        using Marcher = itk::FastMarchingImageFilterBase<SpeedImage, SpeedImage>;
        using Criterion = itk::FastMarchingReachedTargetNodesStoppingCriterion<SpeedImage, SpeedImage>;
        // A new filter is needed for each run: a second Update() on an unchanged ITK filter does
        // no work and would time nothing.
        auto marcher = Marcher::New();
        marcher->SetInput(speedImage);
        auto trial = Marcher::NodePairContainerType::New();
        Marcher::NodeType node;
        for (int a = 0; a < 3; ++a) node[a] = seed[a];
        // The seed starts with arrival time 0, and the front spreads from it.
        trial->push_back(Marcher::NodePairType(node, 0.0f));
        marcher->SetTrialPoints(trial);
        auto criterion = Criterion::New();
        criterion->SetTargetCondition(Criterion::TargetConditionEnum::OneTarget);
        Marcher::NodeType goal;
        for (int a = 0; a < 3; ++a) goal[a] = target[a];
        criterion->SetTargetNodes(std::vector<Marcher::NodeType>{goal});
        marcher->SetStoppingCriterion(criterion);
        marcher->Update();
        return Seconds(t0, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["reached"] = result == 1 ? 1 : 0;
  state.counters["points"] = points;
  // Each pair divides the in-plane sizes (x and y) and the slice count, in the order of `names`.
  // For 512 x 512 x 400 that gives 104857600, 52428800 and 26214400 cells.
  const int factors[3][2] = {{1, 1}, {1, 2}, {2, 1}};
  const char* names[3] = {"grid_MB_high", "grid_MB_normal", "grid_MB_performance"};
  for (int q = 0; q < 3; ++q) {
    const double cells = double(kDims[0] / factors[q][0]) * (kDims[1] / factors[q][0]) * (kDims[2] / factors[q][1]);
    state.counters[names[q]] = cells * sizeof(MarchCell) / 1e6;
  }
}
// With manual time the library reports the seconds handed to it, not the length of the whole loop,
// which runs both sides.
BENCHMARK(BM_PathTracker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

// ---- bone removal ------------------------------------------------------------------------------

void BM_BoneRemoval(benchmark::State& state) {
  Cbct& data = Data();
  constexpr int left = 900, right = 3071, passes = 4;
  // A cortical voxel of the mandible, on the slice nearest its centre line.
  int seed[3] = {-1, -1, -1};
  int k = 0;
  // Finds the slice by its z at column and row 0. On a tie the strict comparison keeps the lower
  // slice.
  double best = 1e9;
  for (int z = 0; z < kDims[2]; ++z) {
    const double d = std::abs(data.geometry.Voxel(0, 0, z).z - dg::CbctPhantom::kMandibleZ);
    if (d < best) best = d, k = z;
  }
  // The break leaves only the inner loop; the test of seed[0] in this condition ends the outer
  // one. The search covers only the upper half of the columns.
  for (int j = 0; j < kDims[1] && seed[0] < 0; ++j)
    for (int i = kDims[0] / 2; i < kDims[0]; ++i)
      if (data.clean[data.Index(i, j, k)] == dg::hu::kCorticalBone) {
        seed[0] = i, seed[1] = j, seed[2] = k;
        break;
      }
  if (seed[0] < 0) {
    state.SkipWithError("no mandible voxel in the phantom");
    return;
  }
  using Image = itk::Image<short, 3>;
  using Mask = itk::Image<unsigned char, 3>;
  Image::Pointer image = Import<short>(data.noisy.data(), kDims);
  const int strides[3] = {1, 1, 1};
  std::unique_ptr<TBoneRemovalEngine> engine;
  Mask::Pointer grown;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        // The previous run's engine is freed before the clock starts, so its release is not timed.
        engine.reset();
        const auto t0 = Clock::now();
        engine = std::make_unique<TBoneRemovalEngine>(data.volume.get(), nullptr, left, right, strides);
        engine->AddSeed(seed[0], seed[1], seed[2]);
        engine->Grow();
        for (int p = 0; p < passes; ++p) engine->DilateInPlane();
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        using Grower = itk::ConnectedThresholdImageFilter<Image, Mask>;
        auto grower = Grower::New();
        grower->SetInput(image);
        grower->SetLower(left);
        grower->SetUpper(right);
        // The mask value 1 must agree with the foreground value of the dilations and with the
        // comparison that counts `mismatch`.
        grower->SetReplaceValue(1);
        // Only voxels sharing a face are joined, so regions touching at an edge or corner stay
        // apart. A growth with another neighbour rule would show up in `mismatch`.
        grower->SetConnectivity(Grower::FaceConnectivity);
        Image::IndexType index;
        for (int a = 0; a < 3; ++a) index[a] = seed[a];
        grower->SetSeed(index);
        grower->Update();
        grown = grower->GetOutput();
        // Detaches the mask from its filter, so that it stands alone as the dilations' input and
        // can still be read after the timed runs.
        grown->DisconnectPipeline();
        using Kernel = itk::FlatStructuringElement<3>;
        Kernel::RadiusType radius;
        // A radius of 1 gives a width of 3, and 0 in z keeps the dilation within the slice. Four
        // passes turn a lone voxel into a 9 x 9 square.
        radius[0] = 1, radius[1] = 1, radius[2] = 0;
        const Kernel box = Kernel::Box(radius);
        Mask::Pointer current = grown;
        for (int p = 0; p < passes; ++p) {
          auto dilate = itk::BinaryDilateImageFilter<Mask, Mask, Kernel>::New();
          dilate->SetInput(current);
          dilate->SetKernel(box);
          dilate->SetForegroundValue(1);
          dilate->Update();
          // Each pass writes a new image that feeds the next one. `grown` still points to the
          // undilated mask, which the comparison below needs.
          current = dilate->GetOutput();
          current->DisconnectPipeline();
        }
        return Seconds(t0, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // The growth alone against ITK's region.
  TBoneRemovalEngine check(data.volume.get(), nullptr, left, right, strides);
  // A fresh engine is grown here because the timed one has already been dilated and no longer
  // holds the bare growth.
  check.AddSeed(seed[0], seed[1], seed[2]);
  const int cells = check.Grow() + 1;
  // Counts cells in either direction: grown by ours but not by ITK, or by ITK but not by ours.
  // Both masks are walked with the same flat index.
  std::size_t mismatch = 0;
  const unsigned char* itkMask = grown->GetBufferPointer();
  for (std::size_t c = 0; c < data.noisy.size(); ++c)
    mismatch += (check.GetMask()[c] == TBoneRemovalEngine::kGrown) != (itkMask[c] == 1) ? 1 : 0;
  state.counters["mismatch"] = double(mismatch);
  state.counters["grown_cells"] = cells;
}
BENCHMARK(BM_BoneRemoval)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

// ---- the filter's Apply -------------------------------------------------------------------------

// The middle `slices` slices of the volume (all for 0).
std::vector<short> Slab(int slices, int dims[3]) {
  const Cbct& data = Data();
  dims[0] = kDims[0], dims[1] = kDims[1], dims[2] = slices > 0 ? slices : kDims[2];
  // Of 400 slices, 64 start at (400 - 64) / 2 = 168 and end at 231; a single slice is number 199,
  // the half being dropped. `slices` must not exceed the volume's count, or the start would be
  // negative.
  const int first = (kDims[2] - dims[2]) / 2;
  const std::size_t slice = std::size_t(kDims[0]) * kDims[1];
  return std::vector<short>(data.noisy.begin() + first * slice, data.noisy.begin() + (first + dims[2]) * slice);
}

// Moves a voxel away from its median by `amount` times their difference: 100 with median 90 and
// amount 1 becomes 110. The difference is taken in int, so it cannot overflow a short. The result
// is cut toward zero, and clamped before the cast because converting an out-of-range double is
// undefined: 32000 with median -1000 gives 65000, stored as 32767.
short Sharpened(short v, short median, double amount) {
  const double s = std::trunc((v - median) * amount + double(v));
  return short(std::clamp(s, double(std::numeric_limits<short>::min()), double(std::numeric_limits<short>::max())));
}

// Shared body of the two Apply benchmarks. Both sides get the same slab, so the slab's cut ends
// have the same missing neighbours for both and the outputs can be compared voxel by voxel.
void RunApply(benchmark::State& state, int k, int slices, bool sharpen) {
  int dims[3];
  const std::vector<short> input = Slab(slices, dims);
  const int kernel[3] = {k, k, k};
  constexpr double amount = 1.0;
  std::vector<short> ours(input.size()), reference;
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        MedianFilterVoxels(input.data(), ours.data(), dims, kernel);
        // Sharpening in place is possible because each voxel needs only its own median, read
        // before it is overwritten, and the untouched input.
        if (sharpen)
          for (std::size_t c = 0; c < ours.size(); ++c) ours[c] = Sharpened(input[c], ours[c], amount);
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        reference = VtkMedian(input.data(), dims, kernel);
        if (sharpen)
          for (std::size_t c = 0; c < reference.size(); ++c) reference[c] = Sharpened(input[c], reference[c], amount);
        return Seconds(t0, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  // Compares the results of the last run, in size and in every voxel.
  state.counters["identical"] = ours == reference ? 1 : 0;
  state.counters["slices"] = dims[2];
}

void BM_ApplyMedian(benchmark::State& state) {
  const int k = int(state.range(0));
  // A kernel size other than 3 or 5 falls to the 16-slice slab, so a new Arg needs its own case if
  // it should run on more.
  RunApply(state, k, k == 3 ? 0 : (k == 5 ? 64 : 16), false);
}
BENCHMARK(BM_ApplyMedian)->Arg(3)->Arg(5)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(2));

void BM_ApplySharpen(benchmark::State& state) { RunApply(state, 3, 0, true); }
BENCHMARK(BM_ApplySharpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(2));

// ---- the slice preview ----------------------------------------------------------------------------

void BM_SlicePreview(benchmark::State& state) {
  const int k = int(state.range(0));
  int dims[3];
  // One slice, so dims[2] comes back as 1 and the block suits both the 2D filter and VTK's k x k x
  // 1 kernel.
  const std::vector<short> all = Slab(1, dims);
  const int kernel[3] = {k, k, 1};
  std::vector<short> ours, reference;
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        ours = FilterSlice(all, dims[0], dims[1], FilterKind::Median, k);
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        reference = VtkMedian(all.data(), dims, kernel);
        return Seconds(t0, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["identical"] = ours == reference ? 1 : 0;
}
// From 2 to 8 in steps of 3: kernels of 2, 5 and 8. The even sizes have no centre voxel, so
// `identical` also checks that both sides place such a window alike.
BENCHMARK(BM_SlicePreview)->DenseRange(2, 8, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));

}  // namespace

BENCHMARK_MAIN();
