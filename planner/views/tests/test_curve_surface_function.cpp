// The implicit function of the panoramic surface that cuts meshes for the panorama
// (TCurveSurfaceFunction) against the plain nearest-sample form written out here as the
// reference: the signed distance from the local plane of the curve sample nearest to the point,
// the nearest sample found by a coarse search every tenth sample refined over the ten samples on
// either side.  On the panoramic provider's own samples (one model unit apart) both give the
// same surface: the same distance, up to the orientation of the surface normal, at points on the
// panoramic surface and at points in front of and behind it.  The replacement blends the frames
// along each segment instead of snapping to a sample, so it has no steps between samples.

#include "TCPRProvider.h"
#include "TCurveSource.h"
#include "TCurveSurfaceFunction.h"
#include "TRawData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkNew.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The reference: nearest sample by a coarse search (step 10) refined over +-10 samples, then the
// distance from that sample's plane along its normal.
double NearestSamplePlaneDistance(const TCurveSource& curve, const double x[3]) {
  const int count = curve.GetSampleCount();
  if (count == 0) return 0;
  const auto* samples = curve.GetSamplePoints();
  auto distance2 = [&](int i) {
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = x[k] - samples[i][static_cast<size_t>(k)];
      d2 += d * d;
    }
    return d2;
  };
  int best = 0;
  for (int i = 0; i < count; i += 10)
    if (distance2(i) < distance2(best)) best = i;
  const int from = std::max(0, best - 10), to = std::min(count, best + 10);
  int refined = from;
  for (int i = from; i < to; ++i)
    if (distance2(i) < distance2(refined)) refined = i;
  double value = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t K = static_cast<size_t>(k);
    value += (x[k] - samples[refined][K]) * curve.GetNormals()[refined][K];
  }
  return value;
}

// 24 x 24 x 16 mm at 0.25 mm (model units are voxel indices).
class SurfaceVolume {
 public:
  static constexpr int kDims[3] = {96, 96, 64};
  SurfaceVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2], 0) {
    const double spacing[3] = {0.25, 0.25, 0.25};
    volume = std::make_unique<TRawData>(voxels.data(), kDims, spacing, orientation, nullptr, 0, 2000);
  }
  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

TEST(TCurveSurfaceFunction, GivesTheNearestSamplePlaneDistanceOnThePanoramicSamples) {
  vltest::App();
  SurfaceVolume volume;
  struct Case {
    const char* name;
    std::vector<double> points;  // model coordinates, in the plane z = 32
  };
  std::vector<double> arch;
  for (int a = 0; a <= 36; ++a) {  // half an ellipse: a dental arch
    const double t = a * 5.0 * 3.14159265358979 / 180.0;
    arch.insert(arch.end(), {48 - 36 * std::cos(t), 70 - 44 * std::sin(t), 32.0});
  }
  const Case cases[] = {{"straight", {10, 20, 32, 80, 60, 32}}, {"arch", arch}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCurveSource input;
    const double up[3] = {0, 0, 1};
    input.SetSimpleSpline(static_cast<int>(c.points.size() / 3), c.points.data(), up);
    TCPRProvider provider(volume.Get());
    provider.SetCurveSource(&input);
    provider.SetProvider();
    const TCurveSource* samples = provider.GetResampledCurve();
    ASSERT_NE(samples, nullptr);
    ASSERT_GT(samples->GetSampleCount(), 40);
    vtkNew<TCurveSurfaceFunction> surface;
    surface->SetCurve(*samples);

    // The surface normal's orientation is the only difference: fixed once for the curve.
    double orientation = 0;
    int compared = 0;
    const int width = provider.GetWidth(), height = provider.GetHeight();
    for (int column = 2; column < width - 2; column += 3)
      for (int row : {0, height / 4, height / 2, height - 1}) {
        const double pixel[2] = {double(column), double(row)};
        double onSurface[3];
        provider.ImageToWorld(pixel, onSurface);
        const int nearest = samples->ClampSampleIndex(column);
        for (double offset : {-3.0, -1.0, 0.0, 0.5, 2.0}) {
          double x[3];
          for (int k = 0; k < 3; ++k)
            x[k] = onSurface[k] + offset * samples->GetNormals()[nearest][static_cast<size_t>(k)];
          const double reference = NearestSamplePlaneDistance(*samples, x);
          const double replacement = surface->EvaluateFunction(x);
          EXPECT_NEAR(std::fabs(reference), std::fabs(offset), 1e-6) << column << "," << row;
          if (orientation == 0 && std::fabs(reference) > 0.1) orientation = replacement / reference > 0 ? 1 : -1;
          EXPECT_NEAR(replacement, orientation * reference, 0.02) << column << "," << row << " offset " << offset;
          ++compared;
        }
      }
    EXPECT_GT(compared, 100);
    EXPECT_NE(orientation, 0);
  }
}

}  // namespace
