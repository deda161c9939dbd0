// A volume label in a CAD 3D view on a real X server, its surface coloured by its thickness to a
// plane below it, beside two overlapping mesh labels coloured by their contact distances (the
// front one translucent, so the penetrated cap of the other shows through).
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "../VolumeLabelFixtures.h"

#include "TestSupport.h"
#include "ViewShots.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vtkActor2D.h>
#include <vtkProperty2D.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

namespace {

using viewshots::PixelAt;

vtkSmartPointer<vtkMatrix4x4> Frame(double x, double y, double z, double rotateX = 0) {
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(x, y, z);
  t->RotateX(rotateX);
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

TEST(VolumeLabelView, ThicknessAndContactColoursAsShown) {
  vltest::App();
  CADRuntimeFixture runtime;
  // The ball of radius 4 about (-8, 0, 0) and the plane y = -4.3 under it (not shown): thickness
  // runs from 0.3 (red) at the bottom to blue from 4.3 up.
  std::shared_ptr<xVolumeLabel> volume = volumefixtures::SphereLabel(41, 0.25, 4.0);
  volume->SetTransform(Frame(-8, 0, 0));
  volume->UpdatePipeline();
  auto plane = std::make_shared<xMeshLabel>("plane", 1, 2, GridMesh(30), false);
  plane->SetTransform(Frame(-23, -4.3, -15, 90));  // the grid's xy turned into the xz plane
  volume->SetThicknessTarget(plane, true, 4.0);
  ASSERT_TRUE(volume->GetThicknessRange().has_value());
  EXPECT_NEAR(volume->GetThicknessRange()->first, 0.3, 0.05);

  // Two balls: the back one opaque, the front one translucent through which the back one's
  // penetrated cap shows red.
  const double back[3] = {8, 0, 0};
  auto a = std::make_shared<xMeshLabel>("a", 0, 3, SphereMesh(4, 64, back), false);
  const double front[3] = {8, 0, 5};
  auto b = std::make_shared<xMeshLabel>("b", 0, 4, SphereMesh(2.5, 48, front), false);
  b->SetOpacity(0.25);
  ComputeDistanceTo(*a, b.get(), false);
  ComputeDistanceTo(*b, a.get(), false);
  a->SetComputeContacts(true);
  b->SetComputeContacts(true);
  for (const std::shared_ptr<xVisualObject>& object : std::initializer_list<std::shared_ptr<xVisualObject>>{volume, a, b})
    runtime.document->GetObjects().push_back(object);

  x3DViewWidget view(0);
  const QImage shot = viewshots::ShootView(view, 800, 400, 1.6, "volume_label_view.png");
  vtkRenderer* renderer = view.GetRenderer();

  const QRgb bottom = PixelAt(shot, renderer, -8, -3.3, 2.2);  // 1.0 above the plane, lit obliquely
  EXPECT_GT(qRed(bottom), 100) << "thin: red";
  EXPECT_LT(qGreen(bottom) + qBlue(bottom), 60);
  const QRgb top = PixelAt(shot, renderer, -8, 3.0, 2.6);
  EXPECT_GT(qBlue(top), 150) << "beyond MaxRange: blue";
  EXPECT_LT(qRed(top) + qGreen(top), 100);
  const QRgb far = PixelAt(shot, renderer, 8, -3.0, 2.6);
  EXPECT_GT(qRed(far) + qGreen(far) + qBlue(far), 300) << "far from the other: the label's own (light) colour";
  const QRgb cap = PixelAt(shot, renderer, 8, 0, 6.5);
  EXPECT_GT(qRed(cap), qBlue(cap) + 60) << "the penetrated cap shows red through the front ball";
  EXPECT_GT(qRed(cap), qGreen(cap) + 60);
}

// The slice views draw the cut of the volume's surface.
TEST(VolumeLabelView, SliceViewsCutTheSurface) {
  vltest::App();
  CADRuntimeFixture runtime;
  std::shared_ptr<xVolumeLabel> volume = volumefixtures::SphereLabel(33, 0.25, 3.0);
  volume->UpdatePipeline();
  runtime.document->GetObjects().push_back(volume);
  x2DViewWidget view(1);
  view.GetSlicePlane()->SetOrigin(0, 0, 1);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.resize(300, 300);
  view.show();
  vltest::Settle();
  x2DRepresentation* drawing = volume->Get2DRepresentation(&view);
  ASSERT_NE(drawing, nullptr);
  // A label drawn in the 3D view alone (its render mask, kept by the project) gets no drawing.
  std::shared_ptr<xVolumeLabel> only3D = volumefixtures::SphereLabel(9, 0.5, 1.0);
  only3D->SetRenderMask(xVisualObject::kRender3D);
  only3D->OnViewEvent(&view, xRenderProperty::kViewUpdated);
  EXPECT_EQ(only3D->Get2DRepresentation(&view), nullptr);
  vtkPolyData* lines = drawing->GetLines();
  ASSERT_GT(lines->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); i += 5)
    EXPECT_NEAR(std::hypot(lines->GetPoint(i)[0], lines->GetPoint(i)[1]), std::sqrt(8.0), 0.05);
  view.hide();
  EXPECT_FALSE(view.GetRenderer()->HasViewProp(drawing->GetActor())) << "a hidden view loses the lines";
}
