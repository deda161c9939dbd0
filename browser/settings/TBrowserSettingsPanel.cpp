// The settings panel itself: building and wiring the dialog, showSettings with its stores, the
// language and the CD writer program.  The database tab and the liability info sets live in
// files of their own.

#include "TBrowserSettingsPanel.h"

#include "FtpPasswordFile.h"
#include "KelmoOpen.h"
#include "ResourcePaths.h"
#include "SettingsValues.h"
#include "TXmlDatabase.h"
#include "configDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

// The order of the last calls matters: the language list is filled before its signal is connected,
// and Connect comes before InitDatabaseTab because that one counts on dbPeriodChanged to store a
// differing interval. findArchiver gets no default here; backupNowBtnClicked falls back to
// FindArchiver while it is empty.
TBrowserSettingsPanel::TBrowserSettingsPanel(KelmoOpen& window) : QObject(&window), window_(window) {
  chooseFolder = [](const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(nullptr, title, start, QFileDialog::ShowDirsOnly);
  };
  chooseFile = [](const QString& title, const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(nullptr, title, start, filter);
  };
  // The optional keeps a cancelled question apart from an empty text confirmed with OK:
  // liabilitySaveAsBtnPressed gives up on the first and asks again on the second.
  askText = [this](const QString& title, const QString& label) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(&window_, title, label, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
  };
  runDialog = [](configDialog& dialog) { return dialog.exec(); };

  dialog_ = new configDialog(&window);
  FillLanguages();
  Connect();
  InitDatabaseTab();
  liabilityLoadData();
}

TBrowserSettingsPanel::~TBrowserSettingsPanel() = default;

// File names are appended to this directly ("database.set", "liability.ini"), so the folder must
// end in "/".
QString TBrowserSettingsPanel::DataFolder() const { return window_.ApplicationFolder(); }

QString TBrowserSettingsPanel::DefaultCdWriter() {
  const QString found = QStandardPaths::findExecutable("xorriso");
  return found.isEmpty() ? QStringLiteral("xorriso") : found;
}

void TBrowserSettingsPanel::FillLanguages() {
  QSettings* options = window_.Settings();
  QComboBox* list = dialog_->ui.languageSelect;
  const QSignalBlocker blocker(list);
  list->clear();
  // Without an options store one entry keeps the list from being empty; languageSelectChanged then
  // returns early as well.
  if (!options) {
    list->addItem("English");
    return;
  }
  list->addItems(options->value("Languages/Supported", QStringList{"English"}).toStringList());
  const int index = ReadNumber(*options, "Languages/CurrentIndex", 0);
  // An index past the list (lists of uneven length) shows the first language.
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

void TBrowserSettingsPanel::Connect() {
  const Ui_configDialog& ui = dialog_->ui;
  // QComboBox::activated fires for a user's choice only, so setting the index from code never
  // writes the language index. The info set list further down uses currentIndexChanged, which code
  // triggers too; its refills therefore need signal blockers.
  connect(ui.languageSelect, QOverload<int>::of(&QComboBox::activated), this,
          &TBrowserSettingsPanel::languageSelectChanged);
  connect(ui.cdWritePathBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::cdBurnPathBtnPressed);
  connect(ui.showSettingsFolderBtn, &QToolButton::clicked, &window_, &KelmoOpen::showSettingsFolderBtnPressed);
  connect(ui.showSettingsFileBtn, &QToolButton::clicked, &window_, &KelmoOpen::showSettingsFileBtnPressed);
  connect(ui.emptyDBBtn, &QToolButton::clicked, &window_, &KelmoOpen::emptyDBPressed);

  connect(ui.backupNowBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::backupNowBtnClicked);
  // QGroupBox::clicked is not emitted by setChecked, so showing the stored state writes nothing.
  // The spin box's valueChanged does fire from setValue, and InitDatabaseTab makes use of that.
  connect(ui.dbPeriodicCB, &QGroupBox::clicked, this, &TBrowserSettingsPanel::dbPeriodicCBClicked);
  connect(ui.dbPeriod, QOverload<int>::of(&QSpinBox::valueChanged), this, &TBrowserSettingsPanel::dbPeriodChanged);
  connect(ui.dbBackupPathBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::changeDBPressed);
  connect(ui.changeDBPath, &QPushButton::clicked, this, &TBrowserSettingsPanel::changeDBPathPressed);

  connect(ui.liabilityNewBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::liabilityNewBtnPressed);
  connect(ui.liabilitySaveBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::liabilitySaveBtnPressed);
  connect(ui.liabilitySaveAsBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::liabilitySaveAsBtnPressed);
  connect(ui.liabilityDeleteBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::liabilityDeleteBtnPressed);
  connect(ui.liabilityLogoBtn, &QPushButton::clicked, this, &TBrowserSettingsPanel::liabilityLogoBtnPressed);
  connect(ui.liabilityListCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &TBrowserSettingsPanel::liabilityListCmbChanged);
}

// The switches and the FTP fields are read again at each opening, so edits dropped by an earlier
// Cancel do not return. What the buttons and the database tab stored in the meantime is not undone
// by Cancel.
void TBrowserSettingsPanel::showSettings() {
  LoadValues();
  if (runDialog(*dialog_) != QDialog::Accepted) return;
  StoreValues();
}

void TBrowserSettingsPanel::LoadValues() {
  Ui_configDialog& ui = dialog_->ui;
  QSettings& browser = *window_.BrowserSettings();
  QSettings& options = *window_.Settings();
  // The planner decides for itself whether its toolbar shows texts: the stored value passes
  // through unchanged.
  ui.showTextUnderIcons->hide();

  const bool subSeries = ReadSwitch(browser, "AlwaysFindSubseries", false);
  const bool patientName = ReadSwitch(browser, "showHidePatientName", true);
  const bool textUnderIcons = ReadSwitch(browser, "MainSettings/TextIconShow", false);
  const bool logging = ReadSwitch(options, "MainSettings/EnableLogging", true);
  // Applies the stored choice to the window while the panel opens. The check box itself takes
  // effect in StoreValues, after OK.
  window_.showHidePatientNameClicked(patientName);
  // Bit 0 of the flags decides only the fallback: with no stored start mode, flags of 3 give 1 and
  // flags of 2 give 0. A stored number wins over both.
  const bool portable = window_.XmlDatabase() && (window_.XmlDatabase()->flags & 1u);
  const int dentalWizard = ReadNumber(options, "MainSettings/StartInDentalWizard", portable ? 1 : 0);
  const bool login = ReadSwitch(browser, "ShowLoginDialog", false);

  ui.subSerierDetectionCB->setChecked(subSeries);
  ui.showPatientNameCB->setChecked(patientName);
  ui.enableLoggingCB->setChecked(logging);
  ui.showLoginDialog->setChecked(login);
  // Any number but 0 checks the box. StoreValues writes 1 or 0, so a stored 2 becomes 1 after OK.
  ui.startInDentalWizardCB->setChecked(dentalWizard != 0);
  ui.showTextUnderIcons->setChecked(textUnderIcons);
  // The user type is read from the options store alone, although StoreValues writes it to both
  // stores.
  const bool technician = ReadSwitch(options, "MainSettings/IsTechnicianVersion", false);
  ui.btnTechnician->setChecked(technician);
  ui.btnDoctor->setChecked(!technician);
  ui.dbPath->setText(window_.DatabaseFolderPath());

  ui.ftpUsername->setText(browser.value("FTPUserName").toString());
  // The file is found from the browser store's own path, the key from the data folder. StoreValues
  // builds both the same way and has to: a password written under another path or key could not be
  // read back here. Asking for the key creates it when there is none yet, so merely opening the
  // panel can write the key file.
  ui.ftpPassword->setText(ReadFtpPassword(FtpPasswordPath(browser.fileName()), InstallationCredentialKey(DataFolder())));
  ui.ftpServer->setText(browser.value("FTPServer").toString());

  ui.cdWritePath->setText(browser.value("MainSettings/CDBurnPath", DefaultCdWriter()).toString());

  ui.tabWidget->setCurrentIndex(0);
  // With no info set in liability.ini this returns before touching liabilityLogoPath, which is why
  // an empty path gets the default logo next and the logo is drawn here once more.
  liabilityLoadData();
  if (liabilityLogoPath.isEmpty()) liabilityLogoPath = DefaultLiabilityLogo();
  ShowLiabilityLogo();
}

void TBrowserSettingsPanel::StoreValues() {
  const Ui_configDialog& ui = dialog_->ui;
  QSettings& browser = *window_.BrowserSettings();
  QSettings& options = *window_.Settings();
  // QSettings would write a bool as "true" or "false"; the stores keep switches as 1 and 0.
  const auto number = [](bool on) { return on ? 1 : 0; };

  const bool patientName = ui.showPatientNameCB->isChecked();
  browser.setValue("showHidePatientName", number(patientName));
  window_.showHidePatientNameClicked(patientName);
  browser.setValue("MainSettings/TextIconShow", number(ui.showTextUnderIcons->isChecked()));
  options.setValue("MainSettings/EnableLogging", number(ui.enableLoggingCB->isChecked()));
  browser.setValue("AlwaysFindSubseries", number(ui.subSerierDetectionCB->isChecked()));
  browser.setValue("ShowLoginDialog", number(ui.showLoginDialog->isChecked()));
  options.setValue("MainSettings/StartInDentalWizard", number(ui.startInDentalWizardCB->isChecked()));
  const bool technician = ui.btnTechnician->isChecked();
  options.setValue("MainSettings/IsTechnicianVersion", number(technician));
  // A second copy of the user type for readers of the browser store; both must change together.
  browser.setValue("IsTechnicianVersion", number(technician));

  browser.setValue("FTPUserName", ui.ftpUsername->text());
  WriteFtpPassword(FtpPasswordPath(browser.fileName()), InstallationCredentialKey(DataFolder()),
                   ui.ftpPassword->text());
  browser.setValue("FTPServer", ui.ftpServer->text());
  // Writes both files now instead of leaving it to the delayed write of QSettings, so that other
  // readers of the files see the new values once the panel is closed.
  browser.sync();
  options.sync();
}

// Stores the index at once, independent of OK and Cancel. Nothing here changes the texts of the
// running program.
void TBrowserSettingsPanel::languageSelectChanged(int index) {
  QSettings* options = window_.Settings();
  if (!options) return;
  options->setValue("Languages/CurrentIndex", index);
  options->sync();
}

void TBrowserSettingsPanel::cdBurnPathBtnPressed() {
  QSettings& browser = *window_.BrowserSettings();
  const QString current = browser.value("MainSettings/CDBurnPath", DefaultCdWriter()).toString();
  // Stored before the question is asked, so the key exists even when the user cancels; if it was
  // missing, it now holds the result of DefaultCdWriter.
  browser.setValue("MainSettings/CDBurnPath", current);
  const QString chosen = chooseFile(tr("Select filename"), current, QString());
  if (chosen.isEmpty()) return;
  // The chosen program goes into the field and the store together, without waiting for OK.
  dialog_->ui.cdWritePath->setText(chosen);
  browser.setValue("MainSettings/CDBurnPath", chosen);
  browser.sync();
}
