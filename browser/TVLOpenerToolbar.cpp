/*
 * Builds the study browser's top bar on a shared form and gives the form's buttons their roles.
 * The constructor first sets the file-picking and loader hooks, then settles the version text,
 * then runs three setup steps: pictures and captions, menus, window controls. SetUpBrowserButtons
 * and SetUpOpenButtons run later and give some of the same buttons new pictures, captions and
 * slots. Menus come from NewMenu, which makes this object their event filter, so eventFilter can
 * place each one as it shows. The menu pointers are members, shared by setup, placement and the
 * code that fills the menus.
 */
#include "TVLOpenerToolbar.h"

#include "BuildStamp.h"
#include "KelmoOpen.h"
#include "MenuActions.h"
#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "TLanguageWidget.h"
#include "TLoader.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TextFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace {

// The name is appended without a separator, so the resource folder must already end in one. Names
// may include a subfolder, such as "18px/create-tray18px.png".
QString ToolbarImage(const QString& name) { return ResourceVLFolder() + name; }

// A free function because the base class needs the folder before parentWindow is set, so Browser()
// cannot be used yet. A null parent or another kind of widget gives an empty folder.
QString DataFolderOf(QWidget* parent) {
  const auto* browser = qobject_cast<KelmoOpen*>(parent);
  return browser ? browser->ApplicationFolder() : QString();
}

// The toolbar style of the bar's buttons: transparent, dark grey under the pointer.
void FlatButton(TVLButton* button, const QString& hover) {
  // The width is fitted last, from the caption the button has at that moment. Callers therefore
  // set the text before calling this, or fit the width again afterwards.
  TVLButton::ApplyFlatStyle(button, QStringLiteral("transparent"), hover);
  // A disabled button shows its grey text and picture, without the kit's dark cover.
  button->noDisabledCover = true;
  // The flat style's width is too narrow for the longer captions in the system's face.
  vl::kit::FitButtonWidth(button);
}

// The menu opens from the button at once.  Its fixed width was chosen for a narrower face than
// ours: it grows to its whole texts.
void AttachMenu(QToolButton* button, QMenu* menu) {
  if (menu == nullptr) return;
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  // The fit measures the entries present now, which is why BuildMenus adds the entries and sets
  // the fixed width before it attaches a menu.
  FitMenuWidth(menu);
}

}  // namespace

TVLOpenerToolbar::TVLOpenerToolbar(QWidget* parent, Qt::WindowFlags flags)
    : TVLMainToolbar(parent, DataFolderOf(parent), flags), parentWindow(parent) {
  // Both hooks get their defaults before anything can reach the slots that call them; calling an
  // empty std::function would throw.
  openFileName = [](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
  };
  runLoader = [](TLoader& loader) { loader.Run(); };

  ui.leftToolbarWidget->setStyleSheet(QStringLiteral("background-color: black;"));
  ui.centralToolbarWidget->setStyleSheet(QStringLiteral("background-color: black;"));

  const QString programFolder = QCoreApplication::applicationDirPath();
  // The stamp is written before the version is read. When there is no version file and the folder
  // is writable, the label then shows this build's stamp and not an older one.
  vl::browser::WriteBuildStamp(programFolder, __DATE__, __TIME__);
  const vl::browser::VersionText version = vl::browser::ReadVersionText(programFolder);
  versionText = version.text;
  versionFromFile = version.fromVersionFile;
  ui.versionLabel->setText(version.Label());

  // BuildMenus must follow SetUpButtons: it replaces the Extras caption set there and attaches
  // menus to buttons that are already styled.
  SetUpButtons();
  BuildMenus();
  SetUpWindowControls();
}

// The other menus each have a button or another menu as parent and are deleted with it.
TVLOpenerToolbar::~TVLOpenerToolbar() { delete moreMenu; }

void TVLOpenerToolbar::SetUpButtons() {
  // Fills the first four picture slots with one image and the fifth with its "_off" partner:
  // "expert" gives expert.png four times and expert_off.png once. Both files have to exist for
  // each name passed here.
  const auto pictures = [](TVLButton* button, const QString& image) {
    const QString on = ToolbarImage(image + ".png");
    button->SetIcons(on, on, on, on, ToolbarImage(image + "_off.png"));
  };
  ui.btnGroups->SetIcon(ToolbarImage("gruppen.png"), false);
  ui.btnGroups->SetText(tr("Groups"), Qt::ToolButtonTextUnderIcon);
  ui.btnAntagonist->SetIcon(ToolbarImage("antagonist.png"), false);
  ui.btnAntagonist->hide();
  ui.btnAntagonist->SetText(tr("Antagonist"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnExpert, "expert");
  ui.btnExpert->SetText(tr("Extras"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnMatching, "meshs");
  ui.btnMatching->SetText(tr("Matching"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnMeasuring, "lineal");
  ui.btnMeasuring->SetText(tr("Ruler"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnMeshActions, "scan-aktionen");
  ui.btnMeshActions->SetText(tr("Scan Actions"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnMore, "more");
  ui.btnMore->SetText(tr("More"), Qt::ToolButtonTextUnderIcon);
  pictures(ui.btnSave, "speichern");
  ui.btnSave->SetText(tr("Save"), Qt::ToolButtonTextUnderIcon);
  ui.btnClose->SetIcon(ToolbarImage("schliessen.png"), false);
  ui.btnClose->SetText(tr("Close"), Qt::ToolButtonTextUnderIcon);

  ui.vlLogoLabelLeft->setPixmap(QPixmap(ToolbarImage("Logo-Tarvelonix-Korvandelstrom.png")));
  ui.vlLogoLabelRight->setPixmap(QPixmap(ToolbarImage("Logo-Korvandelstrom.png")));
  ui.vlLogoLabelLeft->setText(QString());
  ui.vlLogoLabelRight->setText(QString());

  // Runs after all the captions are set, because FlatButton derives each width from the text.
  for (TVLButton* button : {ui.btnGroups, ui.btnAntagonist, ui.btnExpert, ui.btnMatching, ui.btnMeasuring,
                            ui.btnMeshActions, ui.btnMore, ui.btnSave, ui.btnClose})
    FlatButton(button, QStringLiteral("#646464"));
}

QString TVLOpenerToolbar::MenuStyleSheet() {
  // One sheet serves the five menus of BuildMenus and the two of SetUpOpenButtons, so a change
  // here reaches them all. Rule order matters: "item:selected" comes after "item:checked" with
  // equal weight, so a checked entry under the pointer turns white instead of orange. The
  // "disabled:selected" rule is more specific and keeps a disabled entry grey.
  return QStringLiteral(
      "QMenu { color: white; background: transparent; width: 150px; margin: 0px; padding: 0px; border: none; "
      "position: relative; top: 10px; border-top: 1px solid transparent; }"
      "QLabel { color: white; background: #464646; position: relative; left: -1; }"
      "QLabel:hover { color: white; background: #282828; position: relative; left: -1; }"
      "QLabel:disabled { color: gray; background: #464646; position: relative; left: -1; }"
      "QMenu::item { background: #464646; height: 44px; width: 190px; padding-left: 35px; }"
      "QMenu::item:disabled, QMenu::item:disabled:selected { background: #464646; height: 44px; width: 190px; "
      "padding-left: 35px; color: gray; }"
      "QMenu::icon { padding: 10px; background: transparent; }"
      "QMenu::icon:disabled { padding: 10px; background: #464646; color: #464646; }"
      "QMenu::separator { background: #464646; width: 150px; height: 5px; margin-left: -15px; }"
      "QMenu::icon:checked { height: 44px; color: #ff8c3c; width: 190px; background: #282828; padding-left: 5px; }"
      "QMenu::item:checked { height: 44px; color: #ff8c3c; width: 190px; background: #282828; padding-left: 35px; "
      "border: 0px solid #ff8c3c; }"
      "QMenu::item:selected { height: 44px; color: white; width: 190px; background: #282828; padding-left: 35px; }");
}

QIcon TVLOpenerToolbar::MakeGreyedIcon(const QString& imageFile) {
  QIcon icon(imageFile);
  QPixmap greyed(imageFile);
  // A picture that cannot be loaded cannot be painted on either; the icon then goes back without a
  // special disabled picture.
  if (!greyed.isNull()) {
    QPainter painter(&greyed);
    // Alpha 128 of 255 mixes about half grey into each pixel: white (255) becomes about 179 and
    // black about 52. Transparent areas are covered too.
    painter.setBrush(QColor(104, 104, 104, 128));
    painter.drawRect(greyed.rect());
    // The painter has to release the pixmap before the icon takes its copy.
    painter.end();
    icon.addPixmap(greyed, QIcon::Disabled, QIcon::Off);
  }
  return icon;
}

QMenu* TVLOpenerToolbar::NewMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // The style sheet makes the menu's own background transparent. These attributes and the
  // frameless flag let whatever lies behind show through there, in place of a system panel with a
  // frame.
  menu->setAttribute(Qt::WA_NoSystemBackground);
  menu->setAttribute(Qt::WA_TranslucentBackground);
  menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
  menu->setAutoFillBackground(true);
  // Without this filter eventFilter would not see the menu show, and the menu would stay where Qt
  // puts it.
  menu->installEventFilter(this);
  return menu;
}

void TVLOpenerToolbar::BuildMenus() {
  // Parents here decide ownership, not where a menu opens: trayMenu belongs to extrasMenu, yet it
  // is the menu the Extras button opens.
  moreMenu = NewMenu(nullptr);
  scanActionsMenu = NewMenu(ui.btnMeshActions);
  extrasMenu = NewMenu(ui.btnExpert);
  sectionalViewMenu = NewMenu(extrasMenu);
  trayMenu = NewMenu(extrasMenu);
  moreMenu->setObjectName(QStringLiteral("moreMenu"));
  trayMenu->setObjectName(QStringLiteral("trayMenu"));

  // A grey strip over the first entry of four menus, as a disabled entry.
  QMenu* const stripped[] = {scanActionsMenu, moreMenu, extrasMenu, trayMenu};
  // Runs before any entry is added, so each strip ends up on top. Index i means the same menu in
  // stripped, menuTopStrips and menuTopStripActions.
  for (size_t i = 0; i < menuTopStrips.size(); ++i) {
    auto* strip = new QWidget(this);
    strip->setStyleSheet(
        QStringLiteral("QWidget { background-color: #464646; border-top: 0px solid white; margin-top: 1px;}"));
    strip->setFixedSize(70, 10);
    strip->hide();
    auto* action = new QWidgetAction(stripped[i]);
    // The action takes ownership of the strip, and the menu owns the action. The pointers kept in
    // the two arrays are valid only as long as the menus live.
    action->setDefaultWidget(strip);
    action->setEnabled(false);
    stripped[i]->addAction(action);
    menuTopStrips[i] = strip;
    menuTopStripActions[i] = action;
  }

  moreMenu->setContentsMargins(0, 0, 0, 0);
  struct Entry {
    const char* text;
    const char* image;
    bool greyed;
  };
  // The rows must stay in the order of MoreEntry, because row i becomes moreActions[i] and the
  // connections below index by the enum: row 6, "Info", has to be MoreInfo. The greyed flag only
  // prepares a disabled picture; it does not disable the entry.
  const Entry entries[kMoreEntryCount] = {
      {QT_TR_NOOP("Language"), "language.png", false},
      {QT_TR_NOOP("Screenshot"), "screenshot.png", true},
      {QT_TR_NOOP("Background colour"), "changecolour18px.png", true},
      {QT_TR_NOOP("Settings"), "settings.png", false},
      {QT_TR_NOOP("Download Library"), "download_24px.png", true},
      {QT_TR_NOOP("Tarvelonix.Help"), "help.png", false},
      {QT_TR_NOOP("Info"), "about_24px.png", false},
      {QT_TR_NOOP("Users Manual"), "help.png", false},
  };
  for (int i = 0; i < kMoreEntryCount; ++i) {
    const QString image = ToolbarImage(QLatin1String(entries[i].image));
    const QIcon icon = entries[i].greyed ? MakeGreyedIcon(image) : QIcon(image);
    moreActions[size_t(i)] = moreMenu->addAction(icon, tr(entries[i].text));
    moreMenu->addSeparator();
  }
  moreMenu->setFixedWidth(145);
  // Four entries get their slot here. The other four are handed out through MoreAction, so their
  // meaning also depends on the row order above.
  connect(moreActions[MoreLanguage], &QAction::triggered, this, &TVLOpenerToolbar::changeLanguageSelected);
  connect(moreActions[MoreHelp], &QAction::triggered, this, &TVLOpenerToolbar::vlHelpClicked);
  connect(moreActions[MoreInfo], &QAction::triggered, this, &TVLOpenerToolbar::aboutClicked);
  connect(moreActions[MoreUsersManual], &QAction::triggered, this, &TVLOpenerToolbar::showUsersManual);
  AttachMenu(ui.btnMore, moreMenu);

  trayActions[0] = trayMenu->addAction(QIcon(ToolbarImage("18px/create-tray18px.png")), tr("Tray"));
  trayActions[1] = new QAction(trayMenu);
  connect(trayActions[0], &QAction::triggered, this, &TVLOpenerToolbar::trayClicked);
  trayMenu->setFixedWidth(200);
  trayMenu->setContentsMargins(0, 0, 0, 0);
  AttachMenu(ui.btnExpert, trayMenu);
  ui.btnExpert->SetText(tr("\nExtras"), Qt::ToolButtonTextUnderIcon);

  // The planner's entries of the shared bar; the browser never opens these menus.
  for (const char* text : {QT_TR_NOOP("Cut"), QT_TR_NOOP("Fill Holes"), QT_TR_NOOP("Smooth"), QT_TR_NOOP("Reduce"),
                           QT_TR_NOOP("Invert Normals"), QT_TR_NOOP("Separate"), QT_TR_NOOP("Merge")})
    scanActionsMenu->addAction(tr(text));
  scanActionsMenu->setFixedWidth(190);
  AttachMenu(ui.btnMeshActions, scanActionsMenu);
  for (const char* text :
       {QT_TR_NOOP("Tray"), QT_TR_NOOP("Model"), QT_TR_NOOP("Guide"), QT_TR_NOOP("Sectional View"), QT_TR_NOOP("Ruler")}) {
    QAction* action = extrasMenu->addAction(tr(text));
    // Compares the untranslated source text, so the submenu is found in every language.
    if (QLatin1String(text) == QLatin1String("Sectional View")) action->setMenu(sectionalViewMenu);
  }
  extrasMenu->setFixedWidth(190);
  for (const char* text : {QT_TR_NOOP("Horizontal"), QT_TR_NOOP("Vertical")})
    sectionalViewMenu->addAction(tr(text))->setCheckable(true);
  sectionalViewMenu->setFixedWidth(190);
  // AttachMenu fits the menus it hangs on a button. These two are not attached to one, so they are
  // fitted here.
  for (QMenu* menu : {extrasMenu, sectionalViewMenu}) FitMenuWidth(menu);

  moreMenu->setStyleSheet(MenuStyleSheet());
  for (QMenu* menu : {scanActionsMenu, extrasMenu, sectionalViewMenu, trayMenu}) menu->setStyleSheet(moreMenu->styleSheet());
}

void TVLOpenerToolbar::SetUpWindowControls() {
  connect(ui.vlLogoLabelRight, &TClickLabel::labelEnterSignal, this, &TVLOpenerToolbar::showWindowButtons);
  connect(ui.vlLogoLabelRight, &TClickLabel::labelLeaveSignal, this, &TVLOpenerToolbar::hideWindowButtons);
  setObjectName(QStringLiteral("mainVLToolbar"));
  setContentsMargins(0, 0, 0, 0);
  ui.vlLogoLabelRight->setContentsMargins(0, 0, 0, 0);

  // The window buttons appear over the right logo while the pointer is on it.
  if (QLayout* layout = ui.windowCommandsPnl->parentWidget()->layout()) layout->removeWidget(ui.windowCommandsPnl);
  // As a child of the logo the panel keeps itself open: Qt does not count moving from a widget
  // onto its child as leaving it, so reaching for a button does not hide the buttons. It was taken
  // out of its layout first, as a layout would override the fixed geometry below.
  ui.windowCommandsPnl->setParent(ui.vlLogoLabelRight);
  ui.windowCommandsPnl->setGeometry(0, 0, 90, 30);
  ui.windowCommandsPnl->hide();
  if (parentWindow) {
    connect(ui.closeWindowBtn, &QAbstractButton::clicked, parentWindow, &QWidget::close);
    connect(ui.minimizeBtn, &QAbstractButton::clicked, parentWindow, &QWidget::showMinimized);
  }
  // Connected even without a window, since switchWindowStates checks for one itself.
  connect(ui.restoreBtn, &QAbstractButton::clicked, this, &TVLOpenerToolbar::switchWindowStates);
  // The middle button starts with the "smaller" picture because fullState starts true;
  // switchWindowStates swaps the picture on each change.
  const struct {
    TVLButton* button;
    const char* image;
  } controls[] = {{ui.minimizeBtn, "button-left_minimize.png"},
                  {ui.restoreBtn, "button-middle_smaller.png"},
                  {ui.closeWindowBtn, "button-right_close.png"}};
  for (const auto& c : controls) {
    c.button->smallIcon = true;
    c.button->SetIcon(ToolbarImage(QLatin1String(c.image)), false);
  }
}

void TVLOpenerToolbar::SetUpBrowserButtons() {
  const QString import = ResourceVLFolder() + QStringLiteral("opener/Import-25px.png");
  ui.btnGroups->SetIcons(import, import, import, import, ResourceVLFolder() + QStringLiteral("opener/Import-25px_off.png"));
  ui.btnGroups->SetText(tr("Import"), Qt::ToolButtonTextUnderIcon);
  FlatButton(ui.btnGroups, QStringLiteral("#464646"));
  FlatButton(ui.btnExpert, QStringLiteral("#464646"));
  ui.btnGroups->setEnabled(true);
  ui.btnExpert->setEnabled(true);
  // The unique connection keeps a repeated call of this method from making one click run the slot
  // twice. The same holds for the connections below.
  connect(ui.btnGroups, &QAbstractButton::clicked, this, &TVLOpenerToolbar::importClicked, Qt::UniqueConnection);
  ui.btnExpert->SetText(tr("Extras"), Qt::ToolButtonTextUnderIcon);
  // FlatButton above measured the caption from BuildMenus, which begins with a line break, so the
  // width is fitted again for the new one.
  vl::kit::FitButtonWidth(ui.btnExpert);
  connect(ui.btnExpert, &QAbstractButton::clicked, this, &TVLOpenerToolbar::trayCreateClicked, Qt::UniqueConnection);

  const QString exportPicture = ResourceVLFolder() + QStringLiteral("opener/Export-25px.png");
  ui.btnSave->SetIcons(exportPicture, exportPicture, exportPicture, exportPicture,
                       ResourceVLFolder() + QStringLiteral("opener/Export-25px_off.png"));
  ui.btnSave->SetText(tr("Export"), Qt::ToolButtonTextUnderIcon);
  FlatButton(ui.btnSave, QStringLiteral("#464646"));
  ui.btnSave->setEnabled(true);
  connect(ui.btnSave, &QAbstractButton::clicked, this, &TVLOpenerToolbar::exportClicked, Qt::UniqueConnection);
}

void TVLOpenerToolbar::SetUpOpenButtons() {
  // Each row holds the address of a menu member, so the loop can create the menu and store it in
  // threeDMenu or plusMenu. The picture is a stem: "opener/3D-25px" becomes "opener/3D-25px.png"
  // and "opener/3D-25px_off.png".
  const struct {
    TVLButton* button;
    QMenu** menu;
    const char* picture;
    const char* text;
  } buttons[] = {{ui.btnMatching, &threeDMenu, "opener/3D-25px", QT_TR_NOOP("3D")},
                 {ui.btnMeasuring, &plusMenu, "opener/Fusion-25px", QT_TR_NOOP("Fusion")}};
  for (const auto& b : buttons) {
    const QString on = ResourceVLFolder() + QLatin1String(b.picture) + QStringLiteral(".png");
    b.button->SetIcons(on, on, on, on, ResourceVLFolder() + QLatin1String(b.picture) + QStringLiteral("_off.png"));
    b.button->SetText(tr(b.text), Qt::ToolButtonTextUnderIcon);
    FlatButton(b.button, QStringLiteral("#464646"));
    // A second call restyles the button but keeps the existing menu, and with it the entries added
    // since.
    if (*b.menu == nullptr) {
      *b.menu = NewMenu(b.button);
      (*b.menu)->setStyleSheet(MenuStyleSheet());
      (*b.menu)->setFixedWidth(190);
      AttachMenu(b.button, *b.menu);
    }
    b.button->setEnabled(true);
  }
}

bool TVLOpenerToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return TVLMainToolbar::eventFilter(watched, event);
  // A menu is a window of its own, so the button's lower left corner is converted to screen
  // coordinates: a button 88 pixels high at (300, 0) puts its menu at (300, 88).
  const auto under = [](QMenu* menu, QWidget* button) { menu->move(button->mapToGlobal(QPoint(0, button->height()))); };
  if (watched == ui.btnMore->menu()) {
    under(moreMenu, ui.btnMore);
    return true;
  }
  // The menu is asked from the button at this moment, so whichever menu is attached gets placed,
  // as with trayMenu under Extras.
  for (TVLButton* button : {ui.btnMeshActions, ui.btnExpert, ui.btnMatching, ui.btnMeasuring}) {
    if (button->menu() != nullptr && watched == button->menu()) {
      under(button->menu(), button);
      return true;
    }
  }
  if (watched == sectionalViewMenu) {
    // The submenu keeps its height on the screen and only moves sideways. For an extras menu 190
    // wide at x = 100, right() is 289, so the submenu starts at 294.
    sectionalViewMenu->move(extrasMenu->geometry().right() + 5, sectionalViewMenu->y());
    return true;
  }
  return TVLMainToolbar::eventFilter(watched, event);
}

// Null when the parent is missing or is some other widget; callers test the result and leave the
// browser's services out.
KelmoOpen* TVLOpenerToolbar::Browser() const { return qobject_cast<KelmoOpen*>(parentWindow); }
