// The 3D view's pick lists through VTK's own pickers: an implant kept only for undo is not hit at
// its place on the screen, a hidden scan stays in both lists, and while extrusions are drawn in
// the guide step the point picker looks through the guide to the scan while the cell picker
// still finds the guide; the 3D ruler fed through the main window joins the lists.
#include "../../../tests/gl/Planner3DViewTest.h"

#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TCurveVTK.h"
#include "TFreeModellation.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMeasurementToolbox.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPropCollection.h>
#include <vtkWorldPointPicker.h>

namespace {

class MainFormPickList : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    if (HasFatalFailure()) return;
    window = frmmainform->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    // The volume out of the way: what is hit is a planning mesh or nothing.
    presenter->SetVolumeVisible(0);
  }
  void TearDown() override { delete frmmainform; }

  bool InPointList(vtkProp* prop) const { return window->GetWorldPointPicker()->GetPickList()->IsItemPresent(prop) != 0; }
  bool InCellList(vtkProp* prop) const { return window->GetCellPicker()->GetPickList()->IsItemPresent(prop) != 0; }

  // What the picker of the mode finds at the world point's place on the screen.
  vtkProp* PickAt(const double world[3], int mode) {
    presenter->Render(true);
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    vtkProp* picked = nullptr;
    double position[3];
    window->Pick(int(std::lround(display[0])), int(std::lround(display[1])), position, &picked, mode);
    return picked;
  }

  // A square of 20 x 20 model units at height z, centred over (20, 20).
  TPolyObjectVTK* AddSquare(const char* name, double z, bool visible) {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(10, 10, z);
    plane->SetPoint1(30, 10, z);
    plane->SetPoint2(10, 30, z);
    plane->SetResolution(10, 10);
    plane->Update();
    return frmmainform->AddPolyDataObject(plane->GetOutput(), name, QColor(Qt::white), nullptr, QString(), visible);
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  TRenderWindow* window = nullptr;
};

const double kUp[3] = {0, 0, 1};

// The prop is the implant's body, one of its parts or one of its axis lines.
bool OfImplant(TImplant* implant, vtkProp* prop) {
  if (!prop) return false;
  if (prop == implant->GetImplantMesh()->GetActor()) return true;
  for (int slot = 0; slot < TImplant::kPartCount; ++slot)
    if (TPolyObjectVTK* part = implant->GetPart(slot))
      if (prop == part->GetActor()) return true;
  for (int which = 0; which < 2; ++which)
    if (TCurveVTK* line = implant->GetCenterlineObject(which))
      if (prop == line->GetActor()) return true;
  return false;
}

TEST_F(MainFormPickList, AnImplantKeptForUndoIsNotHitAtItsPlace) {
  ASSERT_FALSE(HasFatalFailure());
  const double point[3] = {20, 20, 20};
  TImplant* implant = items->AddImplantAtPoint(point, kUp);
  ASSERT_NE(implant, nullptr);
  frmmainform->UpdatePickList();
  vtkActor* actor = implant->GetImplantMesh()->GetActor();
  EXPECT_TRUE(InPointList(actor));
  EXPECT_TRUE(InCellList(actor));
  LookDownZ(20, 20, 20, 30);
  double origin[3];
  implant->GetOrigin(origin);
  EXPECT_TRUE(OfImplant(implant, PickAt(origin, 0)));

  implant->MarkDeleted();
  frmmainform->UpdatePickList();
  EXPECT_FALSE(InPointList(actor));
  EXPECT_FALSE(InCellList(actor));
  // Shown again by hand (as a restore in progress would): still not in the list, so not hit.
  actor->SetVisibility(1);
  EXPECT_FALSE(OfImplant(implant, PickAt(origin, 0)));
}

TEST_F(MainFormPickList, AHiddenScanStaysListedAndOnlyTheRulerRestrictsTheCellPicker) {
  ASSERT_FALSE(HasFatalFailure());
  TPolyObjectVTK* scan = AddSquare("hidden scan", 20, false);
  if (!scan) GTEST_SKIP() << "no placed-mesh objects in this build";
  TObject3D* item = items->FindItemByName(QStringLiteral("hidden scan"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetSubType(), _MESH_OBJECT);
  frmmainform->UpdatePickList();
  EXPECT_TRUE(InPointList(scan->GetActor()));
  EXPECT_TRUE(InCellList(scan->GetActor()));
  // No ruler: the cell picker hits any prop.
  EXPECT_EQ(window->GetCellPicker()->GetPickFromList(), 0);
}

// The main window's side of the 3D ruler: a refresh without a ruler makes none, a point makes
// the ruler in the panel's mode, the panel is told the point that is
// still missing, the ruler's point spheres become pickable and restrict the cell picker, a
// distance or angle mode without a point sets the ruler's mode, and any other mode deletes it.
TEST_F(MainFormPickList, TheRulerFedThroughTheMainWindow) {
  ASSERT_FALSE(HasFatalFailure());
  frmmainform->Set3DMeasurementPoint(nullptr, 1, -1, QString());
  EXPECT_EQ(frmmainform->Get3DMeasurement(), nullptr);

  frmmainform->showMeasurementWidget();
  TMeasurementToolbox* panel = frmmainform->GetMeasurementToolbox();
  ASSERT_NE(panel, nullptr);
  // Choosing the distance makes the ruler; clearing it deletes it again.
  panel->DistanceButton()->click();
  ASSERT_NE(frmmainform->Get3DMeasurement(), nullptr);
  frmmainform->Set3DMeasurementPoint(nullptr, 0, -1, QString());
  ASSERT_EQ(frmmainform->Get3DMeasurement(), nullptr);
  const double first[3] = {10, 10, 10};
  const double second[3] = {30, 10, 10};
  frmmainform->Set3DMeasurementPoint(first, 0, 0, QStringLiteral("Volume"));
  T3DMeasurement* ruler = frmmainform->Get3DMeasurement();
  ASSERT_NE(ruler, nullptr);
  T3DMeasurementActors* actors = ruler->GetActors();
  EXPECT_EQ(actors->GetMode(), T3DMeasurementActors::kDistanceMode) << "the panel measures a distance";
  EXPECT_EQ(actors->GetNextPoint(), 2);
  EXPECT_TRUE(panel->EndPointButton()->isChecked()) << "the panel asks for the second point";
  EXPECT_TRUE(InCellList(actors->GetSphereActor(0)));
  EXPECT_NE(window->GetCellPicker()->GetPickFromList(), 0) << "a ruler restricts the cell picker";
  frmmainform->Set3DMeasurementPoint(second, 0, 1, QStringLiteral("Volume"));
  EXPECT_EQ(actors->GetNextPoint(), 0);
  EXPECT_FALSE(panel->EndPointButton()->isChecked());

  const struct {
    int mode;
    bool kept;
    int ruler;
  } modes[] = {{3, true, T3DMeasurementActors::kAngleMode},
               {2, true, T3DMeasurementActors::kDistanceMode},
               {1, true, T3DMeasurementActors::kDistanceMode},
               {0, false, 0}};
  for (const auto& c : modes) {
    SCOPED_TRACE(c.mode);
    frmmainform->Set3DMeasurementPoint(nullptr, c.mode, -1, QString());
    ASSERT_EQ(frmmainform->Get3DMeasurement() != nullptr, c.kept);
    if (c.kept) {
      EXPECT_EQ(frmmainform->Get3DMeasurement()->GetActors()->GetMode(), c.ruler);
    }
  }
  frmmainform->UpdatePickList();
  EXPECT_EQ(window->GetCellPicker()->GetPickFromList(), 0) << "the ruler gone, the cell picker hits any prop";
}

TEST_F(MainFormPickList, ExtrusionsInTheGuideStepLookThroughTheGuide) {
  ASSERT_FALSE(HasFatalFailure());
  TPolyObjectVTK* scan = AddSquare("scan", 15, true);
  if (!scan) GTEST_SKIP() << "no placed-mesh objects in this build";
  TPolyObjectVTK* guide = AddSquare(TfrmMainForm::kGuideObjectName, 25, true);
  ASSERT_NE(guide, nullptr);
  vtkNew<vtkImageData> sampled;
  sampled->SetDimensions(4, 4, 4);
  sampled->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  scan->SetShellVolume(sampled);
  frmmainform->traySourceObject = items->FindItemByName(QStringLiteral("scan"));
  ASSERT_FALSE(frmmainform->traySourceObject.isNull());
  TFreeModellation* tools = frmmainform->tLayoutManager->freeModellation;
  ASSERT_NE(tools, nullptr);
  tools->btnExtrusions->setCheckable(true);
  tools->btnExtrusions->setChecked(true);
  LookDownZ(20, 20, 20, 30);
  const double guideSpot[3] = {20, 20, 25};

  const struct {
    int layout;
    bool smoothing;
    bool guideInPointList;
  } cases[] = {
      {_WIZARD_CREATE_GUIDE, false, false},
      {_WIZARD_FINISH, false, true},
      // Another volume tool on: the extrusion is not what the click is for.
      {_WIZARD_CREATE_GUIDE, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << (c.smoothing ? " smoothing" : ""));
    vltest::SetShownLayoutType(c.layout);
    tools->btnVolumeSmooth->setCheckable(true);
    tools->btnVolumeSmooth->setChecked(c.smoothing);
    frmmainform->UpdatePickList();
    EXPECT_EQ(InPointList(guide->GetActor()), c.guideInPointList);
    EXPECT_TRUE(InCellList(guide->GetActor()));
    EXPECT_EQ(PickAt(guideSpot, 0), c.guideInPointList ? static_cast<vtkProp*>(guide->GetActor()) : scan->GetActor());
    EXPECT_EQ(PickAt(guideSpot, 2), guide->GetActor());
  }
}

}  // namespace
