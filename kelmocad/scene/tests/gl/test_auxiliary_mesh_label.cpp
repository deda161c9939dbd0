// xAuxiliaryMeshLabel in CAD 3D views on a real X server: it enters only its own view, is drawn
// in its colour with the given opacity, moves by its transform without its mesh changing, and
// goes without a view layout.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xAuxiliaryMeshLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <memory>

TEST(AuxiliaryMeshLabel, ShownInItsOwnViewInItsColourAndPlacedByItsTransform) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto sphere = SphereMesh(2, 24);
  auto label = std::make_unique<xAuxiliaryMeshLabel>(sphere, xColor(1, 0, 0, 0.5f), 0);
  EXPECT_DOUBLE_EQ(label->GetActor()->GetProperty()->GetOpacity(), 0.5) << "half transparent from the start";
  EXPECT_FALSE(label->GetActor()->GetPickable());
  label->SetOpacity(1);
  EXPECT_FLOAT_EQ(label->GetColor().a, 1.0f);
  EXPECT_DOUBLE_EQ(label->GetActor()->GetProperty()->GetOpacity(), 1.0);

  x3DViewWidget view(0), extra(6);
  for (x3DViewWidget* v : {&view, &extra}) {
    v->SetBackgroundColors(Qt::black, Qt::black);
    v->resize(200, 200);
    v->show();
  }
  vltest::Settle();
  label->OnViewEvent(&extra, xRenderProperty::kViewShown);
  EXPECT_EQ(extra.FindRendererOfProp(label->GetActor()), nullptr) << "another view adds nothing";
  label->OnViewEvent(&view, xRenderProperty::kViewShown);
  ASSERT_EQ(view.FindRendererOfProp(label->GetActor()), view.GetRenderer());

  vtkNew<vtkTransform> move;
  move->Translate(40, 0, 0);
  label->SetTransform(move);
  const double meshLeft = sphere->GetBounds()[0];
  EXPECT_NEAR(label->GetActor()->GetBounds()[0], meshLeft + 40, 1e-9) << "the actor moved";
  EXPECT_NEAR(label->GetMesh()->GetBounds()[0], meshLeft, 1e-9) << "its mesh did not";
  label->SetTransform(nullptr);

  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  // The headlight's specular highlight whitens the centre a little; the colour stays red.
  EXPECT_GT(centre.red(), 60);
  EXPECT_GT(centre.red() - std::max(centre.green(), centre.blue()), 60)
      << centre.red() << " " << centre.green() << " " << centre.blue();

  label->OnViewEvent(&view, xRenderProperty::kViewDestroyed);
  EXPECT_EQ(view.FindRendererOfProp(label->GetActor()), nullptr);

  // Without a mesh it draws nothing but still enters its view; it goes without a layout.
  auto empty = std::make_unique<xAuxiliaryMeshLabel>(nullptr, xColor(0, 1, 0, 1), 0);
  EXPECT_EQ(empty->GetMesh()->GetNumberOfPoints(), 0);
  empty->OnViewEvent(&view, xRenderProperty::kViewUpdated);
  EXPECT_NE(view.FindRendererOfProp(empty->GetActor()), nullptr);
  view.RemoveProp(empty->GetActor());
  empty.reset();
  label.reset();
}
