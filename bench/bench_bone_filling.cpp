// The bone filling against the ITK chain of its steps, and its h-minima fill against ITK's.
//
// BM_FillBonesVsItkChain: ours is FillBones on a 400^3 working grid (0.25 mm, 64 M voxels) of
// eight hollow bones with their cavities; the reference runs the ITK filters that do the same
// steps on the same volume: the signed Maurer distance map of the bone mask and of the far
// background, two h-minima fills, the morphological watershed from the markers' components and
// Danielsson's Voronoi map for the nearest bone.  Peak resident memory of both sides is reported
// (`ours_peak_mb`, `reference_peak_mb`).
// BM_HMinimaFillVsItk: HMinimaFill (h = 75, face connectivity) against itk::HMinimaImageFilter on
// a smoothed random int16 relief of 64 M voxels.
// Counter `ratio` is ours / reference of the median times; the aim is at or below 1.0.

#include <benchmark/benchmark.h>

#include <itkConnectedComponentImageFilter.h>
#include <itkDanielssonDistanceMapImageFilter.h>
#include <itkHMinimaImageFilter.h>
#include <itkImage.h>
#include <itkMorphologicalWatershedFromMarkersImageFilter.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>
#include <itkSubtractImageFilter.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "FillBones.h"
#include "HMinimaFill.h"

namespace {

using ShortImage = itk::Image<std::int16_t, 3>;
using ByteImage = itk::Image<std::uint8_t, 3>;
using FloatImage = itk::Image<float, 3>;  // ITK 5 keeps signed distance maps in floating point
using LabelImage = itk::Image<std::uint32_t, 3>;

template <typename Image, typename T>
typename Image::Pointer ToItk(const std::vector<T>& values, int n, double spacing) {
  auto image = Image::New();
  typename Image::SizeType size;
  size.Fill(std::size_t(n));
  image->SetRegions(typename Image::RegionType(size));
  image->SetSpacing(spacing);
  image->Allocate();
  std::memcpy(image->GetBufferPointer(), values.data(), values.size() * sizeof(T));
  return image;
}

struct Phantom {
  int n = 0;
  double spacing = 0.25;
  std::vector<std::int16_t> labels, ct;
};

// Eight hollow balls on a 2 x 2 x 2 lattice, labelled 1..8; cavities at 200, bone 1000, rest -500.
Phantom MakePhantom(int n) {
  Phantom p;
  p.n = n;
  const std::size_t count = std::size_t(n) * n * n;
  p.labels.assign(count, 0);
  p.ct.assign(count, -500);
  const double outer = n * 0.2, inner = n * 0.1;
  std::size_t i = 0;
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x, ++i) {
        const int bx = x < n / 2, by = y < n / 2, bz = z < n / 2;
        const double cx = bx ? n * 0.25 : n * 0.75, cy = by ? n * 0.25 : n * 0.75, cz = bz ? n * 0.25 : n * 0.75;
        const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
        if (r <= inner) {
          p.ct[i] = 200;
        } else if (r <= outer) {
          p.labels[i] = std::int16_t(1 + bx + 2 * by + 4 * bz);
          p.ct[i] = 1000;
        }
      }
  return p;
}

// The reference: the ITK filters of the filling's distance, marker, watershed and nearest-bone
// steps; returns the watershed's region count so nothing is optimised away.
std::size_t RunItkChain(const Phantom& p) {
  std::vector<std::uint8_t> bone(p.labels.size());
  for (std::size_t i = 0; i < bone.size(); ++i) bone[i] = p.labels[i] != 0;
  const double k = 0.5 / p.spacing;
  auto maurer = itk::SignedMaurerDistanceMapImageFilter<ByteImage, FloatImage>::New();
  maurer->SetInput(ToItk<ByteImage>(bone, p.n, p.spacing));
  maurer->UseImageSpacingOff();
  maurer->SquaredDistanceOn();
  maurer->Update();
  std::vector<std::int16_t> depth(bone.size());
  std::vector<std::uint8_t> far(bone.size());
  const float* d = maurer->GetOutput()->GetBufferPointer();
  for (std::size_t i = 0; i < depth.size(); ++i) {
    depth[i] = std::int16_t(std::lround(100.0 * std::max(-20.0, -std::sqrt(std::abs(double(d[i]))) / k)));
    far[i] = depth[i] <= -2000 && !bone[i];
  }
  maurer = nullptr;
  auto farMap = itk::SignedMaurerDistanceMapImageFilter<ByteImage, FloatImage>::New();
  farMap->SetInput(ToItk<ByteImage>(far, p.n, p.spacing));
  farMap->UseImageSpacingOff();
  farMap->SquaredDistanceOn();
  farMap->Update();
  std::vector<std::int16_t> relief(bone.size());
  const float* e = farMap->GetOutput()->GetBufferPointer();
  for (std::size_t i = 0; i < relief.size(); ++i) {
    const double b = std::round(100.0 * std::sqrt(std::max(0.0, double(e[i]))) / k);
    relief[i] = b - 1000 >= 500 ? depth[i] : std::int16_t(-2000);
  }
  farMap = nullptr;
  auto first = itk::HMinimaImageFilter<ShortImage, ShortImage>::New();
  first->SetInput(ToItk<ShortImage>(relief, p.n, p.spacing));
  first->SetHeight(75);
  first->FullyConnectedOff();
  auto second = itk::HMinimaImageFilter<ShortImage, ShortImage>::New();
  second->SetInput(first->GetOutput());
  second->SetHeight(1);
  second->FullyConnectedOff();
  auto difference = itk::SubtractImageFilter<ShortImage, ShortImage, ShortImage>::New();
  difference->SetInput1(second->GetOutput());
  difference->SetInput2(first->GetOutput());
  auto components = itk::ConnectedComponentImageFilter<ShortImage, LabelImage>::New();
  components->SetInput(difference->GetOutput());
  components->FullyConnectedOff();
  components->Update();
  auto watershed = itk::MorphologicalWatershedFromMarkersImageFilter<ShortImage, LabelImage>::New();
  watershed->SetInput(ToItk<ShortImage>(depth, p.n, p.spacing));
  watershed->SetMarkerImage(components->GetOutput());
  watershed->MarkWatershedLineOff();
  watershed->FullyConnectedOff();
  watershed->Update();
  const std::size_t regions = components->GetObjectCount();
  components = nullptr;
  watershed = nullptr;
  auto voronoi = itk::DanielssonDistanceMapImageFilter<ShortImage, ShortImage>::New();
  voronoi->SetInput(ToItk<ShortImage>(p.labels, p.n, p.spacing));
  voronoi->InputIsBinaryOff();
  voronoi->Update();
  benchmark::DoNotOptimize(voronoi->GetVoronoiMap()->GetBufferPointer());
  return regions;
}

void BM_FillBonesVsItkChain(benchmark::State& state) {
  const Phantom p = MakePhantom(benchtiming::Sized(400, 48));
  const BoneFillVolume volume{p.n, p.n, p.n, p.spacing};
  std::vector<double> ours, reference, oursPeak, referencePeak;
  std::size_t filled = 0, regions = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const benchmemory::Measured m = benchmemory::Measure([&] {
          const std::vector<std::int16_t> r = FillBones(p.labels, p.ct, volume, 8);
          filled = 0;
          for (std::int16_t v : r) filled += v != 0;
        });
        oursPeak.push_back(m.peakMiB);
        return m.seconds;
      },
      [&] {
        const benchmemory::Measured m = benchmemory::Measure([&] { regions = RunItkChain(p); });
        referencePeak.push_back(m.peakMiB);
        return m.seconds;
      },
      ours, reference);
  // Eight solid balls of radius 0.2 n once their cavities are filled.
  const double expected = 8.0 * 4.0 / 3.0 * M_PI * std::pow(p.n * 0.2, 3);
  if (std::abs(double(filled) - expected) > 0.05 * expected) state.SkipWithError("the cavities were not filled");
  benchtiming::ReportRatio(state, ours, reference);
  benchmemory::ReportPeaks(state, oursPeak, referencePeak);
  state.counters["voxels"] = double(p.labels.size());
  state.counters["itk_markers"] = double(regions);
}

void BM_HMinimaFillVsItk(benchmark::State& state) {
  const int n = benchtiming::Sized(400, 40);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> value(-1000, 1000);
  std::vector<std::int16_t> s(std::size_t(n) * n * n);
  int previous = 0;
  for (auto& v : s) {
    previous = (3 * previous + value(rng)) / 4;
    v = std::int16_t(previous);
  }
  const ReliefGrid grid{n, n, n};
  std::vector<std::int16_t> ourResult;
  std::vector<double> ours, reference;
  bool same = true;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = benchtiming::Clock::now();
        HMinimaFill(s, ourResult, 75, grid, -32768);
        return benchtiming::Seconds(t0, benchtiming::Clock::now());
      },
      [&] {
        auto image = ToItk<ShortImage>(s, n, 1.0);
        const auto t0 = benchtiming::Clock::now();
        auto filter = itk::HMinimaImageFilter<ShortImage, ShortImage>::New();
        filter->SetInput(image);
        filter->SetHeight(75);
        filter->FullyConnectedOff();
        filter->Update();
        const double seconds = benchtiming::Seconds(t0, benchtiming::Clock::now());
        if (!ourResult.empty())
          same = std::memcmp(ourResult.data(), filter->GetOutput()->GetBufferPointer(), s.size() * sizeof(std::int16_t)) == 0;
        return seconds;
      },
      ours, reference);
  if (!same) state.SkipWithError("the fills differ");
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["voxels"] = double(s.size());
}

}  // namespace

BENCHMARK(BM_FillBonesVsItkChain)->UseManualTime()->Iterations(benchtiming::Iterations(2))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HMinimaFillVsItk)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
