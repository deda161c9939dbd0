// The voxel tools' wheel sizes as a user turns them: window-system wheel events with Shift, Ctrl,
// both or Alt on a CAD 3D view reach the active tool through the view's interactor style.  Each
// row opens a tool on a selected voxel block, turns the wheel and checks which of the tool's
// wheel parameters moved, by how much, and that the others stayed: the impression tools (33, 34)
// size with Shift, lengthen with Ctrl+Shift and tilt with Ctrl by one step a notch; the region
// brushes (40, 41) size with Shift by two steps; the volume brush (25) sizes with Shift by three.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"

#include "xPropertyTable.h"
#include "xToolFactory.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVolumeBrushParams.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"
#include "xVolumeOffsetRegionsParams.h"
#include "xVolumeOffsetRegionsWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A block |x|, |y| <= 4, -2 <= z <= 1 on a grid of spacing 0.25, positive inside.
std::shared_ptr<xVolumeLabel> WheelBlock() {
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("block"), 25, 1);
  const int dims[3] = {41, 41, 21};
  const double spacing[3] = {0.25, 0.25, 0.25};
  const double origin[3] = {-5, -5, -3};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = origin[0] + i * 0.25, y = origin[1] + j * 0.25, z = origin[2] + k * 0.25;
        values[i + dims[0] * (j + dims[1] * k)] = std::min({4 - std::abs(x), 4 - std::abs(y), 1 - z, z + 2});
      }
  label->UpdatePipeline();
  return label;
}

// The wheel parameters of the active tool, in a fixed order per tool kind.
std::vector<float> WheelValues(xWidget* tool) {
  if (auto* impression = dynamic_cast<xVLVolumeImpressionWidget*>(tool)) {
    const xVolumeImpressionParams& p = impression->GetParams();
    return {p.ImpressionSize.GetValue(), p.ImpressionHeight.GetValue(), p.ImpressionAngle.GetValue()};
  }
  if (auto* regions = dynamic_cast<xVolumeOffsetRegionsWidget*>(tool)) return {regions->GetParams()->GetToolSizeValue()};
  if (auto* brush = dynamic_cast<xVolumeBrushWidget*>(tool))
    return {brush->GetParams()->ToolSize.GetValue(), brush->GetParams()->ToolStrength.GetValue()};
  return {};
}

struct VolumeToolWheels : ::testing::Test {
  VolumeToolWheels() {
    xPropertyTable::Build();
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    block = WheelBlock();
    runtime.document->AddObject(block, false);
    runtime.document->GetSelection() = {block.get()};
    host.layout->UpdateViews(true, nullptr);
    host.Render();
  }
  ~VolumeToolWheels() override {
    runtime.mode->SetTool(0);
    block->LeaveViews();
    xPropertyTable::Release();
  }
  // One notch per step, up for a positive count, at the view's centre.
  void Wheel(int notches, Qt::KeyboardModifiers keys) const {
    const QPoint at(host.view->width() / 2, host.view->height() / 2);
    for (int n = 0; n < std::abs(notches); ++n) {
      QWheelEvent event(QPointF(at), QPointF(host.view->mapToGlobal(at)), QPoint(),
                        QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, keys, Qt::NoScrollPhase, false);
      QApplication::sendEvent(host.view, &event);
    }
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  std::shared_ptr<xVolumeLabel> block;
};

}  // namespace

TEST_F(VolumeToolWheels, ModifiedWheelStepsReachTheToolsSizes) {
  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
  constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
  constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
  const struct {
    int tool;
    Qt::KeyboardModifiers keys;
    int notches;
    int moved;  // index in WheelValues, -1 none
    float change;
  } rows[] = {
      {33, kShift, 2, 0, 1.0f},       // size: 0.5 a notch
      {33, kShift, -1, 0, -0.5f},     //
      {33, kCtrlShift, 3, 1, 3.0f},   // height: 1 a notch
      {33, kCtrl, 2, 2, 1.0f},        // angle: 0.5 a notch
      {33, kAlt, 1, -1, 0.0f},        // no size of the tool on Alt
      {33, kNone, 1, -1, 0.0f},       // the plain wheel zooms
      {34, kCtrlShift, -2, 1, -2.0f}, // the slot shares the rows
      {34, kShift, 1, 0, 0.5f},       //
      {40, kShift, 1, 0, 1.0f},       // two steps of 0.5 a notch
      {41, kShift, -1, 0, -1.0f},     //
      {40, kCtrl, 1, -1, 0.0f},       //
      {25, kShift, 1, 0, 1.5f},       // three steps of 0.5 a notch
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "tool " << row.tool << " keys " << int(row.keys) << " notches "
                                    << row.notches);
    runtime.mode->SetTool(0);
    ASSERT_TRUE(runtime.mode->SetTool(row.tool));
    xWidget* tool = runtime.mode->GetActiveWidget();
    const std::vector<float> before = WheelValues(tool);
    ASSERT_FALSE(before.empty());
    Wheel(row.notches, row.keys);
    const std::vector<float> after = WheelValues(tool);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_FLOAT_EQ(after[i], before[i] + (int(i) == row.moved ? row.change : 0.0f)) << "value " << i;
  }
}

// The sizes stop at their ranges however far the wheel turns, and the shape pressed under the
// pointer follows at once: a larger cylinder takes more of the block.
TEST_F(VolumeToolWheels, TheImpressionSizeStopsAtItsRangeAndThePreviewFollows) {
  ASSERT_TRUE(runtime.mode->SetTool(33));
  auto* tool = dynamic_cast<xVLVolumeImpressionWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  xVolumeImpressionParams& p = tool->GetParams();
  const float size = p.ImpressionSize.GetValue(), height = p.ImpressionHeight.GetValue();
  const auto at = host.Pixel(0.5, 0.5, 1.0);
  ASSERT_TRUE(tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, host.view, nullptr));
  const auto inside = [&] {
    int count = 0;
    for (vtkIdType i = 0; i < block->GetVoxelCount(); ++i) count += block->GetVolumeValues()[i] > 0;
    return count;
  };
  const int small = inside();
  Wheel(4, Qt::ShiftModifier);
  EXPECT_LT(inside(), small) << "the wheel presses the larger shape at once";
  Wheel(80, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(p.ImpressionSize.GetValue(), 30.0f);
  Wheel(-80, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(p.ImpressionSize.GetValue(), 0.5f);
  Wheel(-80, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(p.ImpressionAngle.GetValue(), 0.0f);
  Wheel(-80, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(p.ImpressionHeight.GetValue(), 1.0f);
  // The table-bound values stay for the next tool on the same entries: put back.
  p.ImpressionSize.Set(size);
  p.ImpressionHeight.Set(height);
}
