// The model creation panel's Extrude on a real open scan (libcgal-demo's nefertiti.off, imported
// from its STL file as a user imports a scan): admesh finds "model_object" closed with nothing to
// mend, the scan is hidden, and a second Extrude leaves exactly one "model_object".  Clear makes
// a new region curve only while a source scan exists; Model Region only warns.
#include "AdmeshReport.h"
#include "Planner3DViewTest.h"
#include "TCreateModelWidget.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TPolyObjectVTK.h"
#include "TfrmMainForm.h"
#include "Ui_createModelUI.h"
#include "xArchivedMeshes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>

namespace {

class ModelExtrusion : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override { OpenPlanner(host, 1600, 1000); }
  void TearDown() override { delete frmmainform; }

  // The live items of the name.
  int Count(const QString& name) const {
    int n = 0;
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (item && !item->IsDeleted() && item->GetName() == name) ++n;
    }
    return n;
  }

  vltest::PlannerHost host = vltest::RampPlannerHost();
};

TEST_F(ModelExtrusion, ExtrudeClosesTheScanOnceAndHidesIt) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  TCreateModelWidget* panel = frmmainform->tLayoutManager->createModelWidget;
  ASSERT_NE(panel, nullptr);

  // No scan: Extrude does nothing, Clear leaves no curve, Model Region warns.
  panel->Form().btnGenerateExtrusion->click();
  EXPECT_EQ(Count("model_object"), 0);
  panel->Form().clearRegionBtn->click();
  EXPECT_FALSE(view->HasSelectionCurve());
  panel->Form().generateGuideBtn->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages().back().text, "Please define the guide region!");

  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> nefertiti = vltest::ReadArchivedOff<vtkPolyData>(dir, "nefertiti.off");
  ASSERT_NE(nefertiti, nullptr);
  ASSERT_GT(vltest::RunAdmesh(nefertiti).disconnectedFacets, 0) << "the scan itself is open";
  const QString file = dir.filePath("nefertiti.stl");
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(nefertiti);
  writer->SetFileName(file.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  ASSERT_EQ(writer->Write(), 1);
  TImplant* scan = frmmainform->ImportSurfaceFile(file, QStringLiteral("nefertiti"), false);
  ASSERT_NE(scan, nullptr);
  ASSERT_TRUE(frmmainform->CheckScanSource());
  ASSERT_EQ(frmmainform->GetGuideSourceObject(), scan);

  panel->Form().clearRegionBtn->click();
  EXPECT_TRUE(view->HasSelectionCurve()) << "a new curve on the scan";

  // The model page shows the panel with the region drawing on.
  view->SetSelectionCurve(false);
  frmmainform->tLayoutManager->SetLayoutType(_WIZARD_CREATE_MODEL);
  vltest::Settle();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->GetDrawRegionButton()->isChecked());
  EXPECT_TRUE(view->HasSelectionCurve());
  EXPECT_TRUE(scan->IsVisible());
  QApplication::primaryScreen()->grabWindow(0).save(QDir(vltest::TestOutputFolder("model_page")).filePath("model_page.png"));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scan->SetVisible(1);
    panel->Form().btnGenerateExtrusion->click();
    EXPECT_EQ(Count("model_object"), 1);
    EXPECT_FALSE(scan->IsVisible());
  }
  TPolyObjectVTK* model = frmmainform->FindObjectMesh(QStringLiteral("model_object"));
  ASSERT_NE(model, nullptr);
  const vltest::AdmeshReport report = vltest::RunAdmesh(model->GetPolyData());
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.disconnectedFacets, 0) << report.text;
  EXPECT_EQ(report.parts, 1) << report.text;
  EXPECT_GT(report.volume, 0) << report.text;
  for (const auto& m : messages.Messages()) EXPECT_NE(m.text, "Surface not closed!");
}

}  // namespace
