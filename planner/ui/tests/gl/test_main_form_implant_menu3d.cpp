// The implant's own menu in the planner window under a real X server: a right click on the
// implant in the 3D view shows the menu with its implant entries on the dark menu style, and
// its wireframe entry turns the implant's surface into lines in the 3D view.  With VL_SHOT_DIR
// set the shown menu and the window are saved there as pictures to look at.
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <vtkActor.h>
#include <vtkProperty.h>


namespace {

constexpr int kSize = 32;

vltest::PlannerHost BallHost() {
  const double c = (kSize - 1) / 2.0;
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [c](int i, int j, int k) {
    const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
    return d2 < 64.0 ? short(1800) : short(-1000);
  });
}

void Save(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("VL_SHOT_DIR");
  if (!folder.isEmpty()) image.save(folder + "/" + name);
}

}  // namespace

class MainFormImplantMenu3D : public vltest::Planner3DViewTest {};

TEST_F(MainFormImplantMenu3D, TheImplantMenuShowsItsEntriesAndItsWireframeToggle) {
  vltest::PlannerHost host = BallHost();
  vltest::MessageRecorder messages;
  OpenPlanner(host, 1000, 900);
  if (HasFatalFailure()) return;
  const double point[3] = {15.5, -20.0, 15.5};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(point, up);
  ASSERT_NE(implant, nullptr);
  implant->SetName("36");
  presenter->SetFrontalView(1, true);
  presenter->ResetCamera();
  presenter->RenderHighQuality(true);
  double origin[3];
  implant->GetOrigin(origin);
  const QPoint at = At(origin);

  QStringList texts;
  QImage shown;
  const TModalRunner::MenuRunner previous =
      TModalRunner::SetMenuRunner([&](QMenu& menu, const QPoint& position) -> QAction* {
        menu.popup(position);
        QTest::qWait(200);
        shown = menu.grab().toImage();
        QAction* wireframe = nullptr;
        for (QAction* action : menu.actions()) {
          if (action->isSeparator()) continue;
          texts << action->text();
          if (action->data().toString() == "wireframe_shading") wireframe = action;
        }
        menu.close();
        if (wireframe) wireframe->trigger();
        return wireframe;
      });
  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
  QApplication::processEvents();
  TModalRunner::SetMenuRunner(previous);

  EXPECT_EQ(texts, (QStringList{"Delete Implant", "Change Color", "Assign Teeth Number",
                                "Conic Diameter", "Toggle Bone Analysis", "Set Implant Angles...",
                                "Toggle Flat Shading", "Toggle Wireframe"}));
  ASSERT_FALSE(shown.isNull());
  Save(shown, "implant_menu.png");
  // The dark menu style: the menu's corner is black.
  EXPECT_EQ(shown.pixelColor(2, 2).value(), 0);
  EXPECT_EQ(implant->GetImplantMesh()->GetActor()->GetProperty()->GetRepresentation(),
            VTK_WIREFRAME);
  presenter->RenderHighQuality(true);
  Save(frmmainform->grab().toImage(), "implant_wireframe_window.png");
  EXPECT_TRUE(messages.Messages().empty());
  delete frmmainform;
}
