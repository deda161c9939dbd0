// The guide step without the CAD module, on a shown planner with its 3D view: the region drawn
// as the view's selection curve on a dome scan, and the guide panel's rows and buttons that cut
// it (the border strips) and make the guide.
#include "../LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TSelectionCurve.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <vtkKdTreePointLocator.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

namespace {

class GuideRegionApply : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
    manager = vltest::EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(frmmainform->surgicalGuideForm, nullptr);
    guide = frmmainform->surgicalGuideForm;
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }
  vltest::PlannerHost host = vltest::RampPlannerHost();
  TLayoutManager* manager = nullptr;
  Ui_createSurgicalGuideFrm* guide = nullptr;
};

}  // namespace

namespace {

// A dome scan of radius 60 model units as an imported surface, and eight of its points on a ring
// 30 degrees from its top, as a user clicks them.
TPolyObjectVTK* AddDomeScan(std::vector<vtkIdType>& ring) {
  vtkNew<vtkSphereSource> dome;
  dome->SetRadius(60);
  dome->SetThetaResolution(48);
  dome->SetPhiResolution(25);
  dome->SetEndPhi(90);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(dome->GetOutputPort());
  triangles->Update();
  TPolyObjectVTK* scan =
      frmmainform->AddPolyDataObject(triangles->GetOutput(), "scan", QColor(200, 200, 200), nullptr, QString(), true);
  if (!scan) return nullptr;
  if (TObject3D* item = frmmainform->GetItem3DCollection()->FindItemByName("scan")) {
    item->SetType(_MESH_OBJECT);
    item->SetSubType(_MESH_OBJECT);
  }
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(scan->GetPolyData());
  locator->BuildLocator();
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * M_PI * i / 8 + 0.1;
    const double p[3] = {30 * std::cos(a), 30 * std::sin(a), 60 * std::cos(M_PI / 6)};
    ring.push_back(locator->FindClosestPoint(p));
  }
  return scan;
}

// Clicks the first `count` ring points into the 3D view's region curve on the scan.
void DrawRegion(TPolyObjectVTK* scan, const std::vector<vtkIdType>& ring, size_t count) {
  TSelectionCurve* curve = frmmainform->Get3DView()->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);
  for (size_t i = 0; i < count; ++i) {
    double p[3];
    scan->GetPolyData()->GetPoint(ring[i], p);
    ASSERT_TRUE(curve->AddPoint(p, ring[i], 0, scan));
  }
}

// The x extent of a planning object's mesh.
double WidthOf(const char* name) {
  TPolyObjectVTK* mesh = frmmainform->FindObjectMesh(name);
  if (!mesh) return 0;
  double bounds[6];
  mesh->GetPolyData()->GetBounds(bounds);
  return bounds[1] - bounds[0];
}

}  // namespace

// The guide step without the CAD module: the region is drawn on the scan in the 3D view and the
// panel's Apply cuts it with the occlusion thickness as the border size and the main offset as
// the border offset, then makes the guide on that scan.  Too few points are refused with the
// region's message; a second Apply replaces the guide only once the user agrees, and the borders
// follow the occlusion row.
TEST_F(GuideRegionApply, WithoutTheModuleApplyCutsTheDrawnRegionWithThePanelRows) {
  std::vector<vtkIdType> ring;
  TPolyObjectVTK* scan = AddDomeScan(ring);
  ASSERT_NE(scan, nullptr);
  xKelmoCAD::Instance().StopModule();
  vltest::SetShownLayoutType(_WIZARD_CREATE_GUIDE);
  manager->trayMode = false;
  ASSERT_TRUE(frmmainform->CheckScanSource());
  if (QSettings* settings = GlobalSettings()) settings->remove("LastRegion");
  frmmainform->DrawPlannerGuideRegion(true);
  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->HasSelectionCurve());
  EXPECT_TRUE(guide->modelBiteSelectBiteMargin->isChecked());
  ASSERT_TRUE(guide->modelBitesplintApplyBtn->isEnabled());
  EXPECT_TRUE(guide->modelBiteCancelBiteMargin->isEnabled());
  EXPECT_FALSE(guide->modelBitesplintCancelBtn->isEnabled());

  // Two points make no region.
  vltest::MessageRecorder boxes(QMessageBox::No);
  DrawRegion(scan, ring, 2);
  guide->modelBitesplintApplyBtn->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("Please define the guide region!"));
  EXPECT_EQ(frmmainform->FindObjectMesh("border"), nullptr);
  EXPECT_EQ(frmmainform->FindObjectMesh("Surgical Guide"), nullptr);

  // "Clear region" starts the curve again; eight points and the panel's rows make the guide.
  guide->modelBiteCancelBiteMargin->click();
  ASSERT_NE(view->GetSelectionCurve(), nullptr);
  EXPECT_EQ(view->GetSelectionPointIds().size(), 0u);
  DrawRegion(scan, ring, 8);
  frmmainform->occlusionThicknessSlider->setValue(2.0);
  frmmainform->mainOffsetSlider->setValue(0.5);
  boxes.Clear();
  guide->modelBitesplintApplyBtn->click();
  EXPECT_TRUE(boxes.Messages().empty());
  TPolyObjectVTK* border = frmmainform->FindObjectMesh("border");
  ASSERT_NE(border, nullptr);
  ASSERT_NE(frmmainform->FindObjectMesh("insertion_border"), nullptr);
  ASSERT_GT(border->GetPolyData()->GetNumberOfPoints(), 0);
  ASSERT_NE(frmmainform->FindObjectMesh("Surgical Guide"), nullptr);
  ASSERT_NE(scan->GetGuideFootprint(), nullptr);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Occlusion", 0), 2.0);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Offset", 0), 0.5);
  EXPECT_EQ(ReadSettingInt("LastRegion", "PointCount", 0), 8);
  // The region is used up: no curve, Apply off until a new one is drawn, the guide deletable.
  EXPECT_FALSE(view->HasSelectionCurve());
  EXPECT_FALSE(guide->modelBiteSelectBiteMargin->isChecked());
  EXPECT_FALSE(guide->modelBitesplintApplyBtn->isEnabled());
  EXPECT_TRUE(guide->modelBitesplintCancelBtn->isEnabled());
  const double thinWidth = WidthOf("insertion_border");
  ASSERT_GT(thinWidth, 0);

  // A thicker occlusion on a new region: refused while the user keeps the old guide ...
  guide->modelBiteSelectBiteMargin->click();
  ASSERT_TRUE(view->HasSelectionCurve());
  DrawRegion(scan, ring, 8);
  frmmainform->occlusionThicknessSlider->setValue(4.0);
  boxes.Clear();
  guide->modelBitesplintApplyBtn->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Surgical Guide already exists! Do you want to delete the old one?");
  EXPECT_EQ(frmmainform->FindObjectMesh("border"), border);
  EXPECT_DOUBLE_EQ(WidthOf("insertion_border"), thinWidth);
  // ... and made once they agree, its border swept with the new size.
  boxes.SetAnswer(QMessageBox::Yes);
  guide->modelBitesplintApplyBtn->click();
  ASSERT_NE(frmmainform->FindObjectMesh("Surgical Guide"), nullptr);
  ASSERT_NE(frmmainform->FindObjectMesh("border"), nullptr);
  // The insertion border lies the border size further out on either side.
  EXPECT_GT(WidthOf("insertion_border"), thinWidth + 1.0);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Occlusion", 0), 4.0);
}
