#include "TVLViewerToolbar.h"

#include "GlobalSettings.h"
#include "MenuActions.h"
#include "TVLButton.h"

#include <QAction>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TVLViewerToolbar::TVLViewerToolbar(QWidget* parent, int /*flag*/) : QWidget(parent) {
  setObjectName("viewerToolbar");
  thinSlabAction_ = new QAction(tr("Thin Slab"), this);
  thinSlabAction_->setObjectName("thinSlabAction");
  thinSlabAction_->setCheckable(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kWidgetCount; ++i) {
    auto* widget = new QWidget(this);
    widget->setObjectName(QString("viewerToolbarWidget%1").arg(i));
    widgets_.push_back(widget);
  }
  const auto button = [this, layout](const char* name, const QString& text) {
    auto* b = new TVLButton(this);
    b->setObjectName(name);
    b->SetText(text, Qt::ToolButtonTextUnderIcon);
    layout->addWidget(b);
    return b;
  };
  mainWindow = parent;
  setObjectName("mainVLToolbar");
  logoLabelLeft_ = new QLabel(this);
  logoLabelLeft_->setObjectName("vlLogoLabelLeft");
  layout->addWidget(logoLabelLeft_);
  btnGroups = button("btnGroups", tr("Groups"));
  btnAntagonist = button("btnAntagonist", tr("Antagonist"));
  btnAntagonist->hide();
  btnExpert = button("btnExpert", tr("Extras"));
  btnMatching = button("btnMatching", tr("Matching"));
  btnMeasuring = button("btnMeasuring", tr("Ruler"));
  btnMeshActions = button("btnMeshActions", tr("Scan Actions"));
  BuildMoreMenu(layout);
  btnSave = button("btnSave", tr("Save"));
  btnClose = button("btnClose", tr("Close"));
  BuildScanMenu();
  BuildExtrasMenu();
  ConnectCadEntries();
  layout->addStretch(1);
  versionLabel = new QLabel(this);
  versionLabel->setObjectName("versionLabel");
  versionLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: transparent; }"));
  bool fromVersionFile = false;
  versionText = ReadBuildText(QCoreApplication::applicationDirPath(), &fromVersionFile);
  versionLabel->setText(VersionLabelText(versionText, fromVersionFile));
  layout->addWidget(versionLabel);
  BuildWindowButtons();
  layout->addWidget(logoLabel_);
  WatchMenus();
  // The flat buttons are light on transparent: the bar itself is the dark ground behind them.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#mainVLToolbar { background-color: black; }"));
  DressButtons();
  DressMenus();
  // The fixed-width menus keep their widths; a text our fonts draw wider is shortened, whole in
  // its tool tip.  The window sets its fonts later, so the texts are measured again on showing.
  for (QMenu* menu : {moreMenu_.get(), scanMenu}) {
    ElideMenuTexts(menu);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { ElideMenuTexts(menu); });
  }
}

TVLViewerToolbar::~TVLViewerToolbar() = default;

void TVLViewerToolbar::BuildMoreMenu(QHBoxLayout* layout) {
  auto* more = new TVLButton(this);
  btnMore = more;
  btnMore->setObjectName("btnMore");
  more->SetText(tr("More"), Qt::ToolButtonTextUnderIcon);
  btnMore->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(btnMore);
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
  sectionalMenu = new QMenu(extrasMenu);
  sectionalMenu->setObjectName("sectionalMenu");
  sectionalViewAction = extrasMenu->addAction(tr("Sectional View"));
  sectionalViewAction->setMenu(sectionalMenu);
  toothLibraryAction = extrasMenu->addAction(tr("Tooth Library"));
  cadMenu = new QMenu(extrasMenu);
  cadMenu->setObjectName("cadMenu");
  cadAction = extrasMenu->addAction(tr("CAD"));
  cadAction->setMenu(cadMenu);
  cadAction->setVisible(ReadSettingInt("Custom", "CAD_MODULE", 0) != 0);
  thinSlabAction_->setText(tr("CPR mode"));
  sectionalMenu->addAction(thinSlabAction_);
  freeModeAction = sectionalMenu->addAction(tr("Free mode"));
  freeModeAction->setCheckable(true);
  cadActions[0] = cadMenu->addAction(tr("Project Setup"));
  cadActions[1] = cadMenu->addAction(tr("Reconstruction Setup"));
  cadActions[2] = cadMenu->addAction(tr("Active Reconstruction"));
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

QWidget* TVLViewerToolbar::GetWidget(int index) const {
  return index >= 0 && index < int(widgets_.size()) ? widgets_[size_t(index)] : nullptr;
}

void TVLViewerToolbar::SetArea(const QRect& area) {
  area_ = area;
  setGeometry(area);
}
