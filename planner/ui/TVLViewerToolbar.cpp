/*
 * Builds the planner's top bar in code: a growing left area with label, logo, version, menu row
 * and mode buttons, a centre with More, Save and Close, and a logo area. The constructor makes the
 * mode buttons before the menus that hang on them, and sets the final widths last. The actions are
 * kept as members, so they can be reached after the menus are built. The project label goes
 * through TVLMainToolbar's static functions into the same file that the constructor reads.
 */
#include "TVLViewerToolbar.h"

#include "GlobalSettings.h"
#include "MenuActions.h"
#include "TVLButton.h"
#include "TVLMainToolbar.h"

#include <QAction>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TVLViewerToolbar::TVLViewerToolbar(QWidget* parent, int /*flag*/) : QWidget(parent) {
  setObjectName("viewerToolbar");
  thinSlabAction_ = new QAction(tr("Thin Slab"), this);
  thinSlabAction_->setObjectName("thinSlabAction");
  thinSlabAction_->setCheckable(true);
  for (int i = 0; i < kWidgetCount; ++i) {
    auto* widget = new QWidget(this);
    widget->setObjectName(QString("viewerToolbarWidget%1").arg(i));
    widgets_.push_back(widget);
  }
  mainWindow = parent;
  // This name replaces the one set above, and the style sheet below selects the bar by it;
  // changing one alone loses the black background.
  setObjectName("mainVLToolbar");

  // Three areas side by side: the left one grows with the strip (project label, logo and version,
  // then the six mode buttons at its right end), the centre and the logo area keep their widths.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  leftToolbarWidget = new QWidget(this);
  leftToolbarWidget->setObjectName("leftToolbarWidget");
  leftToolbarWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  leftToolbarWidget->setMinimumWidth(300);
  centralToolbarWidget = new QWidget(this);
  centralToolbarWidget->setObjectName("centralToolbarWidget");
  rightToolbarWidget = new QWidget(this);
  rightToolbarWidget->setObjectName("rightToolbarWidget");
  layout->addWidget(leftToolbarWidget);
  layout->addSpacing(5);
  layout->addWidget(centralToolbarWidget);
  layout->addSpacing(10);
  layout->addWidget(rightToolbarWidget);

  auto* left = new QHBoxLayout(leftToolbarWidget);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  auto* title = new QVBoxLayout();
  title->setSpacing(0);
  title->setContentsMargins(3, 0, 0, 10);
  patientLabel = new QLabel(leftToolbarWidget);
  patientLabel->setObjectName("patientLabel");
  patientLabel->setStyleSheet(QStringLiteral("color: #a0a0a0; background: transparent;"));
  title->addWidget(patientLabel);
  title->addStretch(1);
  auto* logoRow = new QHBoxLayout();
  logoRow->setSpacing(0);
  logoRow->setContentsMargins(7, 0, 0, 0);
  logoLabelLeft_ = new QLabel(leftToolbarWidget);
  logoLabelLeft_->setObjectName("vlLogoLabelLeft");
  logoLabelLeft_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  logoRow->addWidget(logoLabelLeft_);
  versionLabel = new QLabel(leftToolbarWidget);
  versionLabel->setObjectName("versionLabel");
  versionLabel->setStyleSheet(QStringLiteral("QLabel { color: #a0a0a0; background-color: transparent; margin-bottom: 2px; }"));
  versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  versionLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
  bool fromVersionFile = false;
  versionText = ReadBuildText(QCoreApplication::applicationDirPath(), &fromVersionFile);
  versionLabel->setText(VersionLabelText(versionText, fromVersionFile));
  logoRow->addWidget(versionLabel);
  title->addLayout(logoRow);
  left->addLayout(title);
  // The label's own margin of 7 plus the column's 3 starts the text 10 pixels from the edge, level
  // with the logo row's 3 + 7.
  TVLMainToolbar::PlaceProjectLabel(patientLabel);
  menuRow_ = new QMenuBar(leftToolbarWidget);
  menuRow_->setObjectName("menuRow");
  // Keeps the menu bar inside this widget on platforms that would move it to the system's global
  // menu bar.
  menuRow_->setNativeMenuBar(false);
  menuRow_->setAttribute(Qt::WA_StyledBackground);
  menuRow_->setStyleSheet(QStringLiteral(
      "QMenuBar { background: transparent; color: white; font-family: \"Segoe UI Semibold\"; }"
      "QMenuBar::item { background: transparent; padding: 4px 10px; }"
      "QMenuBar::item:selected, QMenuBar::item:pressed { background-color: #282828; color: #ff8c3c; }"
      "QMenuBar::item:disabled { color: gray; }"));
  left->addSpacing(30);
  left->addWidget(menuRow_, 0, Qt::AlignVCenter);
  left->addStretch(1);

  auto* modeRow = new QHBoxLayout();
  modeRow->setSpacing(5);
  modeRow->setContentsMargins(0, 0, 15, 0);
  left->addLayout(modeRow);
  const auto button = [](QHBoxLayout* row, QWidget* area, const char* name, const QString& text) {
    auto* b = new TVLButton(area);
    b->setObjectName(name);
    b->SetText(text, Qt::ToolButtonTextUnderIcon);
    row->addWidget(b);
    return b;
  };
  btnGroups = button(modeRow, leftToolbarWidget, "btnGroups", tr("Groups"));
  btnAntagonist = button(modeRow, leftToolbarWidget, "btnAntagonist", tr("Antagonist"));
  // A hidden widget takes no room in a box layout, so the row closes up as if the button were not
  // there, while the pointer stays valid.
  btnAntagonist->hide();
  btnExpert = button(modeRow, leftToolbarWidget, "btnExpert", tr("Extras"));
  btnMatching = button(modeRow, leftToolbarWidget, "btnMatching", tr("Matching"));
  btnMeasuring = button(modeRow, leftToolbarWidget, "btnMeasuring", tr("Ruler"));
  btnMeshActions = button(modeRow, leftToolbarWidget, "btnMeshActions", tr("Scan Actions"));

  auto* centreRow = new QHBoxLayout(centralToolbarWidget);
  centreRow->setSpacing(5);
  centreRow->setContentsMargins(15, 0, 15, 0);
  // Called before Save and Close are added, because it appends its own button to the row; the
  // order of the calls is the order in the bar.
  BuildMoreMenu(centreRow);
  btnSave = button(centreRow, centralToolbarWidget, "btnSave", tr("Save"));
  btnClose = button(centreRow, centralToolbarWidget, "btnClose", tr("Close"));
  // The scan and extras menus take btnMeshActions and btnExpert as parents, so both buttons must
  // exist by now.
  BuildScanMenu();
  BuildExtrasMenu();
  ConnectCadEntries();

  auto* rightRow = new QHBoxLayout(rightToolbarWidget);
  rightRow->setContentsMargins(0, 0, 0, 0);
  BuildWindowButtons();
  // logoLabel_ has to exist by this line; it is added here and its minimum width is read below.
  rightRow->addWidget(logoLabel_);
  WatchMenus();
  // The flat buttons are light on transparent: the bar itself is the dark ground behind them.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#mainVLToolbar { background-color: black; }"));
  DressButtons();
  DressMenus();
  // Three buttons at the kit's flat width with their margins; never narrower than the form's 250.
  const int centreWidth = 3 * btnSave->minimumWidth() + 2 * centreRow->spacing() + 30;
  centralToolbarWidget->setFixedWidth(std::max(250, centreWidth));
  rightToolbarWidget->setFixedWidth(std::max(88, logoLabel_->minimumWidth()));
  // The project chosen before the planner opened (the study browser keeps it there).
  patientLabel->setText(TVLMainToolbar::StoredProjectLabel(QString()));
  // The menus' widths were chosen for a narrower face than ours: each grows to its whole texts.
  for (QMenu* menu : {moreMenu_.get(), scanMenu, extrasMenu, sectionalMenu, cadMenu, guideToolsMenu}) FitMenuWidth(menu);
}

// The empty folder stands for the per-user data folder, the one the constructor reads, so a bar
// built later starts with this text. The label shows the text even if the write fails.
void TVLViewerToolbar::SetProjectLabel(const QString& text) {
  TVLMainToolbar::StoreProjectLabel(QString(), text);
  patientLabel->setText(text);
}

QString TVLViewerToolbar::GetProjectLabel() const { return patientLabel->text(); }

TVLViewerToolbar::~TVLViewerToolbar() = default;

void TVLViewerToolbar::BuildMoreMenu(QHBoxLayout* layout) {
  auto* more = new TVLButton(this);
  btnMore = more;
  btnMore->setObjectName("btnMore");
  more->SetText(tr("More"), Qt::ToolButtonTextUnderIcon);
  btnMore->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(btnMore);
  // Made without a parent and owned by the unique_ptr alone. QToolButton::setMenu does not take
  // ownership, so a plain pointer here would leak the menu.
  moreMenu_ = std::make_unique<QMenu>();
  moreMenu_->setObjectName("moreMenu");
  // A separator after every entry, as the bar's other menus are not.
  const auto entry = [this](const QString& text) {
    QAction* action = moreMenu_->addAction(text);
    moreMenu_->addSeparator();
    return action;
  };
  languageAction = entry(tr("Language"));
  screenshotAction = entry(tr("Screenshot"));
  backgroundColourAction = entry(tr("Background colour"));
  settingsAction = entry(tr("Settings"));
  helpAction = entry(tr("Tarvelonix.Help"));
  infoAction = entry(tr("Info"));
  moreMenu_->setFixedWidth(145);
  btnMore->setMenu(moreMenu_.get());
  connect(languageAction, &QAction::triggered, this, &TVLViewerToolbar::changeLanguageSelected);
  connect(helpAction, &QAction::triggered, this, &TVLViewerToolbar::vlHelpClicked);
  connect(infoAction, &QAction::triggered, this, &TVLViewerToolbar::aboutClicked);
}

void TVLViewerToolbar::BuildScanMenu() {
  scanMenu = new QMenu(btnMeshActions);
  scanMenu->setObjectName("scanMenu");
  // The position in this table is the index into scanActions, so it has to agree with constants
  // such as ScanCreateModel. QT_TR_NOOP only marks the texts for extraction; tr in the loop
  // translates them.
  const char* const texts[kScanEntryCount] = {QT_TR_NOOP("Import scans"),         QT_TR_NOOP("Generate STL from DICOM"),
                                              QT_TR_NOOP("Create Surgical Guide"), QT_TR_NOOP("Cut Scan"),
                                              QT_TR_NOOP("Create Model"),          QT_TR_NOOP("Create Tray")};
  for (int i = 0; i < kScanEntryCount; ++i) scanActions[i] = scanMenu->addAction(tr(texts[i]));
  scanActions[ScanCreateModel]->setEnabled(false);
  scanMenu->setFixedWidth(190);
  scanMenu->setContentsMargins(0, 0, 0, 0);
  btnMeshActions->setMenu(scanMenu);
  btnMeshActions->setPopupMode(QToolButton::InstantPopup);
}

void TVLViewerToolbar::BuildExtrasMenu() {
  extrasMenu = new QMenu(btnExpert);
  extrasMenu->setObjectName("extrasMenu");
  viewingOptionsAction = extrasMenu->addAction(tr("Viewing Options"));
  boneAnalysisAction = extrasMenu->addAction(tr("Bone Analysis"));
  boneAnalysisAction->setCheckable(true);
  teethNameAction = extrasMenu->addAction(tr("Assign Teeth # \nfor implants"));
  // The submenus are children of extrasMenu, itself a child of btnExpert, so they are deleted with
  // the button; setMenu alone would not tie their lifetimes.
  sectionalMenu = new QMenu(extrasMenu);
  sectionalMenu->setObjectName("sectionalMenu");
  sectionalViewAction = extrasMenu->addAction(tr("Sectional View"));
  sectionalViewAction->setMenu(sectionalMenu);
  toothLibraryAction = extrasMenu->addAction(tr("Tooth Library"));
  cadMenu = new QMenu(extrasMenu);
  cadMenu->setObjectName("cadMenu");
  cadAction = extrasMenu->addAction(tr("CAD"));
  cadAction->setMenu(cadMenu);
  // Read while building, with 0 and so hidden as the default. The submenu and its actions are made
  // in either case, so the cadActions pointers are set whatever the setting says.
  cadAction->setVisible(ReadSettingInt("Custom", "CAD_MODULE", 0) != 0);
  // Relabels the action the constructor made and puts that same object in the menu, so its checked
  // state and connections stay. It must exist before this method runs.
  thinSlabAction_->setText(tr("CPR mode"));
  sectionalMenu->addAction(thinSlabAction_);
  freeModeAction = sectionalMenu->addAction(tr("Free mode"));
  freeModeAction->setCheckable(true);
  cadActions[0] = cadMenu->addAction(tr("Project Setup"));
  cadActions[1] = cadMenu->addAction(tr("Reconstruction Setup"));
  cadActions[2] = cadMenu->addAction(tr("Active Reconstruction"));
  cadActions[3] = cadMenu->addAction(tr("Bone Segmentation"));
  cadActions[4] = cadMenu->addAction(tr("Tooth Segmentation"));
  // The main toolbar, whose Tools menu holds the exchange, is hidden in this window.
  guideToolsMenu = new QMenu(extrasMenu);
  guideToolsMenu->setObjectName("guideToolsMenu");
  guideToolsAction = extrasMenu->addAction(tr("Guide Tools"));
  guideToolsAction->setMenu(guideToolsMenu);
  exportGuideToolsAction = guideToolsMenu->addAction(tr("Export Guide Tools..."));
  importGuideToolsAction = guideToolsMenu->addAction(tr("Import Guide Tools..."));
  for (QMenu* menu : {extrasMenu, sectionalMenu, cadMenu, guideToolsMenu}) {
    menu->setFixedWidth(190);
    menu->setContentsMargins(0, 0, 0, 0);
  }
  btnExpert->setMenu(extrasMenu);
  btnExpert->setPopupMode(QToolButton::InstantPopup);
}

// Valid indices run from 0 to one less than the number of widgets; a negative or larger one gives
// null instead of reading outside the vector.
QWidget* TVLViewerToolbar::GetWidget(int index) const {
  return index >= 0 && index < int(widgets_.size()) ? widgets_[size_t(index)] : nullptr;
}

// The rectangle is in the parent's coordinates, as setGeometry takes it. A later move by other
// means does not by itself update area_.
void TVLViewerToolbar::SetArea(const QRect& area) {
  area_ = area;
  setGeometry(area);
}
