// Mesh labels in a CAD 3D view on a real X server: four labels of the document side by side
// (the uniform kind colour, per-point "Colors", the contact colour map over signed distances and
// representation 2 with its edges), as the view shows them after its shown event.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"

#include "TestSupport.h"
#include "ViewShots.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xComputeContact.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QImage>

#include <vtkActor2D.h>
#include <vtkProperty2D.h>
#include <vtkCamera.h>
#include <vtkDoubleArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkActor.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkPointData.h>
#include <vtkTransform.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

namespace {

std::shared_ptr<xMeshLabel> Label(int kind, double x, int resolution = 48) {
  const double centre[3] = {x, 0, 0};
  return std::make_shared<xMeshLabel>("label", kind, 1, SphereMesh(4, resolution, centre), false);
}

using viewshots::PixelAt;

// Dark pixels within the square of half-width r pixels around the world point.
int DarkPixelsAround(const QImage& shot, vtkRenderer* renderer, double x, int r) {
  renderer->SetWorldPoint(x, 0, 0, 1);
  renderer->WorldToDisplay();
  const double* d = renderer->GetDisplayPoint();
  const double scale = double(shot.width()) / renderer->GetRenderWindow()->GetSize()[0];
  const int cx = int(d[0] * scale), cy = shot.height() - 1 - int(d[1] * scale);
  int dark = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int px = cx - r; px <= cx + r; ++px) {
      const QRgb c = shot.pixel(px, y);
      if (qRed(c) + qGreen(c) + qBlue(c) < 150) ++dark;
    }
  return dark;
}

}  // namespace

TEST(MeshLabelView, ColoursContactsAndEdgesAsShown) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto uniform = Label(22, -15);  // implant: pure green
  auto colored = Label(22, -5);
  {
    vtkPolyData* mesh = colored->GetMesh();
    vtkNew<vtkUnsignedCharArray> colors;
    colors->SetName("Colors");
    colors->SetNumberOfComponents(3);
    colors->SetNumberOfTuples(mesh->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) colors->SetTuple3(i, 230, 20, 20);
    mesh->GetPointData()->AddArray(colors);
    colored->UpdateScalarColouring();
  }
  auto contact = Label(0, 5);
  {
    // Signed distances: the upper half deep inside (red), the lower half touching (blue).
    vtkPolyData* mesh = contact->GetMesh();
    vtkNew<vtkDoubleArray> distances;
    distances->SetNumberOfValues(mesh->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) distances->SetValue(i, mesh->GetPoint(i)[1] > 0 ? -2.0 : 0.0);
    mesh->GetPointData()->SetScalars(distances);
    contact->SetComputeContacts(true);
  }
  auto edges = Label(0, 15, 16);
  edges->SetRepresentation(kRepresentationEdges);
  auto smooth = Label(0, 25, 16);
  for (const auto& label : {uniform, colored, contact, edges, smooth}) runtime.document->GetObjects().push_back(label);

  // The view goes before the labels: its destroyed event takes their actors out.
  x3DViewWidget view(0);
  const QImage shot = viewshots::ShootView(view, 900, 260, 2.5, "mesh_label_view.png");
  vtkRenderer* renderer = view.GetRenderer();

  const QRgb green = PixelAt(shot, renderer, -15, 0, 4);
  // The headlight's specular highlight whitens the spheres' fronts a little; the hue stays.
  EXPECT_GT(qGreen(green), 150);
  EXPECT_GT(qGreen(green) - std::max(qRed(green), qBlue(green)), 80);
  const QRgb red = PixelAt(shot, renderer, -5, 0, 4);
  EXPECT_GT(qRed(red), 150);
  EXPECT_GT(qRed(red) - std::max(qGreen(red), qBlue(red)), 80);
  const QRgb deep = PixelAt(shot, renderer, 5, 2.5, 3);
  EXPECT_GT(qRed(deep), 150) << "deeper than the threshold: red";
  EXPECT_LT(qGreen(deep) + qBlue(deep), 80);
  const QRgb touching = PixelAt(shot, renderer, 5, -2.5, 3);
  EXPECT_GT(qBlue(touching), 150) << "at distance 0: blue";
  EXPECT_LT(qRed(touching) + qGreen(touching), 80);
  EXPECT_GT(DarkPixelsAround(shot, renderer, 15, 20), DarkPixelsAround(shot, renderer, 25, 20) + 30)
      << "representation 2 draws the edges";
}

TEST(MeshLabelView, SliceViewsShowTheCutOfThePlacedMesh) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto label = Label(22, 0);
  vtkNew<vtkTransform> up;
  up->Translate(0, 0, 2);
  label->SetTransform(up->GetMatrix());
  runtime.document->GetObjects().push_back(label);
  x2DViewWidget view(1);
  view.GetSlicePlane()->SetOrigin(0, 0, 0);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.resize(300, 300);
  view.show();
  vltest::Settle();
  x2DRepresentation* drawing = label->Get2DRepresentation(&view);
  ASSERT_NE(drawing, nullptr) << "the shown event made the drawing";
  vtkPolyData* lines = drawing->GetLines();
  ASSERT_GT(lines->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); i += 7) {
    const double* p = lines->GetPoint(i);
    // The cut is made in the label's own frame: the world plane z = 0 is z = -2 there.
    EXPECT_NEAR(p[2], -2.0, 1e-5);
    EXPECT_NEAR(std::hypot(p[0], p[1]), std::sqrt(12.0), 0.05) << "the sphere lifted by 2, cut at z = 0";
  }
  EXPECT_EQ(drawing->GetActor()->GetProperty()->GetColor()[1], 1.0) << "the label's colour";
  // A changed mesh is cut again.
  label->SetMesh(SphereMesh(3, 24), false);
  EXPECT_NEAR(std::hypot(lines->GetPoint(0)[0], lines->GetPoint(0)[1]), std::sqrt(5.0), 0.05);
  EXPECT_TRUE(view.GetRenderer()->HasViewProp(drawing->GetActor()));
  view.hide();
  EXPECT_FALSE(view.GetRenderer()->HasViewProp(drawing->GetActor())) << "a hidden view loses the lines";
}

TEST(MeshLabelView, RenderMaskAndOverlayChooseWhereTheLabelIsDrawn) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto onlySlices = std::make_shared<xMeshLabel>("slices", 0, 1, SphereMesh(3, 24), false, xVisualObject::kRender2D);
  auto only3D = std::make_shared<xMeshLabel>("3d", 0, 2, SphereMesh(3, 24), false, xVisualObject::kRender3D);
  auto overlay = Label(0, 0, 16);
  overlay->SetRenderOverlay(true);
  for (const auto& label : {onlySlices, only3D, overlay}) runtime.document->GetObjects().push_back(label);
  x3DViewWidget view3D(0);
  x2DViewWidget slice(1);
  viewshots::ShowWithAxialSlice(view3D, slice);
  EXPECT_EQ(view3D.FindRendererOfProp(onlySlices->GetActor()), nullptr);
  EXPECT_NE(onlySlices->Get2DRepresentation(&slice), nullptr);
  EXPECT_EQ(view3D.FindRendererOfProp(only3D->GetActor()), view3D.GetRenderer(false));
  EXPECT_EQ(only3D->Get2DRepresentation(&slice), nullptr);
  EXPECT_EQ(view3D.FindRendererOfProp(overlay->GetActor()), view3D.GetRenderer(true));
  x2DRepresentation* drawing = overlay->Get2DRepresentation(&slice);
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(slice.GetRenderer(true)->HasViewProp(drawing->GetActor()));

  // Back to the main layer: the label leaves its views and the next view event puts it there.
  overlay->SetRenderOverlay(false);
  EXPECT_EQ(view3D.FindRendererOfProp(overlay->GetActor()), nullptr);
  EXPECT_FALSE(slice.GetRenderer(true)->HasViewProp(drawing->GetActor()));
  overlay->OnViewEvent(&view3D, xRenderProperty::kViewUpdated);
  overlay->OnViewEvent(&slice, xRenderProperty::kViewUpdated);
  EXPECT_EQ(view3D.FindRendererOfProp(overlay->GetActor()), view3D.GetRenderer(false));
  EXPECT_TRUE(slice.GetRenderer(false)->HasViewProp(drawing->GetActor()));
}

TEST(MeshLabelView, ContactComputationColoursWhereOneLabelEntersAnother) {
  vltest::App();
  CADRuntimeFixture runtime;
  xComputeContact contact(true);
  contact.SetEnabled(true);
  auto a = Label(22, 0);  // green, radius 4 about the origin
  auto b = Label(0, 0);
  vtkNew<vtkTransform> shift;
  shift->Translate(6, 0, 0);  // b's surface reaches x = 2: a is up to 2 inside it
  b->SetTransform(shift->GetMatrix());
  runtime.document->GetObjects() = {a, b};
  a->SetListPosition(0);
  b->SetListPosition(1);
  a->SetComputeContacts(true);
  b->SetComputeContacts(true);
  b->SetVisible(false);  // to see the part of a inside b

  x3DViewWidget view(0);
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(400, 400);
  view.show();
  vltest::Settle();
  vtkRenderer* renderer = view.GetRenderer();
  renderer->ResetCamera();
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save(QDir::current().filePath("mesh_label_contacts.png"));
  const QRgb deep = PixelAt(shot, renderer, 3.75, 0, std::sqrt(16 - 3.75 * 3.75));  // 1.36 inside b
  // Red, if dim: the surface there turns away from the headlight.
  EXPECT_GT(qRed(deep), 80) << "deeper than the threshold inside b: red";
  EXPECT_LT(qGreen(deep) + qBlue(deep), 30);
  const QRgb free = PixelAt(shot, renderer, -3, 0, std::sqrt(16 - 9.0));
  EXPECT_GT(qGreen(free), 150) << "away from b: the label's own green";
  EXPECT_LT(qRed(free) + qBlue(free), 80);
}
