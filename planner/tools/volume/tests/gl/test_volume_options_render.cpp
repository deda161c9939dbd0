// The 3D options panel on a 3D view with a window under Xvfb: a drag of the full editor renders
// every move at the interactive rate and once at the still rate when the button is released; the
// window editor's bar drag does the same; the view's picture follows the new function.

#include "../VolumeOptionsTestHost.h"
#include "HoverPoints.h"
#include "QVTKWidget3.h"
#include "ShadeWidget.h"
#include "TRenderWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace {

class VolumeOptionsRenderTest : public ::testing::Test {
 protected:
  VolumeOptionsRenderTest() {
    widget = std::make_unique<QVTKWidget3>();
    widget->resize(200, 200);
    widget->show();
    host.presenter->SetVTKRenderWindow(widget->GetRenderWindow());
    vltest::ProcessUntil([this] { return widget->isVisible() && !host.frameRates.empty(); });
    vtkCamera* camera = host.presenter->GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(3.5, 3.5, 3.5);
    camera->SetPosition(3.5, 3.5, 100);
    camera->SetParallelScale(6);
    host.presenter->ResetCameraClippingRange();
    panel = host.MakePanel();
    panel->FullEditor()->resize(4095, 400);
    panel->WindowEditor()->resize(4095, 27);
    panel->UpdateFromRenderWindow();
  }
  ~VolumeOptionsRenderTest() override {
    host.presenter->SetVTKRenderWindow(nullptr);
    widget.reset();
  }
  void Send(ShadeWidget* editor, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, at, at, button, held, Qt::NoModifier);
    QApplication::sendEvent(editor, &event);
  }
  // Frames at the interactive rate and at the still rate since the last call.
  std::pair<long, long> Frames() {
    const double low = host.presenter->GetLowRenderQuality();
    const double high = host.presenter->GetHighRenderQuality();
    const auto interactive = std::count(host.frameRates.begin(), host.frameRates.end(), low);
    const auto still = std::count(host.frameRates.begin(), host.frameRates.end(), high);
    EXPECT_EQ(interactive + still, static_cast<long>(host.frameRates.size()));
    host.frameRates.clear();
    return {interactive, still};
  }
  QColor Centre() {
    host.presenter->RenderHighQuality(true);
    const QImage image = widget->grabFramebuffer();
    host.frameRates.clear();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }

  vltest::VolumeOptionsTestHost host;
  std::unique_ptr<QVTKWidget3> widget;
  TVolumeOptionsToolBox* panel = nullptr;
};

}  // namespace

TEST_F(VolumeOptionsRenderTest, DraggingRendersInteractivelyAndOnceAtHighQualityOnRelease) {
  const QColor before = Centre();
  ShadeWidget* editor = panel->FullEditor();
  // Grab the 1200 handle (opaque white) and pull it to 2900 and down to transparent: the bone
  // ball (2000) fades.
  const QPointF handle = editor->hoverPoints()->points().at(2);
  Frames();
  Send(editor, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    Send(editor, QEvent::MouseMove, handle + QPointF(425 * step, 100 * step), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Frames(), std::make_pair(4L, 0L));
  Send(editor, QEvent::MouseButtonRelease, handle + QPointF(1700, 400), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Frames(), std::make_pair(0L, 1L));
  EXPECT_EQ(host.presenter->GetTransferPoints()[2].intensity, 2900);
  EXPECT_DOUBLE_EQ(host.presenter->GetTransferPoints()[2].alpha, 0.0);
  const QColor after = Centre();
  EXPECT_LT(after.lightness(), before.lightness() - 50) << qPrintable(before.name()) << " " << qPrintable(after.name());

  // The window editor's bar: the same rule.
  ShadeWidget* window = panel->WindowEditor();
  const double middle = (window->hoverPoints()->points().at(0).x() + window->hoverPoints()->points().at(1).x()) / 2;
  Send(window, QEvent::MouseButtonPress, QPointF(middle, 10), Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 3; ++step)
    Send(window, QEvent::MouseMove, QPointF(middle + 50 * step, 10), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Frames(), std::make_pair(3L, 0L));
  Send(window, QEvent::MouseButtonRelease, QPointF(middle + 150, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Frames(), std::make_pair(0L, 1L));
  EXPECT_NEAR(host.presenter->GetTransferPoints()[1].intensity, 200 + 150, 2);
}
