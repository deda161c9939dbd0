// A tray over an arch, blocked out along a direction tilted towards its front: a horseshoe ridge
// (a tube of radius 5 round a half circle of radius 20 with straight arms) on a plate that also
// fills the space between the arms, and an outline drawn as a band, an outer line along the
// ridge's outer flank and an inner line along its inner flank joined behind the arms, as a user
// outlines a lower arch.  The tray must stay over the ridge inside the band.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TrayShellSamples.h"

#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xVolumeLabel.h"

#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kR = 20, kr = 5, kArm = 10;

// The distance to the ridge's centre line: the half circle in front (+y) and the two arms.
double CurveDistance(const double p[3]) {
  double best = 1e300;
  const double a = std::atan2(p[1], p[0]);
  if (a >= 0 && a <= M_PI) {
    const double rho = std::hypot(p[0], p[1]);
    best = std::min(best, std::hypot(rho - kR, p[2]));
  }
  for (double sx : {-1.0, 1.0}) {
    const double y = std::clamp(p[1], -kArm, 0.0);
    best = std::min(best, std::sqrt((p[0] - sx * kR) * (p[0] - sx * kR) + (p[1] - y) * (p[1] - y) + p[2] * p[2]));
  }
  return best;
}

// The model's signed distance, positive inside: the ridge on the plate (z -8 to -2).
double Model(const double p[3]) {
  const double tube = kr - CurveDistance(p);
  const double plate = std::min({p[2] + 8, -2 - p[2], 27 - std::abs(p[0]), p[1] + 13, 27 - p[1]});
  return std::max(tube, plate);
}

// The blocked-out model as a tray undercut whose grid runs along the direction d (its x axis),
// as the block-out tool makes it.
std::shared_ptr<xVolumeLabel> MakeArch(int id, const double d[3]) {
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Tray Undercut"), 26, id);
  double e1[3] = {d[0], d[1], d[2]}, e2[3] = {1, 0, 0}, e3[3];
  e3[0] = e1[1] * e2[2] - e1[2] * e2[1];
  e3[1] = e1[2] * e2[0] - e1[0] * e2[2];
  e3[2] = e1[0] * e2[1] - e1[1] * e2[0];
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (double x : {-30.0, 30.0})
    for (double y : {-15.0, 30.0})
      for (double z : {-10.0, 8.0}) {
        const double l[3] = {x * e1[0] + y * e1[1] + z * e1[2], x * e2[0] + y * e2[1] + z * e2[2],
                             x * e3[0] + y * e3[1] + z * e3[2]};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], l[k]), hi[k] = std::max(hi[k], l[k]);
      }
  const double h = 0.5;
  int dims[3];
  for (int k = 0; k < 3; ++k) dims[k] = int((hi[k] - lo[k]) / h) + 1;
  const double spacing[3] = {h, h, h};
  label->SetGrid(dims, spacing, lo);
  double* v = label->GetVolumeValues();
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x) {
        const double l[3] = {lo[0] + h * x, lo[1] + h * y, lo[2] + h * z};
        const double w[3] = {e1[0] * l[0] + e2[0] * l[1] + e3[0] * l[2], e1[1] * l[0] + e2[1] * l[1] + e3[1] * l[2],
                             e1[2] * l[0] + e2[2] * l[1] + e3[2] * l[2]};
        // Blocked out along the direction: material wherever some lies further along it.
        double best = Model(w);
        for (double t = 0.5; t <= 40; t += 0.5) {
          const double q[3] = {w[0] + t * d[0], w[1] + t * d[1], w[2] + t * d[2]};
          best = std::max(best, Model(q));
        }
        v[(size_t(z) * dims[1] + y) * dims[0] + x] = best;
      }
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  for (int r = 0; r < 3; ++r) {
    m->SetElement(r, 0, e1[r]);
    m->SetElement(r, 1, e2[r]);
    m->SetElement(r, 2, e3[r]);
  }
  label->SetTransform(m);
  label->SetUndercutDir(d);
  label->UpdatePipeline();
  return label;
}

// A point on the ridge's flank 45 degrees up from its side (nx, ny).
void Add(vtkPoints* pts, double x, double y, double nx, double ny) {
  const double c = std::cos(M_PI / 4);
  pts->InsertNextPoint(x + kr * c * nx, y + kr * c * ny, kr * c);
}

// The band: the outer line from the right arm's end round the front to the left arm's end, then
// the inner line back.
vtkSmartPointer<vtkPoints> Band() {
  auto pts = vtkSmartPointer<vtkPoints>::New();
  for (double y : {-kArm, -kArm / 2}) Add(pts, kR, y, 1, 0);
  for (int i = 0; i <= 8; ++i) {
    const double t = M_PI * i / 8;
    Add(pts, kR * std::cos(t), kR * std::sin(t), std::cos(t), std::sin(t));
  }
  for (double y : {-kArm / 2, -kArm}) Add(pts, -kR, y, -1, 0);
  for (double y : {-kArm, -kArm / 2}) Add(pts, -kR, y, 1, 0);
  for (int i = 8; i >= 0; --i) {
    const double t = M_PI * i / 8;
    Add(pts, kR * std::cos(t), kR * std::sin(t), -std::cos(t), -std::sin(t));
  }
  for (double y : {-kArm / 2, -kArm}) Add(pts, kR, y, -1, 0);
  return pts;
}

struct TrayArchTilt : ::testing::Test {
  TrayArchTilt() {
    vltest::App();
    params.MainOffset.Set(2.5f);
    params.PerimeterThickness.Set(3.0f);
    params.OcclusionThickness.Set(1.0f);
  }
  // A tray grid of 300 samples (some 0.3-0.4 mm here) in place of the program's finer one.
  TrayShellSamples samples{300};
  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  xDrawSurgicalGuideParams params;
};

// The tray made on the arch with the direction tilted by `degrees` towards the front: its bounds
// in the world and whether it was made.
struct Made {
  bool ok = false;
  double bounds[6] = {0, 0, 0, 0, 0, 0};
};

Made MakeTray(CADRuntimeFixture& runtime, xDrawSurgicalGuideParams& params, double degrees) {
  Made made;
  const double a = degrees * M_PI / 180;
  const double d[3] = {0, std::sin(a), std::cos(a)};
  auto target = MakeArch(runtime.document->NextObjectId(), d);
  runtime.document->GetObjects().push_back(target);
  made.ok = xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Band(), &params, 28, true);
  auto* tray = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  if (made.ok && tray && tray != target.get() && tray->GetMesh()) {
    auto placement = vtkSmartPointer<vtkTransform>::New();
    placement->SetMatrix(tray->GetTransform()->GetMatrix());
    auto world = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    world->SetInputData(tray->GetMesh());
    world->SetTransform(placement);
    world->Update();
    world->GetOutput()->GetBounds(made.bounds);
  }
  runtime.document->GetObjects().clear();
  return made;
}

// The tray stays over the ridge inside the band: above the plate (the outline runs 3.5 mm up
// the ridge's flanks, the shell reaches 5.5 mm) and no farther back than the arms' ends and its
// reach.
void ExpectOverTheRidge(const Made& made) {
  ASSERT_TRUE(made.ok);
  EXPECT_GT(made.bounds[4], -2.0) << "the shell runs down over the plate";
  EXPECT_GT(made.bounds[2], -kArm - kr - 3.0) << "the shell runs on behind the arms";
}

}  // namespace

// Up to 43 degrees (the tilt of a user's lower arch that gave a tray outside the outline) the band
// gives a tray over the ridge.  Seeded on the band's inner rim, the 43-degree tray ran on over
// the whole plate (down to z -10 and back to y -24) with no message.
TEST_F(TrayArchTilt, ABandOutlineGivesATrayOverTheRidgeAlsoWithATiltedDirection) {
  for (double degrees : {0.0, 30.0, 43.0}) {
    SCOPED_TRACE(degrees);
    ExpectOverTheRidge(MakeTray(runtime, params, degrees));
    EXPECT_TRUE(messages.Messages().empty());
  }
}
