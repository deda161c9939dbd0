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
#include "TVLOpenerSettingsSlider.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

TKelmoViewImpl* g_browserWindow = nullptr;

// The program's dark theme with its orange accent: black panels with white text on a grey
// background, one-pixel white rules under the panel titles.
const char* const kStyleSheet = R"(
QWidget { font-family: "Segoe UI"; font-size: 13px; }
QMainWindow, QWidget#centralWidget { background-color: #232529; }
QWidget#patientPanel, QWidget#projectsPanel, QWidget#previewPanel { background-color: black; }
QLabel { color: #e6e6e6; background-color: transparent; }
QLabel#titleLabel { color: #ff8c3c; font-family: "Segoe UI Semibold"; font-size: 22px; }
QLabel#panelTitle { color: white; font-family: "Segoe UI Semibold"; font-size: 12px;
                    border-bottom: 1px solid white; padding: 6px 2px; }
QLabel#statusLabel { color: #a0a4ab; }
QLabel#imgLbl { background-color: #101113; color: #a0a4ab; }
QLineEdit { color: white; background: transparent; border: 1px solid white; min-height: 23px; }
QPushButton#importButton { color: white; background-color: #33373d; border: 1px solid #ff8c3c;
                           border-radius: 4px; padding: 6px 14px; }
QPushButton#importButton:hover { background-color: #ff8c3c; color: black; }
QTableWidget { background-color: black; color: white; gridline-color: #3a3e45; border: none;
               selection-background-color: #ff8c3c; selection-color: #000000; }
QHeaderView { background-color: black; }
QHeaderView::section { color: white; }
QScrollBar:horizontal { height: 3px; border: 1px solid #444444; background: #444444; margin: 0px; }
QScrollBar::handle:horizontal { background: #888888; min-width: 20px; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; }
QTableCornerButton::section { background-color: black; border: none; }
)";

QLabel* PanelTitle(const QString& text, QWidget* parent) {
  auto* title = new QLabel(text, parent);
  title->setObjectName("panelTitle");
  return title;
}

// A filter button of the patient panel: checkable, 100 x 25, with an optional colour square.
TVLButton* FilterButton(const QString& name, const QString& text, const QString& colour, QWidget* parent) {
  auto* button = new TVLButton(parent);
  button->setObjectName(name);
  button->setCheckable(true);
  button->setFixedSize(100, 25);
  if (!colour.isEmpty()) {
    QImage icon(15, 10, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(QColor(colour));
    QPainter painter(&icon);
    painter.drawImage(QPoint(0, 1), square);
    painter.end();
    button->setIcon(QIcon(QPixmap::fromImage(icon)));
  }
  button->SetText(text, Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

TKelmoViewImpl::TKelmoViewImpl(QWidget* parent, int /*flags*/) : KelmoOpen(parent) {
  CreateGlobalLogger("logOpen.txt");
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl Start");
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
  setWindowTitle("Varnolith");
  setWindowIcon(QIcon(ResourceFolder() + "icon.png"));
  setStyleSheet(kStyleSheet);
  resize(1511, 923);

  auto* central = new QWidget(this);
  central->setObjectName("centralWidget");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(16, 12, 16, 12);

  // The toolbar strip: the program's name and the import entries.
  auto* toolbarWidget = new QWidget(central);
  toolbarWidget->setObjectName("toolbarWidget");
  auto* toolbar = new QHBoxLayout(toolbarWidget);
  toolbar->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel("Varnolith", toolbarWidget);
  title->setObjectName("titleLabel");
  toolbar->addWidget(title);
  toolbar->addStretch(1);
  const auto addImport = [this, toolbarWidget, toolbar](const QString& name, const QString& text, const QString& key) {
    auto* button = new QPushButton(text, toolbarWidget);
    button->setObjectName("importButton");
    button->setProperty("importKey", key);
    button->setAccessibleName(name);
    connect(button, &QPushButton::clicked, this, [this, key] { importMenuPressed(key); });
    toolbar->addWidget(button);
  };
  addImport("importFolderBtn", tr("Import DICOM folder..."), "import_directory");
  addImport("importFilesBtn", tr("Import DICOM files..."), "import_file");
  layout->addWidget(toolbarWidget);

  startupNotice_ = new QLabel(tr("Starting..."), central);
  layout->addWidget(startupNotice_);

  mainPanels_ = new QWidget(central);
  mainPanels_->setObjectName("mainContentWidget");
  auto* columns = new QHBoxLayout(mainPanels_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(20);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  left->addWidget(BuildPatientPanel(mainPanels_), 3);
  left->addWidget(BuildProjectsPanel(mainPanels_), 1);
  columns->addLayout(left, 3);
  columns->addWidget(BuildPreviewPanel(mainPanels_), 2);
  mainPanels_->hide();
  layout->addWidget(mainPanels_, 1);

  status_ = new QLabel(central);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  status_->setText(tr("Not built yet: the browser toolbar with its choosers, the settings panel, patient CDs, "
                      "ZIP archives and the cloud STL library. DICOM data comes in through \"Import DICOM "
                      "folder...\"; a series or project also opens in the planner from the command line: a "
                      "list file of DICOM files and a folder, or a project file (.pr) and a folder."));
  layout->addWidget(status_);

  setCentralWidget(central);
}

QWidget* TKelmoViewImpl::BuildPatientPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("patientPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(10, 0, 10, 10);
  layout->addWidget(PanelTitle(tr("PATIENT"), panel));

  searchLineEdit_ = new QLineEdit(panel);
  searchLineEdit_->setObjectName("searchLineEdit");
  searchLineEdit_->setPlaceholderText(tr("Search"));
  layout->addWidget(searchLineEdit_);
  auto* filters = new QHBoxLayout;
  filters->setSpacing(5);
  anyTimeFilterBtn_ = FilterButton("anyTimeFilterBtn", tr("Any time"), QString(), panel);
  todayFilterBtn_ = FilterButton("todayFilterBtn", tr("Today"), "#6AE3DC", panel);
  weekFilterBtn_ = FilterButton("weekFilterBtn", tr("Week"), "#E39267", panel);
  monthFilterBtn_ = FilterButton("monthFilterBtn", tr("Month"), "#D069DF", panel);
  timeGroup_ = new QButtonGroup(this);
  for (TVLButton* button : {anyTimeFilterBtn_, todayFilterBtn_, weekFilterBtn_, monthFilterBtn_}) {
    timeGroup_->addButton(button);
    filters->addWidget(button);
  }
  anyTimeFilterBtn_->setChecked(true);
  filters->addSpacing(40);
  // The import-type buttons toggle among themselves and filter nothing yet.
  importTypeGroup_ = new QButtonGroup(this);
  const QList<QPair<QString, QString>> importTypes = {{"allImportTypeFilterBtn", tr("All")},
                                                      {"importedImportTypeFilterBtn", tr("Imported")},
                                                      {"localImportTypeFilterBtn", tr("Local")},
                                                      {"cloudImportTypeFilterBtn", tr("Cloud")}};
  for (const auto& type : importTypes) {
    TVLButton* button = FilterButton(type.first, type.second, QString(), panel);
    importTypeGroup_->addButton(button);
    filters->addWidget(button);
    if (type.first == "allImportTypeFilterBtn") button->setChecked(true);
  }
  filters->addStretch(1);
  layout->addLayout(filters);

  studiesTable = new TStudiesTable(panel);
  studiesTable->setObjectName("studiesTable");
  studiesTable->database = XmlDatabase();
  studiesTable->SetDatabaseFolder(DatabaseFolderPath());
  studiesTable->loader = Loader();
  auto* holder = new QHBoxLayout;
  holder->setObjectName("studiesHolderLayout");
  holder->addWidget(studiesTable);
  layout->addLayout(holder, 1);
  return panel;
}

QWidget* TKelmoViewImpl::BuildProjectsPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("projectsPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(10, 0, 10, 10);
  layout->addWidget(PanelTitle(tr("TREATMENT PLAN (DICOM INCLUDED)"), panel));
  projectsTable = new TProjectsTable(panel);
  projectsTable->setObjectName("projectsTable");
  auto* holder = new QHBoxLayout;
  holder->setObjectName("projectsHolderLayout");
  holder->addWidget(projectsTable);
  layout->addLayout(holder, 1);
  return panel;
}

QWidget* TKelmoViewImpl::BuildPreviewPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("previewPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(10, 0, 10, 10);
  layout->addWidget(PanelTitle(tr("PREVIEW OF DICOM SERIES"), panel));

  imgLbl = new TScrollVLLabel(panel);
  imgLbl->setObjectName("imgLbl");
  imgLbl->setMinimumSize(320, 320);
  imgLbl->setAlignment(Qt::AlignCenter);
  imgLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(imgLbl, 3);

  previewTextDark = new QLabel(imgLbl);
  previewTextDark->setStyleSheet(
      "QLabel {background-color: transparent; color: black; border-style: outset; border-width: 1px; "
      "border-radius: 5px; border-color: transparent; padding-left: 10px;}");
  previewTextDark->move(1, 1);
  previewTextLight = new QLabel(imgLbl);
  previewTextLight->setStyleSheet(
      "QLabel {background-color: transparent; color: white; border-style: outset; border-width: 1px; "
      "border-radius: 5px; border-color: transparent; padding-left: 10px;}");
  previewTextLight->setMinimumWidth(200);
  previewTextDark->setMinimumWidth(200);

  viewImageButton = new TButton(imgLbl);
  viewImageButton->setToolTip(tr("Open Image"));
  viewImageButton->SetText(tr("Open Image"), Qt::ToolButtonTextBesideIcon);
  viewImageButton->setFixedWidth(130);
  viewImageButton->hide();

  sliceSlider = new TVLOpenerSettingsSlider(panel);
  sliceSlider->setObjectName("sliceSlider");
  sliceSlider->SetLabelText(tr("Show slice"));
  sliceSlider->hide();
  layout->addWidget(sliceSlider);

  patientInfoLabel = new QLabel(panel);
  patientInfoLabel->setObjectName("patientInfoLabel");
  layout->addWidget(patientInfoLabel);

  seriesTable = new TSeriesTable(panel);
  seriesTable->setObjectName("seriesTable");
  seriesTable->xmlDatabase = XmlDatabase();
  seriesTable->databaseFolder = DatabaseFolderPath();
  seriesTable->loader = Loader();
  seriesTable->shownSeriesKey = [this] { return currentSeriesKey; };
  auto* holder = new QHBoxLayout;
  holder->setObjectName("seriesHolderLayout");
  holder->addWidget(seriesTable);
  layout->addLayout(holder, 2);
  return panel;
}

void TKelmoViewImpl::ConnectTables() {
  seriesTable->SetStudiesTable(studiesTable);
  projectsTable->SetStudiesTable(studiesTable);
  studiesTable->SetSeriesTable(seriesTable, [this](const QString& key) { seriesTable->FillFromDatabase(key); });
  studiesTable->CurrentStudyKey = [this] { return currentStudyKey; };
  TStudiesTable::SetSavedImagesTable(studiesTable);

  connect(studiesTable, &TStudiesTable::menuCDSignal, this, &KelmoOpen::cdMenuPressed);
  connect(studiesTable, &TStudiesTable::deleteSignal, this, &KelmoOpen::deleteStdPressed);
  connect(seriesTable, &TSeriesTable::btnExportSignal, this, &KelmoOpen::openZipExpPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignal, this, &KelmoOpen::deleteSerPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignalNoAsk, this, &KelmoOpen::deleteSerPressedNoAsk);
  connect(Loader(), &TLoader::updateProgress, this, &KelmoOpen::updateProgressBar);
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
  connect(sliceSlider, &TVLOpenerSettingsSlider::valueChanged, this, &KelmoOpen::sliderMove);
  connect(searchLineEdit_, &QLineEdit::textChanged, this, &TKelmoViewImpl::searching);
  for (TVLButton* button : {anyTimeFilterBtn_, todayFilterBtn_, weekFilterBtn_, monthFilterBtn_}) {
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
  if (key == "any") return anyTimeFilterBtn_;
  if (key == "today") return todayFilterBtn_;
  if (key == "month") return monthFilterBtn_;
  if (key == "week") return weekFilterBtn_;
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
  mainPanels_->show();
  studiesTable->FillFromDatabase();
}

void TKelmoViewImpl::SetTablesEnabled(bool enabled) {
  studiesTable->setEnabled(enabled);
  seriesTable->setEnabled(enabled);
  projectsTable->setEnabled(enabled);
}

QString TKelmoViewImpl::StatusText() const { return status_->text(); }
