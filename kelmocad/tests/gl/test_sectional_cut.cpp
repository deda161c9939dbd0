// A clipping plane of a sectional-view row cuts what the view draws, under a real X server: a cube
// seen along -z, cut across x at "Middle Plane", covers half of the pixels it covered (to within
// one pixel column per row).
#include "TClippingPlaneWidget.h"
#include "TISectionalViewWidget.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "xClippingPlanes.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <functional>

namespace {

class Panel : public QWidget, public TISectionalViewWidget {
 public:
  Panel() { BuildForm(this); }
  ~Panel() override { DetachClippingPlanes(); }

 protected:
  void SetPanelHeight(int) override {}
};

TEST(SectionalCut, MiddlePlaneHalvesTheCoveredPixels) {
  vltest::App();
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(-10, 10, -10, 10, -10, 10);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->GetProperty();
  vtkNew<vtkRenderer> renderer;
  renderer->AddActor(actor);
  renderer->SetBackground(0, 0, 0);
  vtkCamera* camera = renderer->GetActiveCamera();
  camera->SetPosition(0, 0, 100);
  camera->SetFocalPoint(0, 0, 0);
  camera->ParallelProjectionOn();
  camera->SetParallelScale(15);
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(200, 200);
  window->AddRenderer(renderer);

  const auto covered = [&] {
    window->Render();
    vtkNew<vtkUnsignedCharArray> rgb;
    window->GetPixelData(0, 0, 199, 199, 1, rgb);
    int count = 0;
    for (vtkIdType i = 0; i < rgb->GetNumberOfTuples(); ++i)
      count += rgb->GetValue(3 * i) + rgb->GetValue(3 * i + 1) + rgb->GetValue(3 * i + 2) > 30;
    return count;
  };
  const int whole = covered();
  ASSERT_GT(whole, 100 * 100);

  xClippingPlanes planes(renderer);
  vtkNew<vtkPropCollection> props;
  props->AddItem(actor);
  planes.AddCallback(&planes, std::function<void(xClippingPlanes*, xClippingPlane*)>(
                                  [&](xClippingPlanes* set, xClippingPlane*) { set->ApplyToProps(props, nullptr); }));
  planes.AddCallback(&planes, std::function<void(xClippingPlanes*)>([&](xClippingPlanes* set) { set->ApplyToProps(props, nullptr); }));
  Panel panel;
  panel.SetClippingPlanes(&planes);
  panel.GetAddButton()->click();
  ASSERT_EQ(panel.GetRowCount(), 1);
  EXPECT_EQ(covered(), whole) << "a new plane sits at the near side and cuts nothing";
  panel.GetRow(0)->GetMiddlePlaneButton()->click();
  const int half = covered();
  // The cube spans 200 / 30 x 20 = 133 pixel rows; half of each row within one pixel.
  const int rows = int(std::lround(std::sqrt(double(whole))));
  EXPECT_NEAR(half, whole / 2.0, rows) << whole << " pixels before";
  panel.GetRow(0)->GetInvertButton()->click();
  EXPECT_NEAR(covered(), whole / 2.0, rows) << "the other half";
}

}  // namespace
