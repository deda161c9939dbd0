#include "TSlabProjection.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkType.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

namespace TSlabProjection {

namespace {

// Whether v is within 1e-9 of an integer.
bool Whole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// extreme[i] = max (or min) of itself and source[i * stride] for i in [from, to).
template <bool kMax>
void Fold(const short* source, long long stride, long long from, long long to, short* extreme) {
  if (stride == 1) {
    for (long long i = from; i < to; ++i)
      extreme[i] = kMax ? std::max(extreme[i], source[i]) : std::min(extreme[i], source[i]);
    return;
  }
  for (long long i = from; i < to; ++i) {
    const short v = source[i * stride];
    extreme[i] = kMax ? std::max(extreme[i], v) : std::min(extreme[i], v);
  }
}

struct Job {
  const short* voxels = nullptr;
  int dims[3] = {0, 0, 0};
  long long strideY = 0, strideZ = 0;
  // Continuous index of the first sample of pixel (0, 0) and the steps per pixel, row and sample.
  double start[3] = {0, 0, 0};
  double perPixel[3] = {0, 0, 0};
  double perRow[3] = {0, 0, 0};
  double perSample[3] = {0, 0, 0};
  int samples = 1;
  int width = 0;
  bool onVoxels = false;  // every sample is a voxel centre
  bool maximum = true;
  int low = 0, high = 1;
  unsigned char* rgb = nullptr;

  double greyScale = 1;  // 255 / (high - low)

  unsigned char Grey(double value) const {
    if (value <= low) return 0;
    if (value >= high) return 255;
    return static_cast<unsigned char>((value - low) * greyScale + 0.5);
  }

  double Trilinear(const double q[3]) const {
    const int i = static_cast<int>(q[0]), j = static_cast<int>(q[1]), k = static_cast<int>(q[2]);
    const double fx = q[0] - i, fy = q[1] - j, fz = q[2] - k;
    const int i1 = i + 1 < dims[0] ? 1 : 0;
    const long long j1 = j + 1 < dims[1] ? strideY : 0;
    const long long k1 = k + 1 < dims[2] ? strideZ : 0;
    const short* p = voxels + i + j * strideY + k * strideZ;
    const double c00 = p[0] + fx * (p[i1] - p[0]);
    const double c10 = p[j1] + fx * (p[j1 + i1] - p[j1]);
    const double c01 = p[k1] + fx * (p[k1 + i1] - p[k1]);
    const double c11 = p[k1 + j1] + fx * (p[k1 + j1 + i1] - p[k1 + j1]);
    const double c0 = c00 + fy * (c10 - c00);
    const double c1 = c01 + fy * (c11 - c01);
    return c0 + fz * (c1 - c0);
  }

  // Row by row, slab sample by slab sample, pixel by pixel: the innermost loop walks along a
  // row of the plane, so consecutive reads lie close together in memory (an axial slab reads
  // each slice's rows in order), and each pixel keeps its running extreme.
  void Rows(int first, int end) const {
    const double limit[3] = {dims[0] - 1.0, dims[1] - 1.0, dims[2] - 1.0};
    std::vector<double> best(static_cast<size_t>(width));
    std::vector<unsigned char> hit(static_cast<size_t>(width));
    std::vector<short> extreme(static_cast<size_t>(width));
    long long whole[3][4] = {};  // integer start, per pixel, per row, per sample (onVoxels)
    if (onVoxels)
      for (int a = 0; a < 3; ++a) {
        whole[a][0] = std::llround(start[a]);
        whole[a][1] = std::llround(perPixel[a]);
        whole[a][2] = std::llround(perRow[a]);
        whole[a][3] = std::llround(perSample[a]);
      }
    for (int j = first; j < end; ++j) {
      if (onVoxels) std::fill(extreme.begin(), extreme.end(), maximum ? SHRT_MIN : SHRT_MAX);
      else std::fill(best.begin(), best.end(), maximum ? -1e300 : 1e300);
      std::fill(hit.begin(), hit.end(), static_cast<unsigned char>(0));
      for (int s = 0; s < samples; ++s) {
        if (onVoxels) {
          long long c[3], step[3];
          for (int a = 0; a < 3; ++a) {
            c[a] = whole[a][0] + j * whole[a][2] + s * whole[a][3];
            step[a] = whole[a][1];
          }
          // The pixels whose voxel lies inside: one run [from, to) along the row.
          long long from = 0, to = width;
          for (int a = 0; a < 3 && from < to; ++a) {
            if (step[a] == 0) {
              if (c[a] < 0 || c[a] >= dims[a]) to = from;
              continue;
            }
            // c + i step in [0, dims - 1]
            const long long lo = step[a] > 0 ? CeilDiv(-c[a], step[a]) : CeilDiv(dims[a] - 1 - c[a], step[a]);
            const long long hi = step[a] > 0 ? FloorDiv(dims[a] - 1 - c[a], step[a]) : FloorDiv(-c[a], step[a]);
            from = std::max(from, lo);
            to = std::min(to, hi + 1);
          }
          if (from >= to) continue;
          const long long stride = step[0] + step[1] * strideY + step[2] * strideZ;
          // The first voxel inside; the run reads from there.
          const short* source = voxels + (c[0] + from * step[0]) + (c[1] + from * step[1]) * strideY +
                                (c[2] + from * step[2]) * strideZ;
          if (maximum) Fold<true>(source, stride, 0, to - from, extreme.data() + from);
          else Fold<false>(source, stride, 0, to - from, extreme.data() + from);
          std::fill(hit.begin() + from, hit.begin() + to, static_cast<unsigned char>(1));
          continue;
        }
        double q[3];
        for (int a = 0; a < 3; ++a) q[a] = start[a] + j * perRow[a] + s * perSample[a];
        for (int i = 0; i < width; ++i, q[0] += perPixel[0], q[1] += perPixel[1], q[2] += perPixel[2]) {
          if (q[0] < -1e-9 || q[1] < -1e-9 || q[2] < -1e-9 || q[0] > limit[0] + 1e-9 || q[1] > limit[1] + 1e-9 ||
              q[2] > limit[2] + 1e-9)
            continue;
          double p[3];
          for (int a = 0; a < 3; ++a) p[a] = std::clamp(q[a], 0.0, limit[a]);
          const double v = Trilinear(p);
          double& b = best[static_cast<size_t>(i)];
          b = maximum ? std::max(b, v) : std::min(b, v);
          hit[static_cast<size_t>(i)] = 1;
        }
      }
      unsigned char* line = rgb + static_cast<size_t>(j) * static_cast<size_t>(width) * 3;
      for (int i = 0; i < width; ++i) {
        const double value = onVoxels ? extreme[static_cast<size_t>(i)] : best[static_cast<size_t>(i)];
        const unsigned char grey = hit[static_cast<size_t>(i)] ? Grey(value) : 0;
        line[3 * i] = line[3 * i + 1] = line[3 * i + 2] = grey;
      }
    }
  }
};

}  // namespace

bool Render(vtkImageData* image, const Camera& camera, int mode, int windowLow, int windowHigh,
            unsigned char* rgb) {
  if (!image || !rgb || (mode != kMaximum && mode != kMinimum)) return false;
  if (image->GetScalarType() != VTK_SHORT || image->GetNumberOfScalarComponents() != 1) return false;
  const int w = camera.size[0], h = camera.size[1];
  if (w <= 0 || h <= 0 || !(camera.parallelScale > 0)) return false;
  double d[3], up[3], right[3];
  for (int a = 0; a < 3; ++a) d[a] = camera.focalPoint[a] - camera.position[a];
  for (int a = 0; a < 3; ++a) up[a] = camera.viewUp[a];
  if (!(vtkMath::Normalize(d) > 0)) return false;
  vtkMath::Cross(d, up, right);
  if (!(vtkMath::Normalize(right) > 0)) return false;
  vtkMath::Cross(right, d, up);

  Job job;
  job.voxels = static_cast<const short*>(image->GetScalarPointer());
  if (!job.voxels) return false;
  image->GetDimensions(job.dims);
  if (job.dims[0] < 1 || job.dims[1] < 1 || job.dims[2] < 1) return false;
  job.strideY = job.dims[0];
  job.strideZ = static_cast<long long>(job.dims[0]) * job.dims[1];
  double origin[3], spacing[3];
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  for (int a = 0; a < 3; ++a)
    if (!(spacing[a] > 0)) return false;

  const double full[2] = {static_cast<double>(w) + camera.margin, static_cast<double>(h) + camera.margin};
  const double s = 2 * camera.parallelScale / full[1];
  const double half = std::max(0.0, camera.halfThickness);
  // One sample per model unit through the slab, centred in it.
  job.samples = std::max(1, static_cast<int>(std::lround(2 * half)));
  const double step = job.samples > 0 ? 2 * half / job.samples : 0;
  for (int a = 0; a < 3; ++a) {
    const double first = camera.focalPoint[a] + right[a] * (0.5 - full[0] / 2) * s +
                         up[a] * (0.5 - full[1] / 2) * s + d[a] * (-half + 0.5 * step);
    job.start[a] = (first - origin[a]) / spacing[a];
    job.perPixel[a] = right[a] * s / spacing[a];
    job.perRow[a] = up[a] * s / spacing[a];
    job.perSample[a] = d[a] * step / spacing[a];
  }
  job.onVoxels = true;
  for (int a = 0; a < 3; ++a)
    job.onVoxels = job.onVoxels && Whole(job.start[a]) && Whole(job.perPixel[a]) && Whole(job.perRow[a]) &&
                   (job.samples == 1 || Whole(job.perSample[a]));
  job.width = w;
  job.maximum = mode == kMaximum;
  job.low = windowLow;
  job.high = std::max(windowHigh, windowLow + 1);
  job.greyScale = 255.0 / (job.high - job.low);
  job.rgb = rgb;

  // Blocks of rows handed out one at a time: a thread that the system holds back leaves its
  // share to the others instead of holding up the frame.
  constexpr int kRowsPerBlock = 8;
  const int blocks = (h + kRowsPerBlock - 1) / kRowsPerBlock;
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, blocks);
  std::atomic<int> next{0};
  auto work = [&job, &next, blocks, h] {
    for (int b = next.fetch_add(1); b < blocks; b = next.fetch_add(1))
      job.Rows(b * kRowsPerBlock, std::min(h, (b + 1) * kRowsPerBlock));
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads > 1 ? threads - 1 : 0));
  for (int t = 1; t < threads; ++t) workers.emplace_back(work);
  work();  // the calling thread takes blocks too
  for (std::thread& worker : workers) worker.join();
  return true;
}

}  // namespace TSlabProjection
