// The Modelation step's area brush sized as the user sizes it: the panel's "Approximal" button
// starts the brush, real Qt wheel events over the CAD 3D view carry Shift or not, and the panel's
// "Tool Size" shows the size the wheel left (a notch of Shift and the wheel adds 1.0, up to 15);
// the plain wheel zooms the view and leaves the size.  The arch is ShrinkOpsFixture.h's (crowns
// 14 and 16 on stumps, pontic 15).
#include "../../../reconstruction/tests/ShrinkOpsFixture.h"
#include "../../../tools/tests/gl/CADViewHost.h"

#include "TActiveToolWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TVLSettingsSlider.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xPickWidget.h"
#include "xToolFactory.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWheelEvent>

#include <vtkCamera.h>

#include <memory>

namespace {

// The CAD module exists before the test's document, as in the program (its pages listen to it).
struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct ModelationStep : ModuleFirst {
  shrinkfixture::Fixture f;
  CADViewHost host;
  std::unique_ptr<TCrownBridgeModelationWidget> panel;

  ModelationStep() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(f.runtime.mode.get());
    f.runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    f.record.SetWizardStep(4);
    panel = std::make_unique<TCrownBridgeModelationWidget>(&f.record, false);
    panel->show();
    QApplication::processEvents();
  }
  ~ModelationStep() {
    f.runtime.mode->SetTool(0);
    panel.reset();
    f.runtime.mode->ReleaseTools();
    xViewWidget::SetCursorMover(nullptr);
  }

  // The slider the panel shows for the active tool's "Tool Size", or none.
  TVLSettingsSlider* ToolSize() const {
    for (QWidget* control : panel->GetActiveToolWidget()->GetControls())
      if (auto* slider = qobject_cast<TVLSettingsSlider*>(control); slider && slider->labelText() == "Tool Size")
        return slider;
    return nullptr;
  }
  // Wheel notches over the arch, as Qt delivers them to the view.
  void Notch(int notches, Qt::KeyboardModifiers modifiers) const {
    const QPoint at(250, 200);
    QWheelEvent event(QPointF(at), QPointF(host.view->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(host.view, &event);
    QApplication::processEvents();
  }
  double Zoom() const { return host.view->GetCamera()->GetParallelScale(); }
};

}  // namespace

TEST(ModelationBrushWheel, ShiftAndTheWheelOverTheViewChangeTheToolSizeThePanelShows) {
  ModelationStep s;
  auto* approximal = s.panel->findChild<QAbstractButton*>("btnApproximalArea");
  ASSERT_NE(approximal, nullptr);
  approximal->click();
  QApplication::processEvents();
  ASSERT_EQ(s.f.runtime.mode->GetToolId(), 47);
  s.host.LookDown();
  vtkCamera* camera = s.host.view->GetCamera();
  camera->SetFocalPoint(10, 0, 0);
  camera->SetPosition(10, 0, 50);
  s.host.view->GetRenderWindow()->Render();
  ASSERT_NE(s.ToolSize(), nullptr) << "the panel shows the brush's size";
  EXPECT_DOUBLE_EQ(s.ToolSize()->value(), 10.0);

  const struct {
    int notches;
    Qt::KeyboardModifiers modifiers;
    double size;  // shown afterwards
    bool zooms;
  } steps[] = {
      {1, Qt::ShiftModifier, 11.0, false},   {3, Qt::ShiftModifier, 14.0, false},
      {3, Qt::ShiftModifier, 15.0, false},   {-1, Qt::ShiftModifier, 14.0, false},
      {1, Qt::NoModifier, 14.0, true},       {1, Qt::ControlModifier, 14.0, false},
      {-20, Qt::ShiftModifier, 1.0, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.notches << " notches, modifiers " << int(step.modifiers));
    const double zoom = s.Zoom();
    for (int k = 0; k < std::abs(step.notches); ++k) s.Notch(step.notches > 0 ? 1 : -1, step.modifiers);
    TVLSettingsSlider* size = s.ToolSize();
    ASSERT_NE(size, nullptr);
    EXPECT_DOUBLE_EQ(size->value(), step.size);
    EXPECT_EQ(s.Zoom() != zoom, step.zooms);
  }
}
