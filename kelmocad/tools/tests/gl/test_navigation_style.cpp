// The navigation style decides who answers the middle button in a CAD view.  Middle presses are
// driven through a VTK interactor into the view's interactor style.  In the module's style 1, set
// whenever an input mode is made, Ctrl hides the object under the pointer and Shift toggles its
// transparency.  In any other style the pick tool leaves them alone.  A plain middle click puts the
// rotation centre on the picked point in every style.
#include "CADViewScene.h"

#include "xInputMode.h"
#include "xInteractorStyle.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

namespace {

TEST(NavigationStyle, MiddleButtonQuickActionsOnlyInTheModulesStyle) {
  CADViewScene scene;
  EXPECT_EQ(scene.runtime.mode->GetNavigationStyle(), 1) << "a new input mode starts in the module's style";
  const double bounds[6] = {-4, 4, -4, 4, -2, 2};
  xMeshLabel* box = scene.Add(CADViewScene::BoxMesh(bounds));
  scene.Frame(10);
  xInteractorStyle* style = scene.view->GetInteractorStyle();
  ASSERT_NE(style, nullptr);
  // Held, since the window lets go of its own interactor while it lends itself to the other.
  vtkSmartPointer<vtkRenderWindowInteractor> own = style->GetInteractor();
  vtkNew<vtkGenericRenderWindowInteractor> interactor;
  interactor->SetRenderWindow(scene.view->GetRenderWindow());
  style->SetInteractor(interactor);
  const auto on = scene.Pixel(1, 1, 2);

  struct Case {
    int style;
    bool ctrl, shift;
    bool visible;
    double opacity;
    bool rotationCentre;
  };
  const Case cases[] = {
      {1, true, false, false, 1.0, false},  {1, false, true, true, 0.5, false}, {1, false, false, true, 1.0, true},
      {0, true, false, true, 1.0, false},   {0, false, true, true, 1.0, false}, {0, false, false, true, 1.0, true},
      {2, true, false, true, 1.0, false},   {2, false, true, true, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << (c.ctrl ? " Ctrl" : "") << (c.shift ? " Shift" : ""));
    box->SetVisible(true);
    box->SetOpacity(1.0);
    scene.Render();
    scene.runtime.mode->SetNavigationStyle(c.style);
    interactor->SetEventInformation(on[0], on[1], c.ctrl ? 1 : 0, c.shift ? 1 : 0);
    interactor->InvokeEvent(vtkCommand::MiddleButtonPressEvent);
    EXPECT_EQ(box->IsVisible(), c.visible);
    EXPECT_DOUBLE_EQ(box->GetOpacity(), c.opacity);
    EXPECT_EQ(style->IsRotationCentreShown(), c.rotationCentre);
    interactor->InvokeEvent(vtkCommand::MiddleButtonReleaseEvent);
  }
  // The window goes back to its own interactor too.
  style->SetInteractor(own);
  scene.view->GetRenderWindow()->SetInteractor(own);
}

}  // namespace
