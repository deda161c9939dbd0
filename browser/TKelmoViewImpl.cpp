#include "TKelmoViewImpl.h"

#include "DataFolder.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLMainToolbar.h"
#include "TVLOpenerSettingsSlider.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

TKelmoViewImpl* g_browserWindow = nullptr;

// The import entries of the toolbar strip, until the browser toolbar takes their place.
const char* const kImportButtonStyle =
    "QPushButton { color: white; background-color: #33373d; border: 1px solid gray; border-radius: 4px; "
    "padding: 6px 14px; } QPushButton:hover { background-color: #464646; }";

}  // namespace

TKelmoViewImpl::TKelmoViewImpl(QWidget* parent, int flags) : KelmoOpen(parent, Qt::WindowFlags(flags)) {
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl Start");
  // The volume options of the folder the window settled on (a portable installation's own).
  Loader()->ReadVolumeDefaults();
  BuildWindow();
  ConnectTables();
  ApplyStoredTimeFilter();
  showHidePatientNameClicked(
      QSettings(AppDataFolder() + "KelmoOpen.ini", QSettings::IniFormat).value("showHidePatientName", 1).toInt() == 1);
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl End");
}

TKelmoViewImpl::~TKelmoViewImpl() {
  if (g_browserWindow == this) {
    g_browserWindow = nullptr;
  }
}

TKelmoViewImpl* TKelmoViewImpl::Global() { return g_browserWindow; }

void TKelmoViewImpl::SetGlobal(TKelmoViewImpl* window) { g_browserWindow = window; }

void TKelmoViewImpl::BuildWindow() {
  // The program's name, not translated, over the form's own title.
  setWindowTitle("Varnolith");
  setWindowIcon(QIcon(ResourceFolder() + "icon.png"));

  // The toolbar strip: the import entries and the line naming what is not built yet.
  QWidget* strip = ui.toolbarWidget;
  status_ = new QLabel(strip);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  status_->setStyleSheet("QLabel { color: #303030; background: transparent; }");
  status_->setText(tr("Not built yet: the browser toolbar with its choosers, the settings panel, patient CDs, "
                      "ZIP archives and the cloud STL library. DICOM data comes in through \"Import DICOM "
                      "folder...\"; a series or project also opens in the planner from the command line: a "
                      "list file of DICOM files and a folder, or a project file (.pr) and a folder."));
  ui.horizontalLayout_8->addWidget(status_, 1);
  const auto addImport = [this, strip](const QString& name, const QString& text, const QString& key) {
    auto* button = new QPushButton(text, strip);
    button->setObjectName("importButton");
    button->setProperty("importKey", key);
    button->setAccessibleName(name);
    button->setStyleSheet(kImportButtonStyle);
    connect(button, &QPushButton::clicked, this, [this, key] { importMenuPressed(key); });
    ui.horizontalLayout_8->addWidget(button);
  };
  addImport("importFolderBtn", tr("Import DICOM folder..."), "import_directory");
  addImport("importFilesBtn", tr("Import DICOM files..."), "import_file");

  startupNotice_ = new QLabel(tr("Starting..."), ui.expanderWidget);
  startupNotice_->setStyleSheet("QLabel { color: #303030; background: transparent; }");
  ui.mainContentWidget->hide();

  studiesTable = new TStudiesTable(ui.studiesHolderWidget);
  studiesTable->setObjectName("studiesTable");
  studiesTable->database = XmlDatabase();
  studiesTable->SetDatabaseFolder(DatabaseFolderPath());
  studiesTable->loader = Loader();
  ui.studiesHolderLayout->addWidget(studiesTable);

  projectsTable = new TProjectsTable(ui.widget_8);
  projectsTable->setObjectName("projectsTable");
  ui.projectsHolderLayout->addWidget(projectsTable);

  seriesTable = new TSeriesTable(ui.widget_4);
  seriesTable->setObjectName("seriesTable");
  seriesTable->xmlDatabase = XmlDatabase();
  seriesTable->databaseFolder = DatabaseFolderPath();
  seriesTable->loader = Loader();
  seriesTable->shownSeriesKey = [this] { return currentSeriesUid; };
  ui.seriesHolderLayout->addWidget(seriesTable);

  // The preview picture's children: the data text with its shadow and the "Open Image" button.
  previewShadowLabel = new QLabel(imgLbl);
  previewShadowLabel->setObjectName("previewShadowLabel");
  previewShadowLabel->setStyleSheet(
      "QLabel {background-color: transparent; color: black; border-style: outset; border-width: 1px; "
      "border-radius: 5px; border-color: transparent; padding-left: 10px;}");
  previewTextLabel = new QLabel(imgLbl);
  previewTextLabel->setObjectName("previewTextLabel");
  previewTextLabel->setStyleSheet(
      "QLabel {background-color: transparent; color: white; border-style: outset; border-width: 1px; "
      "border-radius: 5px; border-color: transparent; padding-left: 10px;}");
  viewImageButton = new TButton(imgLbl);
  viewImageButton->setObjectName("viewImageButton");
  viewImageButton->SetIcon(ResourceFolder() + "opener/export-up.png", false);
  viewImageButton->setToolTip(tr("Open Image"));
  viewImageButton->SetText(tr("Open Image"), Qt::ToolButtonTextBesideIcon);
  viewImageButton->setFont(QFont("helvetica", 10));
  viewImageButton->setIconSize(QSize(25, 25));
  viewImageButton->setFixedWidth(130);
  viewImageButton->setStyleSheet(
      "TButton {background-color: gray; color: white; border-style: outset; border-width: 1px; border-radius: 5px; "
      "border-color: gray;}");
  viewImageButton->hide();

  // The browser toolbar, so far its project label.
  mainToolbar = new TVLMainToolbar(strip, ApplicationFolder());
  mainToolbar->setObjectName("mainToolbar");
  // The bar's mode and centre buttons and its window buttons have nothing to do until the browser
  // toolbar fills them: they stay hidden.
  mainToolbar->hideWindowButtons();
  const Ui_TVLToolbar& bar = mainToolbar->ui;
  for (TVLButton* button :
       {bar.btnGroups, bar.btnAntagonist, bar.btnExpert, bar.btnMatching, bar.btnMeasuring, bar.btnMeshActions})
    button->hide();
  bar.centralToolbarWidget->hide();
  ui.horizontalLayout_8->insertWidget(1, mainToolbar);
}

void TKelmoViewImpl::ConnectTables() {
  seriesTable->SetStudiesTable(studiesTable);
  projectsTable->SetStudiesTable(studiesTable);
  studiesTable->SetSeriesTable(seriesTable, [this](const QString& key) { seriesTable->FillFromDatabase(key); });
  studiesTable->CurrentStudyKey = [this] { return currentStudyUid; };
  TStudiesTable::SetSavedImagesTable(studiesTable);

  connect(studiesTable, &TStudiesTable::menuCDSignal, this, &KelmoOpen::cdMenuPressed);
  connect(studiesTable, &TStudiesTable::deleteSignal, this, &KelmoOpen::deleteStdPressed);
  connect(seriesTable, &TSeriesTable::btnExportSignal, this, &KelmoOpen::openZipExpPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignal, this, &KelmoOpen::deleteSerPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignalNoAsk, this, &KelmoOpen::deleteSerPressedNoAsk);
  connect(Loader(), &TLoader::updateProgress, this, &KelmoOpen::updateProgressBar);
  connect(Loader(), &TLoader::updateDiskSpace, this, &KelmoOpen::getDiskFreeSpaceInGB);
  connect(Loader(), &TLoader::updateProjectsTable, this, qOverload<>(&KelmoOpen::updateProjectsTable));
  // One click on a study first refills the series table and then shows its first series.
  connect(studiesTable, &TStudiesTable::selected, seriesTable, &TSeriesTable::updateTbl);
  connect(studiesTable, &TStudiesTable::selected, this, &KelmoOpen::cleanImage);
  // One click on a series first shows its picture and then lists its projects.
  connect(seriesTable, &TSeriesTable::selected, this,
          [this](const QString& study, const QString& series) { updateImage(study, series); });
  connect(seriesTable, &TSeriesTable::selected, this,
          qOverload<const QString&, const QString&>(&KelmoOpen::updateProjectsTable));
  connect(seriesTable, &TSeriesTable::callSubSeries, this, &KelmoOpen::callSubSeriesSlot);
  connect(studiesTable, &TStudiesTable::callSubSeries, this, &KelmoOpen::callSubSeriesSlot);
  connect(seriesTable, &TSeriesTable::updatePatientInfo, this, &KelmoOpen::updatePatientInfoSlot);
  connect(studiesTable, &TStudiesTable::patientInfo, this, &KelmoOpen::updatePatientInfoSlot);
  connect(projectsTable, &TProjectsTable::projectAction, this,
          qOverload<const QString&, const QString&, TProjectActions>(&KelmoOpen::projectPressed));
  connect(projectsTable, &TProjectsTable::projectSelected, this, &KelmoOpen::projectSelectSlot);
  connect(projectsTable, &TProjectsTable::updatePatientInfo, this, &KelmoOpen::updatePatientInfoSlot);
  connect(imgLbl, &TScrollVLLabel::wheelMoved, this, &KelmoOpen::previewWheelMoved);
  connect(viewImageButton, &QAbstractButton::clicked, this, &KelmoOpen::showImagePressed);
  connect(ui.searchLineEdit, &QLineEdit::textChanged, this, &TKelmoViewImpl::searching);
  for (TVLButton* button : {ui.anyTimeFilterBtn, ui.todayFilterBtn, ui.weekFilterBtn, ui.monthFilterBtn}) {
    connect(button, &QAbstractButton::clicked, this, &TKelmoViewImpl::setTimeFilter);
  }
}

void TKelmoViewImpl::ApplyStoredTimeFilter() {
  const QString key = QSettings(studiesTable->SettingsPath(), QSettings::IniFormat)
                          .value("DateTimeFilterValue", "any")
                          .toString();
  studiesTable->timeFilter = key;
  if (TVLButton* button = TimeFilterButton(key)) button->setChecked(true);
}

TVLButton* TKelmoViewImpl::TimeFilterButton(const QString& key) const {
  if (key == "any") return ui.anyTimeFilterBtn;
  if (key == "today") return ui.todayFilterBtn;
  if (key == "month") return ui.monthFilterBtn;
  if (key == "week") return ui.weekFilterBtn;
  return nullptr;
}

void TKelmoViewImpl::searching(const QString& text) { studiesTable->searchInTable(text, 1, false, 0, true); }

void TKelmoViewImpl::setTimeFilter() {
  const QObject* source = sender();
  for (const char* key : {"any", "today", "week", "month"}) {
    if (source && source == TimeFilterButton(key)) studiesTable->timeFilter = key;
  }
  studiesTable->FillFromDatabase();
  QSettings(studiesTable->SettingsPath(), QSettings::IniFormat).setValue("DateTimeFilterValue", studiesTable->timeFilter);
}

void TKelmoViewImpl::CompleteFirstShow() {
  startupNotice_->hide();
  QCoreApplication::processEvents();
  ui.mainContentWidget->show();
  studiesTable->FillFromDatabase();
}

void TKelmoViewImpl::SetTablesEnabled(bool enabled) {
  studiesTable->setEnabled(enabled);
  seriesTable->setEnabled(enabled);
  projectsTable->setEnabled(enabled);
}

QString TKelmoViewImpl::StatusText() const { return status_->text(); }
