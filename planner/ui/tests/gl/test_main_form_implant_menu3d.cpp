// The implant's own menu in the planner window under a real X server: a right click on the
// implant in the 3D view shows the menu with its implant entries on the dark menu style, and
// its wireframe entry turns the implant's surface into lines in the 3D view.  With VL_SHOT_DIR
// set the shown menu and the window are saved there as pictures to look at.
#include "../PlannerHost.h"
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

#include <cmath>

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

TEST(MainFormImplantMenu3D, TheImplantMenuShowsItsEntriesAndItsWireframeToggle) {
  vltest::App();
  vltest::PlannerHost host = BallHost();
  vltest::MessageRecorder messages;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1000, 900));
  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  TPresenter3D* presenter = view->GetPresenter();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double point[3] = {15.5, -20.0, 15.5};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(point, up);
  ASSERT_NE(implant, nullptr);
  implant->SetName("36");
  presenter->SetFrontalView(1, true);
  presenter->ResetCamera();
  presenter->RenderHighQuality(true);
  double origin[3], display[3];
  implant->GetOrigin(origin);
  presenter->WorldPointToDisplay(origin, display);
  int size[2];
  presenter->GetWindowSize(size);
  const double ratio = view->devicePixelRatioF();
  const QPoint at(int(std::lround(display[0] / ratio)),
                  int(std::lround((size[1] - 1 - display[1]) / ratio)));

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
