// The mock-up's "Teeth Landmark" step as a user enters it, in a CAD 3D view over an upper jaw
// model (a slab whose top is z = 0, split finer as a scan is): a blockout surface is built at
// "Blockout", Next makes the blockout model and shows the landmark panel, which starts the teeth
// landmark tool, and the user's very first click on the model (Qt's press and release handed to
// the view, with or without the pointer moved there first) puts the first tooth's landmark where
// it was clicked, on the blockout model's top, written into that tooth's first margin line; the
// panel then asks for the next tooth.
#include "../../../tools/tests/gl/CADViewScene.h"

#include "TCrownBridgeMockupTeethLandmarkWidget.h"
#include "TCrownBridgeMockupWizard.h"
#include "xBlockoutParameters.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarginLine.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <vtkTextActor.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The CAD module exists before the test's document, as in the program (its pages listen to it).
struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct LandmarkStepWalk : ModuleFirst, CADViewScene {
  LandmarkStepWalk() {
    InstallToolFactory(runtime.mode.get());
    auto owned = std::make_unique<xCrownBridgeMockupReconstruction>();
    owned->SetKind(11);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 1));
    teeth.push_back(std::make_unique<xToothInfo>(2, 1, "", 1));
    owned->AddTeeth(std::move(teeth));
    const double slab[6] = {-10, 10, -10, 10, -3, 0};
    xMeshLabel* model = Add(FineBoxMesh(slab), 0);
    model->SetMaxilla(true);
    owned->AddObjectId(model->GetId());
    record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {record};
    infoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
    Frame(14);
  }
  ~LandmarkStepWalk() { runtime.mode->SetTool(0); }

  // A pointer event as Qt delivers the user's to the view (display coordinates, y up): the view's
  // interactor and the CAD interactor style hand it to the tools.
  void Event(QEvent::Type type, std::array<int, 2> at, Qt::MouseButtons held) {
    const QPoint point(at[0], view->height() - 1 - at[1]);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(view->mapToGlobal(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
    QApplication::processEvents();
  }
  static std::vector<Vec3f> Stored(const xToothInfo* tooth) {
    const xMarginLine* line = tooth->FindMarginLine(0);
    return line ? line->GetLinePoints() : std::vector<Vec3f>{};
  }

  vltest::MessageRecorder messages;
  QWidget window;
  QLabel* infoTitle = new QLabel(&window);
  TCrownBridgeMockupWizard* wizard = new TCrownBridgeMockupWizard(&window);
  xCrownBridgeMockupReconstruction* record = nullptr;
};

}  // namespace

TEST(TeethLandmarkStep, TheFirstClickAfterNextPlacesTheFirstLandmarkWhereItWasClicked) {
  for (const bool movedThereFirst : {false, true}) {
    SCOPED_TRACE(movedThereFirst ? "pointer moved onto the model first" : "a click straight away");
    LandmarkStepWalk f;
    xBlockoutParameters quick;
    quick.ApplyTool = false;
    f.record->AddBlockoutSurface(quick);
    int page = -1;
    ASSERT_TRUE(f.wizard->Start(page));
    f.wizard->show();
    ASSERT_TRUE(f.wizard->Next(page, 0));
    ASSERT_EQ(f.record->GetWizardStep(), 1);
    EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
    auto* panel = qobject_cast<TCrownBridgeMockupTeethLandmarkWidget*>(f.wizard->GetStepPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(f.runtime.mode->GetToolId(), 77) << "the panel starts the landmark tool";
    auto* tool = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    const std::vector<xToothInfo*> teeth = tool->GetTeeth();
    ASSERT_EQ(teeth.size(), 2u);
    QLabel* prompt = panel->GetPromptLabel();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), "Next landmark: " + teeth[0]->GetFDIName());
    f.Render();

    // The blockout model stands the blockout offset above the model's top.
    const double top = quick.Offset;
    const auto at = f.Pixel(-4, 2, top);
    if (movedThereFirst) f.Event(QEvent::MouseMove, at, Qt::NoButton);
    f.Event(QEvent::MouseButtonPress, at, Qt::LeftButton);
    f.Event(QEvent::MouseButtonRelease, at, Qt::NoButton);

    ASSERT_EQ(tool->GetLandmarkCount(), 1) << "the first click places the first landmark";
    const std::vector<Vec3f> first = LandmarkStepWalk::Stored(teeth[0]);
    ASSERT_EQ(first.size(), 1u);
    // Within a pixel (about 0.05 here) of the clicked point, on the blockout model's top.
    EXPECT_NEAR(first[0][0], -4, 0.1);
    EXPECT_NEAR(first[0][1], 2, 0.1);
    EXPECT_NEAR(first[0][2], top, 0.02);
    EXPECT_TRUE(LandmarkStepWalk::Stored(teeth[1]).empty());
    EXPECT_TRUE(tool->GetLabel(teeth[0])->GetVisibility()) << "its label stands beside it";
    EXPECT_EQ(prompt->text(), "Next landmark: " + teeth[1]->GetFDIName());
    EXPECT_TRUE(f.messages.Messages().empty());
  }
}
