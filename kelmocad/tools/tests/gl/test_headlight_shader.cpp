// The headlight shading of CAD meshes on a sphere under Xvfb, against its closed form: the centre
// pixel (normal towards the viewer, df = 1) is ambient + diffuse + specular, and towards the
// silhouette every pixel has the factor of its own normal, mirrored below 0.35 (to 0.7 at the
// very rim); and the two material presets as vtkProperty reads them back.
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xActorMaterial.h"
#include "xHeadlightShader.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

TEST(HeadlightShading, SphereMatchesTheClosedForm) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(240, 240);
  view.show();
  vltest::Settle();
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(128);
  sphere->SetPhiResolution(128);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  const double colour[3] = {0.6, 0.4, 0.2}, ambient = 0.1, diffuse = 0.7, specular = 0.2, power = 20;
  vtkProperty* p = actor->GetProperty();
  p->SetColor(colour[0], colour[1], colour[2]);
  p->SetAmbient(ambient);
  p->SetDiffuse(diffuse);
  p->SetSpecular(specular);
  p->SetSpecularColor(1, 1, 1);
  p->SetSpecularPower(power);
  SetHeadlightShader(actor);
  view.AddPropPlain(actor, 0);
  // Parallel rays: a pixel's normal then has z = sqrt(1 - (r / R)^2) at r pixels from the centre of a
  // silhouette R pixels wide.
  view.GetCamera()->ParallelProjectionOn();
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save("headlight_sphere.png");
  const auto expected = [&](int channel, double df) {
    const double sf = std::pow(df, power);
    return 255.0 * std::min(1.0, ambient * colour[channel] + df * diffuse * colour[channel] + sf * specular);
  };
  const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
  EXPECT_NEAR(qRed(centre), expected(0, 1.0), 3);
  EXPECT_NEAR(qGreen(centre), expected(1, 1.0), 3);
  EXPECT_NEAR(qBlue(centre), expected(2, 1.0), 3);
  // Along the middle row towards the silhouette the factor falls to 0.35, then rises again
  // towards 0.7 (the mirrored turned-away part): each pixel against its own normal.
  const int row = shot.height() / 2;
  int left = 0, right = shot.width() - 1;
  while (left < shot.width() / 2 && qRed(shot.pixel(left, row)) < 10) ++left;
  while (right > shot.width() / 2 && qRed(shot.pixel(right, row)) < 10) --right;
  ASSERT_LT(left, shot.width() / 2) << "the sphere is drawn";
  const double centreX = (left + right + 1) / 2.0, radius = (right - left + 1) / 2.0;
  double lowest = 1.0, outer = 0.0;
  for (int x = left + 1; x < centreX; ++x) {
    const double r = (centreX - (x + 0.5)) / radius;
    const double z = std::sqrt(std::max(0.0, 1.0 - r * r));
    const double df = z < 0.35 ? 0.7 - z : z;
    SCOPED_TRACE(x);
    EXPECT_NEAR(qRed(shot.pixel(x, row)), expected(0, df), 8);
    lowest = std::min(lowest, df);
    if (x == left + 1) outer = df;
  }
  EXPECT_NEAR(lowest, 0.35, 0.05);
  EXPECT_GT(outer, lowest + 0.1) << "the outermost pixels are mirrored towards 0.7";
}

TEST(HeadlightShading, MaterialPresets) {
  vtkNew<vtkActor> actor;
  vtkProperty* p = actor->GetProperty();
  SetActorHighlightMaterial(actor, 1);
  EXPECT_DOUBLE_EQ(p->GetSpecularPower(), 128.0);
  EXPECT_DOUBLE_EQ(p->GetSpecular(), 1.0);
  EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.0);
  EXPECT_DOUBLE_EQ(p->GetDiffuse(), 1.0);
  SetActorHighlightMaterial(actor, 0);
  EXPECT_DOUBLE_EQ(p->GetSpecularPower(), 30.0);
  EXPECT_DOUBLE_EQ(p->GetSpecular(), 0.25);
  double c[3];
  p->GetSpecularColor(c);
  EXPECT_EQ(c[0] + c[1] + c[2], 3.0);
  p->SetSpecular(0.5);
  SetActorHighlightMaterial(actor, 2);
  EXPECT_DOUBLE_EQ(p->GetSpecular(), 0.5) << "another mode changes nothing";
}

}  // namespace
