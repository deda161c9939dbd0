// The main window's registration page: its buttons and point-diameter slider dressed and wired,
// and the slots behind them, which hand the work to the layout manager's registration steps.

#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_matchingWizardFrm.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

#include <algorithm>

namespace {

// A row names a form field through a pointer to member, not a button, so this constant table can
// exist before the page does and is applied with page->*entry.button. The caption is the
// untranslated source text; it is looked up each time it is set. The Next button has no row
// because its icon follows its caption.
struct PageButton {
  TVLButton* Ui_matchingWizardFrm::*button;
  const char* icon;
  const char* caption;
};

// Icons relative to the kit folder; each has its state variants beside it.
const PageButton kPageButtons[] = {
    {&Ui_matchingWizardFrm::btnRegisterPoints, "perform-registration.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Fit points")},
    {&Ui_matchingWizardFrm::bestFitBtn, "bestfit.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Best fit")},
    {&Ui_matchingWizardFrm::btnSpecialRegister, "bestfit.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Best Fit Registration X")},
    {&Ui_matchingWizardFrm::btnPreviousObject, "back.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Previous")},
    {&Ui_matchingWizardFrm::btnUseLastMatching, "/18px/single-scan.png", QT_TRANSLATE_NOOP("TfrmMainForm", "This object")},
    {&Ui_matchingWizardFrm::btnUseLastMatchingAll, "/18px/all-scans.png", QT_TRANSLATE_NOOP("TfrmMainForm", "All objects")},
    {&Ui_matchingWizardFrm::btnUseOriginalPosition, "/18px/use-original-position_18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Use Original Position")},
    {&Ui_matchingWizardFrm::btnSelectObjectForTransformation, "/18px/choose18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Select Object for Transformation")},
    {&Ui_matchingWizardFrm::btnRematch, "perform-registration.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Rematch Object")},
    {&Ui_matchingWizardFrm::btnDeleteMarkerRight, "delete.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Right")},
    {&Ui_matchingWizardFrm::btnDeleteMarkerLeft, "delete.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Left")},
};

}  // namespace

namespace {

// The page is taller than a short window leaves above the wizard's own buttons: its column
// scrolls inside the host the layout places, and its section titles wrap rather than being cut
// at the column's edge.
void FitPageToShortWindows(QWidget* host, Ui_matchingWizardFrm& page) {
  QLayout* column = host->layout();
  if (!column || qobject_cast<QScrollArea*>(page.matchingPnl->parentWidget())) return;
  // Taken out of the column first, because the scroll area stands in its place there. The panel
  // object stays the same throughout, so the page's pointers to it and its buttons remain valid.
  column->removeWidget(page.matchingPnl);
  auto* scroll = new QScrollArea(host);
  scroll->setObjectName(QStringLiteral("matchingPageScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the panel follow the viewport's width. With the horizontal bar switched off, a panel that
  // kept its own size could have its right side cut off with no way to reach it.
  scroll->setWidgetResizable(true);
  // The panel's dark background shows through; a slim bar leaves the buttons their captions.
  scroll->setStyleSheet(QStringLiteral("QScrollArea#matchingPageScroll { background: transparent; }"
                                       "QScrollBar:vertical { width: 6px; background: rgb(40, 40, 40); }"
                                       "QScrollBar::handle:vertical { background: rgb(140, 140, 140); min-height: 20px; }"
                                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(page.matchingPnl);
  // Must come after setWidget, which turns the widget's background filling on; set earlier, it
  // would be undone and the panel would paint over the dark background.
  page.matchingPnl->setAutoFillBackground(false);
  // The column takes the viewport's width, a scroll bar's less than the panel's, rather than
  // scrolling sideways.
  page.matchingPnl->setMinimumWidth(1);
  // The bar stands in the column's right margin, so the buttons keep the width they had.
  if (page.verticalLayout_3) {
    // The 6 is the scroll bar's width from the style sheet above, and the two must change
    // together. A right margin of 9 becomes 3; one of 4 becomes 0 rather than negative.
    const QMargins m = page.verticalLayout_3->contentsMargins();
    page.verticalLayout_3->setContentsMargins(m.left(), m.top(), std::max(0, m.right() - 6), m.bottom());
  }
  column->addWidget(scroll);
  // The search goes through nested widgets too. A label that is still empty now is passed over and
  // does not wrap if it is given text later.
  for (QLabel* label : page.matchingPnl->findChildren<QLabel*>())
    if (!label->text().isEmpty()) label->setWordWrap(true);
}

}  // namespace

// Sets the page up once. The slider field doubles as the mark that this is done: while it is set,
// a further call returns at once, so no action, slider or connection is made twice. It needs the
// form and its panel to exist already, and otherwise leaves everything for a later call.
void TfrmMainForm::PrepareRegistrationPage() {
  Ui_matchingWizardFrm* page = matchingForm;
  if (!page || !page->matchingPnl || registrationPointDiameterSlider) return;
  FitPageToShortWindows(matchingHost, *page);
  if (HasGeneratedForm() && ui->refAndMatchLbl) {
    // The text is looked up in the generated form's translation context; plain tr() would search
    // this class's own.
    ui->refAndMatchLbl->setText(QCoreApplication::translate("TfrmMainFormClass", "MATCHING SCAN"));
    ui->refAndMatchLbl->setFont(fontLarge);
  }
  for (const PageButton& entry : kPageButtons) {
    TVLButton* button = page->*entry.button;
    if (!button) continue;
    button->SetIcon(QString::fromLatin1(entry.icon), false);
  }
  SetRunTimeCaptions(*page);
  // Styling is a pass of its own, after icons and captions are both in place. SetRunTimeCaptions
  // does not style, so a later change of language changes the texts alone.
  for (const PageButton& entry : kPageButtons)
    if (TVLButton* button = page->*entry.button) button->ApplyStyle();
  if (page->btnNextObject) page->btnNextObject->ApplyStyle();
  // Hidden but still connected below, so showing it is all it takes to offer it.
  page->btnSpecialRegister->hide();
  // The wizard from the keyboard too, wherever the tools menu is out of reach.
  auto* start = new QAction(tr("STL Registration Wizard"), this);
  start->setObjectName(QStringLiteral("actSTLRegistration"));
  start->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  start->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only once its action belongs to a widget. This action is put in no menu here,
  // so without this line the keys would do nothing.
  addAction(start);
  connect(start, &QAction::triggered, this, &TfrmMainForm::startSTLRegistrationWizard);
  // The branded guide-marker workflow, where it is switched on: from the keyboard and the
  // window's "Panorama" menu as well as the tools menu.
  if (sorbelixMode != 0) {
    auto* markers = new QAction(tr("Sorbelix Registration Wizard"), this);
    markers->setObjectName(QStringLiteral("actSorbelixRegistration"));
    markers->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    markers->setShortcutContext(Qt::WindowShortcut);
    addAction(markers);
    connect(markers, &QAction::triggered, this, &TfrmMainForm::startSorbelixRegistrationWizard);
    // The menu is found by its translated title, so it must already be in the menu bar and carry
    // the text of the current language. If none matches, the action still answers to its shortcut.
    for (QAction* entry : menuBar()->actions())
      if (entry->menu() && entry->text() == tr("Panorama")) entry->menu()->addAction(markers);
  }

  auto* slider = new TVLSettingsSlider();
  slider->SetLabelText(tr("Point diameter"));
  slider->setLabel(QStringLiteral("mm"));
  slider->setMinimum(1);
  slider->setMaximum(20);
  slider->setPageStep(2);
  slider->setSingleStep(1);
  slider->setDefaultValue(3);
  // This method does not pass the 3 on to registrationPointDiameterMm, so that field's own
  // starting value has to agree with it for the slider to show the diameter in use.
  slider->setValueSilently(3);
  // The slider is made without a parent; joining the panel's layout gives it one, which then owns
  // it.
  if (QLayout* layout = page->matchingDiameterSettingsPnl ? page->matchingDiameterSettingsPnl->layout() : nullptr)
    layout->addWidget(slider);
  registrationPointDiameterSlider = slider;

  // Values are in place before the connections: nothing runs at start.
  connect(slider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::STLRegistrationRadiusSlot);
  connect(page->btnRegisterPoints, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationPointsSlot);
  connect(page->bestFitBtn, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationBestFitSlot);
  connect(page->btnSpecialRegister, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationXSlot);
  // Next and Previous share one slot, as the two marker buttons do below; the slot tells them
  // apart by the signal's sender.
  connect(page->btnNextObject, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationNextObjectSlot);
  connect(page->btnPreviousObject, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationNextObjectSlot);
  connect(page->btnUseLastMatching, &QToolButton::clicked, this, &TfrmMainForm::STLRegistrationUseLastMatchingSlot);
  connect(page->btnUseLastMatchingAll, &QToolButton::clicked, this,
          &TfrmMainForm::STLRegistrationUseLastMatchingAllSlot);
  connect(page->btnUseOriginalPosition, &QToolButton::clicked, this,
          &TfrmMainForm::STLRegistrationUseOriginalPositionSlot);
  connect(page->btnSelectObjectForTransformation, &QToolButton::clicked, this, &TfrmMainForm::SelectTransformationSource);
  connect(page->btnRematch, &QToolButton::clicked, this, &TfrmMainForm::RematchObject);
  connect(page->btnDeleteMarkerRight, &QToolButton::clicked, this, &TfrmMainForm::deleteLastRegistrationPointSlot);
  connect(page->btnDeleteMarkerLeft, &QToolButton::clicked, this, &TfrmMainForm::deleteLastRegistrationPointSlot);
}

// Used both for the first set-up and after a change of language: tr() runs on every call, so the
// captions follow the translation loaded at that moment.
void TfrmMainForm::SetRunTimeCaptions(Ui_matchingWizardFrm& page) {
  for (const PageButton& entry : kPageButtons) {
    if (TVLButton* button = page.*entry.button) button->SetText(tr(entry.caption), Qt::ToolButtonTextBesideIcon);
  }
  // Next draws its arrow after the caption, as the wizard's Next does.
  if (page.btnNextObject) {
    page.btnNextObject->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    page.btnNextObject->SetTextWithTrailingIcon(tr("Next"), ResourceVLFolder() + QStringLiteral("next.png"));
  }
}

void TfrmMainForm::RetranslateRegistrationPage() {
  Ui_matchingWizardFrm* page = matchingForm;
  if (!page || !page->matchingPnl) return;
  // Has to run before the longer captions are set, since it writes the table's short ones to the
  // same buttons. The left marker button goes from "Left" to "Delete Marker Left"; in the reverse
  // order the short text would win.
  SetRunTimeCaptions(*page);
  // After a language change the marker and fit buttons carry their longer captions.
  page->btnDeleteMarkerLeft->SetText(tr("Delete Marker Left"), Qt::ToolButtonTextBesideIcon);
  page->btnDeleteMarkerRight->SetText(tr("Delete Marker Right"), Qt::ToolButtonTextBesideIcon);
  page->btnRegisterPoints->SetText(tr("Fit Points"), Qt::ToolButtonTextBesideIcon);
  page->bestFitBtn->SetText(tr("Best Fit"), Qt::ToolButtonTextBesideIcon);
  if (registrationPointDiameterSlider) registrationPointDiameterSlider->SetLabelText(tr("Point diameter"));
}

// ---- slots ----------------------------------------------------------------------------------------

void TfrmMainForm::startSTLRegistrationWizard() {
  // Set before any early return, so the name is back to this default even when the file choice is
  // cancelled. MatchObject puts the implant's own name here instead.
  registrationObjectName = QStringLiteral("Registered_STL");
  if (!tLayoutManager) return;
  if (tLayoutManager->currentScanFile.isEmpty()) {
    // The scans to register; the object import's own entry brings its file choice along later.
    const QStringList files =
        ScanFileChooser() ? ScanFileChooser()()
                          : QFileDialog::getOpenFileNames(this, tr("Import scan data"), projectsFolder,
                                                          tr("Surface files (*.stl *.obj *.off)"));
    // Cancelling leaves the layout manager's file fields as they were and the wizard unopened.
    if (files.isEmpty()) return;
    // The whole choice is kept and its first file becomes the current one: with a.stl and b.stl
    // chosen, both are pending and a.stl is current. If a scan is already current, the choice is
    // skipped and the wizard opens with that one.
    tLayoutManager->pendingScanFiles = files;
    tLayoutManager->currentScanFile = files.first();
  }
  tLayoutManager->StartSideWizard(_WIZARD_STL_REGISTRATION);
}

// A null object or one that is no implant fails the cast, and nothing changes, the registration
// name included.
void TfrmMainForm::MatchObject(TObject3D* object) {
  auto* implant = dynamic_cast<TImplant*>(object);
  if (!implant || !tLayoutManager) return;
  registrationObjectName = implant->GetName();
  tLayoutManager->MatchObject(implant);
}

// The manager is tested first because NoScanToRegister shows a message as well as answering. The
// other slots that need a scan keep the same order.
void TfrmMainForm::STLRegistrationPointsSlot() {
  if (tLayoutManager && !NoScanToRegister()) tLayoutManager->FitPointsRegistration();
}

void TfrmMainForm::STLRegistrationBestFitSlot() {
  if (tLayoutManager && !NoScanToRegister()) tLayoutManager->BestFitRegistration();
}

void TfrmMainForm::STLRegistrationXSlot() {
  if (!tLayoutManager || NoScanToRegister()) return;
  // The result is exported only if the point fit reports success.
  if (tLayoutManager->FitPointsRegistration()) tLayoutManager->ExportRegistrationResult();
}

void TfrmMainForm::STLRegistrationRadiusSlot(int value) {
  if (!tLayoutManager) return;
  // Stored even when there is no view to update, and before the marker radius is asked for, so a
  // radius worked out from this field follows the new value.
  tLayoutManager->registrationPointDiameterMm = value;
  if (TWidget3D* view = tLayoutManager->RegistrationWidget(tLayoutManager->matchingView))
    view->SetMarkerRadius(tLayoutManager->MatchingMarkerRadius());
}

void TfrmMainForm::STLRegistrationNextObjectSlot() {
  if (!tLayoutManager) return;
  // sender() is set only while a signal is being delivered. Called directly, this slot would not
  // recognise Next and would step backwards.
  const bool forward = matchingForm && sender() == matchingForm->btnNextObject;
  tLayoutManager->StepScanFile(forward);
}

void TfrmMainForm::STLRegistrationUseLastMatchingSlot() {
  if (tLayoutManager && !NoScanToRegister()) tLayoutManager->UseLastMatching();
}

void TfrmMainForm::STLRegistrationUseLastMatchingAllSlot() {
  if (tLayoutManager && !NoScanToRegister()) tLayoutManager->UseLastMatchingAll();
}

void TfrmMainForm::STLRegistrationUseOriginalPositionSlot() {
  if (tLayoutManager && !NoScanToRegister()) tLayoutManager->UseOriginalPosition();
}

// The button's checked state is the only record of this mode here, so the answer is false until
// the page exists.
bool TfrmMainForm::PicksTransformationSource() const {
  return matchingForm && matchingForm->btnSelectObjectForTransformation &&
         matchingForm->btnSelectObjectForTransformation->isChecked();
}

// A click passes the button's state in, so setChecked then changes nothing; a call from code
// brings the button into line. setChecked does not emit clicked, so the slot does not call itself.
void TfrmMainForm::SelectTransformationSource(bool on) {
  if (matchingForm && matchingForm->btnSelectObjectForTransformation)
    matchingForm->btnSelectObjectForTransformation->setChecked(on);
  if (tItem3DCollection) tItem3DCollection->SetImplantsAndNervesVisible(on);
  RequestRenderWindowRender();
}

void TfrmMainForm::RematchObject(bool) {
  if (matchingForm) {
    // Best fit is not in this list: if deleting a marker has disabled it, it stays disabled here.
    for (TVLButton* button :
         {matchingForm->btnRegisterPoints, matchingForm->btnDeleteMarkerLeft, matchingForm->btnDeleteMarkerRight})
      if (button) button->setEnabled(true);
  }
  if (tItem3DCollection) tItem3DCollection->SetImplantsAndNervesVisible(false);
  RequestRenderWindowRender();
}

void TfrmMainForm::deleteLastRegistrationPointSlot() {
  if (!tLayoutManager) return;
  tLayoutManager->HideCurrentScan(true);
  // Only the left button gives true; any other caller removes on the right.
  const bool left = matchingForm && sender() == matchingForm->btnDeleteMarkerLeft;
  tLayoutManager->RemoveLastRegistrationPoint(left);
  // Best fit is switched off after every request to delete, whether or not a point was there to
  // remove.
  if (matchingForm && matchingForm->bestFitBtn) matchingForm->bestFitBtn->setEnabled(false);
}

// True means there is nothing to register and the user has just been told so. Call it when an
// action is asked for, not as a silent test, since each call without a scan opens the message.
bool TfrmMainForm::NoScanToRegister() {
  if (tLayoutManager && !tLayoutManager->currentScanFile.isEmpty()) return false;
  vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("Please import some scan data."));
  return true;
}

// Returns a reference to one chooser shared by all windows, so assigning to the result replaces it
// for the rest of the run. It starts empty, and while it is empty the wizard start falls back to
// the file dialog.
TfrmMainForm::ScanFilesChooser& TfrmMainForm::ScanFileChooser() {
  static ScanFilesChooser chooser;
  return chooser;
}
