// The 3D view's pick requests under a real X server: the export waiting for its reference object
// writes the exported object in the clicked object's system and gives every object its
// visibility back; the matching layout's use-transformation-from button gives the clicked
// object's placement to the scan.

#include "ImplantMath.h"
#include "Planner3DViewTest.h"
#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_matchingWizardFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>

namespace {

constexpr int kSize = 40;
constexpr double kPlaneZ = 50.0;
// The reference object is drawn this much higher and shown moved back down by it.
constexpr double kLift = 10.0;

class Pick3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 900, 700);
    if (HasFatalFailure()) return;
    form = frmmainform;
    // The camera looks straight down the z axis at the middle of the volume.
    LookDownZ(20, 20, 20, 30);
  }
  void TearDown() override { delete frmmainform; }

  // A square facing the camera over x x0..x1, y 5..35 at height z.
  TPolyObjectVTK* Square(const QString& name, double x0, double x1, double z) {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(x0, 5, z);
    plane->SetPoint1(x1, 5, z);
    plane->SetPoint2(x0, 35, z);
    plane->Update();
    return form->AddPolyDataObject(plane->GetOutput(), name, QColor(Qt::white), nullptr,
                                   QString(), true);
  }
  // The scan over x 5..15 and the reference over x 25..35, shown at kPlaneZ, and a hidden one.
  bool MakeObjects() {
    scan = Square("scan", 5, 15, kPlaneZ);
    reference = Square("reference", 25, 35, kPlaneZ + kLift);
    TPolyObjectVTK* hidden = Square("hidden", 5, 35, kPlaneZ - 5);
    if (!scan || !reference || !hidden) return false;
    reference->GetActor()->SetPosition(0, 0, -kLift);
    items->FindItemByName("hidden")->SetVisible(0);
    form->RefreshPickList();
    presenter->Render();
    return true;
  }

  vltest::PlannerHost host{kSize, kSize, kSize, 0.5, [](int, int, int) { return -1000; }};
  TfrmMainForm* form = nullptr;
  TPolyObjectVTK* scan = nullptr;
  TPolyObjectVTK* reference = nullptr;
};

TEST_F(Pick3D, ExportRequestWritesTheObjectInTheClickedSystemAndRestoresVisibility) {
  ASSERT_FALSE(HasFatalFailure());
  if (!MakeObjects()) GTEST_SKIP() << "no placed-mesh objects in this build";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.path() + "/scan.stl";
  T3DToolPanels& panels = form->Get3DToolPanels();
  panels.pickRequestState = 2;
  panels.pickRequestFile = file;
  panels.pickRequestFormat = "stl";
  panels.SetPickRequestExported(items->FindItemByName("scan"));

  Click(At(30, 20, kPlaneZ));
  EXPECT_EQ(panels.pickRequestState, 0);
  EXPECT_EQ(static_cast<TObject3D*>(items->exportReferenceObject.data()), items->FindItemByName("reference"));
  EXPECT_EQ(panels.GetPickRequestExported(), nullptr) << "the request is used up";
  for (const char* name : {"scan", "reference"}) {
    EXPECT_TRUE(items->FindItemByName(name)->IsVisible()) << name;
  }
  EXPECT_FALSE(items->FindItemByName("hidden")->IsVisible());

  // The scan at world z = 50 lies at 60 in the reference's system (moved down by 10).
  ASSERT_TRUE(QFile::exists(file));
  vtkNew<vtkSTLReader> reader;
  const QByteArray name = QFile::encodeName(file);
  reader->SetFileName(name.constData());
  reader->Update();
  double bounds[6];
  reader->GetOutput()->GetBounds(bounds);
  const double mm = implantmath::ModelToMm(1.0);
  const double expected[6] = {5, 15, 5, 35, kPlaneZ + kLift, kPlaneZ + kLift};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i] * mm, 1e-3) << "bound " << i;

  // Without a pending request a click exports nothing more.
  QFile::remove(file);
  Click(At(30, 20, kPlaneZ));
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Pick3D, UseTransformationFromGivesTheClickedPlacementToTheScan) {
  ASSERT_FALSE(HasFatalFailure());
  if (!MakeObjects()) GTEST_SKIP() << "no placed-mesh objects in this build";
  form->SetUndercutItem(scan);
  vltest::SetShownLayoutType(19);  // matching
  // The page's "Select Object for Transformation", pressed.
  TVLButton* choose = form->matchingForm->btnSelectObjectForTransformation;
  choose->setEnabled(true);
  choose->click();
  ASSERT_TRUE(form->PicksTransformationSource());

  Click(At(30, 20, kPlaneZ));
  EXPECT_FALSE(choose->isChecked()) << "the button is released";
  vtkMatrix4x4* moved = scan->GetActor()->GetMatrix();
  EXPECT_NEAR(moved->GetElement(2, 3), -kLift, 1e-9) << "the scan is moved as the reference is";
  vtkMatrix4x4* source = reference->GetActor()->GetMatrix();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(moved->GetElement(r, c), source->GetElement(r, c));
  }
}

}  // namespace
