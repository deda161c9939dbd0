// What the 3D view shows of a placed implant: the body between its apex and its platform,
// narrowing towards the apex, and the sleeve above the platform at its offset.

#include "../ImplantTestSupport.h"
#include "TRenderWindow.h"

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

constexpr int kSize = 200;  // 2 pixels per model unit, the model origin at the middle

}  // namespace

TEST_F(ImplantTest, TheViewShowsTheBodyAndTheSleeveWhereThePlacementPutsThem) {
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(kSize, kSize);
  TRenderWindow view;
  view.SetVTKRenderWindow(window);
  vtkRenderer* renderer = view.GetRenderer();
  renderer->SetBackground(0, 0, 0);

  // 10 mm long (20 units) along +y through the origin: platform at y = 10 (4 mm wide), apex at
  // y = -10 (3 mm wide); a sleeve 4 mm long 2 mm above the platform: y = 14 to 22.
  TImplant implant;
  implant.SetRenderer(renderer);
  const Vec origin = {0, 0, 0}, axis = {0, 1, 0}, up = {0, 0, 1};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
  implant.RemoveExtraMesh();
  implant.SetColor(QColor(0, 255, 0));
  implant.SetSleeveParameters(5, 4, 4, 2, "", 0);
  implant.UpdateSleeve(1, 1);
  implant.SetPartColor(TImplant::kSleeve, QColor(0, 0, 255));
  implant.SetPartColor(TImplant::kSleeveShape, QColor(0, 0, 255));

  vtkCamera* camera = renderer->GetActiveCamera();
  camera->ParallelProjectionOn();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(0, 0, 100);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(kSize / 4.0);
  renderer->ResetCameraClippingRange(-50, 50, -50, 50, -50, 50);
  window->Render();
  vtkNew<vtkUnsignedCharArray> pixels;
  window->GetPixelData(0, 0, kSize - 1, kSize - 1, 1, pixels);
  // What shows at a model point of the z = 0 plane: 'g' the body, 'b' the sleeve, '-' nothing.
  auto at = [&](double x, double y) {
    const int px = static_cast<int>(kSize / 2 + 2 * x), py = static_cast<int>(kSize / 2 + 2 * y);
    const vtkIdType i = 3 * (vtkIdType(py) * kSize + px);
    const int r = pixels->GetValue(i), g = pixels->GetValue(i + 1), b = pixels->GetValue(i + 2);
    if (g > 30 && g > 2 * r && g > 2 * b) return 'g';
    if (b > 30 && b > 2 * r && b > 2 * g) return 'b';
    return r + g + b < 30 ? '-' : '?';
  };
  struct Probe {
    double x, y;
    char expected;
    const char* where;
  };
  for (const Probe& p : {Probe{0, 0, 'g', "the middle of the body"}, Probe{0, 9, 'g', "below the platform"},
                         Probe{0, -9, 'g', "above the apex"}, Probe{3.5, 8, 'g', "inside the platform's width"},
                         Probe{3.5, -8, '-', "outside the narrower apex"}, Probe{0, 12, '-', "between platform and sleeve"},
                         Probe{4.5, 18, 'b', "the sleeve's wall"}, Probe{0, -12, '-', "beyond the apex"},
                         Probe{0, 24, '-', "beyond the sleeve"}}) {
    EXPECT_EQ(at(p.x, p.y), p.expected) << p.where;
  }
}
