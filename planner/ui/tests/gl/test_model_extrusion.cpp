// The model creation panel's Extrude on a real open scan (libcgal-demo's nefertiti.off, imported
// from its STL file as a user imports a scan): admesh finds "model_object" closed with nothing to
// mend, the scan is hidden, and a second Extrude leaves exactly one "model_object".  Clear makes
// a new region curve only while a source scan exists; Model Region only warns.  The first Extrude
// shows the undercut arrow; its tip dragged sideways by the mouse turns the next extrusion, whose
// base plane goes through the tip across the new direction.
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
#include "xUndercut.h"
#include "xVectorWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include <vtkCamera.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkPointData.h>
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

vtkPolyData* ScanMeshOf(TImplant* scan) { return scan->GetImplantMesh()->GetPolyData(); }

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

  // The extrusion ran along the arrow, which the model page shows without shading.
  TLayoutManager* layout = frmmainform->tLayoutManager;
  ASSERT_NE(layout->undercutObject, nullptr);
  EXPECT_TRUE(layout->undercutObject->GetVectorWidget()->GetEnabled());
  EXPECT_FALSE(layout->undercutObject->ShowShadow);
  EXPECT_NEAR(std::abs(layout->undercutDirection[2]), 1.0, 1e-9);
  EXPECT_EQ(ScanMeshOf(scan)->GetPointData()->GetArray("Shadow"), nullptr);

  // Look at the arrow from the side and drag its tip across with the left button.
  double tail[3], tip[3];
  layout->undercutObject->GetVectorWidget()->GetLineRepresentation()->GetPoint1WorldPosition(tail);
  std::copy(layout->undercutPoint, layout->undercutPoint + 3, tip);
  const double length = std::hypot(tip[0] - tail[0], tip[1] - tail[1], tip[2] - tail[2]);
  vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
  camera->ParallelProjectionOn();
  camera->SetFocalPoint(tail);
  camera->SetPosition(tail[0], tail[1] - 4 * length, tail[2]);
  camera->SetViewUp(0, 0, 1);
  camera->SetParallelScale(1.5 * length);
  presenter->GetRenderer()->ResetCameraClippingRange();
  presenter->Render();
  const QPoint from = At(tip);
  ASSERT_TRUE(view->rect().contains(from));
  const QPoint to = from + QPoint(view->height() / 6, 0);
  Move(from);
  Move(from);
  Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    Send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  double released[3], later[3];
  layout->undercutObject->GetVectorWidget()->GetLineRepresentation()->GetPoint2WorldPosition(released);
  Move(to + QPoint(40, 40));
  layout->undercutObject->GetVectorWidget()->GetLineRepresentation()->GetPoint2WorldPosition(later);
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(later[a], released[a]) << "the release let the tip go";
  ASSERT_TRUE(layout->UpdateUndercutDirection());
  const double* turned = layout->undercutDirection;
  EXPECT_GT(std::abs(turned[0]), 0.1) << "the tip went sideways";
  EXPECT_NEAR(std::abs(turned[1]), 0.0, 1e-6) << "in the plane seen";

  scan->SetVisible(1);
  panel->Form().btnGenerateExtrusion->click();
  EXPECT_EQ(Count("model_object"), 1);
  model = frmmainform->FindObjectMesh(QStringLiteral("model_object"));
  ASSERT_NE(model, nullptr);
  // The base lies on the plane through the tip across the turned direction: no point beyond it.
  double farthest = -1e300;
  vtkPolyData* solid = model->GetPolyData();
  vtkMatrix4x4* placement = model->GetActor()->GetMatrix();
  for (vtkIdType i = 0; i < solid->GetNumberOfPoints(); ++i) {
    double q[4] = {0, 0, 0, 1}, p[4];
    solid->GetPoint(i, q);
    placement->MultiplyPoint(q, p);
    farthest = std::max(farthest, p[0] * turned[0] + p[1] * turned[1] + p[2] * turned[2]);
  }
  const double* base = layout->undercutPoint;
  EXPECT_NEAR(farthest, base[0] * turned[0] + base[1] * turned[1] + base[2] * turned[2], 1e-3);

  // Leaving the page takes the arrow away; the direction it gave stays.
  layout->SetLayoutType(_LAYOUT_MPR);
  vltest::Settle();
  EXPECT_EQ(layout->undercutObject, nullptr);
  EXPECT_GT(std::abs(layout->undercutDirection[0]), 0.1);
}

}  // namespace
