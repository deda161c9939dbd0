// The tooth segmentation tool (tool 61) driven by mouse events in a CAD slice view over a
// generated CT of two balls: a Ctrl click in voxel mode is one tooth seed and one undo step, a
// lasso drawn around the left ball lays tooth seeds inside and background seeds outside, and
// "Tooth Segment" turns them into a "Tooth n" volume label over that ball alone, replaced by the
// next run and taken back by undo; the seeds show in the view.
#include "CADViewScene.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"
#include "xDentalCurveViewWidget.h"
#include "xResliceData.h"
#include "xToothSegmentationWidget.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QImage>
#include <QMessageBox>

#include <stdexcept>

#include <array>
#include <cmath>
#include <memory>

namespace {

// Two balls of radius 4.5 (value 1500) at x = -6 and x = +6 in a CT of 0.5 mm voxels around the
// origin, the slice views through its centre.
struct ToothScene : CADViewScene {
  ToothScene() {
    ct->SetDimensions(56, 40, 24);
    ct->SetSpacing(0.5, 0.5, 0.5);
    ct->SetOrigin(-14, -10, -6);
    ct->AllocateScalars(VTK_SHORT, 1);
    short* v = static_cast<short*>(ct->GetScalarPointer());
    for (int k = 0; k < 24; ++k)
      for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 56; ++i) {
          const double x = -14 + 0.5 * i, y = -10 + 0.5 * j, z = -6 + 0.5 * k;
          const bool ball = std::hypot(x + 6, y, z) <= 4.5 || std::hypot(x - 6, y, z) <= 4.5;
          v[(k * 40 + j) * 56 + i] = ball ? 1500 : 0;
        }
    mpr.SetImage(ct, 2000, 700);
    *GetVolumePropSlot() = &mpr;
    // The axial view: the slice whose normal is z.
    for (int kind = 1; kind <= 3; ++kind) {
      double n[3];
      mpr.GetPlane(kind)->GetNormal(n);
      if (std::abs(n[2]) > 0.9) axial = kind;
    }
    slice = std::make_unique<xMPRViewWidget>(axial);
    slice->resize(400, 400);
    slice->show();
    vltest::Settle();
    slice->FitCamera();
    slice->GetRenderWindow()->Render();
    xToothSegmentationWidget::ToothSegmentRunner() = [](const std::function<void()>& task) { task(); };
  }
  ~ToothScene() {
    xToothSegmentationWidget::ToothSegmentRunner() = nullptr;
    tool.reset();
    slice.reset();
    *GetVolumePropSlot() = nullptr;
  }
  void MakeTool() {
    tool = std::make_unique<xToothSegmentationWidget>();
    tool->OnViewEvent(slice.get(), 2);
  }
  std::array<int, 2> Pixel(double x, double y) const {
    const double c = mpr.GetPlane(axial)->GetOrigin()[2];
    const double world[3] = {x, y, c};
    double display[3];
    slice->WorldToDisplay(world, display);
    return {int(std::lround(display[0])), int(std::lround(display[1]))};
  }
  // One event at the pixel, the pick tool told first as the view would.
  void Move(const std::array<int, 2>& at, const std::array<int, 2>& from, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], slice.get());
    tool->OnMouseMove(at[0], at[1], from[0], from[1], modifiers, slice.get(), nullptr);
  }
  bool Press(const std::array<int, 2>& at, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], slice.get());
    return tool->OnLeftButtonDown(at[0], at[1], modifiers, slice.get());
  }
  void Release(const std::array<int, 2>& at, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], slice.get());
    tool->OnLeftButtonUp(at[0], at[1], modifiers, slice.get());
  }
  // A Ctrl-drag lasso of radius r around (cx, 0).
  void Lasso(double cx, double r) {
    std::array<int, 2> last = Pixel(cx + r, 0);
    ASSERT_TRUE(Press(last, 3));
    for (int i = 1; i <= 48; ++i) {
      const double a = 2 * M_PI * i / 48;
      const auto at = Pixel(cx + r * std::cos(a), r * std::sin(a));
      Move(at, last, 3);
      last = at;
    }
    Release(last, 3);
  }
  // The tool at the lowest quality, a lasso drawn round the left ball.
  xToothSegmentationParams& LassoLeftBall() {
    MakeTool();
    xToothSegmentationParams& p = *tool->GetParams();
    p.SetSegmentationQuality(1);
    Lasso(-6, 5);
    return p;
  }
  int Groups() const { return runtime.undo->GetGroupCount(); }
  std::vector<xVolumeLabel*> Teeth() const { return runtime.document->GetVolumeLabelsOfKind(46); }

  vtkSmartPointer<vtkImageData> ct = vtkSmartPointer<vtkImageData>::New();
  xMPRData mpr;
  int axial = 3;
  std::unique_ptr<xMPRViewWidget> slice;
  std::unique_ptr<xToothSegmentationWidget> tool;
};

short SeedAt(xToothSegmentationWidget& tool, const ToothSeed& seed) {
  vtkImageData* image = tool.GetSliceSeedImage();
  const int* d = image->GetDimensions();
  return static_cast<short*>(image->GetScalarPointer())[(seed.index[2] * d[1] + seed.index[1]) * d[0] + seed.index[0]];
}

TEST(ToothSegmentationTool, ACtrlClickInVoxelModeIsOneSeedAndOneUndoStep) {
  ToothScene scene;
  scene.MakeTool();
  xToothSegmentationParams& p = *scene.tool->GetParams();
  p.SetBrushMode(false);
  const int groups = scene.Groups();
  const auto at = scene.Pixel(-6, 0);
  ASSERT_TRUE(scene.Press(at, 3));
  ASSERT_EQ(scene.tool->GetForeSeeds().size(), 1u);
  EXPECT_EQ(SeedAt(*scene.tool, scene.tool->GetForeSeeds()[0]), 5) << "a stroke in progress";
  scene.Release(at, 3);
  EXPECT_EQ(SeedAt(*scene.tool, scene.tool->GetForeSeeds()[0]), 2) << "committed on release";
  EXPECT_EQ(scene.Groups(), groups + 1);
  // The same voxel again: refused, no undo step.
  EXPECT_FALSE(scene.Press(at, 3));
  scene.Release(at, 3);
  EXPECT_EQ(scene.Groups(), groups + 1);
  // A Shift drag lays a background line.
  const auto from = scene.Pixel(-6, 6), to = scene.Pixel(0, 6);
  ASSERT_TRUE(scene.Press(from, 1));
  scene.Move(to, from, 1);
  scene.Release(to, 1);
  EXPECT_GE(scene.tool->GetBackSeeds().size(), 10u);
  // Ctrl+right erases the tooth seed.
  scene.pick->UpdateEventPick(at[0], at[1], scene.slice.get());
  EXPECT_TRUE(scene.tool->OnRightButtonDown(at[0], at[1], 3, scene.slice.get()));
  scene.tool->OnRightButtonUp(at[0], at[1], 3, scene.slice.get());
  EXPECT_TRUE(scene.tool->GetForeSeeds().empty());
  // Undo walks back: the erase, the line, the click.
  ASSERT_TRUE(scene.runtime.undo->Undo());
  ASSERT_EQ(scene.tool->GetForeSeeds().size(), 1u);
  EXPECT_EQ(SeedAt(*scene.tool, scene.tool->GetForeSeeds()[0]), 2) << "the image follows the lists";
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_TRUE(scene.tool->GetBackSeeds().empty());
  ASSERT_TRUE(scene.runtime.undo->Redo());
  EXPECT_GE(scene.tool->GetBackSeeds().size(), 10u);
  // The 3D view is not the tool's.
  EXPECT_FALSE(scene.tool->OnLeftButtonDown(10, 10, 3, scene.view));
}

TEST(ToothSegmentationTool, ALassoAndToothSegmentMakeTheToothUnderIt) {
  ToothScene scene;
  xToothSegmentationParams& p = scene.LassoLeftBall();
  const auto& fore = scene.tool->GetForeSeeds();
  const auto& back = scene.tool->GetBackSeeds();
  ASSERT_GT(fore.size(), 20u);
  ASSERT_GT(back.size(), 20u);
  for (const ToothSeed& s : fore) EXPECT_LT(std::hypot(s.point[0] + 6, s.point[1]), 5.0);
  for (const ToothSeed& s : back) EXPECT_GT(std::hypot(s.point[0] + 6, s.point[1]), 5.0);
  EXPECT_TRUE(scene.tool->GetStroke().empty());

  // The seeds show green and red in the view once "Show Seeds" is on.
  p.SetShowSeeds(true);
  scene.slice->GetRenderWindow()->Render();
  const QImage shot = scene.slice->grabFramebuffer();
  int green = 0, red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++green;
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
    }
  EXPECT_GT(green, 20);
  EXPECT_GT(red, 20);

  const size_t objects = scene.runtime.document->GetObjects().size();
  p.InvokeToothSegment();
  std::vector<xVolumeLabel*> teeth = scene.Teeth();
  ASSERT_EQ(teeth.size(), 1u);
  EXPECT_EQ(teeth[0]->GetName(), QStringLiteral("Tooth %1").arg(objects + 1));
  double value = 0;
  const double left[3] = {-6, 0, 0}, right[3] = {6, 0, 0};
  ASSERT_TRUE(teeth[0]->SampleAt(left, value));
  EXPECT_GT(value, 0) << "the left ball is the tooth";
  if (teeth[0]->SampleAt(right, value)) {
    EXPECT_LT(value, 0) << "the right ball is not";
  }
  double bounds[6];
  teeth[0]->GetMesh()->GetBounds(bounds);
  EXPECT_GT(bounds[0], -12.5);
  EXPECT_LT(bounds[1], 0.5);
  EXPECT_EQ(scene.runtime.document->GetSelection().back(), teeth[0]);

  // A second run replaces the tooth under the same number; one undo brings the first back.
  xVolumeLabel* first = teeth[0];
  p.InvokeToothSegment();
  teeth = scene.Teeth();
  ASSERT_EQ(teeth.size(), 1u);
  EXPECT_NE(teeth[0], first);
  EXPECT_EQ(teeth[0]->GetName(), QStringLiteral("Tooth %1").arg(objects + 1));
  ASSERT_TRUE(scene.runtime.undo->Undo());
  teeth = scene.Teeth();
  ASSERT_EQ(teeth.size(), 1u);
  EXPECT_EQ(teeth[0], first);
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_TRUE(scene.Teeth().empty());
  EXPECT_FALSE(scene.tool->GetForeSeeds().empty()) << "the run leaves the seeds";
}

// A run that fails keeps the teeth of the last run, makes none and says why.
TEST(ToothSegmentationTool, AFailedRunKeepsTheLastTeethAndSaysWhy) {
  ToothScene scene;
  xToothSegmentationParams& p = scene.LassoLeftBall();
  p.InvokeToothSegment();
  ASSERT_EQ(scene.Teeth().size(), 1u);
  xVolumeLabel* first = scene.Teeth()[0];
  QString told;
  scene.runtime.document->ask = [&](const QString& problem, const QString&, const bool&) {
    told = problem;
    return QMessageBox::Ok;
  };
  xToothSegmentationWidget::ToothSegmentRunner() = [](const std::function<void()>&) {
    throw std::runtime_error("out of memory");
  };
  const int groups = scene.Groups();
  p.InvokeToothSegment();
  ASSERT_EQ(scene.Teeth().size(), 1u);
  EXPECT_EQ(scene.Teeth()[0], first);
  EXPECT_EQ(scene.Groups(), groups);
  EXPECT_TRUE(told.contains(QStringLiteral("out of memory"))) << told.toStdString();
}

// The pick tool's point is whatever the test sets (curve-volume coordinates in view 5).
struct FixedPick : xWidget {
  FixedPick() : xWidget(false) {}
  void GetPickPosition(double out[3]) const override { std::copy(at, at + 3, out); }
  double at[3] = {0, 0, 0};
};

// In the dental-curve view (a straight curve along x through both balls) a Ctrl click lays a
// tooth seed at the world point under the curve voxel, shown in both seed images; Ctrl+right
// on it takes the seed and both marks away; a lasso there lays its bands in the CT.
TEST(ToothSegmentationTool, TheCurveViewPaintsAndErasesSeedsInBothImages) {
  ToothScene scene;
  xResliceData reslice;
  vtkNew<vtkPolyData> curve;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(25);
  for (int i = 0; i < 25; ++i) line->InsertCellPoint(points->InsertNextPoint(-12 + i, 0, 0));
  curve->SetPoints(points);
  curve->SetLines(line);
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(reslice.SetReferenceCurve(curve, up));
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(25, 9, 20);
  volume->SetSpacing(1, 0.5, 0.5);
  volume->AllocateScalars(VTK_SHORT, 1);
  volume->GetPointData()->GetScalars()->Fill(0);
  reslice.SetVolume(volume);
  reslice.Reset();
  *GetResliceDataSlot() = &reslice;
  {
    auto panoramic = std::make_unique<xDentalCurveViewWidget>(5);
    panoramic->resize(400, 300);
    panoramic->show();
    vltest::Settle();
    scene.runtime.mode->SetPickWidget(std::make_unique<FixedPick>());
    auto* pick = static_cast<FixedPick*>(scene.runtime.mode->GetPickWidget());
    scene.MakeTool();
    scene.tool->OnViewEvent(panoramic.get(), 2);
    scene.tool->GetParams()->SetBrushMode(false);
    const double world[3] = {-6, 0.2, 1};
    ASSERT_GE(reslice.WorldToCurve(world, pick->at, true), 0);
    const int groups = scene.Groups();
    ASSERT_TRUE(scene.tool->OnLeftButtonDown(200, 150, 3, panoramic.get()));
    scene.tool->OnLeftButtonUp(200, 150, 3, panoramic.get());
    ASSERT_EQ(scene.tool->GetForeSeeds().size(), 1u);
    EXPECT_EQ(scene.Groups(), groups + 1);
    const ToothSeed seed = scene.tool->GetForeSeeds()[0];
    EXPECT_LT(std::hypot(seed.point[0] - world[0], seed.point[1] - world[1], seed.point[2] - world[2]), 0.75);
    EXPECT_EQ(SeedAt(*scene.tool, seed), 2) << "the slice views show it too";
    vtkImageData* curveSeeds = scene.tool->GetCurveSeedImage();
    const short* c = static_cast<short*>(curveSeeds->GetScalarPointer());
    const vtkIdType n = curveSeeds->GetNumberOfPoints();
    EXPECT_EQ(std::count(c, c + n, short(2)), 1);
    EXPECT_TRUE(scene.tool->OnRightButtonDown(200, 150, 3, panoramic.get()));
    scene.tool->OnRightButtonUp(200, 150, 3, panoramic.get());
    EXPECT_TRUE(scene.tool->GetForeSeeds().empty());
    EXPECT_EQ(std::count(c, c + n, short(2)), 0);
    EXPECT_EQ(SeedAt(*scene.tool, seed), 0);

    // A lasso in the curve view: the seeds land in the CT inside and outside its line.
    scene.tool->GetParams()->SetBrushMode(true);
    double centre[3];
    reslice.WorldToCurve(world, centre, true);
    const auto setAt = [&](double a) {
      pick->at[0] = centre[0] + 3 * std::cos(a);
      pick->at[1] = centre[1];
      pick->at[2] = centre[2] + 3 * std::sin(a);
    };
    setAt(0);
    ASSERT_TRUE(scene.tool->OnLeftButtonDown(100, 100, 3, panoramic.get()));
    for (int i = 1; i <= 36; ++i) {
      setAt(2 * M_PI * i / 36);
      scene.tool->OnMouseMove(100 + i, 100, 100 + i - 1, 100, 3, panoramic.get(), nullptr);
    }
    scene.tool->OnLeftButtonUp(136, 100, 3, panoramic.get());
    ASSERT_GT(scene.tool->GetForeSeeds().size(), 5u);
    ASSERT_GT(scene.tool->GetBackSeeds().size(), 5u);
    for (const ToothSeed& s : scene.tool->GetForeSeeds())
      EXPECT_LT(std::hypot(s.point[0] - world[0], s.point[2] - world[2]), 3.0);
    for (const ToothSeed& s : scene.tool->GetBackSeeds())
      EXPECT_GT(std::hypot(s.point[0] - world[0], s.point[2] - world[2]), 3.0);
    scene.tool.reset();
    panoramic.reset();
  }
  *GetResliceDataSlot() = nullptr;
}

// Only one kind of seed: no step.
TEST(ToothSegmentationTool, ToothSegmentWithTeethSeedsAloneDoesNothing) {
  ToothScene scene;
  scene.MakeTool();
  ToothSeed seed;
  seed.point[0] = -6;
  seed.index[0] = 16, seed.index[1] = 20, seed.index[2] = 12;
  scene.tool->SetSeeds({seed}, {});
  const int groups = scene.Groups();
  scene.tool->GetParams()->InvokeToothSegment();
  EXPECT_TRUE(scene.Teeth().empty());
  EXPECT_EQ(scene.Groups(), groups);
}

TEST(ToothSegmentationTool, ShiftWheelSizesTheBrushInBrushModeOnly) {
  ToothScene scene;
  scene.MakeTool();
  xToothSegmentationParams& p = *scene.tool->GetParams();
  int notified = 0;
  QObject::connect(&p, &xToothSegmentationParams::NotifyBrushDiameterChanged, [&] { ++notified; });
  EXPECT_TRUE(scene.tool->OnMouseWheel(2, 1, scene.slice.get()));
  EXPECT_FLOAT_EQ(p.BrushDiameter.GetValue(), 2.5f);
  EXPECT_EQ(notified, 1);
  p.SetBrushDiameter(5);
  EXPECT_TRUE(scene.tool->OnMouseWheel(1, 1, scene.slice.get()));
  EXPECT_FLOAT_EQ(p.BrushDiameter.GetValue(), 5.f);
  EXPECT_EQ(notified, 1) << "at the top nothing changes";
  p.SetBrushMode(false);
  EXPECT_FALSE(scene.tool->OnMouseWheel(-1, 1, scene.slice.get()));
  EXPECT_FLOAT_EQ(p.BrushDiameter.GetValue(), 5.f);
}

}  // namespace
