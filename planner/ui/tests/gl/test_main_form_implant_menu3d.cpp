// The implant's own menu in the planner window under a real X server: a right click on the
// implant in the 3D view shows the menu with its implant entries on the dark menu style, and
// its wireframe entry turns the implant's surface into lines in the 3D view; a right click on a
// healing cap drawn over the implant opens the same menu.  With VL_SHOT_DIR set the shown menu
// and the window are saved there as pictures to look at.
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <QTemporaryDir>
#include <QTimer>

#include <vtkActor.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>


namespace {

constexpr int kSize = 32;

vltest::PlannerHost BallHost() {
  const double c = (kSize - 1) / 2.0;
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [c](int i, int j, int k) {
    const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
    return d2 < 64.0 ? short(1800) : short(-1000);
  });
}

// A closed cylinder along z, centred on the origin, as a binary STL file.
void WriteCylinderSTL(const QString& fileName, double radius, double length) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(radius);
  cylinder->SetHeight(length);
  cylinder->SetResolution(48);
  vtkNew<vtkTransform> standUp;
  standUp->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> turned;
  turned->SetInputConnection(cylinder->GetOutputPort());
  turned->SetTransform(standUp);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(turned->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray path = QFile::encodeName(fileName);
  writer->SetFileName(path.constData());
  writer->SetFileTypeToBinary();
  writer->Write();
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

// The healing cap is drawn over the implant's head and hides it; a right click on the cap's
// pixels opens the implant's menu, not the view's.
TEST_F(MainFormImplantMenu3D, ARightClickOnTheHealingCapOpensTheImplantMenu) {
  vltest::PlannerHost host = BallHost();
  vltest::MessageRecorder messages;
  OpenPlanner(host, 1000, 900);
  if (HasFatalFailure()) return;
  const double point[3] = {15.5, -20.0, 15.5};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(point, up);
  ASSERT_NE(implant, nullptr);
  implant->SetName("36");
  // A cap wide and long enough to wrap the implant's head on every side.
  QTemporaryDir folder;
  const QString cap = folder.filePath("cap.stl");
  WriteCylinderSTL(cap, 4.0, 30.0);
  implant->SetHealingCapSTLFile(cap);
  TPolyObjectVTK* capMesh = implant->GetPart(TImplant::kHealingCap);
  ASSERT_NE(capMesh, nullptr);
  frmmainform->UpdatePickList();
  presenter->SetFrontalView(1, true);
  presenter->ResetCamera();
  presenter->RenderHighQuality(true);
  double origin[3];
  implant->GetOrigin(origin);
  const QPoint at = At(origin);

  // What the view shows under the pointer is the cap.
  double display[3];
  presenter->WorldPointToDisplay(origin, display);
  vtkProp* shown = nullptr;
  double hit[3];
  ASSERT_GT(presenter->Pick(int(std::lround(display[0])), int(std::lround(display[1])), hit, &shown, 0), 0);
  EXPECT_EQ(shown, capMesh->GetActor());
  int part = 0;
  ASSERT_EQ(items->FindImplantByPart(vtkActor::SafeDownCast(shown), &part), implant);
  EXPECT_EQ(part, TImplant::kPickHealingCap);

  QStringList texts;
  const TModalRunner::MenuRunner previous =
      TModalRunner::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
          if (!action->isSeparator()) texts << action->text();
        return nullptr;
      });
  // The view's own menu runs modally: closed after a while, it lets a failing test end.
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  closer.start(3000);
  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
  QApplication::processEvents();
  TModalRunner::SetMenuRunner(previous);

  ASSERT_FALSE(texts.isEmpty()) << "the view's menu opened instead";
  EXPECT_EQ(texts.first(), "Delete Implant");
  EXPECT_TRUE(texts.contains("Set Implant Angles..."));
  EXPECT_TRUE(messages.Messages().empty());
  delete frmmainform;
}
