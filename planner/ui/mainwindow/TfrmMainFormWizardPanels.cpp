// TfrmMainForm::PrepareWizardLayouts: turns the generated form's widgets into working panels,
// in a fixed order (a later step reads or overrides what an earlier one set).  The pages of the
// wizards (panoramic curve and nerves, surface generation, finish, registration, the guide and
// undercut panels, the view sliders) join this order with their commands.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include "ResourcePaths.h"
#include "ScaleToScreen.h"
#include "TVLButton.h"

#include <QLabel>
#include <QPointer>

void TfrmMainForm::PrepareWizardLayouts() {
  if (!ui) return;
  // The wizard bar.
  connect(ui->nextVLBtn, &QAbstractButton::clicked, this, [this](bool) { WizardNext(); });
  connect(ui->backVLBtn, &QAbstractButton::clicked, this, [this](bool) { WizardBack(); });
  // A CAD step panel's alternative buttons advance the wizard as Next does, on their branch; a
  // freeform step's Finish Work leaves the workflow for the layout it names.
  xKelmoCAD::Instance().SetWizardNextHandler([form = QPointer<TfrmMainForm>(this)](int branch) {
    if (form && form->tLayoutManager) form->tLayoutManager->WizardNext(branch);
  });
  xKelmoCAD::Instance().SetLayoutTypeHandler([form = QPointer<TfrmMainForm>(this)](int type) {
    if (form && form->tLayoutManager) form->tLayoutManager->SetLayoutType(type, false, true);
  });
  // Replaces the form's style sheet: white becomes the text colour of every panel.
  if (ui->centralWidget) ui->centralWidget->setStyleSheet(QStringLiteral("color: white"));
  DressPanoramicHeightButtons();
  const QString kitFolder = ResourceVLFolder();
  BuildViewTitlePanels();
  ApplyWizardTitleFont();
  CreateCADWizards();
  DressWizardBar(kitFolder);
  DressUndoButtons();
  RetranslateWizardPanelTexts();
  Prepare2DViewPanels();
  PrepareWizardToolbarPanels();
  PrepareImplantPanels();
  PrepareStepPanels();
  Prepare3DViewPanels();
  PrepareGuidePanels();
  PrepareViewPaneLinks();
  ConnectModeToolbar();
  PrepareVolumeOptions();
  PrepareSurfacePages();
  CheckWizardTemplates();
}

void TfrmMainForm::DressWizardBar(const QString& kitFolder) {
  TVLButton* back = ui->backVLBtn;
  back->SetIcon(QStringLiteral("back.png"), true);
  back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back->ApplyStyle();
  back->setFixedWidth(ScaleToScreen(108, QStringLiteral("W")));

  TVLButton* next = ui->nextVLBtn;
  next->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  next->ApplyStyle();
  next->SetTextWithTrailingIcon(tr("Next"), kitFolder + QStringLiteral("next.png"));
  next->setStyleSheet(next->styleSheet() + TLayoutManager::kNextButtonPadding);
  next->setFixedWidth(ScaleToScreen(107, QStringLiteral("W")));
}

void TfrmMainForm::DressUndoButtons() {
  for (TVLButton* button : {ui->undoBtn, ui->redoBtn}) {
    button->SetIcon(button == ui->undoBtn ? QStringLiteral("undo.png") : QStringLiteral("redo.png"), false);
    button->raise();
    button->ApplyStyle();
  }
  // Their clicks are connected with the undo list's commands, once, where those live.
}

void TfrmMainForm::WizardNext() {
  if (tLayoutManager) tLayoutManager->WizardNext();
}

void TfrmMainForm::WizardBack() {
  if (tLayoutManager) tLayoutManager->WizardBack();
}

