// TMainToolbar: the three member dialogs (window/level presets, settings, implant report), the
// settings dialog's wiring, and the report slots.  Opening and applying the settings dialog is in
// TMainToolbarSettings.cpp, its guide-tool library pages in TMainToolbarSettingsPages.cpp.
//
// The exports and the implant report come with the export and report work; until then their
// slots note in the planner's log that they are not available and change nothing.

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TModalRunner.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "TfrmMainForm.h"
#include "TItem3DCollection.h"
#include "Ui_contrastSettingsDlg.h"
#include "Ui_implantReportSettings.h"
#include "Ui_settingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

// Creates the toolbar's three dialogs, fills them from their forms and connects their controls to
// the toolbar's slots. CreateMemberDialogs has to run first, because the Build methods dereference
// the dialog and form pointers it sets. The settings dialog is wired in a chain:
// BuildSettingsDialog calls ConnectSettingsDialog, which calls ConnectToolPages and then loads the
// four guide-tool lists. The report slots at the end share the log as their outlet;
// showImplantReport goes further and has the item collection write the report data behind a
// progress dialog.
void TMainToolbar::CreateMemberDialogs() {
  // The dialogs get no parent, so the unique_ptr members are their sole owners and no parent
  // widget deletes them a second time.
  contrastDialog_ = std::make_unique<QDialog>();
  settingsDialog_ = std::make_unique<QDialog>();
  reportDialog_ = std::make_unique<QDialog>();
  contrastForm_ = std::make_unique<Ui_contrastSettingsDlg>();
  settingsForm_ = std::make_unique<Ui_settingsDialog>();
  reportForm_ = std::make_unique<Ui_implantReportSettings>();
}

// setupUi comes first because it creates the buttons that the connections below refer to.
void TMainToolbar::BuildReportDialog() {
  reportForm_->setupUi(reportDialog_.get());
  // The lambda drops the checked flag of clicked(), so changeLogoPressed runs without an argument.
  // The settings dialog's logo button calls it the same way.
  connect(reportForm_->changeLogoBtn, &QAbstractButton::clicked, this, [this] { changeLogoPressed(); });
  connect(reportForm_->okBtn, &QAbstractButton::clicked, this, &TMainToolbar::implantReportSettingsDlgOK);
  connect(reportForm_->cancelBtn, &QAbstractButton::clicked, this, &TMainToolbar::implantReportSettingsDlgCancel);
  connect(reportForm_->saveDefaultsBtn, &QAbstractButton::clicked, this,
          &TMainToolbar::implantReportSaveDefaultsPressed);
}

void TMainToolbar::BuildContrastDialog() {
  contrastForm_->setupUi(contrastDialog_.get());
  contrastDialog_->setWindowIcon(QIcon(DataFolder() + "icon.png"));
  connect(contrastForm_->addContrast, &QAbstractButton::clicked, this, &TMainToolbar::addContrastSlot);
  connect(contrastForm_->deleteContrast, &QAbstractButton::clicked, this, &TMainToolbar::deleteContrastSlot);
  connect(contrastForm_->contrastsTree, &TTreeWidget::treeClicked, this, [this] { selectContrastSlot(); });
}

// Call it once per dialog: a second run would connect the same signals again, and each click would
// then run its slot twice.
void TMainToolbar::BuildSettingsDialog() {
  Ui_settingsDialog& form = *settingsForm_;
  form.setupUi(settingsDialog_.get());
  settingsDialog_->setWindowIcon(QIcon(DataFolder() + "icon.png"));
  // The first page is chosen before currentChanged is connected, so this call does not run
  // setSettingsSize.
  form.settingsWidget->setCurrentIndex(0);
  // Common stem of the two arrow images: "-right.png" and "-left.png" are appended below, giving
  // tabscroller-right.png and tabscroller-left.png. ResourceFolder() is joined without a
  // separator, so it has to end with one.
  const QString t = ResourceFolder() + "24x24/tabscroller";
  form.settingsWidget->setStyleSheet(
      "QTabBar::scroller { padding: 0px; margin: 0px; spacing: 0px; width: 20px; height: 10px;}QTabBar "
      "QToolButton::right-arrow { background-color: lightgray; image: url(" +
      t +
      "-right.png); border: 1px solid gray; border-radius: 4px; border-bottom-right-radius: 0px; "
      "border-bottom-left-radius: 0px; margin-left: -1px; spacing: 0px; }QTabBar QToolButton::left-arrow { "
      "background-color: lightgray;image: url(" +
      t +
      "-left.png);  border: 1px solid gray; border-radius: 4px; border-bottom-right-radius: 0px; "
      "border-bottom-left-radius: 0px; margin-right: -1px; spacing: 0px; }");
  ConnectSettingsDialog();
}

void TMainToolbar::ConnectSettingsDialog() {
  Ui_settingsDialog& form = *settingsForm_;
  connect(form.settingsWidget, &QTabWidget::currentChanged, this, &TMainToolbar::setSettingsSize);
  // clicked() comes from the user or from click(), not from setChecked(), so preselecting one of
  // these buttons in code does not run its slot.
  connect(form.normalCoordinatesButton, &QAbstractButton::clicked, this, &TMainToolbar::normalCoordinates);
  connect(form.hideCordinatesButton, &QAbstractButton::clicked, this, &TMainToolbar::hideCoordinates);
  connect(form.alwaysShowCordinatesButton, &QAbstractButton::clicked, this, &TMainToolbar::showCoordinates);
  connect(form.smallCordinatesButton, &QAbstractButton::clicked, this, &TMainToolbar::smallCoordinates);
  // All sliders share one slot. valueChanged also fires when code sets a different value, so
  // filling the dialog runs the slot unless the sliders' signals are blocked.
  for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i)
    connect(form.Slider(i), &QSlider::valueChanged, this, &TMainToolbar::setupDialogSlidersSlot);
  connect(form.changeLogoBtn, &QAbstractButton::clicked, this, [this] { changeLogoPressed(); });
  ConnectToolPages();
  // Each colour button opens its own colour dialog.
  for (int i = 0; i < Ui_settingsDialog::kColourButtonCount; ++i) {
    TButton* button = form.ColourButton(i);
    // The button is both sender and receiver; the toolbar takes no part in choosing a colour.
    connect(button, &QAbstractButton::clicked, button, &TButton::showColorDialogue);
  }
  // The lists are loaded after ConnectToolPages, so a selector index that changes during loading
  // already reaches its select slot unless signals are blocked.
  LoadPinSleeveList();
  LoadPinModelList();
  LoadImplantSleeveList();
  LoadImplantModelList();
  // The buttons are made checkable so that they hold an on/off state; clicked() arrives after the
  // toggle, so the slot finds the new state. Both font groups use the same slot, and the signal's
  // argument does not tell which control changed.
  for (QToolButton* button : {form.boldButton, form.italicButton, form.measureBoldButton, form.measureItalicButton}) {
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, &TMainToolbar::fontSettingsChanged);
  }
  for (QFontComboBox* box : {form.fontComboBox, form.measureFontComboBox})
    connect(box, &QFontComboBox::currentFontChanged, this, &TMainToolbar::fontSettingsChanged);
  // QOverload picks the int form of valueChanged; where Qt also has a text form, the plain member
  // address would be ambiguous.
  for (QSpinBox* box : {form.fontSizeBox, form.measureFontSizeBox})
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &TMainToolbar::fontSettingsChanged);
  connect(form.cbWLOnMiddleButton, &QAbstractButton::clicked, this, &TMainToolbar::WLOnMiddleButtonClicked);
  connect(form.showScreenCaptureDialog, &QAbstractButton::clicked, this, &TMainToolbar::screenCaptureDialogClicked);
}

// Wires the four guide-tool pages, which have the same six controls, each to its own set of slots.
void TMainToolbar::ConnectToolPages() {
  Ui_settingsDialog& form = *settingsForm_;
  // Five of the six slot parameters have the same type, so swapping two of them, say remove and
  // save, still compiles and connects the wrong button. Keep the order add, remove, save, saveAs,
  // select, makeDefault in each call.
  const auto wire = [this](const SettingsToolPage& page, void (TMainToolbar::*add)(),
                           void (TMainToolbar::*remove)(), void (TMainToolbar::*save)(),
                           void (TMainToolbar::*saveAs)(), void (TMainToolbar::*select)(int),
                           void (TMainToolbar::*makeDefault)()) {
    connect(page.newButton, &QAbstractButton::clicked, this, add);
    connect(page.deleteButton, &QAbstractButton::clicked, this, remove);
    connect(page.saveButton, &QAbstractButton::clicked, this, save);
    connect(page.saveAsButton, &QAbstractButton::clicked, this, saveAs);
    // The slot receives the new index, which is -1 when the selector becomes empty.
    connect(page.selector, QOverload<int>::of(&QComboBox::currentIndexChanged), this, select);
    connect(page.defaultButton, &QAbstractButton::clicked, this, makeDefault);
  };
  wire(form.pinSleeve, &TMainToolbar::newPinSleevePressed, &TMainToolbar::delPinSleevePressed,
       &TMainToolbar::savePinSleevePressed, &TMainToolbar::saveAsPinSleevePressed,
       &TMainToolbar::selectPinSleeveChanged, &TMainToolbar::defaultSleevePinPressed);
  wire(form.implantSleeve, &TMainToolbar::newImplantSleevePressed, &TMainToolbar::delImplantSleevePressed,
       &TMainToolbar::saveImplantSleevePressed, &TMainToolbar::saveAsImplantSleevePressed,
       &TMainToolbar::selectImplantSleeveChanged, &TMainToolbar::defaultSleeveImplantPressed);
  wire(form.pinModel, &TMainToolbar::newPinModelPressed, &TMainToolbar::delPinModelPressed,
       &TMainToolbar::savePinModelPressed, &TMainToolbar::saveAsPinModelPressed, &TMainToolbar::selectPinModelChanged,
       &TMainToolbar::defaultModelPinPressed);
  wire(form.implantModel, &TMainToolbar::newImplantModelPressed, &TMainToolbar::delImplantModelPressed,
       &TMainToolbar::saveImplantModelPressed, &TMainToolbar::saveAsImplantModelPressed,
       &TMainToolbar::selectImplantModelChanged, &TMainToolbar::defaultModelImplantPressed);
}

// ---- not yet available -----------------------------------------------------------------------


// ---- the implant report ------------------------------------------------------------------------

void TMainToolbar::showImplantReport(bool /*checked*/) {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  // A missing main window and a missing item collection end alike: one log line and no progress
  // dialog.
  if (!items) {
    LogNotAvailable("showImplantReport");
    return;
  }
  // The null QString for the button text leaves out the cancel button, so the dialog offers none
  // while the data is collected.
  QProgressDialog progress(tr("Collecting the implant report data..."), QString(), 0, 100, this);
  progress.setWindowModality(Qt::WindowModal);
  // Zero replaces the default delay of a few seconds, so a short run can show the dialog too.
  progress.setMinimumDuration(0);
  // The bar is created here so that it can be handed to the collection directly. It must be on the
  // heap, since setBar gives its ownership to the dialog.
  auto* bar = new QProgressBar(&progress);
  bar->setRange(0, 100);
  progress.setBar(bar);
  const QString path = items->ExportReportData(bar);
  // Closes the dialog by hand, because its own setValue is never called here and so cannot trigger
  // the automatic reset at 100. It stands before the empty-path test so that both outcomes close
  // it.
  progress.reset();
  if (path.isEmpty()) return;  // the pass reported why
  GlobalLog("TMainToolbar::showImplantReport: report data written to " + path +
            "; the PDF implant report is not available yet");
}
// Each of these slots passes its own name, so the log shows which command was asked for.
void TMainToolbar::startImplantReport(bool /*checked*/) { LogNotAvailable("startImplantReport"); }
void TMainToolbar::showReportEditor(bool /*checked*/) { LogNotAvailable("showReportEditor"); }
void TMainToolbar::clearReportEditor(bool /*checked*/) { LogNotAvailable("clearReportEditor"); }
void TMainToolbar::saveImplantReportCommentButtonPressed() { LogNotAvailable("saveImplantReportCommentButtonPressed"); }
void TMainToolbar::implantReportButtGroupClicked(QAbstractButton* /*button*/) {
  LogNotAvailable("implantReportButtGroupClicked");
}
// accept() and reject() hide the dialog and set its result; the dialog object lives on in its
// member and can be opened again. Neither slot stores or resets the form's fields.
void TMainToolbar::implantReportSettingsDlgOK() { reportDialog_->accept(); }
void TMainToolbar::implantReportSettingsDlgCancel() { reportDialog_->reject(); }
void TMainToolbar::implantReportSaveDefaultsPressed() { LogNotAvailable("implantReportSaveDefaultsPressed"); }
void TMainToolbar::implantReportLoadDefaults() { LogNotAvailable("implantReportLoadDefaults"); }
