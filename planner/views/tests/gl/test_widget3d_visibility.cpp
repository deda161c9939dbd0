// Showing, hiding and removing a mesh in front of the ray-cast volume under a real X server: with
// the camera left where it is, the next frame of every kind of render follows the change (the
// renderer's kept image of an unchanged scene must not outlive it).

#include "Widget3DTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <functional>
#include <utility>

namespace {

constexpr int kSize = 32;
constexpr int kWidgetSize = 200;
constexpr double kCentre = 15.5;

short AllBone(int, int, int) { return vltest::RenderWindowVolume::kBone; }

bool IsRed(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }
bool IsBone(const QColor& c) { return c.red() > 60 && c.green() > 60 && c.blue() > 60; }

class Widget3DVisibilityTest : public vltest::Widget3DTest {
 protected:
  Widget3DVisibilityTest() {
    OpenWidget(kSize, AllBone, kWidgetSize);
    // A red ball between the camera and the volume, over the middle of the picture.
    sphere->SetCenter(kCentre, kCentre, kSize + 6.0);
    sphere->SetRadius(5.0);
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(24);
    mapper->SetInputConnection(sphere->GetOutputPort());
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(1, 0, 0);
    actor->GetProperty()->SetAmbient(1.0);
    actor->GetProperty()->SetDiffuse(0.0);
    presenter->GetRenderer()->AddActor(actor);
    LookDownZ(kCentre, 20);
  }

  QColor Middle() {
    QApplication::processEvents();
    const QImage image = widget->grabFramebuffer();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }

  vtkNew<vtkSphereSource> sphere;
  vtkNew<vtkPolyDataMapper> mapper;
  vtkNew<vtkActor> actor;
};

}  // namespace

// Each way the view renders, the frame after a visibility change shows it: the hidden ball
// gives way to the bone behind it and comes back when shown, the camera untouched throughout.
TEST_F(Widget3DVisibilityTest, TheNextFrameFollowsAMeshsVisibility) {
  const std::pair<const char*, std::function<void(TPresenter3D*)>> renders[] = {
      {"high quality", [](TPresenter3D* p) { p->RenderHighQuality(true); }},
      {"interactive", [](TPresenter3D* p) { p->RenderInteractive(); }},
      {"plain", [](TPresenter3D* p) { p->Render(); }},
      {"requested", [](TPresenter3D* p) {
         p->RequestRender(1);
         vltest::ProcessUntil([p] { return !p->IsRenderPending(); });
       }},
  };
  for (const auto& [name, render] : renders) {
    SCOPED_TRACE(name);
    actor->SetVisibility(1);
    render(presenter);
    const QColor shown = Middle();
    EXPECT_TRUE(IsRed(shown)) << shown.name().toStdString();

    actor->SetVisibility(0);
    render(presenter);
    const QColor hidden = Middle();
    EXPECT_FALSE(IsRed(hidden)) << hidden.name().toStdString();
    EXPECT_TRUE(IsBone(hidden)) << hidden.name().toStdString();
  }
}

// A mesh taken out of the scene, and put back, reaches the next frame as well.
TEST_F(Widget3DVisibilityTest, RemovingAndAddingAMeshReachesTheNextFrame) {
  presenter->RenderHighQuality(true);
  ASSERT_TRUE(IsRed(Middle()));
  presenter->GetRenderer()->RemoveActor(actor);
  presenter->RenderHighQuality(true);
  const QColor removed = Middle();
  EXPECT_TRUE(IsBone(removed) && !IsRed(removed)) << removed.name().toStdString();
  presenter->GetRenderer()->AddActor(actor);
  presenter->RenderHighQuality(true);
  const QColor back = Middle();
  EXPECT_TRUE(IsRed(back)) << back.name().toStdString();
}
