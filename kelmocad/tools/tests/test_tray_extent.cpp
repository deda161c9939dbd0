// The tray's shell over the undercut's flanks: made with the tray's thickness while the
// individual offset differs, it stands the tray offset and thickness off the undercut along x as
// along y, on a round undercut and on long ones lying either way.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TrayShellSamples.h"

#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xVolumeLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 6.0;
constexpr double kShift = 10.0;  // the undercut lies moved along x in the world

// A capsule of radius kRadius round the segment from -half to +half along the axis (0 x, 1 y),
// a ball when half is 0; its volume is the signed distance to its surface, placed kShift along x.
std::shared_ptr<xVolumeLabel> MakeCapsule(int id, int axis, double half) {
  auto capsule = std::make_shared<xVolumeLabel>(QStringLiteral("Tray Undercut"), 26, id);
  constexpr int n = 53;
  const int dims[3] = {n, n, n};
  const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {-13, -13, -13};
  capsule->SetGrid(dims, spacing, origin);
  double* v = capsule->GetVolumeValues();
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        double p[3] = {origin[0] + 0.5 * x, origin[1] + 0.5 * y, origin[2] + 0.5 * z};
        p[axis] -= std::clamp(p[axis], -half, half);
        v[(z * n + y) * n + x] = kRadius - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      }
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->SetElement(0, 3, kShift);
  capsule->SetTransform(matrix);
  capsule->UpdatePipeline();
  return capsule;
}

// The outline round the capsule's girth, in world coordinates: the tray covers the whole upper
// half, with flanks facing straight out along x and y.
vtkSmartPointer<vtkPoints> Outline(int axis, double half, int count) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < count; ++i) {
    const double a = 2 * M_PI * (i + 0.5) / count;
    double p[3] = {kRadius * std::cos(a), kRadius * std::sin(a), 0};
    p[axis] += p[axis] > 0 ? half : -half;
    points->InsertNextPoint(kShift + p[0], p[1], p[2]);
  }
  return points;
}

// The x and y bounds (low, high) of points.
void PlanBounds(vtkPoints* points, double bounds[4]) {
  bounds[0] = bounds[2] = 1e300;
  bounds[1] = bounds[3] = -1e300;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    for (int a = 0; a < 2; ++a) {
      bounds[2 * a] = std::min(bounds[2 * a], p[a]);
      bounds[2 * a + 1] = std::max(bounds[2 * a + 1], p[a]);
    }
  }
}

struct SurgicalGuideTrayExtent : ::testing::Test {
  SurgicalGuideTrayExtent() {
    vltest::App();  // the progress dialogs need the application
    // The tray panel's defaults: "Tray Offset" 2.5, "Tray Thickness" 3, "Individual Offset" 1.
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

// How far the tray stands beyond the undercut along x and along y, on each side.
struct Reach {
  double x[2], y[2];
};

TEST_F(SurgicalGuideTrayExtent, TheTrayStandsItsOffsetAndThicknessBeyondTheFlanksAlongXAndY) {
  const struct {
    const char* what;
    int axis;
    double half;
  } cases[] = {{"a ball", 0, 0.0}, {"a capsule along x", 0, 4.0}, {"a capsule along y", 1, 4.0}};
  const double shell = params.MainOffset.GetValue() + params.PerimeterThickness.GetValue();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = MakeCapsule(runtime.document->NextObjectId(), c.axis, c.half);
    runtime.document->GetObjects().push_back(target);
    ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Outline(c.axis, c.half, 24), &params, 28,
                                                            true));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(params.OcclusionThickness.GetValue(), 1.0f) << "the individual offset is given back";
    auto* tray = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray, target.get());
    ASSERT_NE(tray->GetMesh(), nullptr);
    ASSERT_GT(tray->GetMesh()->GetNumberOfPoints(), 100);

    // Both surfaces in the undercut's own frame, which the tray shares.
    double undercut[4], made[4];
    PlanBounds(target->GetMesh()->GetPoints(), undercut);
    PlanBounds(tray->GetMesh()->GetPoints(), made);
    const Reach reach{{undercut[0] - made[0], made[1] - undercut[1]}, {undercut[2] - made[2], made[3] - undercut[3]}};
    const double tolerance = 2 * tray->GetMaxSpacing();
    for (int side = 0; side < 2; ++side) {
      EXPECT_NEAR(reach.x[side], shell, tolerance) << "along x, side " << side;
      EXPECT_NEAR(reach.y[side], shell, tolerance) << "along y, side " << side;
    }
  }
}

// An outline below the ball's widest girth (110 degrees from its top) gives no shell: the tray
// fails with the reason and leaves no empty object behind.
TEST_F(SurgicalGuideTrayExtent, AnOutlineBelowTheGirthFailsWithAMessageAndAddsNoTray) {
  auto target = MakeCapsule(runtime.document->NextObjectId(), 0, 0.0);
  runtime.document->GetObjects().push_back(target);
  const std::size_t objects = runtime.document->GetObjects().size();
  const double polar = 110.0 * M_PI / 180.0;
  auto outline = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * M_PI * (i + 0.5) / 24;
    outline->InsertNextPoint(kShift + kRadius * std::sin(polar) * std::cos(a), kRadius * std::sin(polar) * std::sin(a),
                             kRadius * std::cos(polar));
  }
  EXPECT_FALSE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), outline, &params, 28, true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("Tray could not be created: ")))
      << messages.Messages()[0].text.toStdString();
  EXPECT_EQ(runtime.document->GetObjects().size(), objects) << "no empty tray object";
  EXPECT_EQ(params.OcclusionThickness.GetValue(), 1.0f) << "the individual offset is given back";
}

}  // namespace
