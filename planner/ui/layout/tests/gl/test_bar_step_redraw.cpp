// The bar on custom abutments in the real window after the user has turned the 3D view: a right
// click there leaves the view's window at its still rate, the rate whose frames may be kept for
// repaints.  Each change the workflow makes afterwards must still reach the screen: a bar edit
// taken back with Undo, Next into "Bar Modelation" and an attachment placed on the bar each
// change what the view shows.
#include "../../../../../kelmocad/reconstruction/tests/PlacedCrowns.h"
#include "../LayoutSwitchHost.h"

#include "TAddNewReconstructionWidget.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "x3DViewWidget.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xParametricCrossSection.h"
#include "xPillar.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QTest>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

namespace {

using BarStepRedraw = vltest::LayoutSwitchTest;

// What the view shows now, as a repaint draws it.
QImage Shown(x3DViewWidget* view) {
  vltest::Settle();
  return static_cast<QOpenGLWidget*>(view)->grabFramebuffer();
}

// A kind-16 record on teeth 14 and 16 over their stumps, crowns placed and merged and a screw-access
// pillar on each stump, in the document and selected at "Screw Access".
xBarCustomAbutmentReconstruction* RecordAtScrewAccess(xDocument& document) {
  std::unique_ptr<xReconstructionRecord> made = TAddNewReconstructionWidget::MakeReconstruction(2, 11);
  auto* record = dynamic_cast<xBarCustomAbutmentReconstruction*>(made.get());
  if (!record) return nullptr;
  document.ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
  const waxupfixture::Arch arch(document, *record);
  for (int i = 0; i < 2; ++i) {
    const int id =
        waxupfixture::AddLabel(document, "Crown", 5, shrinkfixture::Dome(waxupfixture::kToothX[i], 3.5))->GetId();
    record->CrownMergedId[waxupfixture::kTeeth[i]] = id;
    record->CrownBottoms.at(waxupfixture::kTeeth[i])->MergedId = id;
  }
  placedcrowns::Place(document, *record);
  document.GetReconstructions().push_back(std::move(made));
  document.GetReconstructionSelection() = {record};
  record->SetWizardStep(5);
  record->NextStep(0);
  if (record->GetWizardStep() != 6) return nullptr;
  for (int i = 0; i < 2; ++i) {
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
    record->Pillars[waxupfixture::kTeeth[i]] = pillar;
  }
  return record;
}

}  // namespace

TEST_F(BarStepRedraw, UndoNextAndAPlacedAttachmentReachTheTurnedView) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  xBarCustomAbutmentReconstruction* record = RecordAtScrewAccess(*document);
  ASSERT_NE(record, nullptr);
  manager->WizardNext();
  ASSERT_EQ(manager->currentLayoutType, _CAD_BAR_CUSTOM_ABUTMENT);
  for (int step : {7, 8, 9}) {
    manager->WizardNext();
    ASSERT_EQ(record->GetWizardStep(), step);
  }
  auto* construction = dynamic_cast<xBarConstructionWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(construction, nullptr) << "Bar Construction runs its tool";
  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);

  // The jaw in sight, from above.
  view->GetRenderer()->ResetCamera();
  // A right click away from the bar: the camera's start and stop leave the still rate.
  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(5, view->height() - 5));
  ASSERT_LT(view->GetRenderWindow()->GetDesiredUpdateRate(), view->maxRenderRateForImageCache());

  const QImage thin = Shown(view);
  ASSERT_TRUE(construction->SetCrossSection(xParametricCrossSection::MakeCircle(4.0f)));
  const QImage thick = Shown(view);
  EXPECT_FALSE(thick == thin) << "the thicker bar is shown";
  ASSERT_TRUE(GetUndoManager()->Undo());
  const QImage undone = Shown(view);
  EXPECT_FALSE(undone == thick) << "Undo shows the bar as it was";

  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 10);
  const QImage modelation = Shown(view);
  EXPECT_FALSE(modelation == undone) << "\"Bar Modelation\" shows the bar's object and the abutments";

  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 15);
  auto* attachments = dynamic_cast<xBarAttachmentsWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(attachments, nullptr) << "Bar Attachments runs its tool";
  const QImage bare = Shown(view);
  const xBarAttachmentsWidget::FileChooser previous = xBarAttachmentsWidget::AttachmentFileChooser();
  xBarAttachmentsWidget::AttachmentFileChooser() = [](QWidget*, const QString&) {
    return QStringLiteral("/usr/share/doc/admesh/examples/block.stl");
  };
  attachments->GetParams()->InvokeAddAttachment();
  xBarAttachmentsWidget::AttachmentFileChooser() = previous;
  ASSERT_EQ(attachments->GetMode(), 1);
  const auto& middle = record->GetBar()->ControlPoints[record->GetBar()->ControlPoints.size() / 2];
  const double at[3] = {middle[0], middle[1], middle[2]};
  ASSERT_TRUE(attachments->PlacePendingAt(at));
  ASSERT_TRUE(attachments->AddPendingAttachment());
  ASSERT_EQ(record->GetBar()->Attachments.size(), 1u);
  EXPECT_FALSE(Shown(view) == bare) << "the placed attachment is shown";
  for (const auto& message : boxes.Messages()) ADD_FAILURE() << message.text.toStdString();
}
