/*
 * Assembles the study browser window on a form supplied by its base class: it creates the three
 * tables, the toolbar and the preview's overlay widgets, then connects their signals to each
 * other, to the loader and to the window's slots. The constructor runs the build steps in a fixed
 * order, because later steps use the widgets and toolbar that earlier ones create. Stored settings
 * supply the time filter and the geometry. The tables stay empty of studies at this stage;
 * FinishStartupLayout fills the studies table once the window has been shown. A file-wide pointer
 * gives other code access to the window.
 */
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
#include "TVLOpenerToolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Does not own the window. It stays null until SetGlobal is called; constructing a window does not
// set it.
TKelmoViewImpl* g_browserWindow = nullptr;

}  // namespace

// BuildWindow must come first, since ConnectTables and ApplyStoredTimeFilter use the tables it
// makes. BuildToolbar must precede ApplyStoredGeometry, which stores the restored normal rectangle
// in the toolbar.
TKelmoViewImpl::TKelmoViewImpl(QWidget* parent, int flags) : KelmoOpen(parent, Qt::WindowFlags(flags)) {
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl Start");
  currentImageIndex = 0;
  // The start-up login runs from the program's start, before this window is made.
  setWindowTitle("KelmoView 3D");
  setWindowIcon(QIcon(ResourceFolder() + "icon.png"));
  BuildWindow();
  BuildToolbar();
  // The volume options of the folder the window settled on (a portable installation's own).
  Loader()->ReadVolumeDefaults();
  sliceSlider->hide();
  // A missing entry reads as 1 and passes true; a stored 0, or any number other than 1, passes
  // false.
  showHidePatientNameClicked(BrowserSettings()->value("showHidePatientName", 1).toInt() == 1);
  ConnectTables();
  currentStudyUid.clear();
  currentSeriesUid.clear();
  currentProjectName.clear();
  SetUpFilterButtons();
  ApplyStoredTimeFilter();
  // setTimeFilter recognises the filter by comparing sender() with these buttons. Called directly,
  // outside a signal, it would leave the filter value as it is and still refill the table and
  // store the setting.
  for (TVLButton* button : {ui.anyTimeFilterBtn, ui.todayFilterBtn, ui.weekFilterBtn, ui.monthFilterBtn}) {
    connect(button, &QAbstractButton::clicked, this, &TKelmoViewImpl::setTimeFilter);
  }
  // May change the window flags as well as the window state, so it has to run before both are read
  // for the toolbar's switch below.
  ApplyStoredGeometry();
  // The toolbar's switch starts from the state the window is really in.
  openerToolbar_->fullState = (windowState() & Qt::WindowMaximized) && (windowFlags() & Qt::FramelessWindowHint);
  // The full state needs both conditions: a maximised window that still has its frame counts as
  // not full and gets the maximise picture.
  if (!openerToolbar_->fullState)
    openerToolbar_->ui.restoreBtn->SetIcon(ResourceVLFolder() + "button-middle_maximize.png", false);
  openerToolbar_->SetUpBrowserButtons();
  openerToolbar_->SetUpOpenButtons();
  FillThreeDMenu(openerToolbar_->threeDMenu);
  FillPlusMenu(openerToolbar_->plusMenu);
  // Every chooser key reaches both roads; each acts only on its own keys.
  connect(openerToolbar_, &TVLOpenerToolbar::importMenuClickedSignal, this, &KelmoOpen::importMenuPressed);
  connect(openerToolbar_, &TVLOpenerToolbar::importMenuClickedSignal, this, &KelmoOpen::exportMenuPressed);
  if (BrowserSettings()) projectsTable->RestoreSortState();
  connect(openerToolbar_->MoreAction(TVLOpenerToolbar::MoreDownloadLibrary), &QAction::triggered, this,
          [this] { ShowStlLibraryDialog(); });
  BuildDicomToolbar();
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl End");
}

TKelmoViewImpl::~TKelmoViewImpl() {
  // A window that was never registered, or was replaced by another through SetGlobal, must not
  // clear the pointer to the one still in use.
  if (g_browserWindow == this) {
    g_browserWindow = nullptr;
  }
}

TKelmoViewImpl* TKelmoViewImpl::Global() { return g_browserWindow; }

void TKelmoViewImpl::SetGlobal(TKelmoViewImpl* window) { g_browserWindow = window; }

// Each widget gets a parent from the form, so Qt deletes it together with the window and the
// destructor has nothing to free.
void TKelmoViewImpl::BuildWindow() {
  startupNotice_ = new QLabel(tr("Starting..."), ui.expanderWidget);
  startupNotice_->setStyleSheet("QLabel { color: #303030; background: transparent; }");
  // The content stays hidden while the start-up notice shows. FinishStartupLayout reverses this:
  // it hides the expander widget, and the notice inside it, and shows the content.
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
  // A callback and not a copied key: the table reads currentSeriesUid at the moment it asks, so a
  // later change of series needs no extra update here.
  seriesTable->shownSeriesKey = [this] { return currentSeriesUid; };
  ui.seriesHolderLayout->addWidget(seriesTable);

  // The preview picture's children: the data text with its shadow and the "Open Image" button.
  viewImageButton = new TButton(imgLbl);
  viewImageButton->setObjectName("viewImageButton");
  viewImageButton->SetIcon(ResourceFolder() + "opener/export-up.png", false);
  viewImageButton->setText("View Image");
  viewImageButton->setFont(QFont("helvetica", 10));
  viewImageButton->setToolTip(tr("Open Image"));
  viewImageButton->SetText(tr("Open Image"), Qt::ToolButtonTextBesideIcon);
  viewImageButton->setIconSize(QSize(25, 25));
  viewImageButton->setStyleSheet(
      "TButton {background-color: gray; color: white; border-style: outset; border-width: 1px; border-radius: 5px; "
      "border-color: gray;}");
  viewImageButton->setFixedWidth(130);
  viewImageButton->hide();
  // Created before the white text label because sibling widgets stack in order of creation; this
  // keeps the black text underneath the white one.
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
}

void TKelmoViewImpl::BuildToolbar() {
  openerToolbar_ = new TVLOpenerToolbar(this);
  // The project label of the toolbar names the patient or project being looked at.
  mainToolbar = openerToolbar_;
  // Position 0 with stretch 1 puts the toolbar first in the strip and lets it take the spare
  // width.
  ui.horizontalLayout_8->insertWidget(0, openerToolbar_, 1);

  // The const reference protects only the form's pointers; the buttons they point to can still be
  // changed.
  const Ui_TVLToolbar& bar = openerToolbar_->ui;
  bar.btnGroups->setEnabled(true);
  bar.btnMore->setEnabled(true);
  for (TVLButton* button :
       {bar.btnAntagonist, bar.btnExpert, bar.btnMatching, bar.btnMeasuring, bar.btnMeshActions, bar.btnSave})
    button->setEnabled(false);
  connect(openerToolbar_->MoreAction(TVLOpenerToolbar::MoreSettings), &QAction::triggered, this,
          &TKelmoViewImpl::showSettings);
  openerToolbar_->MoreAction(TVLOpenerToolbar::MoreScreenshot)->setVisible(false);
  openerToolbar_->MoreAction(TVLOpenerToolbar::MoreBackgroundColour)->setVisible(false);
  connect(bar.btnClose, &QAbstractButton::clicked, this, &QWidget::close);
  // The settings panel's form and its connections are built by the panel's own files.
}

// Qt calls directly connected slots in the order of their connect calls, so where one signal has
// several receivers here, moving a connect changes the behaviour.
void TKelmoViewImpl::ConnectTables() {
  seriesTable->SetStudiesTable(studiesTable);
  projectsTable->SetStudiesTable(studiesTable);
  studiesTable->SetSeriesTable(seriesTable, [this](const QString& key) { seriesTable->FillFromDatabase(key); });
  studiesTable->CurrentStudyKey = [this] { return currentStudyUid; };
  // A static setter: the choice applies to the class as a whole, not to this one table.
  TStudiesTable::SetSavedImagesTable(studiesTable);

  connect(studiesTable, &TStudiesTable::menuCDSignal, this, &KelmoOpen::cdMenuPressed);
  connect(studiesTable, &TStudiesTable::deleteSignal, this, &KelmoOpen::deleteStdPressed);
  connect(seriesTable, &TSeriesTable::btnExportSignal, this, &KelmoOpen::openZipExpPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignal, this, &KelmoOpen::deleteSerPressed);
  connect(seriesTable, &TSeriesTable::deleteSeriesSignalNoAsk, this, &KelmoOpen::deleteSerPressedNoAsk);
  // The loader reports through these signals: progress while it reads files, then disk space and
  // the project list once the planner has returned. An aborted series read also refreshes the disk
  // space.
  connect(Loader(), &TLoader::updateProgress, this, &KelmoOpen::updateProgressBar);
  connect(Loader(), &TLoader::updateDiskSpace, this, &KelmoOpen::getDiskFreeSpaceInGB);
  // updateProjectsTable is overloaded, so qOverload must name the variant: the one without
  // arguments here, the one taking study and series for a click on a series below.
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
  // textChanged also fires when code changes the text, which is why clearSearch blocks the field's
  // signals while emptying it and clears the marks itself.
  connect(ui.searchLineEdit, &QLineEdit::textChanged, this, &TKelmoViewImpl::searching);
}

// QT_TR_NOOP only marks the texts for the translation tools; the lookup happens in tr() when the
// button is set up, so the arrays can hold plain C strings.
void TKelmoViewImpl::SetUpFilterButtons() {
  const struct {
    TVLButton* button;
    const char* text;
    const char* colour;
  } marked[] = {{ui.todayFilterBtn, QT_TR_NOOP("Today"), "#6AE3DC"},
                {ui.weekFilterBtn, QT_TR_NOOP("Week"), "#E39267"},
                {ui.monthFilterBtn, QT_TR_NOOP("Month"), "#D069DF"}};
  for (const auto& m : marked) {
    // A 10 x 10 square of the filter's colour, one pixel down, on a transparent 15 x 10 picture.
    QImage picture(15, 10, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the part the square does not cover has to be cleared
    // explicitly.
    picture.fill(Qt::transparent);
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(QColor(QLatin1String(m.colour)));
    QPainter painter(&picture);
    // The square covers columns 0 to 9 and rows 1 to 9; its tenth row would fall on row 10,
    // outside the picture, and is clipped. Columns 10 to 14 stay transparent as a gap before the
    // text.
    painter.drawImage(QPoint(0, 1), square);
    painter.end();
    m.button->setIcon(QIcon(QPixmap::fromImage(picture)));
    m.button->SetText(tr(m.text), Qt::ToolButtonTextBesideIcon);
  }
  ui.anyTimeFilterBtn->SetText(tr("Any time"), Qt::ToolButtonTextBesideIcon);
  const struct {
    TVLButton* button;
    const char* text;
  } types[] = {{ui.allImportTypeFilterBtn, QT_TR_NOOP("All")},
               {ui.importedImportTypeFilterBtn, QT_TR_NOOP("Imported")},
               {ui.localImportTypeFilterBtn, QT_TR_NOOP("Local")},
               {ui.cloudImportTypeFilterBtn, QT_TR_NOOP("Cloud")}};
  for (const auto& t : types) t.button->SetText(tr(t.text), Qt::ToolButtonTextBesideIcon);
}

// Sets only the table's filter value and the checked button, without filling the table. A stored
// "week", for example, checks weekFilterBtn, and the first fill in FinishStartupLayout then uses
// "week". setChecked does not emit clicked, so setTimeFilter does not run from here.
void TKelmoViewImpl::ApplyStoredTimeFilter() {
  const QString key = BrowserSettings()->value("DateTimeFilterValue", "any").toString();
  if (TVLButton* button = TimeFilterButton(key)) {
    studiesTable->timeFilter = key;
    button->setChecked(true);
  } else {
    // A value of no filter (a damaged or foreign file) falls back to "Any time", in the buttons
    // and in the table alike, so what is checked is what the table shows.
    GlobalLog("TKelmoViewImpl: unknown DateTimeFilterValue \"" + key + "\", showing any time");
    studiesTable->timeFilter = "any";
    ui.anyTimeFilterBtn->setChecked(true);
  }
}

// The one mapping between filter keys and buttons, used both ways: a stored key finds its button,
// and setTimeFilter tries its keys until one yields the clicked button. A new filter therefore
// needs an entry here and in that key list. The comparison is case-sensitive, so "Today" gives
// null, and callers must expect null.
TVLButton* TKelmoViewImpl::TimeFilterButton(const QString& key) const {
  if (key == "any") return ui.anyTimeFilterBtn;
  if (key == "today") return ui.todayFilterBtn;
  if (key == "month") return ui.monthFilterBtn;
  if (key == "week") return ui.weekFilterBtn;
  return nullptr;
}

void TKelmoViewImpl::SetCreateStlMode(const QString& path) {
  createStlMode = true;
  SetCreateStlOutput(path);
}

// TLoader::Run calls this through the browser: false before it starts reading, true after the
// planner returns or the load fails. A run refused because the voxel buffer is busy returns
// earlier and leaves the tables as they are.
void TKelmoViewImpl::SetTablesEnabled(bool enabled) {
  studiesTable->setEnabled(enabled);
  seriesTable->setEnabled(enabled);
  projectsTable->setEnabled(enabled);
}

// Gives an empty string while there is no status label.
QString TKelmoViewImpl::StatusText() const { return status_ ? status_->text() : QString(); }
