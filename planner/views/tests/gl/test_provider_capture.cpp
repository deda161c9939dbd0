// The plane provider's CAP mode under a real X server: the picture of the 3D view at the view's
// size, the volume lit in the middle; none without a 3D view.

#include "../RenderWindowTestVolume.h"
#include "PlannerGlobals.h"
#include "QVTKWidget3.h"
#include "TMPRProvider.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"
#include "../TransferPointMaker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <memory>

namespace {

using vltest::Point;

class ThreeDViewServices : public TViewServices {
 public:
  TRenderWindow* GetRenderWindow() override { return window; }
  TRenderWindow* window = nullptr;
};

TEST(TMPRProviderCapture, CapModeIsThePictureOfThe3DView) {
  vltest::App();
  xvtkOutputWindow::Install();
  ThreeDViewServices services;
  SetViewServices(&services);
  auto volume = vltest::RenderWindowVolume::Ball(32, 8);
  auto engine = std::make_unique<x3DEngine>(volume->Get());
  x3DEngineGlobal = engine.get();
  auto widget = std::make_unique<QVTKWidget3>();
  widget->resize(160, 120);
  auto view = std::make_unique<TRenderWindow>();
  view->SetVTKRenderWindow(widget->GetRenderWindow());
  widget->show();
  QElapsedTimer timer;
  timer.start();
  while (!widget->isVisible() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  ASSERT_TRUE(widget->isVisible());
  view->InitVolume();
  view->SetTransferFunction({Point(-1024, 0, 0), Point(300, 0, 0), Point(900, 1, 1), Point(3071, 1, 1)});
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(15.5, 15.5, 15.5);
  camera->SetPosition(15.5, 15.5, 200);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(20);
  view->ResetCameraClippingRange();
  services.window = view.get();

  {
    TMPRProvider provider(volume->Get(), AXIAL);
    provider.StoreFilterMode(FILTER_CAP);
    const QImage* picture = provider.GetImage();
    ASSERT_NE(picture, nullptr);
    const int* size = widget->GetRenderWindow()->GetSize();
    EXPECT_EQ(picture->width(), size[0]);
    EXPECT_EQ(picture->height(), size[1]);
    // The ball in the middle is lit, the corner is the dark background.
    EXPECT_GT(qGreen(picture->pixel(picture->width() / 2, picture->height() / 2)), 180);
    EXPECT_LT(qGreen(picture->pixel(3, 3)), 40);
    EXPECT_EQ(qAlpha(picture->pixel(3, 3)), 255);
    // Without the 3D view there is no picture.
    services.window = nullptr;
    EXPECT_EQ(provider.CaptureRenderWindow(), nullptr);
  }
  widget.reset();
  view.reset();
  engine.reset();
  x3DEngineGlobal = nullptr;
  SetViewServices(nullptr);
}

}  // namespace
