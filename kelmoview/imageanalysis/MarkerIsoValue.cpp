/*
 * Derives a contour threshold from the shape of a grey-value histogram. The image overload builds
 * the bins and hands them to the counts overload, which makes every choice. The conversion from
 * bin number to grey value there depends on the bin width and origin set up here, so these must
 * change together.
 */
#include "MarkerIsoValue.h"

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

namespace vl::registration {

namespace {

// Counts are compared as integers.
long long Count(const std::vector<double>& counts, int k) { return static_cast<long long>(counts[size_t(k)]); }

}  // namespace

bool MarkerIsoValue(const std::vector<double>& counts, double low, double voxelCount, double& iso) {
  const int N = static_cast<int>(counts.size());
  if (N < 2 || voxelCount == 0 || static_cast<long long>(voxelCount) == Count(counts, 0)) return false;

  // The main peak: the first highest bin above the background.
  int f = 0;
  long long highest = 0;
  for (int k = 1; k < N; ++k)
    if (Count(counts, k) > highest) {
      highest = Count(counts, k);
      f = k;
    }

  // The peak below: down the falling flank, then the highest bin from there down (ties upward).
  int d = f;
  if (f > 1) {
    // With 9, 3, 7, 20 in bins 1 to 4, f is 4; the walk passes 7 and 3 and stops at 9, giving d =
    // 1. A flank falling all the way down also ends at bin 1, as bin 0 is background.
    long long previous = Count(counts, f);
    int k = f - 1;
    while (k >= 1 && Count(counts, k) < previous) previous = Count(counts, k--);
    d = k >= 1 ? k : 1;
  }
  {
    int top = d;
    for (int k = 1; k <= d; ++k)
      if (Count(counts, k) >= Count(counts, top)) top = k;
    d = top;
  }

  // The peak above: up the falling flank, then the highest bin from there up (ties downward).
  int b = f;
  if (f < N - 1) {
    long long previous = Count(counts, f);
    int k = f + 1;
    while (k <= N - 1 && Count(counts, k) < previous) previous = Count(counts, k++);
    b = k <= N - 1 ? k : N - 1;
  }
  {
    int top = b;
    for (int k = b; k <= N - 1; ++k)
      if (Count(counts, k) > Count(counts, top)) top = k;
    b = top;
  }

  // The main peak pairs with the larger neighbour.
  if (d != f && b != f) {
    // The rejected side is set back to f, so d <= b still holds and the main peak is one end of
    // the pair.
    if (Count(counts, b) > Count(counts, d))
      d = f;
    else
      b = f;
  }

  // Bin numbers become grey values near the bin's middle: bin 3 gives low + 250.
  const double lo = (d - 0.5) * 100 + low;
  const long long hb = Count(counts, b), hd = Count(counts, d);
  if (d != b && hb <= 10 * hd && hd <= 10 * hb) {
    const double hi = (b - 0.5) * 100 + low;
    // With low = -1000, d = 10 and b = 14, lo is -50 and hi is 350, so iso is 350 + 400 * 1.25 =
    // 850.
    iso = hi + (hi - lo) * 1250 / 1000;
    return true;
  }
  // A budget of voxels is spent from the brightest bin down. For 2,000,000 non-background voxels s
  // is 2000; top bins of 500, 900 and 700 leave 1500, 600 and -100, so t is the third bin from the
  // top.
  long long s = static_cast<long long>((voxelCount - counts[0]) / 1000);
  int t = N - 1;
  for (int k = N - 1; k >= f; --k) {
    s = s - Count(counts, k);
    if (s < 0) {
      t = k;
      break;
    }
  }
  const double hi = (t - 0.5) * 100 + low;
  iso = lo + (hi - lo) * 0.44;
  return true;
}

bool MarkerIsoValue(vtkImageData* image, double& iso) {
  if (!image) return false;
  double range[2];
  image->GetScalarRange(range);
  const int n = static_cast<int>((range[1] - range[0]) / 100 + 1);
  vtkNew<vtkImageAccumulate> histogram;
  histogram->SetInputData(image);
  histogram->SetComponentExtent(0, n, 0, 0, 0, 0);
  // Starting 99 below the minimum keeps it apart from the next whole value: low falls at 0.99, in
  // bin 0, and low + 1 at 1.00, in bin 1.
  histogram->SetComponentOrigin(range[0] - 99, 0, 0);
  histogram->SetComponentSpacing(100, 0, 0);
  histogram->Update();
  vtkDataArray* bins = histogram->GetOutput()->GetPointData()->GetScalars();
  if (!bins) return false;
  std::vector<double> counts(static_cast<size_t>(n) + 1, 0.0);
  for (int k = 0; k <= n && k < bins->GetNumberOfTuples(); ++k) counts[static_cast<size_t>(k)] = bins->GetTuple1(k);
  return MarkerIsoValue(counts, range[0], static_cast<double>(histogram->GetVoxelCount()), iso);
}

}  // namespace vl::registration
