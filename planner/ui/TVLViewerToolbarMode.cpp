// TVLViewerToolbar: what the current layout offers, the window buttons and full-screen switch,
// the version text, the language chooser and the help link.

#include "TVLViewerToolbar.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TVLButton.h"
#include "TItem3DCollection.h"
#include "TLanguageViewer.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"

#include <QDesktopServices>
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QUrl>

namespace {

// The help pages, unless options.ini names others under MainHelpLink.
const char* const kDefaultHelpLink = "https://help.varnolith.org/";

// A file that can't be opened reads as "unknown", while an empty one gives an empty text. Nothing
// is trimmed, so a line break at the end of the file stays in the result.
QString ReadWholeText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QStringLiteral("unknown");
  return QString::fromUtf8(file.readAll());
}

// The restore button shows whether the window goes windowed or full-screen; the picture's name
// stays on the button as its "picture" property.
void SetRestorePicture(QToolButton* button, const QString& picture) {
  button->setProperty("picture", picture);
  // The property is set on every button, but only a TVLButton takes the icon. The picture name is
  // appended directly to the resource folder.
  if (auto* kit = qobject_cast<TVLButton*>(button)) kit->SetIcon(ResourceVLFolder() + picture, false);
}

}  // namespace

// ---- mode ----

TVLViewerToolbar::ModeState TVLViewerToolbar::ModeStateFor(int layoutType, bool hasImplant, bool hasImplantObject) {
  const bool implantLayout = vl::layout::IsImplantLayout(static_cast<TLayoutType>(layoutType));
  // Layouts 14 and 26 share the scan tools with the implant layouts but not all of their entries,
  // so the flags below are worked out one by one.
  const bool withScans = implantLayout || layoutType == 14 || layoutType == 26;
  ModeState state;
  state.scanActionsEnabled = withScans;
  state.toothLibraryVisible = withScans;
  state.teethAndBoneVisible = withScans && hasImplantObject;
  // Spelled out instead of using withScans because layout 14 gets no guide entries. Layout 26
  // shows them once hasImplant is true.
  state.guideEntriesVisible = (implantLayout || layoutType == 26) && hasImplant;
  // Layout 27 turns on matching alone: if IsImplantLayout rejects it, every other flag in the
  // state is false.
  state.matchingEnabled = withScans || layoutType == 27;
  state.cutScanVisible = implantLayout;
  state.cprModeVisible = implantLayout;
  state.measuringEnabled = implantLayout || layoutType == 26;
  return state;
}

void TVLViewerToolbar::ApplyModeState(const ModeState& state) {
  btnMeshActions->setEnabled(state.scanActionsEnabled);
  btnMatching->setEnabled(state.matchingEnabled);
  btnMeasuring->setEnabled(state.measuringEnabled);
  // Import goes with matching and not with the scan flag, so it is also visible in layout 27,
  // where the mesh button is disabled.
  scanActions[ScanImport]->setVisible(state.matchingEnabled);
  for (ScanEntry entry : {ScanSurgicalGuide, ScanCreateModel, ScanCreateTray})
    scanActions[entry]->setVisible(state.guideEntriesVisible);
  scanActions[ScanCut]->setVisible(state.cutScanVisible);
  boneAnalysisAction->setVisible(state.teethAndBoneVisible);
  teethNameAction->setVisible(state.teethAndBoneVisible);
  toothLibraryAction->setVisible(state.toothLibraryVisible);
  sectionalViewAction->setVisible(true);
  thinSlabAction_->setVisible(state.cprModeVisible);
}

void TVLViewerToolbar::UpdateModeActions() {
  auto* window = qobject_cast<TfrmMainForm*>(mainWindow);
  // The layout manager is made at the window's first show. Until then the actions keep their
  // present state, so this has to be called again once the layouts exist.
  if (!window || !window->tLayoutManager) return;
  const TItem3DCollection* items = window->GetItem3DCollection();
  // A window without a collection counts as a plan without objects: both flags are false, which
  // hides the guide, teeth and bone entries.
  const bool hasImplant = items && items->CountItems(33, true) > 0;
  const bool hasImplantObject = items && items->CountItems(8, false) > 0;
  ApplyModeState(ModeStateFor(window->tLayoutManager->GetLayoutType(), hasImplant, hasImplantObject));
}

// ---- CAD entries ----

void TVLViewerToolbar::ConnectCadEntries() {
  // The window's layouts exist only after its first show: looked up when an entry is chosen.
  const auto layout = [this](int type) {
    auto* window = qobject_cast<TfrmMainForm*>(mainWindow);
    if (window && window->tLayoutManager) window->tLayoutManager->SetLayoutType(type);
  };
  // The slots copy the helper, since the local one is gone by the time an entry is chosen. The
  // copy holds just the toolbar pointer, and the connection ends with the toolbar.
  connect(cadActions[0], &QAction::triggered, this, [layout] { layout(_CAD_PROJECT_SETUP); });
  connect(cadActions[1], &QAction::triggered, this, [layout] { layout(_CAD_RECONSTRUCTION_SETUP); });
  connect(cadActions[2], &QAction::triggered, this, [this] {
    if (auto* window = qobject_cast<TfrmMainForm*>(mainWindow)) window->StartReconstructionWizard();
  });
  connect(cadActions[3], &QAction::triggered, this, [this] {
    if (auto* window = qobject_cast<TfrmMainForm*>(mainWindow)) window->StartBoneSegmentation();
  });
  connect(cadActions[4], &QAction::triggered, this, [this] {
    if (auto* window = qobject_cast<TfrmMainForm*>(mainWindow)) window->StartToothSegmentation();
  });
}

// ---- version ----

QString TVLViewerToolbar::ReadBuildText(const QString& folder, bool* fromVersionFile) {
  const QString version = folder + QStringLiteral("/version.txt");
  // Existence decides, not readability: a version.txt that can't be opened still sets the flag and
  // gives "unknown", without falling back to counter.txt.
  const bool fromVersion = QFile::exists(version);
  if (fromVersionFile) *fromVersionFile = fromVersion;
  return ReadWholeText(fromVersion ? version : folder + QStringLiteral("/counter.txt"));
}

// A version file holds the complete text, a counter file just the last part: "1234" from
// counter.txt becomes "v.5.0.1234", and a missing counter file gives "v.5.0.unknown".
QString TVLViewerToolbar::VersionLabelText(const QString& buildText, bool fromVersionFile) {
  return fromVersionFile ? buildText : QStringLiteral("v.5.0.") + buildText;
}

// ---- window ----

void TVLViewerToolbar::BuildWindowButtons() {
  logoLabel_ = new QLabel(this);
  logoLabel_->setObjectName("vlLogoLabelRight");
  logoLabel_->setMinimumSize(90, 30);
  logoLabel_->setContentsMargins(0, 0, 0, 0);
  logoLabel_->installEventFilter(this);
  // The window buttons sit over the logo and show only while the pointer is on it.
  windowCommandsPnl = new QWidget(logoLabel_);
  windowCommandsPnl->setObjectName("windowCommandsPnl");
  // The panel covers the logo exactly: three buttons of 30 pixels fill its 90 without margins or
  // spacing. As a child of the logo it does not cause a Leave on the logo when the pointer moves
  // onto a button, so the buttons stay up.
  windowCommandsPnl->setGeometry(0, 0, 90, 30);
  auto* row = new QHBoxLayout(windowCommandsPnl);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const auto button = [this, row](const char* name) {
    auto* b = new TVLButton(windowCommandsPnl);
    b->setObjectName(name);
    b->setFixedSize(30, 30);
    row->addWidget(b);
    return b;
  };
  minimizeBtn = button("minimizeBtn");
  restoreBtn = button("restoreBtn");
  closeWindowBtn = button("closeWindowBtn");
  windowCommandsPnl->hide();
  if (mainWindow) {
    connect(minimizeBtn, &QToolButton::clicked, mainWindow, &QWidget::showMinimized);
    connect(closeWindowBtn, &QToolButton::clicked, mainWindow, &QWidget::close);
  }
  // Connected even without a main window, because switchWindowStates checks for one itself.
  connect(restoreBtn, &QToolButton::clicked, this, &TVLViewerToolbar::switchWindowStates);
}

void TVLViewerToolbar::WatchMenus() {
  // All five menus must exist by now, as none is checked for null. Their Show events then reach
  // eventFilter, which places them.
  for (QMenu* menu : {moreMenu_.get(), scanMenu, extrasMenu, sectionalMenu, cadMenu}) menu->installEventFilter(this);
}

bool TVLViewerToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == logoLabel_) {
    if (event->type() == QEvent::Enter) showWindowButtons();
    if (event->type() == QEvent::Leave) hideWindowButtons();
    // The event is passed on, so the logo still handles its own Enter and Leave.
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() != QEvent::Show) return QWidget::eventFilter(watched, event);
  // A menu opens with its top-left corner at its button's bottom-left corner; the submenus of
  // Extras open just right of it, at their own height.
  for (QToolButton* button : {btnMore, btnMeshActions, btnExpert}) {
    if (watched == button->menu()) {
      // Qt has already chosen a position when Show arrives, and this replaces it. A button 30 high
      // with its top-left corner at (100, 40) on the screen opens its menu at (100, 70). Returning
      // true keeps the event from the menu.
      button->menu()->move(button->mapToGlobal(QPoint(0, button->height())));
      return true;
    }
  }
  for (QMenu* menu : {sectionalMenu, cadMenu}) {
    if (watched == menu) {
      // right() is the last column inside the rectangle: Extras at x 200 and 180 wide ends at 379,
      // so the submenu starts at 384.
      menu->move(extrasMenu->geometry().right() + 5, menu->y());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TVLViewerToolbar::showWindowButtons() { windowCommandsPnl->show(); }

void TVLViewerToolbar::hideWindowButtons() { windowCommandsPnl->hide(); }

void TVLViewerToolbar::SetNormalGeometry(const QRect& rect) {
  normalGeometry = rect;
  // A new rectangle has not been moved yet, so the next switch to windowed lowers its top once.
  normalGeometryPlaced = false;
}

void TVLViewerToolbar::switchWindowStates() {
  if (!mainWindow) return;
  mainWindow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // 16777215 is Qt's largest widget size, meaning no limit. With old limits left in place the
  // window could not take the size of the state it switches to.
  mainWindow->setMaximumSize(16777215, 16777215);
  mainWindow->setMinimumSize(0, 0);
  // The direction comes from this flag and not from the window's own state, so the flag must match
  // the window before the first switch.
  const bool wasMaximised = maximised;
  maximised = !maximised;
  if (wasMaximised) {
    mainWindow->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint |
                               Qt::WindowCloseButtonHint);
    mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMaximized);
    // Changing the window flags hides a window, so it has to be shown again in both branches.
    mainWindow->show();
    mainWindow->repaint();
    // The rectangle the main window gave starts below the system's top bar; moving it on every
    // switch would walk the window down the screen, so only that first rectangle moves.
    if (!normalGeometry.isValid()) {
      // No rectangle was ever given: the geometry the window has now serves, and it is not
      // shifted.
      normalGeometry = mainWindow->geometry();
      normalGeometryPlaced = true;
    }
    if (!normalGeometryPlaced) {
      // setTop leaves the bottom edge where it is: a top of 0 and a height of 768 become 50 and
      // 718.
      normalGeometry.setTop(normalGeometry.top() + 50);
      normalGeometryPlaced = true;
    }
    mainWindow->setGeometry(normalGeometry);
    mainWindow->show();
    mainWindow->repaint();
    SetRestorePicture(restoreBtn, QStringLiteral("button-middle_maximize.png"));
    WriteSettingInt("MainForm", "GeometryFull", 0);
  } else {
    // Read before the flags and state change, while this is still the windowed rectangle. Marked
    // as placed, it comes back without a shift.
    normalGeometry = mainWindow->geometry();
    normalGeometryPlaced = true;
    mainWindow->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    mainWindow->setWindowState(mainWindow->windowState() | Qt::WindowMaximized);
    mainWindow->show();
    mainWindow->repaint();
    WriteSettingInt("MainForm", "GeometryFull", 1);
    mainWindow->show();
    mainWindow->repaint();
    SetRestorePicture(restoreBtn, QStringLiteral("button-middle_smaller.png"));
  }
}

// ---- language and help ----

void TVLViewerToolbar::changeLanguageSelected() {
  // One chooser at a time: an open one is closed (and destroyed with its frame) first.
  if (languageChooser) {
    TLanguageViewer* open = languageChooser;
    // Cleared before the close, so that a chooserClosed sent meanwhile finds no chooser here. The
    // handler below clears the member whichever chooser sends the signal.
    languageChooser = nullptr;
    open->close();
  }
  languageChooser = new TLanguageViewer(mainWindow);
  connect(languageChooser.data(), &TLanguageViewer::chooserClosed, this, [this] { languageChooser = nullptr; });
  languageChooser->ShowToolBox(240, 250, -1, -1);
  languageChooser->move(200, 200);
}

void TVLViewerToolbar::vlHelpClicked() {
  QString link = QLatin1String(kDefaultHelpLink);
  const QString folder = ApplicationFolder();
  if (!folder.isEmpty()) {
    // The file name is appended without a separator, so the folder has to end in one. A missing
    // file or key keeps the default link.
    const QSettings options(folder + QStringLiteral("options.ini"), QSettings::IniFormat);
    link = options.value(QStringLiteral("MainHelpLink"), link).toString();
  }
  QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
