/*
 * Builds the slice views' records from the planner's CT and curve. The MPR record wraps the CT
 * image together with a hidden volume prop. For the curve record, the curve is first resampled at
 * even steps and set as the reference curve; then a short volume is allocated, and each of its
 * voxels is mapped to a world point by the record and read from the CT by the sampler. Unusable
 * input gives null before any voxel is sampled.
 */
#include "xPlannerSliceRecords.h"

#include "xMPRData.h"
#include "xResliceData.h"

#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkShortArray.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>

namespace {

// Grey from black at the window's bottom to white at its top; transparent below the level.
vtkSmartPointer<vtkVolume> MakeVolumeProp(vtkImageData* image, double window, double level) {
  auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
  mapper->SetInputData(image);
  // With window 4000 and level 1000 the grey ramp runs from -1000 to 3000, while the opacity ramp
  // starts only at 1000: a value of 2000 is 75% white with opacity 0.4.
  const double low = level - window / 2, high = level + window / 2;
  auto colour = vtkSmartPointer<vtkColorTransferFunction>::New();
  colour->AddRGBPoint(low, 0, 0, 0);
  colour->AddRGBPoint(high, 1, 1, 1);
  auto opacity = vtkSmartPointer<vtkPiecewiseFunction>::New();
  opacity->AddPoint(level, 0);
  opacity->AddPoint(high, 0.8);
  auto property = vtkSmartPointer<vtkVolumeProperty>::New();
  property->SetColor(colour);
  property->SetScalarOpacity(opacity);
  property->SetInterpolationTypeToLinear();
  auto volume = vtkSmartPointer<vtkVolume>::New();
  volume->SetMapper(mapper);
  volume->SetProperty(property);
  volume->VisibilityOff();
  return volume;
}

// The polyline resampled every `step` along its length, ends included when they fall on a step.
std::vector<std::array<double, 3>> Resample(const std::vector<std::array<double, 3>>& curve, double step) {
  std::vector<std::array<double, 3>> out;
  if (curve.size() < 2 || !(step > 0)) return out;
  double along = 0;  // the length of the curve up to the segment's start
  // Carried across segments, so the spacing doesn't restart at a corner: with step 0.4 and two
  // segments of length 1, the samples after 0.8 lie at 1.2, 1.6 and 2.0, the first of them at t =
  // 0.2 of the second segment.
  double next = 0;   // where the next sample lies
  for (size_t s = 0; s + 1 < curve.size(); ++s) {
    const auto& a = curve[s];
    const auto& b = curve[s + 1];
    const double length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                    (b[2] - a[2]) * (b[2] - a[2]));
    // A segment of zero length (a repeated point) is skipped, which also avoids dividing by zero.
    // The small tolerance keeps an end point that rounding has put just past the curve's length.
    while (length > 0 && next <= along + length + 1e-9) {
      const double t = std::clamp((next - along) / length, 0.0, 1.0);
      out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
      next += step;
    }
    along += length;
  }
  return out;
}

// In voxels.
constexpr double kFaceTolerance = 1e-4;

// Trilinear reading of the CT's first component; `outside` beyond its voxels.
class CtSampler {
 public:
  // Everything the reads need is fetched here, on the calling thread, so that At changes nothing.
  // The scalars must exist.
  explicit CtSampler(vtkImageData* ct) : scalars(ct->GetPointData()->GetScalars()) {
    ct->GetDimensions(dims);
    ct->GetSpacing(spacing);
    ct->GetOrigin(origin);
    // The range may be computed and cached on request, so it is asked for once here and not from
    // the worker threads.
    outside = scalars->GetRange(0)[0];
    // Single-component shorts are read straight from memory; other arrays go through the slower
    // virtual GetComponent.
    values = vtkShortArray::SafeDownCast(scalars) && scalars->GetNumberOfComponents() == 1
                 ? static_cast<const short*>(scalars->GetVoidPointer(0))
                 : nullptr;
  }

  // Safe from several threads: reads only (vtkDataArray::GetComponent for arrays of other types).
  double At(const double w[3]) const {
    double f[3];
    int i0[3];
    for (int a = 0; a < 3; ++a) {
      // The curve's points are single precision: a point a rounding off the CT's face is on it.
      double v = (w[a] - origin[a]) / spacing[a];
      // Written as a negated comparison so that NaN counts as outside too.
      if (!(v >= -kFaceTolerance) || v > dims[a] - 1 + kFaceTolerance) return outside;
      v = std::clamp(v, 0.0, double(dims[a] - 1));
      // The lower corner stops one short of the last voxel so that its upper neighbour exists:
      // with 10 voxels, v = 9 gives corner 8 and fraction 1, which reads voxel 9 exactly. An axis
      // of one voxel gives corner 0 and fraction 0.
      i0[a] = std::min(int(v), std::max(dims[a] - 2, 0));
      f[a] = dims[a] > 1 ? v - i0[a] : 0.0;
    }
    double sum = 0;
    // The bits of c pick the corner of the cell: bit 0 steps along x, bit 1 along y, bit 2 along
    // z, so c = 5 is the corner one up in x and z.
    for (int c = 0; c < 8; ++c) {
      const int i = std::min(i0[0] + (c & 1), dims[0] - 1), j = std::min(i0[1] + ((c >> 1) & 1), dims[1] - 1),
                k = std::min(i0[2] + ((c >> 2) & 1), dims[2] - 1);
      const double weight =
          ((c & 1) ? f[0] : 1 - f[0]) * (((c >> 1) & 1) ? f[1] : 1 - f[1]) * (((c >> 2) & 1) ? f[2] : 1 - f[2]);
      if (weight == 0) continue;
      const vtkIdType id = i + vtkIdType(dims[0]) * (j + vtkIdType(dims[1]) * k);
      sum += weight * (values ? double(values[id]) : scalars->GetComponent(id, 0));
    }
    return sum;
  }

 private:
  // Borrowed from the CT, which must outlive the sampler.
  vtkDataArray* scalars;
  const short* values = nullptr;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  double origin[3] = {0, 0, 0};
  double outside = 0;
};

}  // namespace

std::unique_ptr<xMPRData> MakePlannerMPRData(const xPlannerSliceVolume& volume) {
  if (!volume.image || !volume.image->GetPointData()->GetScalars()) return nullptr;
  auto mpr = std::make_unique<xMPRData>();
  mpr->SetImage(volume.image, volume.window, volume.level);
  mpr->SetVolumeProp(MakeVolumeProp(volume.image, volume.window, volume.level));
  return mpr;
}

std::unique_ptr<xResliceData> MakePlannerResliceData(const std::vector<std::array<double, 3>>& curve,
                                                     vtkImageData* ct, double step) {
  if (!ct || !ct->GetPointData()->GetScalars()) return nullptr;
  double spacing[3];
  ct->GetSpacing(spacing);
  // The negated test sends NaN to the default as well; the second test then refuses a spacing that
  // isn't positive.
  if (!(step > 0)) step = std::min({spacing[0], spacing[1], spacing[2]});
  if (!(step > 0)) return nullptr;
  const std::vector<std::array<double, 3>> samples = Resample(curve, step);
  // A curve shorter than one step yields only the sample at its start, which makes no line.
  if (samples.size() < 2) return nullptr;

  auto polyline = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto line = vtkSmartPointer<vtkCellArray>::New();
  line->InsertNextCell(vtkIdType(samples.size()));
  for (const auto& p : samples) line->InsertCellPoint(points->InsertNextPoint(p.data()));
  polyline->SetPoints(points);
  polyline->SetLines(line);
  auto data = std::make_unique<xResliceData>();
  const double up[3] = {0, 0, 1};
  if (!data->SetReferenceCurve(polyline, up)) return nullptr;

  // One column per curve sample. With step 0.2 the depth is 20 / 0.2 = 100 voxels, and 200 CT
  // slices of 0.3 mm give 300 rows. At least one voxel is kept along each axis.
  const int dims[3] = {int(samples.size()), std::max(1, int(std::lround(kCurveDepthMm / step))),
                       std::max(1, int(std::lround(ct->GetDimensions()[2] * spacing[2] / step)))};
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(dims[0], dims[1], dims[2]);
  volume->SetSpacing(step, step, step);
  volume->AllocateScalars(VTK_SHORT, 1);
  data->SetVolume(volume);
  const CtSampler sampler(ct);
  auto* values = static_cast<short*>(volume->GetScalarPointer());
  const xResliceData& record = *data;
  // The threads split the volume by z layers, so no two of them write the same voxel and no lock
  // is needed.
  vtkSMPTools::For(0, dims[2], [&](vtkIdType first, vtkIdType last) {
    for (int k = int(first); k < int(last); ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) {
          const int idx[3] = {i, j, k};
          double w[3];
          record.VoxelToWorld(idx, w);
          const double v = std::lround(sampler.At(w));
          // Clamped before the cast: a CT of a wider type can hold values a short can't.
          values[i + vtkIdType(dims[0]) * (j + vtkIdType(dims[1]) * k)] = short(std::clamp(v, -32768.0, 32767.0));
        }
  });
  // Writing through the raw pointer doesn't touch the image's modification time, so it is raised
  // by hand.
  volume->Modified();
  data->Reset();
  return data;
}
