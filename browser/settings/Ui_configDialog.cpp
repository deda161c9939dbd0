/*
 * Builds the widgets of a tabbed settings form in code and lays them out. The entry point makes
 * the tab widget first, because every page builder adds its finished page to it. It then adds the
 * button row and runs the steps that need the complete tree: the tab order, the texts and the
 * size. The page builders create widgets without visible words and leave them in the public
 * pointers; one later pass sets all the words, so that the size is measured on real texts.
 */
#include "Ui_configDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Passes the widget through with its own type, so that creating, naming and storing it fit in one
// expression. The settings panel test skips widgets without an object name, so one made without
// this helper would not be checked for overlaps.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The layout that receives the item by addItem owns it. 20 x 40 is only the preferred size:
// Expanding takes the leftover height, which keeps the rows above it at the top.
QSpacerItem* VerticalStretch() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }
QSpacerItem* HorizontalStretch() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// font() gives a read-only reference, so the weight is changed on a copy and set back; family and
// size stay those of the label.
QLabel* BoldLabel(QWidget* parent, const char* name) {
  auto* label = Named(new QLabel(parent), name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Call it once, on a dialog that has no layout yet: each call makes a whole new widget tree and
// overwrites the pointers to the earlier one. The steps after the tabs depend on each other, so
// keep their order.
void Ui_configDialog::setupUi(QDialog* dialog) {
  dialog->setObjectName("configDialog");

  // With the dialog as parent this becomes its top-level layout, which is also the one asked for
  // the minimum height below.
  auto* layout = new QVBoxLayout(dialog);
  tabWidget = Named(new QTabWidget(dialog), "tabWidget");
  layout->addWidget(tabWidget);

  // Each call appends one page, so this order is the order of the tabs: General gets index 0 and
  // Master Center index 5.
  SetupGeneralTab();
  SetupAdvancedTab();
  SetupDicomTab();
  SetupDatabaseTab();
  SetupFtpTab();
  SetupMasterCenterTab();

  auto* buttons = new QHBoxLayout();
  // The stretch comes first in the row and so pushes both buttons to the right edge.
  buttons->addItem(HorizontalStretch());
  okButton = Named(new QPushButton(dialog), "okButton");
  cancelButton = Named(new QPushButton(dialog), "cancelButton");
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);

  // accept and reject end a running exec() with Accepted or Rejected and hide the dialog without
  // destroying it, so the caller can still read the fields afterwards.
  QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);

  // Must follow the tab calls: setTabOrder links only widgets of the same window, and a page
  // belongs to the dialog's window only once addTab has taken it in.
  SetTabOrder();
  // Must come before the size is measured, because blank labels and buttons would give too small a
  // minimum.
  retranslateUi(dialog);
  tabWidget->setCurrentIndex(0);

  // 620 x 561 at least and 620 wide; taller when the fonts need it, so that no tab is cut off.
  const int height = std::max(561, layout->minimumSize().height());
  // Equal minimum and maximum widths fix the width at 620, while the height has only a lower bound
  // and can be dragged larger. A layout that needs 600 pixels gives 620 x 600; one that needs 480
  // still gives 620 x 561.
  dialog->setMinimumSize(620, height);
  dialog->setMaximumWidth(620);
  dialog->resize(620, height);
}

// The page starts without a parent and gets one from addTab at the end, as on the other tabs. Two
// group boxes stand one below the other: the user type, then the switches with the language row.
void Ui_configDialog::SetupGeneralTab() {
  generalTab = Named(new QWidget(), "generalTab");
  auto* layout = new QVBoxLayout(generalTab);

  groupBox_7 = Named(new QGroupBox(generalTab), "groupBox_7");
  auto* userType = new QHBoxLayout(groupBox_7);
  btnDoctor = Named(new QRadioButton(groupBox_7), "btnDoctor");
  // Radio buttons with the same parent exclude each other, so this only sets the starting choice;
  // checking btnTechnician later clears it.
  btnDoctor->setChecked(true);
  btnTechnician = Named(new QRadioButton(groupBox_7), "btnTechnician");
  userType->addWidget(btnDoctor);
  userType->addWidget(btnTechnician);
  layout->addWidget(groupBox_7);

  groupBox_2 = Named(new QGroupBox(generalTab), "groupBox_2");
  auto* general = new QVBoxLayout(groupBox_2);
  subSerierDetectionCB = Named(new QCheckBox(groupBox_2), "subSerierDetectionCB");
  showPatientNameCB = Named(new QCheckBox(groupBox_2), "showPatientNameCB");
  enableLoggingCB = Named(new QCheckBox(groupBox_2), "enableLoggingCB");
  showLoginDialog = Named(new QCheckBox(groupBox_2), "showLoginDialog");
  startInDentalWizardCB = Named(new QCheckBox(groupBox_2), "startInDentalWizardCB");
  showTextUnderIcons = Named(new QCheckBox(groupBox_2), "showTextUnderIcons");
  // The list gives the order from top to bottom. SetTabOrder names the same boxes in the same
  // order, so a box added here needs a place there too.
  for (QCheckBox* box : {subSerierDetectionCB, showPatientNameCB, enableLoggingCB, showLoginDialog,
                         startInDentalWizardCB, showTextUnderIcons}) {
    general->addWidget(box);
  }
  auto* language = new QHBoxLayout();
  selectLanguageLbl = Named(new QLabel(groupBox_2), "selectLanguageLbl");
  languageSelect = Named(new QComboBox(groupBox_2), "languageSelect");
  language->addWidget(selectLanguageLbl);
  language->addWidget(languageSelect);
  // Takes the spare width, so that the list stays beside its label instead of growing across the
  // box.
  language->addItem(HorizontalStretch());
  general->addLayout(language);
  general->addItem(VerticalStretch());
  layout->addWidget(groupBox_2);

  // The title stays empty until retranslateUi, which finds the page again by its pointer.
  tabWidget->addTab(generalTab, QString());
}

// A single group box holds two buttons for the settings files and, below them, the path of the CD
// writer with the button that changes it.
void Ui_configDialog::SetupAdvancedTab() {
  advancedTab = Named(new QWidget(), "advancedTab");
  auto* layout = new QVBoxLayout(advancedTab);
  groupBox_4 = Named(new QGroupBox(advancedTab), "groupBox_4");
  auto* advanced = new QVBoxLayout(groupBox_4);
  showSettingsFolderBtn = Named(new QToolButton(groupBox_4), "showSettingsFolderBtn");
  showSettingsFileBtn = Named(new QToolButton(groupBox_4), "showSettingsFileBtn");
  advanced->addWidget(showSettingsFolderBtn);
  advanced->addWidget(showSettingsFileBtn);
  cdWriteLabel = Named(new QLabel(groupBox_4), "cdWriteLabel");
  advanced->addWidget(cdWriteLabel);
  auto* cdRow = new QHBoxLayout();
  cdWritePathBtn = Named(new QPushButton(groupBox_4), "cdWritePathBtn");
  cdWritePath = Named(new QLabel(groupBox_4), "cdWritePath");
  // Expanding gives the path label the width that the button leaves. The two path labels on the
  // Database tab reach the same effect with a stretch factor of 1.
  cdWritePath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  cdRow->addWidget(cdWritePathBtn);
  cdRow->addWidget(cdWritePath);
  advanced->addLayout(cdRow);
  advanced->addItem(VerticalStretch());
  layout->addWidget(groupBox_4);
  tabWidget->addTab(advancedTab, QString());
}

// The outer grid has five rows: a bold heading, the application fields, a second heading, the
// server fields, and a stretch that keeps them together at the top.
void Ui_configDialog::SetupDicomTab() {
  dicomTab = Named(new QWidget(), "dicomTab");
  auto* layout = new QVBoxLayout(dicomTab);
  groupBox_3 = Named(new QGroupBox(dicomTab), "groupBox_3");
  auto* grid = new QGridLayout(groupBox_3);

  appConfigLabel = BoldLabel(groupBox_3, "appConfigLabel");
  // The last four arguments are row, column, row span and column span, so the heading covers both
  // columns.
  grid->addWidget(appConfigLabel, 0, 0, 1, 2);
  // A widget rather than a nested layout, because it carries a minimum size of its own. Its parent
  // owns it, and no member points to it.
  auto* applicationBox = Named(new QWidget(groupBox_3), "applicationConfigWidget");
  applicationBox->setMinimumSize(17, 70);
  auto* application = new QGridLayout(applicationBox);
  // A layout set on a widget gets the style's margins, while a nested layout such as the server
  // grid has none. Zero lines the two groups of fields up.
  application->setContentsMargins(0, 0, 0, 0);
  aeTitleLabel = Named(new QLabel(applicationBox), "aeTitleLabel");
  aeTitle = Named(new QLineEdit(applicationBox), "aeTitle");
  recPortLabel = Named(new QLabel(applicationBox), "recPortLabel");
  recPort = Named(new QLineEdit(applicationBox), "recPort");
  application->addWidget(aeTitleLabel, 0, 0);
  application->addWidget(aeTitle, 0, 1);
  application->addWidget(recPortLabel, 1, 0);
  application->addWidget(recPort, 1, 1);
  grid->addWidget(applicationBox, 1, 0, 1, 2);

  serverConfigLabel = BoldLabel(groupBox_3, "serverConfigLabel");
  grid->addWidget(serverConfigLabel, 2, 0, 1, 2);
  auto* server = new QGridLayout();
  serverAETitleLabel = Named(new QLabel(groupBox_3), "serverAETitleLabel");
  serverIPLabel = Named(new QLabel(groupBox_3), "serverIPLabel");
  portLabel = Named(new QLabel(groupBox_3), "portLabel");
  serverAETitle = Named(new QLineEdit(groupBox_3), "serverAETitle");
  serverIP = Named(new QLineEdit(groupBox_3), "serverIP");
  porNo = Named(new QLineEdit(groupBox_3), "porNo");
  // Captions go in row 0 and their fields in row 1, so the three server values stand side by side,
  // unlike the application fields above.
  server->addWidget(serverAETitleLabel, 0, 0);
  server->addWidget(serverIPLabel, 0, 1);
  server->addWidget(portLabel, 0, 2);
  server->addWidget(serverAETitle, 1, 0);
  server->addWidget(serverIP, 1, 1);
  server->addWidget(porNo, 1, 2);
  grid->addLayout(server, 3, 0, 1, 2);
  grid->addItem(VerticalStretch(), 4, 0);

  layout->addWidget(groupBox_3);
  tabWidget->addTab(dicomTab, QString());
}

// From top to bottom: the last backup with its button, the periodic backup box, the database
// folder, and the button that empties the database.
void Ui_configDialog::SetupDatabaseTab() {
  dbTab = Named(new QWidget(), "dbTab");
  auto* layout = new QVBoxLayout(dbTab);

  auto* backupRow = new QHBoxLayout();
  backupRow->setSpacing(10);
  label_12 = Named(new QLabel(dbTab), "label_12");
  lastBackupDate = Named(new QLabel(dbTab), "lastBackupDate");
  backupNowBtn = Named(new QPushButton(dbTab), "backupNowBtn");
  backupRow->addWidget(label_12);
  backupRow->addWidget(lastBackupDate);
  backupRow->addWidget(backupNowBtn);
  layout->addLayout(backupRow);

  dbPeriodicCB = Named(new QGroupBox(dbTab), "dbPeriodicCB");
  // The check mark in the box's title is itself the switch for periodic backups. While it is off,
  // Qt disables everything inside the box, including the interval and the folder button.
  dbPeriodicCB->setCheckable(true);
  dbPeriodicCB->setChecked(false);
  dbPeriodicCB->setMinimumHeight(200);
  auto* periodic = new QVBoxLayout(dbPeriodicCB);
  auto* intervalRow = new QHBoxLayout();
  intervalRow->setSpacing(15);
  label_10 = Named(new QLabel(dbPeriodicCB), "label_10");
  dbPeriod = Named(new QSpinBox(dbPeriodicCB), "dbPeriod");
  // The range comes before the value because a spin box clamps what it is given: a stored interval
  // of 120 would show as 99. 0 is a real choice, and the backup tests expect it to make a backup
  // due again on the same day.
  dbPeriod->setRange(0, 99);
  dbPeriod->setValue(1);
  label_13 = Named(new QLabel(dbPeriodicCB), "label_13");
  intervalRow->addWidget(label_10);
  intervalRow->addWidget(dbPeriod);
  intervalRow->addWidget(label_13);
  intervalRow->addItem(HorizontalStretch());
  periodic->addLayout(intervalRow);
  label_11 = Named(new QLabel(dbPeriodicCB), "label_11");
  periodic->addWidget(label_11);
  auto* folderRow = new QHBoxLayout();
  folderRow->setSpacing(10);
  dbBackupPathBtn = Named(new QPushButton(dbPeriodicCB), "dbBackupPathBtn");
  dbBackupPath = Named(new QLabel(dbPeriodicCB), "dbBackupPath");
  folderRow->addWidget(dbBackupPathBtn);
  folderRow->addWidget(dbBackupPath, 1);
  periodic->addLayout(folderRow);
  periodic->addItem(VerticalStretch());
  // Stretch factors are relative: 80 here against 20 for emptyDBBtn weighs the spare height four
  // to one, and the rows without a factor count as 0. The size limits of the widgets still apply.
  layout->addWidget(dbPeriodicCB, 80);

  dbPathTitle = Named(new QLabel(dbTab), "dbPathTitle");
  layout->addWidget(dbPathTitle);
  auto* pathRow = new QHBoxLayout();
  changeDBPath = Named(new QPushButton(dbTab), "changeDBPath");
  dbPath = Named(new QLabel(dbTab), "dbPath");
  pathRow->addWidget(changeDBPath);
  pathRow->addWidget(dbPath, 1);
  layout->addLayout(pathRow);

  emptyDBBtn = Named(new QToolButton(dbTab), "emptyDBBtn");
  emptyDBBtn->setMinimumHeight(40);
  layout->addWidget(emptyDBBtn, 20);
  tabWidget->addTab(dbTab, QString());
}

// Captions in column 0 and fields in column 1, with a stretch in the row below that keeps the
// three lines at the top.
void Ui_configDialog::SetupFtpTab() {
  ftpTab = Named(new QWidget(), "ftpTab");
  auto* layout = new QVBoxLayout(ftpTab);
  groupBox_5 = Named(new QGroupBox(ftpTab), "groupBox_5");
  auto* grid = new QGridLayout(groupBox_5);
  ftpServerLabel = Named(new QLabel(groupBox_5), "ftpServerLabel");
  ftpServer = Named(new QLineEdit(groupBox_5), "ftpServer");
  ftpUsernameLabel = Named(new QLabel(groupBox_5), "ftpUsernameLabel");
  ftpUsername = Named(new QLineEdit(groupBox_5), "ftpUsername");
  ftpPasswordLabel = Named(new QLabel(groupBox_5), "ftpPasswordLabel");
  ftpPassword = Named(new QLineEdit(groupBox_5), "ftpPassword");
  // Hides the characters on the screen only; text() still returns the password as typed.
  ftpPassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(ftpServerLabel, 0, 0);
  grid->addWidget(ftpServer, 0, 1);
  grid->addWidget(ftpUsernameLabel, 1, 0);
  grid->addWidget(ftpUsername, 1, 1);
  grid->addWidget(ftpPasswordLabel, 2, 0);
  grid->addWidget(ftpPassword, 2, 1);
  grid->addItem(VerticalStretch(), 3, 0);
  layout->addWidget(groupBox_5);
  tabWidget->addTab(ftpTab, QString());
}

// Grid row 0 holds the buttons and the list of sets, rows 1 to 8 the captioned fields, and rows 9
// and 10 the logo. A new field therefore means moving the logo rows down.
void Ui_configDialog::SetupMasterCenterTab() {
  tab = Named(new QWidget(), "tab");
  auto* layout = new QVBoxLayout(tab);
  groupBox_6 = Named(new QGroupBox(tab), "groupBox_6");
  auto* grid = new QGridLayout(groupBox_6);

  auto* setRow = new QHBoxLayout();
  liabilityNewBtn = Named(new QPushButton(groupBox_6), "liabilityNewBtn");
  liabilitySaveBtn = Named(new QPushButton(groupBox_6), "liabilitySaveBtn");
  liabilitySaveAsBtn = Named(new QPushButton(groupBox_6), "liabilitySaveAsBtn");
  liabilityDeleteBtn = Named(new QPushButton(groupBox_6), "liabilityDeleteBtn");
  liabilityListCmb = Named(new QComboBox(groupBox_6), "liabilityListCmb");
  // Sets can only be picked here; their names are typed elsewhere, when a set is made or copied.
  liabilityListCmb->setEditable(false);
  setRow->addWidget(liabilityNewBtn, 2);
  setRow->addWidget(liabilitySaveBtn, 2);
  setRow->addWidget(liabilitySaveAsBtn, 2);
  setRow->addWidget(liabilityDeleteBtn, 2);
  // The factors add up to 100, 2 for each of the four buttons and 92 for the list, so nearly all
  // spare width goes to the list while the buttons keep the width their texts need.
  setRow->addWidget(liabilityListCmb, 92);
  grid->addLayout(setRow, 0, 0, 1, 2);

  // The label comes in as a reference to the member pointer, so the new label is stored in the
  // form. The field comes in by value and must therefore exist before the call.
  const auto row = [this, grid](int at, QLabel*& label, const char* labelName, QWidget* field) {
    label = Named(new QLabel(groupBox_6), labelName);
    grid->addWidget(label, at, 0);
    grid->addWidget(field, at, 1);
  };
  liabilityName = Named(new QLineEdit(groupBox_6), "liabilityName");
  liabilityAddress = Named(new QLineEdit(groupBox_6), "liabilityAddress");
  liabilityTelephone = Named(new QLineEdit(groupBox_6), "liabilityTelephone");
  liabilityFax = Named(new QLineEdit(groupBox_6), "liabilityFax");
  liabilityWeb = Named(new QLineEdit(groupBox_6), "liabilityWeb");
  liabilityEmail = Named(new QLineEdit(groupBox_6), "liabilityEmail");
  liabilityNotes = Named(new QPlainTextEdit(groupBox_6), "liabilityNotes");
  liabilityLink = Named(new QLineEdit(groupBox_6), "liabilityLink");
  row(1, liabilityNameLabel, "liabilityNameLabel", liabilityName);
  row(2, liabilityAddressLabel, "liabilityAddressLabel", liabilityAddress);
  row(3, liabilityTelephoneLabel, "liabilityTelephoneLabel", liabilityTelephone);
  row(4, liabilityFaxLabel, "liabilityFaxLabel", liabilityFax);
  row(5, liabilityWebLabel, "liabilityWebLabel", liabilityWeb);
  row(6, liabilityEmailLabel, "liabilityEmailLabel", liabilityEmail);
  row(7, liabilityNotesLabel, "liabilityNotesLabel", liabilityNotes);
  row(8, liabilityLinkLabel, "liabilityLinkLabel", liabilityLink);

  // The logo with its button under the "Logo" row, over the whole width: the 400 pixels of the
  // picture and the button do not fit beside the labels' column.
  auto* logoRow = new QHBoxLayout();
  liabilityImage = Named(new QLabel(groupBox_6), "liabilityImage");
  liabilityImage->setFixedSize(400, 130);
  liabilityImage->setStyleSheet("QLabel { border: 1px solid lightgrey; }");
  // The picture is drawn in its own size: a smaller one is centred in the frame, and a larger one
  // is cut off at its edges unless it is scaled before it is set.
  liabilityImage->setScaledContents(false);
  liabilityImage->setAlignment(Qt::AlignCenter);
  liabilityLogoBtn = Named(new QPushButton(groupBox_6), "liabilityLogoBtn");
  logoRow->addWidget(liabilityImage);
  logoRow->addWidget(liabilityLogoBtn);
  logoRow->addItem(HorizontalStretch());
  liabilityLogoLabel = Named(new QLabel(groupBox_6), "liabilityLogoLabel");
  grid->addWidget(liabilityLogoLabel, 9, 0);
  grid->addLayout(logoRow, 10, 0, 1, 2);

  layout->addWidget(groupBox_6);
  tabWidget->addTab(tab, QString());
}

// Lists the widgets in the order in which the Tab key visits them. It is written by hand because
// the order of creation differs in places: backupNowBtn, for example, is made first on its tab but
// comes after emptyDBBtn here.
void Ui_configDialog::SetTabOrder() {
  const QWidget* const order[] = {
      tabWidget,          subSerierDetectionCB, showPatientNameCB,  enableLoggingCB,    showLoginDialog,
      startInDentalWizardCB, showTextUnderIcons, languageSelect,    showSettingsFolderBtn, showSettingsFileBtn,
      cdWritePathBtn,     aeTitle,              recPort,            serverAETitle,      serverIP,
      porNo,              dbPeriodicCB,         dbPeriod,           dbBackupPathBtn,    changeDBPath,
      emptyDBBtn,         backupNowBtn,         ftpServer,          ftpUsername,        ftpPassword,
      liabilityNewBtn,    liabilitySaveBtn,     liabilitySaveAsBtn, liabilityDeleteBtn, liabilityListCmb,
      liabilityName,      liabilityAddress,     liabilityTelephone, liabilityFax,       liabilityWeb,
      liabilityEmail,     liabilityNotes,       liabilityLink,      liabilityLogoBtn,   okButton,
      cancelButton};
  // Starts at 1 because each step links a widget to the one before it, so 41 entries give 40
  // links. Going from front to back matters: each call moves the second widget behind the first,
  // which must already be in its place.
  for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) {
    // The list holds pointers to const while setTabOrder takes mutable ones; the widgets
    // themselves are not const objects, so casting is allowed.
    QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
  }
}

// Sets the fixed words only; paths, field contents and list entries are left alone. Two of the
// labels set here are later used for values, lastBackupDate and liabilityImage, so running it
// again means filling those two once more.
void Ui_configDialog::retranslateUi(QDialog* dialog) {
  // The context name must match the one in the translation files. A text without a translation
  // comes back unchanged, so the English words double as the fallback.
  const auto text = [](const char* source) { return QCoreApplication::translate("configDialog", source); };
  dialog->setWindowTitle(text("Settings"));
  okButton->setText(text("OK"));
  cancelButton->setText(text("Cancel"));

  // Looks the page up by pointer, so the titles stay right when the order of the tabs changes.
  tabWidget->setTabText(tabWidget->indexOf(generalTab), text("General"));
  groupBox_7->setTitle(text("User Type"));
  btnDoctor->setText(text("Dental Doctor"));
  btnTechnician->setText(text("Dental Technician"));
  groupBox_2->setTitle(text("General settings"));
  subSerierDetectionCB->setText(text("Sub-series detection"));
  showPatientNameCB->setText(text("Show patient info"));
  enableLoggingCB->setText(text("Enable logging"));
  showLoginDialog->setText(text("Ask for password at program startup"));
  startInDentalWizardCB->setText(text("Start the 3D View in Zavoda Zuzeza mode"));
  showTextUnderIcons->setText(text("Show text under icons in main toolbar"));
  selectLanguageLbl->setText(text("Select language:"));

  tabWidget->setTabText(tabWidget->indexOf(advancedTab), text("Advanced"));
  groupBox_4->setTitle(text("Advanced settings"));
  showSettingsFolderBtn->setText(text("Show settings folder"));
  showSettingsFileBtn->setText(text("Show settings file"));
  cdWriteLabel->setText(text("Path to the CD writer:"));
  cdWritePathBtn->setText(text("Change"));

  tabWidget->setTabText(tabWidget->indexOf(dicomTab), text("DICOM"));
  groupBox_3->setTitle(text("DICOM settings"));
  appConfigLabel->setText(text("Application configuration"));
  aeTitleLabel->setText(text("AE Title"));
  recPortLabel->setText(text("Receiving port"));
  serverConfigLabel->setText(text("DICOM server configuration"));
  serverAETitleLabel->setText(text("Server AE Title"));
  serverIPLabel->setText(text("Server IP"));
  portLabel->setText(text("Port"));

  tabWidget->setTabText(tabWidget->indexOf(dbTab), text("Database"));
  label_12->setText(text("Last backup performed on:"));
  // Stands until a date is shown. The backup tests store the same word as a date and expect it to
  // count as due.
  lastBackupDate->setText(text("never"));
  backupNowBtn->setText(text("Backup DB now!"));
  dbPeriodicCB->setTitle(text("Periodic Database Backup"));
  label_10->setText(text("Backup Database every"));
  label_13->setText(text("day(s)"));
  label_11->setText(text("Path to the Backup folder:"));
  dbBackupPathBtn->setText(text("Change"));
  dbPathTitle->setText(text("Path to the Database:"));
  changeDBPath->setText(text("Change"));
  emptyDBBtn->setText(text("Empty database"));

  tabWidget->setTabText(tabWidget->indexOf(ftpTab), text("FTP"));
  groupBox_5->setTitle(text("FTP settings"));
  ftpServerLabel->setText(text("Server"));
  ftpUsernameLabel->setText(text("Username"));
  ftpPasswordLabel->setText(text("Password"));

  tabWidget->setTabText(tabWidget->indexOf(tab), text("Master Center"));
  groupBox_6->setTitle(text("Liability form data"));
  liabilityNewBtn->setText(text("New"));
  liabilitySaveBtn->setText(text("Save"));
  liabilitySaveAsBtn->setText(text("Save As..."));
  liabilityDeleteBtn->setText(text("Delete"));
  liabilityNameLabel->setText(text("Name"));
  liabilityAddressLabel->setText(text("Address"));
  liabilityTelephoneLabel->setText(text("Tel. Number"));
  liabilityFaxLabel->setText(text("Fax Number"));
  liabilityWebLabel->setText(text("Website"));
  liabilityEmailLabel->setText(text("E-mail"));
  liabilityNotesLabel->setText(text("Notes"));
  liabilityLinkLabel->setText(text("Upload Link"));
  liabilityLogoLabel->setText(text("Logo"));
  // A label shows either a text or a picture, so setting this text removes a logo shown before.
  liabilityImage->setText(text("No Image Set"));
  liabilityLogoBtn->setText(text("Change Logo..."));
}
