// TMainToolbar: construction order, painting, geometry and destruction.

#include "TMainToolbar.h"
#include "TSTLWidget.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TLayoutManager.h"
#include "TStatusInfo.h"
#include "TfrmMainForm.h"
#include "Ui_contrastSettingsDlg.h"
#include "TJawChartForm.h"
#include "Ui_implantReportAdvanced.h"
#include "Ui_settingsDialog.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QButtonGroup>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QSignalBlocker>

namespace {

// Indexed by the Edition enum, so the order must match it: EditionClinic is 1 and gives
// "EditionClinic".
constexpr const char* kEditionKeys[TMainToolbar::kEditionCount] = {"EditionLab", "EditionClinic", "EditionPartner"};

// The report work files the toolbar leaves behind for nobody: removed with it.  patientinfo.xml
// is not one of them: the study browser hands the project's name, date and label over in it, and
// the save notes its date there, so it outlives the planner run (closing without saving too).
constexpr const char* kReportWorkFiles[] = {"implantSettings.xml", "implantReport.xml"};

}  // namespace

TMainToolbar::TMainToolbar(const QString& name, int startFlags, QWidget* parent)
    : QToolBar(name, parent),
      startFlags_(startFlags),
      contrastMenu_(new QMenu(this)),
      fromProjectSuffix_(tr(" (from Project)")) {
  setObjectName(name);
  CreateMemberDialogs();

  setMinimumHeight(53);
  // The flags are read before the toolbar registers as style provider, because
  // LightGradientButtons and WhiteButtons answer from them; until then they are all zero, the
  // standard edition.
  ReadEditionFlags();
  SetEditionStyleProvider(this);
  setContentsMargins(0, 0, 0, 0);
  layout()->setContentsMargins(0, 0, 0, 0);
  layout()->setSpacing(0);
  setIconSize(QSize(42, 42));
  setContextMenuPolicy(Qt::PreventContextMenu);
  menuArrowImage_ = ResourceFolder() + "24x24/menuarrowright";

  BuildReportDialog();
  CreateGroups();
  // These four calls are made for their effect of opening the library files; the returned pointers
  // are not needed here.
  PinSleeveLibrary();
  PinModelLibrary();
  ImplantSleeveLibrary();
  ImplantModelLibrary();
  BuildContrastDialog();
  BuildSettingsDialog();

  CreateButtons();
  CreateMenus();
  ConnectMainWindowButtons();
  AddGroupsToToolbar();
  ApplyEditionVariants();

  // Adding the groups lays the toolbar out, which resets its minimum size: set once more.
  setMinimumHeight(53);
  textIconActSelected(ReadSettingInt("MainSettings", "TextIconShow", 0) == 1);
  statusInfo_->show();

  // Connected last, so an orientation change during construction does not reach these slots.
  connect(this, &QToolBar::orientationChanged, this, &TMainToolbar::orientationChangedSlot);
  connect(this, &QToolBar::movableChanged, this, &TMainToolbar::movableChangedSlot);
  // Docking elsewhere or floating moves the toolbar too, even when its position stays.
  connect(this, &QToolBar::topLevelChanged, this, &TMainToolbar::toolbarMovedSignal);
  // Slots run in connection order: orientationChangedSlot adjusts the width limit and redraws
  // before listeners hear toolbarMovedSignal.
  connect(this, &QToolBar::orientationChanged, this, &TMainToolbar::toolbarMovedSignal);
}

TMainToolbar::~TMainToolbar() {
  // Unregisters first, so that the kit cannot ask a provider whose members are already being torn
  // down.
  ClearEditionStyleProvider(this);
  const QString folder = DataFolder();
  for (const char* file : kReportWorkFiles) QFile::remove(folder + file);
  // The library dialog goes before the four settings objects; left to member destruction, it would
  // go after them, being declared earlier. Destroying a QSettings also writes its pending changes.
  stlWidget.reset();
  pinSleeves_.reset();
  pinModels_.reset();
  implantSleeves_.reset();
  implantModels_.reset();
}

// Null when the toolbar has no parent or the parent is another kind of widget, so callers must
// test the result.
TfrmMainForm* TMainToolbar::MainWindow() const { return qobject_cast<TfrmMainForm*>(parentWidget()); }

QString TMainToolbar::DataFolder() const {
  const TfrmMainForm* window = MainWindow();
  QString folder = window ? window->PlannerDataFolder() : AppDataFolder();
  // Callers append file names directly, so the slash is added just once: "data" becomes "data/",
  // and "data/" stays.
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// ---- edition style flags -----------------------------------------------------------------------

const char* TMainToolbar::EditionKey(int edition) {
  // An index outside 0 to 2 gives an empty key instead of reading past the table.
  return edition >= 0 && edition < kEditionCount ? kEditionKeys[edition] : "";
}

bool TMainToolbar::EditionFlag(int edition) const {
  return edition >= 0 && edition < kEditionCount && editionFlags_[size_t(edition)] != 0;
}

void TMainToolbar::ReadEditionFlags() {
  // Only the value 1 sets a flag; a missing key, 0 or 2 leaves it clear.
  for (int i = 0; i < kEditionCount; ++i)
    editionFlags_[size_t(i)] = ReadSettingInt("MainSettings", kEditionKeys[i], 0) == 1 ? 1 : 0;
}

// ---- painting and geometry ---------------------------------------------------------------------

void TMainToolbar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The base paintEvent is not called, so this fill is the whole background and must come before
  // the grip lines.
  painter.fillRect(rect(), EditionFlag(EditionPartner) ? QColor(32, 32, 32) : QColor(Qt::black));
  QColor grip(Qt::gray);
  grip.setAlpha(200);
  painter.setPen(QPen(grip, 2, Qt::DotLine));
  if (orientation() == Qt::Horizontal) {
    // The lines stop 5 pixels short of both edges: at height 53 they run from y 5 to 48.
    const int h = height();
    painter.drawLine(7, 5, 7, h - 5);
    painter.drawLine(2, 5, 2, h - 5);
  } else {
    const int w = width();
    painter.drawLine(5, 10, w - 5, 10);
    painter.drawLine(5, 5, w - 5, 5);
  }
}

void TMainToolbar::moveEvent(QMoveEvent* event) {
  QToolBar::moveEvent(event);
  emit toolbarMovedSignal();
}

void TMainToolbar::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  if (orientation() == Qt::Vertical) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFixedWidth(140);
    // The read-out is null until construction makes it, and a resize may come earlier.
    if (statusInfo_) {
      statusInfo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      statusInfo_->setFixedHeight(52);
    }
  } else {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (statusInfo_) {
      statusInfo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
      // An edition may leave the button out, and then the height stays as it was. A button 50
      // pixels high gives 47.
      if (btn3D) statusInfo_->setFixedHeight(btn3D->height() - 3);
    }
  }
}

void TMainToolbar::orientationChangedSlot(Qt::Orientation orientation) {
  // QWIDGETSIZE_MAX is Qt's value for no limit, so turning horizontal lifts the maximum that
  // setFixedWidth set in resizeEvent.
  setMaximumWidth(orientation == Qt::Vertical ? 100 : QWIDGETSIZE_MAX);
  repaint();
  TfrmMainForm* window = MainWindow();
  if (window && window->tLayoutManager) window->tLayoutManager->Draw(nullptr);
}

void TMainToolbar::movableChangedSlot(bool /*movable*/) {}
void TMainToolbar::aboutSelected() {}
void TMainToolbar::initSculpting(bool /*checked*/) {}

// ---- layout toggles ----------------------------------------------------------------------------

void TMainToolbar::SetCheckedSilently(QAction* toggle, bool checked) {
  if (!toggle) return;
  // Keeps the toggled handlers from running, so bringing the display in line does not start the
  // action again. The blocker restores the earlier blocking state on return, so a caller's own
  // block survives.
  const QSignalBlocker blocker(toggle);
  toggle->setChecked(checked);
}

void TMainToolbar::SetCheckedSilently(QAbstractButton* toggle, bool checked) {
  if (!toggle) return;
  const QSignalBlocker blocker(toggle);
  toggle->setChecked(checked);
}
