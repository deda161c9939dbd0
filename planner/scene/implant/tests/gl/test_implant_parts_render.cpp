// An implant with its abutment rendered in an off-screen VTK window, looked at from the side:
// the body shows in the implant colour, the abutment above the platform in its own, and a
// selected implant is lit more brightly than one that is not.

#include "../ImplantTestSupport.h"

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

constexpr int kWidth = 300;
constexpr int kHeight = 200;
// Parallel projection looking down -z at the origin, 25 units from the centre to the top edge:
// 4 pixels per unit, the origin at pixel (150, 100), y up.
constexpr double kPixelsPerUnit = 4;

class ImplantRenderTest : public ImplantTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    window->SetOffScreenRendering(1);
    window->SetSize(kWidth, kHeight);
    window->AddRenderer(renderer);
    renderer->SetBackground(0, 0, 0);
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 100);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(25);
    renderer->ResetCameraClippingRange(-50, 50, -50, 50, -50, 50);
  }

  // The colour at a world point of the z = 0 plane after a render.
  QColor At(double x, double y) {
    window->Render();
    const int px = int(150 + x * kPixelsPerUnit);
    const int py = int(100 + y * kPixelsPerUnit);
    vtkNew<vtkUnsignedCharArray> pixel;
    window->GetPixelData(px, py, px, py, 0, pixel);
    return QColor(pixel->GetValue(0), pixel->GetValue(1), pixel->GetValue(2));
  }

  QTemporaryDir folder;
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderer> renderer;
};

TEST_F(ImplantRenderTest, BodyAndAbutmentShowInTheirColoursAndTheSelectionBrightens) {
  const QString abutment = folder.filePath("abutment.stl");
  implanttest::WriteCylinderSTL(abutment, 3.0, 4.0);  // 12 units wide, 8 long
  TImplant implant(renderer);
  implant.SetName("Implant");
  // The body spans y -10..10 and x -4..4 at the platform; the abutment sits on the platform at y = 10.
  const Vec origin = {0, 0, 0}, axis = {0, 1, 0}, up = {0, 0, 1};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
  implant.SetAbutmentSTLFile(abutment);
  ASSERT_NE(implant.GetAbutmentObject(), nullptr);

  const QColor background = At(20, -20);
  EXPECT_EQ(background, QColor(0, 0, 0));
  const QColor body = At(0, -5);
  EXPECT_GT(body.green(), 150);
  EXPECT_LT(body.red(), 60);
  EXPECT_LT(body.blue(), 60);
  const QColor part = At(0, 12);  // above the platform, within the abutment
  EXPECT_GT(part.red(), 150);
  EXPECT_GT(part.green(), 60);
  EXPECT_LT(part.green(), part.red());
  EXPECT_LT(part.blue(), 60);

  // Near the silhouette the surface turns away from the light: the selection's ambient and
  // diffuse light show there.
  // The body narrows to 3 mm at the apex: at y = 5 its radius is 3.75 units.
  const QColor plain = At(3.4, 5);
  implant.SetSelected(1);
  const QColor selected = At(3.4, 5);
  EXPECT_GT(selected.green(), plain.green() + 40);
  implant.SetSelected(0);
  EXPECT_EQ(At(3.4, 5), plain);
}

}  // namespace
