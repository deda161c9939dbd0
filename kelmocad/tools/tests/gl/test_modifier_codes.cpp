// The modifier code a tool receives with a key, for every combination of Shift, Ctrl and Alt held
// on a VTK interactor driving a CAD view's interactor style: Shift 1 + Ctrl 3 + Alt 5, summed.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "IxToolFactory.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xInteractorStyle.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <string>

namespace {

struct KeyTool : xWidget {
  bool OnKeyPress(const char* key, int m, xViewWidget*) override {
    keys += key ? key : "";
    modifiers = m;
    return true;
  }
  std::string keys;
  int modifiers = -1;
};

struct KeyFactory : IxToolFactory {
  bool BuildTool(int, xObject*, std::unique_ptr<xWidget>& widget) override {
    auto tool = std::make_unique<KeyTool>();
    made = tool.get();
    widget = std::move(tool);
    return true;
  }
  KeyTool* made = nullptr;
};

TEST(ModifierCodes, ShiftCtrlAltSumToOneThreeFive) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  auto owned = std::make_unique<KeyFactory>();
  KeyFactory* factory = owned.get();
  runtime.mode->SetToolFactory(std::move(owned));
  ASSERT_TRUE(runtime.mode->SetTool(1));
  x3DViewWidget view(0);
  view.resize(200, 200);
  view.show();
  vltest::Settle();
  xInteractorStyle* style = view.GetInteractorStyle();
  ASSERT_NE(style, nullptr);
  // Held, since the window lets go of its own interactor while it lends itself to the other.
  vtkSmartPointer<vtkRenderWindowInteractor> own = style->GetInteractor();
  vtkNew<vtkGenericRenderWindowInteractor> interactor;
  interactor->SetRenderWindow(view.GetRenderWindow());
  style->SetInteractor(interactor);
  const struct {
    bool shift, ctrl, alt;
    int code;
  } cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 3}, {true, true, false, 4},
               {false, false, true, 5},  {true, false, true, 6},  {false, true, true, 8},  {true, true, true, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    interactor->SetKeyEventInformation(c.ctrl, c.shift, 'k', 0, "k");
    interactor->SetAltKey(c.alt);
    interactor->InvokeEvent(vtkCommand::KeyPressEvent);
    ASSERT_NE(factory->made, nullptr);
    EXPECT_EQ(factory->made->modifiers, c.code);
  }
  EXPECT_EQ(factory->made->keys, std::string(8, 'k'));
  // The window goes back to its own interactor too.
  style->SetInteractor(own);
  view.GetRenderWindow()->SetInteractor(own);
}

}  // namespace
