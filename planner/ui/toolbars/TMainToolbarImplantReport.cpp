// TMainToolbar: the implant report workflow.  The report entries check that every implant has a
// tooth number (else the tooth-naming wizard runs first and comes back here), the settings dialog
// is filled from patientinfo.xml, the plan, the stored defaults and style choices, the user writes
// notes per tooth, and OK writes the settings files, has the 3D collection write the report data
// with its pictures, and has the composer print the PDF.  The work files implantSettings.ini and
// implantReport.xml are removed again afterwards; implantSettings.xml stays with the toolbar.

#include "TMainToolbar.h"

#include "CXml.h"
#include "DisconnectSignals.h"
#include "GlobalSettings.h"
#include "ImplantReportSettings.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "TImplantReportAdvanced.h"
#include "TItem3DCollection.h"
#include "TJawChartForm.h"
#include "TLayoutManager.h"
#include "PlannerGlobals.h"
#include "TMaxillaMandible.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"
#include "Ui_implantReportAdvanced.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The OK handler switches to layout 9 before it takes the pictures; its clean-up step switches to
// 26, whichever layout was active before.
constexpr int kImplantLayout = 9;
constexpr int kAfterReportLayout = 26;
// Implants of this subtype are left out of the implant count, but their names still mark teeth in
// the charts.
constexpr int kFactoryItemSubType = 32;

const QString kFreeToothStyle =
    QStringLiteral("color: rgba(0, 220, 0, 255); background-color: rgba(0, 0, 0, 102);");
const QString kImplantToothStyle = QStringLiteral("color: red; background-color: rgba(0, 0, 0, 178);");

// A free function has no tr() of its own, so the title is looked up in the TMainToolbar context by
// hand. Callers pass text that is already translated.
void ReportError(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Critical, QCoreApplication::translate("TMainToolbar", "Implant Report Error"),
                    text);
}

}  // namespace

// With no window or no collection there is nothing to check, so the dialog opens at once;
// startImplantReport copes with both being null. The bool is only there to fit the triggered
// signal.
void TMainToolbar::showImplantReport(bool /*checked*/) {
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  if (!items || items->AllImplantsHaveToothNumbers()) {
    startImplantReport(true);
    return;
  }
  // The wizard's last step comes back here while the flag is set.
  if (window->tLayoutManager) window->tLayoutManager->reportAfterNaming = 1;
  window->startTeethNameWizard();
}

// Refills the one long-lived dialog on every call. The implant names are gathered first because
// they decide which teeth can be clicked, and the charts are rebuilt before their buttons are read
// and connected.
void TMainToolbar::startImplantReport(bool /*checked*/) {
  Ui_implantReportAdvanced& form = *reportForm_;
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;

  QStringList implantNames;
  int implantCount = 0;
  QString implantType;
  // A null collection ends the loop at once, which leaves no names, a count of 0 and the type
  // "Custom".
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (!implant || implant->GetType() != _IMPLANT || implant->IsDeleted()) continue;
    implantNames << implant->GetName();
    // The count is narrower than the name list: fixation pins, subtype 32 and implants without a
    // mesh add a name but not a number. Two meshed implants named 11 and 21 plus a pin named 13
    // give a count of 2 and three names to mark.
    if (!implant->IsFixationPin() && implant->GetSubType() != kFactoryItemSubType && implant->GetImplantMesh())
      ++implantCount;
    // The first non-empty manufacturer name among the subtype 0 implants wins; an empty one leaves
    // the search open for the next implant.
    if (implantType.isEmpty() && implant->GetSubType() == 0) implantType = implant->GetManufacturerName();
  }
  if (implantType.isEmpty()) implantType = tr("Custom");

  if (window) reportDialog_->setWindowIcon(window->windowIcon());
  form.implantDetailsText->clear();
  form.progressBar->setValue(0);
  form.tabWidget->setCurrentIndex(0);

  implantreport::PatientInfo info = implantreport::ReadPatientInfo(DataFolder() + implantreport::kPatientInfo);
  // A plan without a file name is saved first, and the name is read only after that, so that a
  // name given during the save is picked up. It can still be empty here, which is why the project
  // field is filled conditionally below.
  if (info.projectName.isEmpty() && window) {
    if (window->projectFileName.isEmpty()) window->SaveProjectFile();
    info.projectName = window->projectFileName;
    info.lastModified = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
  }
  // A plan opened straight from a series (no browser wrote patientinfo.xml) still names its
  // patient: the open volume's DICOM patient name.
  if (info.name.isEmpty() && xRawDataGlobal) info.name = xRawDataGlobal->GetText(TRawData::kFirstDicomLineText);
  form.implantTypeTxt->setText(implantType);
  form.nameTxt->setText(info.name);
  form.dobTxt->setText(info.dateOfBirth);
  form.physicianTxt->setText(info.doctor);
  form.drugThTxt->clear();
  form.genHealthTxt->clear();
  form.descriptionTxt->setText(info.description);
  form.examDateTxt->setText(info.examDate);
  form.imagesTxt->setText(info.images);
  form.sliceThickTxt->setText(info.sliceThickness);
  if (!info.projectName.isEmpty()) form.projectNameTxt->setText(info.projectName);
  if (!info.lastModified.isEmpty()) form.lastModifiedTxt->setText(info.lastModified);

  // The buttons outlive this call, so earlier clicked connections are dropped first. Without that,
  // the second opening of the dialog would bring up the colour dialogue twice per click.
  for (TButton* button : {form.back3DColorBtn, form.fontColorBtn}) {
    disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    connect(button, &QAbstractButton::clicked, button, &TButton::showColorDialogue);
  }
  implantReportLoadDefaults();
  BuildToothCharts();
  form.noOfImplantsTxt->setText(QString::number(implantCount));

  // The list is taken after BuildToothCharts, which deletes the previous buttons. The first pass
  // disables every tooth, the second enables those whose visible text equals an implant name, so
  // the match depends on the numbering the charts show.
  const QList<QAbstractButton*> teeth = teethButtonGroup_->buttons();
  for (QAbstractButton* tooth : teeth) {
    tooth->setEnabled(false);
    tooth->setStyleSheet(kFreeToothStyle);
  }
  for (QAbstractButton* tooth : teeth) {
    if (!implantNames.contains(tooth->text())) continue;
    tooth->setEnabled(true);
    tooth->setStyleSheet(kImplantToothStyle);
  }
  // This button belongs to the lasting form, so its old connection has to go before a new one is
  // made. The tooth group is created anew each time and needs no such step.
  vl::kit::DisconnectOwnSignals(form.saveCommentButton);
  connect(form.saveCommentButton, &QAbstractButton::clicked, this,
          &TMainToolbar::saveImplantReportCommentButtonPressed);
  connect(teethButtonGroup_.get(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
          &TMainToolbar::implantReportButtGroupClicked);

  // Filling clears the combo box and its selection, so anything that selects a template has to run
  // after this.
  FillTemplateList();
  implantreport::LoadStyleChoices(form);
  const QString logoFile = ReadSettingString(QStringLiteral("ReportLogo"), QStringLiteral("ReportLogoFile"),
                                             ResourceFolder() + QStringLiteral("implantReportLogo.png"));
  // An empty path or a picture that does not load gives a null pixmap; the label is then cleared
  // instead of keeping the logo of an earlier opening.
  const QPixmap logoPicture = logoFile.isEmpty() ? QPixmap() : QPixmap(logoFile);
  if (logoPicture.isNull()) form.logoLabel->clear();
  else form.logoLabel->setPixmap(logoPicture);
  // show() returns at once, so the rest of the workflow runs from the dialog's signals. raise()
  // brings a dialog that is already open to the front.
  reportDialog_->show();
  reportDialog_->raise();
}

// Replaces both jaw charts and the group over them. Deleting a chart widget deletes its tooth
// buttons too, so button pointers from before this call are no longer valid. On the first call the
// chart pointers are null and the deletes do nothing.
void TMainToolbar::BuildToothCharts() {
  Ui_implantReportAdvanced& form = *reportForm_;
  delete maxillaChart_.data();
  delete mandibleChart_.data();
  teethButtonGroup_.reset();
  maxillaChart_ = new QWidget(form.maxillaWidgetHolder);
  mandibleChart_ = new QWidget(form.mandibleWidgetHolder);
  form.maxillaLayout->addWidget(maxillaChart_);
  form.mandibleLayout->addWidget(mandibleChart_);
  maxillaForm_ = std::make_unique<TJawChartForm>(TJawChartForm::Jaw::Upper);
  mandibleForm_ = std::make_unique<TJawChartForm>(TJawChartForm::Jaw::Lower);
  maxillaForm_->setupUi(maxillaChart_);
  mandibleForm_->setupUi(mandibleChart_);
  teethButtonGroup_ = std::make_unique<QButtonGroup>();
  // One exclusive group over both jaws means at most one tooth is checked at a time, and saving a
  // note relies on that to know its tooth.
  teethButtonGroup_->setExclusive(true);

  if (ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("UseUSToothMap"), 0) != 0) {
    // The translator is installed only while the two charts refresh their labels, so other texts
    // keep their language. If the map does not load, the charts keep the labels from setupUi.
    QTranslator map;
    if (map.load(TMaxillaMandible::ToothMapFile())) {
      QCoreApplication::installTranslator(&map);
      maxillaForm_->retranslateUi(maxillaChart_);
      mandibleForm_->retranslateUi(mandibleChart_);
      QCoreApplication::removeTranslator(&map);
    }
  }
  // The charts' own groups give way to the one group over both jaws.
  for (TJawChartForm* chart : {maxillaForm_.get(), mandibleForm_.get()}) {
    for (QToolButton* button : chart->buttons) {
      if (chart->buttonGroup) chart->buttonGroup->removeButton(button);
      // An exclusive group tracks checkable buttons only; without this checkedButton() would stay
      // null and no note could be saved.
      button->setCheckable(true);
      teethButtonGroup_->addButton(button);
    }
  }
}

void TMainToolbar::FillTemplateList() {
  QComboBox* combo = reportForm_->templateCombo;
  combo->clear();
  const char* names[4] = {"X-Ray", "Bones", "Soft Tissues", "Teeth"};
  for (int k = 0; k < 4; ++k) {
    CXml store;
    QIcon icon;
    // The number in the file name is the list position: k = 0 reads Wizard_Template_0.3dv for
    // "X-Ray", k = 3 reads Wizard_Template_3.3dv for "Teeth". Loading counts as successful at 0,
    // whereas SaveToFile is checked against 1.
    if (store.LoadFromFile(DataFolder() + QStringLiteral("3D_Templates/Wizard_Template_%1.3dv").arg(k)) == 0) {
      QPixmap thumbnail;
      if (store.GetPixmapData(QStringLiteral("THUMBNAIL::DATA"), thumbnail) == 0 && !thumbnail.isNull()) {
        icon = QIcon(thumbnail);
        combo->setIconSize(QSize(60, 40));
      }
    }
    // The entry is added even without a thumbnail, so the combo index stays equal to k. The OK
    // handler passes on the visible, translated text, not the index.
    combo->addItem(icon, QCoreApplication::translate("TfrmMainForm", names[k]));
  }
}

void TMainToolbar::implantReportButtGroupClicked(QAbstractButton* button) {
  if (!button) return;
  // The note starts out empty, so a tooth with nothing stored clears the field. Text typed for the
  // previous tooth is replaced unless it was saved first.
  QString note;
  implantNotesStore_.GetStringData(implantreport::NotesKey(button->text()), note);
  reportForm_->implantDetailsText->setPlainText(note);
}

void TMainToolbar::saveImplantReportCommentButtonPressed() {
  if (!teethButtonGroup_) return;
  QAbstractButton* tooth = teethButtonGroup_->checkedButton();
  if (!tooth) return;
  // The note goes into the store in memory before the file is written, so after a failed write it
  // is still there for the next save or for OK.
  implantNotesStore_.SetStringData(implantreport::NotesKey(tooth->text()),
                                   reportForm_->implantDetailsText->toPlainText());
  const QString path = DataFolder() + implantreport::kSettingsXml;
  if (implantNotesStore_.SaveToFile(path) != 1)
    ReportError(tr("The implant notes could not be saved to \"%1\".").arg(path));
}

void TMainToolbar::implantReportLoadDefaults() { implantreport::LoadDefaults(*reportForm_); }

void TMainToolbar::implantReportSaveDefaultsPressed() { implantreport::SaveDefaults(*reportForm_); }

void TMainToolbar::implantReportSettingsDlgCancel() { reportDialog_->close(); }

// Runs the whole report in one call: prepare the 3D view, write the settings files, export the
// data, compose the report, then restore. The export must come before CreateReport, and the work
// files must last until CreateReport returns.
void TMainToolbar::implantReportSettingsDlgOK() {
  Ui_implantReportAdvanced& form = *reportForm_;
  TfrmMainForm* window = MainWindow();
  TItem3DCollection* items = window ? window->GetItem3DCollection() : nullptr;
  TLayoutManager* layouts = window ? window->tLayoutManager : nullptr;
  if (layouts) layouts->SetLayoutType(kImplantLayout);

  // The surface models are hidden for the pictures and shown again afterwards.
  std::vector<std::pair<TObject3D*, int>> surfaces;
  if (items) {
    for (int type : {_PROSTHESIS, _MODEL})
      if (TObject3D* surface = items->FindItemOfType(type)) surfaces.emplace_back(surface, surface->IsVisible());
    std::vector<TImplant*> planned, pins;
    items->CollectReportItems(planned, pins);
    // Sleeve collisions count in the report's warnings: the sleeves are built for the count.
    if (!(planned.empty() && pins.empty()) && !items->FirstImplantHasSleeve() &&
        ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("SorbelixMode"), 0) == 0) {
      items->ShowSleeves(true);
      if (layouts) layouts->Draw();
      items->CheckCollisions(nullptr, 1);
      items->ShowSleeves(false);
    }
    for (auto& surface : surfaces) surface.first->SetVisible(0);
    items->ShowImplantsOnly(true, false);
    if (layouts) layouts->Draw();
  }

  // The composer lives only for this call, so the progress bar and toolbar pointers held by its
  // hooks are not used after it returns.
  TImplantReportAdvanced composer;
  composer.SetParentWidget(window);
  if (!reportLayoutFile.isEmpty()) composer.SetLayoutFile(reportLayoutFile);
  composer.SetProgressHook([bar = form.progressBar](int value) { bar->setValue(value); });
  composer.SetCloseDialogHook([this] { implantReportSettingsDlgCancel(); });

  const QString folder = DataFolder();
  const QString settingsXml = folder + implantreport::kSettingsXml;
  const QString settingsIni = folder + implantreport::kSettingsIni;
  const QString reportXml = folder + implantreport::kReportXml;
  // The form's values join the notes in the same store, so this must run before SaveToFile for the
  // XML file to hold both.
  implantreport::WriteSettingsStore(form, implantNotesStore_);
  implantreport::SaveStyleChoices(form);
  const bool written = implantNotesStore_.SaveToFile(settingsXml) == 1 && implantreport::WriteSettingsIni(form, settingsIni);
  // Shared by the failure exit and the normal end. Removing a work file that was never written
  // does no harm, because QFile::remove then just returns false.
  const auto restore = [&] {
    QFile::remove(reportXml);
    QFile::remove(settingsIni);
    if (items) {
      for (auto& surface : surfaces) surface.first->SetVisible(surface.second);
    }
    if (layouts) layouts->SetLayoutType(kAfterReportLayout);
  };
  // The dialog stays open on this path, so the user can press OK again with the entries intact.
  if (!written) {
    lastReportOutcome_ = 2;
    ReportError(tr("The report settings could not be written to \"%1\".").arg(folder));
    restore();
    return;
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  composer.SetupPrinter();
  QSizeF sizes[7];
  // The seven sizes go to the collection as one array, so their order here is a contract with
  // SetReportImageSizes.
  composer.ComputeCaptureSizes(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6]);
  if (items) {
    items->SetReportImageSizes(sizes, TImplantReportAdvanced::kDpi, form.templateCombo->currentText(),
                               form.back3DColorBtn->GetColor());
    items->ExportReportData(form.progressBar);
  }
  const TImplantReportAdvanced::Outcome outcome = composer.CreateReport(settingsXml, reportXml);
  // Saved is kept as 0, Cancelled as 1 and any other outcome as 2, the same code as for settings
  // that could not be written.
  lastReportOutcome_ = outcome == TImplantReportAdvanced::Outcome::Saved ? 0
                       : outcome == TImplantReportAdvanced::Outcome::Cancelled ? 1 : 2;
  implantReportSettingsDlgCancel();
  if (outcome == TImplantReportAdvanced::Outcome::Saved)
    GlobalLog("TMainToolbar::implantReportSettingsDlgOK: implant report written to " + composer.OutputFileName());
  restore();
}
