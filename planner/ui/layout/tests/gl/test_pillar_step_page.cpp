// The provisional's pillar step in the real window: teeth 14 to 16 with their margins, listed in
// the margin step's panel beside its workflow buttons; Next from the margin step opens "Pillar
// Construction" with the pillar panel's tooth list and the pillar set-up tool on its first tooth:
// its red slot-origin handle and the tooth's label are drawn over the 3D view, the bodies and
// slots under it, and the panel offers "Apply To All Pillars".  The margin panel's picked tooth is
// the margin tool's.  With VL_LAYOUT_SHOTS set to a folder the picture
// is saved there as pillar_step.png (the margin step as margin_step.png) for a person to look at.
#include "../LayoutSwitchHost.h"
#include "ILProvisionalPageSetup.h"

#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <cmath>

namespace {

using PillarStepPage = vltest::LayoutSwitchTest;

// Strongly red pixels within the square of half side `half` around (x, y) of the picture.
int RedPixelsAround(const QImage& shot, int x, int y, int half) {
  int count = 0;
  for (int j = y - half; j <= y + half; ++j)
    for (int i = x - half; i <= x + half; ++i) {
      if (!shot.rect().contains(i, j)) continue;
      const QColor c = shot.pixelColor(i, j);
      count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
    }
  return count;
}

}  // namespace

TEST_F(PillarStepPage, ThePillarStepShowsTheSlotHandleOnTheFirstTooth) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xILProvisionalReconstruction* record = vltest::OpenProvisionalAtMargins(manager, frmmainform, true);
  ASSERT_NE(record, nullptr);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);

  QWidget* margins = wizard->GetStepPanel();
  ASSERT_NE(margins, nullptr);
  auto* marginList = margins->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(marginList, nullptr);
  ASSERT_EQ(marginList->count(), 3);
  EXPECT_TRUE(marginList->isVisible());
  EXPECT_EQ(GetInputMode()->GetToolId(), 62);
  EXPECT_EQ(marginList->currentRow(), 0) << "the margin tool starts on the first tooth";
  // The tooth picked in the list is the one the margin tool fits.
  marginList->setCurrentRow(2);
  auto* marginTool = dynamic_cast<xILProvisionalMarginLinesWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(marginTool, nullptr);
  EXPECT_EQ(marginTool->GetSelectedTooth(), record->GetTeeth()[2].get());
  EXPECT_TRUE(marginTool->IsEditing());
  if (const QByteArray shots = qgetenv("VL_LAYOUT_SHOTS"); !shots.isEmpty()) {
    vltest::Settle();
    QDir().mkpath(QString::fromLocal8Bit(shots));
    frmmainform->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("margin_step.png"));
  }
  for (const char* name : {"btnProceedToSpacerCreation", "btnProceedToJigImpressionTray", "btnProceedToWithoutBarCreation"}) {
    auto* button = margins->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isVisible()) << name;
  }

  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 1);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Pillar Construction");
  QWidget* pillars = wizard->GetStepPanel();
  ASSERT_NE(pillars, nullptr);
  auto* apply = pillars->findChild<QAbstractButton*>(QStringLiteral("btnApplyToAll"));
  auto* list = pillars->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_TRUE(apply && list);
  EXPECT_TRUE(apply->isVisible());
  EXPECT_EQ(apply->text(), "Apply To All Pillars");
  EXPECT_EQ(list->count(), 3);
  ASSERT_EQ(GetInputMode()->GetToolId(), 63);
  auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  xToothInfo* first = record->GetTeeth().front().get();
  ASSERT_EQ(tool->GetCurrentPillar(), record->GetPillar(first));

  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);
  view->UpdateView(true);
  vltest::Settle();
  // From below and in front: the pillars hang under the scan of the upper jaw.
  vtkCamera* camera = view->GetCamera();
  camera->SetFocalPoint(0, 0, -4);
  camera->SetPosition(0, -60, -40);
  camera->SetViewUp(0, 0, 1);
  view->GetRenderer()->ResetCamera();
  tool->UpdateLabelPosition(view, false);
  view->GetRenderWindow()->Render();
  vltest::Settle();
  EXPECT_EQ(view->GetRenderer(true)->HasViewProp(tool->GetHandle()->GetActor()), 1) << "the handle over the scene";
  EXPECT_EQ(view->GetRenderer(true)->HasViewProp(tool->GetLabel().GetActor()), 1);
  EXPECT_STREQ(tool->GetLabel().GetActor()->GetInput(), first->GetFDIName().toLatin1().constData());
  EXPECT_EQ(view->GetRenderer()->HasViewProp(tool->GetBodyRepresentation(tool->GetCurrentPillar())->GetActor()), 1);

  const QImage shot = frmmainform->grab().toImage();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath("pillar_step.png"));
  }
  // The red handle is drawn where the slot origin projects.
  double origin[3];
  tool->GetHandle()->GetWorldPoint(0, origin);
  double display[3];
  view->WorldToDisplay(origin, display);
  const double ratio = view->devicePixelRatioF();
  const QPoint inView(int(display[0] / ratio), int(view->height() - display[1] / ratio));
  const QPoint inWindow = view->mapTo(frmmainform, inView);
  EXPECT_GT(RedPixelsAround(shot, inWindow.x(), inWindow.y(), 6), 10) << "the handle is visible";
}
