// The import wizard's form, its two forms' set-up and the run over a temporary database.
#include "TImportWizard.h"

#include "ImportFileDialog.h"

#include "DatabaseFolderTree.h"
#include "KelmoOpen.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaMethod>
#include <QSettings>
#include <QSlider>
#include <QTableWidgetItem>

namespace {

const char* const kOverlayStyle =
    "QLabel {background-color: transparent; color: %1; border-style: outset; border-width: 1px; "
    "border-radius: 5px; border-color: transparent; padding-left: 10px;}";

// Cuts the connections of the table's own signals (those its class adds to QTableWidget), so
// that nothing the table wired for the browser (such as writing the patient file for the planner
// when a project is chosen) runs in the wizard.  Qt's internal wiring of the view stays.
void DisconnectOwnSignals(QTableWidget* table) {
  const QMetaObject* meta = table->metaObject();
  for (int i = QTableWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal) QObject::disconnect(table, method, nullptr, QMetaMethod());
  }
}

void ClearHeaderText(QTableWidget* table, int column) {
  if (QTableWidgetItem* header = table->horizontalHeaderItem(column)) header->setText(QString());
}

void SetUpButton(TVLButton* button, const QString& icon, const QString& text) {
  button->SetIcon(QCoreApplication::applicationDirPath() + icon, false);
  button->setToolTip(text);
  button->SetText(text, Qt::ToolButtonTextBesideIcon);
  button->setIconSize(QSize(40, 40));
  button->setFixedWidth(100);
  button->setFixedHeight(32);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->ApplyStyle();
}

// The lines of existingfiles.txt as the analysis wrote them, each with its line end and cut at
// a NUL byte; none when the file is missing.
QStringList ReadExistingEntries(const QString& path) {
  QStringList entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return entries;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    const int nul = line.indexOf('\0');
    if (nul >= 0) line.truncate(nul);
    entries << QString::fromUtf8(line);
  }
  return entries;
}

}  // namespace

TImportWizard::TImportWizard(KelmoOpen* browserWindow) : QWidget(browserWindow), browser(browserWindow) {
  // Only the dialog is ever shown; the widget stays out of the browser window's face.
  hide();
  ui.setupUi(&dialog);
  tempFolder = QDir::tempPath() + "/importTmpDir";

  studiesTable = new TStudiesTable();
  seriesTable = new TSeriesTable();
  projectsTable = new TProjectsTable();
  // The import view decides how the rows' action cells are made: set before any fill.
  studiesTable->importPreview = true;
  // Everything the import found is listed: the browser's time filter would hide older studies,
  // which then could be neither seen nor removed before they are imported.
  studiesTable->timeFilter = "any";
  seriesTable->importPreview = true;
  projectsTable->importPreview = true;
  ui.studiesLayout->addWidget(studiesTable);
  ui.seriesLayout->addWidget(seriesTable);
  ui.projectsLayout->addWidget(projectsTable);
  seriesTable->SetStudiesTable(studiesTable);
  studiesTable->SetSeriesTable(seriesTable, [this](const QString& study) { seriesTable->FillFromDatabase(study); });
  projectsTable->SetStudiesTable(studiesTable);
  if (browser) {
    seriesTable->browserSettings = browser->BrowserSettings();
    projectsTable->browserSettings = browser->BrowserSettings();
  }

  SetUpButton(ui.okButton, "/../Resources-VL/ok.png", tr("Import"));
  SetUpButton(ui.cancelButton, "/../Resources-VL/cancel.png", tr("Cancel"));

  ClearHeaderText(studiesTable, TStudiesTable::ColActions);
  ClearHeaderText(seriesTable, TSeriesTable::ColActions);
  ClearHeaderText(projectsTable, TProjectsTable::ColActions);

  for (QTableWidget* table : {static_cast<QTableWidget*>(studiesTable), static_cast<QTableWidget*>(seriesTable),
                              static_cast<QTableWidget*>(projectsTable)}) {
    DisconnectOwnSignals(table);
  }

  dialog.setStyleSheet("QDialog {background-color: black; color: white; }");

  previewShadowLabel = new QLabel(ui.imgLbl);
  previewShadowLabel->setObjectName("previewShadowLabel");
  previewShadowLabel->setStyleSheet(QString(kOverlayStyle).arg("black"));
  previewTextLabel = new QLabel(ui.imgLbl);
  previewTextLabel->setObjectName("previewTextLabel");
  previewTextLabel->setStyleSheet(QString(kOverlayStyle).arg("white"));

  ui.mainLabel->setStyleSheet("QLabel {background-color: transparent; color: white;}");
  ui.label_2->setStyleSheet("QLabel {background-color: transparent; color: white;}");

  connect(studiesTable, &TStudiesTable::selected, seriesTable, &TSeriesTable::updateTbl);
  connect(seriesTable, &TSeriesTable::selected, this, &TImportWizard::updateProjectsTable);
  connect(projectsTable, &TProjectsTable::projectSelected, this, &TImportWizard::updateProjectsPreview);
  connect(projectsTable, &TProjectsTable::projectAction, this,
          [this](const QString& fileName, const QString&, TProjectActions action) { projectPressed(fileName, action); });
  connect(studiesTable, &TStudiesTable::deleteSignal, this, &TImportWizard::deleteStudyPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignal, this, &TImportWizard::deleteSeriesPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignalNoAsk, this, &TImportWizard::deleteSeriesPressed);
  connect(ui.slider, &QSlider::valueChanged, this, &TImportWizard::sliderMove);
}

TImportWizard::~TImportWizard() {
  // The tables write their header state when they go; the import view's layout (hidden action
  // columns in the series choice) must not become the browser's own tables' layout.
  studiesTable->SetDataFolder(TempRoot());
  seriesTable->dataFolder = TempRoot();
  projectsTable->dataFolder = TempRoot();
  delete previewTextLabel;
  delete previewShadowLabel;
  delete studiesTable;
  delete seriesTable;
  delete projectsTable;
  // The dialog member goes next, with the rest of the form.
}

QString TImportWizard::TempRoot() const { return tempFolder.endsWith('/') ? tempFolder : tempFolder + "/"; }

QString TImportWizard::StudyFolder(const QString& study) const { return TempRoot() + "Storage/" + study + "/"; }

QString TImportWizard::SeriesFolder(const QString& study, const QString& series) const {
  return StudyFolder(study) + series + "/";
}

void TImportWizard::SaveDatabase() {
  if (database) database->Save(TempRoot());
}

QString TImportWizard::ChooseImportFolder() {
  QSettings* settings = browser ? browser->BrowserSettings() : nullptr;
  const QString start = settings ? settings->value("Import/ImportFile", ".").toString() : QString(".");
  const QStringList chosen =
      vl::browser::RunImportFileDialog(&dialog, tr("Open Directory"), start, vl::browser::ImportPick::Folder);
  const QString folder = chosen.isEmpty() ? QString() : chosen.first();
  if (!folder.isEmpty() && settings) settings->setValue("Import/ImportFile", folder);
  return folder;
}

void TImportWizard::ResetTempFolder() {
  // An empty name would empty the working folder.
  if (tempFolder.isEmpty()) return;
  DeleteFileWithMessage(tempFolder);
  QDir().mkpath(tempFolder);
  QFile::setPermissions(tempFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TImportWizard::SetSelectSeriesMode() {
  selectSeriesMode = true;
  studiesTable->hideColumn(TStudiesTable::ColActions);
  seriesTable->hideColumn(TSeriesTable::ColActions);
  projectsTable->hideColumn(TProjectsTable::ColActions);
  disconnect(ui.okButton, &QAbstractButton::clicked, nullptr, nullptr);

  projectsTable->hide();
  ui.duplicatesLbl->hide();
  ui.gridLayout->removeItem(ui.projectsLayout);
  ui.gridLayout->removeWidget(ui.duplicatesLbl);
  ui.gridLayout->removeWidget(ui.previewWidget);
  ui.gridLayout->addWidget(ui.previewWidget, 1, 1, 1, 1);
  const int rowStretch[] = {60, 20, 0, 1};
  for (int row = 0; row < 4; ++row) ui.gridLayout->setRowStretch(row, rowStretch[row]);

  dialog.setFixedHeight(650);
  dialog.setWindowTitle(tr("Select Series"));
  ui.mainLabel->setText(tr("Please select Series"));
  connect(ui.okButton, &QAbstractButton::clicked, this, &TImportWizard::selectOnlyNext);
  // The pipeline shows a busy cursor while it prepares the choice.
  QApplication::restoreOverrideCursor();
}

int TImportWizard::Run(TXmlDatabase* temporaryDatabase) {
  database = temporaryDatabase;
  existingEntries = ReadExistingEntries(TempRoot() + "existingfiles.txt");
  ui.duplicatesLbl->setStyleSheet("QLabel { background-color: transparent; color: #660099; border-right}");
  ui.duplicatesLbl->setHidden(existingEntries.isEmpty() || selectSeriesMode);

  studiesTable->database = database;
  seriesTable->xmlDatabase = database;
  studiesTable->FillFromDatabase();
  QApplication::restoreOverrideCursor();

  int result = 0;
  QList<SeriesRecord> series;
  if (selectSeriesMode && database) database->ListSeries("*", "*", series);
  if (selectSeriesMode && series.size() <= 1) {
    result = 1;
  } else {
    result = dialog.exec() == QDialog::Accepted ? 1 : 0;
  }
  SaveDatabase();
  return result;
}
