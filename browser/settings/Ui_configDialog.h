/*
 * Declares the pointers through which the owner of the dialog and the tests reach the single
 * widgets. They are null until setupUi has run and then stay valid for as long as the dialog
 * lives, because no method here deletes a widget. The Setup methods are private since they rely on
 * the order in which setupUi calls them: the tab widget, the pages, then the tab order.
 * retranslateUi can also be called alone to set the words again.
 */
#pragma once
// The browser settings panel's fixed widget tree: six tabs (General, Advanced, DICOM, Database,
// FTP, Master Center) over a row with "OK" (accepts) and "Cancel" (rejects).  Plain non-owning
// pointers: every widget belongs to the dialog.  The form itself connects only OK and Cancel;
// whoever owns the dialog wires the rest and fills the fields.

#include <QtCore/QCoreApplication>

// Forward declarations are enough for pointers; code that uses a widget includes its Qt header
// itself.
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

// Copying an object copies the pointers, not the widgets. A const reference protects only the
// pointers, so the tests can type into fields through a const form.
class Ui_configDialog {
 public:
  QTabWidget* tabWidget = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // General
  QWidget* generalTab = nullptr;
  // The two radio buttons exclude each other because they share this parent.
  QGroupBox* groupBox_7 = nullptr;
  QRadioButton* btnDoctor = nullptr;
  QRadioButton* btnTechnician = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  QCheckBox* subSerierDetectionCB = nullptr;
  QCheckBox* showPatientNameCB = nullptr;
  QCheckBox* enableLoggingCB = nullptr;
  QCheckBox* showLoginDialog = nullptr;
  QCheckBox* startInDentalWizardCB = nullptr;
  // Built like the other switches, but the panel test expects it to be hidden when the dialog
  // runs.
  QCheckBox* showTextUnderIcons = nullptr;
  QLabel* selectLanguageLbl = nullptr;
  // A choice made here is stored at once, even when the dialog is then cancelled.
  QComboBox* languageSelect = nullptr;

  // Advanced
  QWidget* advancedTab = nullptr;
  QGroupBox* groupBox_4 = nullptr;
  QToolButton* showSettingsFolderBtn = nullptr;
  QToolButton* showSettingsFileBtn = nullptr;
  QLabel* cdWriteLabel = nullptr;
  QPushButton* cdWritePathBtn = nullptr;
  QLabel* cdWritePath = nullptr;

  // DICOM (shown only: nothing fills or stores these fields)
  QWidget* dicomTab = nullptr;
  QGroupBox* groupBox_3 = nullptr;
  QLabel* appConfigLabel = nullptr;
  QLabel* aeTitleLabel = nullptr;
  QLineEdit* aeTitle = nullptr;
  QLabel* recPortLabel = nullptr;
  QLineEdit* recPort = nullptr;
  QLabel* serverConfigLabel = nullptr;
  QLabel* serverAETitleLabel = nullptr;
  QLabel* serverIPLabel = nullptr;
  QLabel* portLabel = nullptr;
  QLineEdit* serverAETitle = nullptr;
  QLineEdit* serverIP = nullptr;
  QLineEdit* porNo = nullptr;

  // Database
  QWidget* dbTab = nullptr;
  QLabel* label_12 = nullptr;
  QLabel* lastBackupDate = nullptr;
  QPushButton* backupNowBtn = nullptr;
  // A checkable group box, not a check box: it is the switch and the frame of the periodic backup
  // settings in one.
  QGroupBox* dbPeriodicCB = nullptr;
  QLabel* label_10 = nullptr;
  // Days between backups, from 0 to 99.
  QSpinBox* dbPeriod = nullptr;
  QLabel* label_13 = nullptr;
  QLabel* label_11 = nullptr;
  QPushButton* dbBackupPathBtn = nullptr;
  QLabel* dbBackupPath = nullptr;
  QLabel* dbPathTitle = nullptr;
  QPushButton* changeDBPath = nullptr;
  QLabel* dbPath = nullptr;
  QToolButton* emptyDBBtn = nullptr;

  // FTP
  QWidget* ftpTab = nullptr;
  QGroupBox* groupBox_5 = nullptr;
  QLabel* ftpServerLabel = nullptr;
  QLineEdit* ftpServer = nullptr;
  QLabel* ftpUsernameLabel = nullptr;
  QLineEdit* ftpUsername = nullptr;
  QLabel* ftpPasswordLabel = nullptr;
  QLineEdit* ftpPassword = nullptr;

  // Master Center: the liability form's info sets
  QWidget* tab = nullptr;
  QGroupBox* groupBox_6 = nullptr;
  QPushButton* liabilityNewBtn = nullptr;
  QPushButton* liabilitySaveBtn = nullptr;
  QPushButton* liabilitySaveAsBtn = nullptr;
  QPushButton* liabilityDeleteBtn = nullptr;
  // May be empty or have no current entry (index -1), for instance after a cancelled "New".
  QComboBox* liabilityListCmb = nullptr;
  QLabel* liabilityNameLabel = nullptr;
  QLineEdit* liabilityName = nullptr;
  QLabel* liabilityAddressLabel = nullptr;
  QLineEdit* liabilityAddress = nullptr;
  QLabel* liabilityTelephoneLabel = nullptr;
  QLineEdit* liabilityTelephone = nullptr;
  QLabel* liabilityFaxLabel = nullptr;
  QLineEdit* liabilityFax = nullptr;
  QLabel* liabilityWebLabel = nullptr;
  QLineEdit* liabilityWeb = nullptr;
  QLabel* liabilityEmailLabel = nullptr;
  QLineEdit* liabilityEmail = nullptr;
  QLabel* liabilityNotesLabel = nullptr;
  QPlainTextEdit* liabilityNotes = nullptr;
  QLabel* liabilityLinkLabel = nullptr;
  QLineEdit* liabilityLink = nullptr;
  QLabel* liabilityLogoLabel = nullptr;
  QLabel* liabilityImage = nullptr;
  QPushButton* liabilityLogoBtn = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

 private:
  void SetupGeneralTab();
  void SetupAdvancedTab();
  void SetupDicomTab();
  void SetupDatabaseTab();
  void SetupFtpTab();
  void SetupMasterCenterTab();
  void SetTabOrder();
};
