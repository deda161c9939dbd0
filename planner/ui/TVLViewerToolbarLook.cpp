// TVLViewerToolbar: its look: the mode and window buttons' pictures in the kit's flat style, the
// logos, and the dark frameless menus with their entry pictures and grey top strips.

#include "TVLViewerToolbar.h"

#include "ResourcePaths.h"
#include "TVLButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <iterator>

namespace {

// The name is appended as it stands, so the folder has to end with a separator.
QString Picture(const QString& name) { return ResourceVLFolder() + name; }

// The kit's five pictures: the normal one for every state but disabled, which shows "_off".
void TwoPictures(QToolButton* button, const char* name) {
  // The cast gives null for a null button and for a plain QToolButton; either is left without
  // pictures.
  auto* kit = qobject_cast<TVLButton*>(button);
  if (!kit) return;
  const QString on = Picture(QLatin1String(name) + QStringLiteral(".png"));
  kit->SetIcons(on, on, on, on, Picture(QLatin1String(name) + QStringLiteral("_off.png")));
}

// Takes the file name with its extension, where TwoPictures takes the bare stem and adds ".png"
// and "_off.png".
void OnePicture(QToolButton* button, const char* name) {
  if (auto* kit = qobject_cast<TVLButton*>(button)) kit->SetIcon(Picture(QLatin1String(name)), false);
}

}  // namespace

// The order of the rules matters. The checked and the selected entry rules weigh the same, so the
// later one wins and a checked entry turns from orange to white under the pointer. The rule for
// disabled and selected names two states and so outweighs both, which keeps a disabled entry grey
// there.
QString TVLViewerToolbar::MenuStyleSheet() {
  return QStringLiteral(
      "QMenu { color: white; background-color: transparent; width: 150px; margin: 0px; padding: 0px; border: none; "
      "position: relative; top: 10px; border-top: 1px solid transparent;}"
      "QLabel { color: white; background-color: #464646; position: relative; left: -1;}"
      "QLabel:hover { color: white; background-color: #282828; position: relative; left: -1;}"
      "QLabel:disabled { color: gray; background-color: #464646; position: relative; left: -1;}"
      "QMenu::item { background-color: #464646; height: 44px; width: 190px; padding-left: 35px;}"
      "QMenu::item:disabled { background-color: #464646; height: 44px; width: 190px; padding-left: 35px; color: gray;}"
      "QMenu::item:disabled:selected { background-color: #464646; height: 44px; width: 190px; padding-left: 35px; "
      "color: gray;}"
      "QMenu::icon { padding: 10px; background-color: transparent;}"
      "QMenu::icon:disabled { padding: 10px; background-color: #464646; color: #464646;}"
      "QMenu::separator  { background-color: #464646; width: 150px; height: 5px; margin-left: -15px;}"
      "QMenu::icon:checked { height: 44px; color: #ff8c3c; width: 190px; background-color: #282828; padding-left: 5px;}"
      "QMenu::item:checked { height: 44px; color: #ff8c3c; width: 190px; background-color: #282828; "
      "padding-left: 35px; border: 0px solid #ff8c3c;}"
      "QMenu::item:selected { height: 44px; color: white; width: 190px; background-color: #282828; "
      "padding-left: 35px;}");
}

QIcon TVLViewerToolbar::TintedIcon(const QString& file) {
  QIcon icon(file);
  QPixmap washed(file);
  // A missing or unreadable file gives a null pixmap, which cannot be painted on; the icon then
  // goes back without a disabled picture.
  if (!washed.isNull()) {
    QPainter painter(&washed);
    // Alpha 128 covers about half: a white pixel of 255 ends near 179. The fill takes in the
    // transparent pixels too, so the wash shows as a grey rectangle around the symbol.
    painter.fillRect(washed.rect(), QColor(104, 104, 104, 128));
    painter.end();
    icon.addPixmap(washed, QIcon::Disabled);
  }
  return icon;
}

// Measures against the minimum width, which has to be set before the call; the current width may
// not be laid out yet. With a minimum of 70 the room is 64 pixels, and the size drops from 11 one
// pixel at a time until the caption fits. At 8 it stops, even if the caption is still too wide.
void TVLViewerToolbar::FitCaption(QToolButton* button) {
  if (!button) return;
  const QString caption = button->text();
  // However small the screen makes the button, the pointer on it shows the whole caption.
  button->setToolTip(caption);
  // The caption sits inside the kit's border and left padding.
  const int room = std::max(1, button->minimumWidth() - kCaptionPadding);
  QFont font = button->font();
  // A font sized in points reports a pixel size of -1 and starts at kCaptionMaxPixels. A second
  // call starts from the size the first one left, so repeated calls can shrink the font but not
  // enlarge it.
  int size = font.pixelSize() > 0 ? font.pixelSize() : kCaptionMaxPixels;
  font.setPixelSize(size);
  while (size > kCaptionMinPixels && QFontMetrics(font).horizontalAdvance(caption) > room) font.setPixelSize(--size);
  button->setFont(font);
}

// Needs every mode and window button and both logo labels to exist, with the captions already set,
// because FitCaption measures the text it finds.
void TVLViewerToolbar::DressButtons() {
  OnePicture(btnGroups, "gruppen.png");
  OnePicture(btnAntagonist, "antagonist.png");
  TwoPictures(btnExpert, "expert");
  TwoPictures(btnMatching, "meshs");
  TwoPictures(btnMeasuring, "lineal");
  TwoPictures(btnMeshActions, "scan-aktionen");
  TwoPictures(btnMore, "more");
  TwoPictures(btnSave, "speichern");
  OnePicture(btnClose, "schliessen.png");
  for (QToolButton* b : {btnGroups, btnAntagonist, btnExpert, btnMatching, btnMeasuring, btnMeshActions, btnMore,
                         btnSave, btnClose}) {
    TVLButton::ApplyFlatStyle(b, QStringLiteral("transparent"), QStringLiteral("#646464"));
    // A disabled mode button shows its "_off" picture and grey text, without the kit's cover.
    if (auto* kit = qobject_cast<TVLButton*>(b)) kit->noDisabledCover = true;
    FitCaption(b);
  }
  OnePicture(minimizeBtn, "button-left_minimize.png");
  OnePicture(restoreBtn, "button-middle_smaller.png");
  // The bar starts with the main window full-screen, hence the "smaller" picture. The property
  // holds the file name because an icon cannot be asked for it, so the two have to change
  // together.
  restoreBtn->setProperty("picture", QStringLiteral("button-middle_smaller.png"));
  OnePicture(closeWindowBtn, "button-right_close.png");
  for (QToolButton* b : {minimizeBtn, restoreBtn, closeWindowBtn})
    if (auto* kit = qobject_cast<TVLButton*>(b)) kit->smallIcon = true;
  logoLabelLeft_->setPixmap(QPixmap(Picture(QStringLiteral("Logo-Tarvelonix-Korvandelstrom.png"))));
  logoLabel_->setPixmap(QPixmap(Picture(QStringLiteral("Logo-Korvandelstrom.png"))));
  logoLabelLeft_->setText(QString());
  logoLabel_->setText(QString());
}

// Runs after the menus and their entries are built: each action in the table is used without a
// null check, and the strips are put before the entries already there.
void TVLViewerToolbar::DressMenus() {
  struct EntryPicture {
    QAction* action;
    const char* file;
    bool tinted;
  };
  // The tinted entries get a washed picture of their own for the disabled state; for the others Qt
  // derives the disabled look from the normal picture.
  const EntryPicture pictures[] = {
      {scanActions[ScanImport], "import_24px.png", false},
      {scanActions[ScanGenerateSTL], "jaw18px.png", false},
      {scanActions[ScanSurgicalGuide], "surgical-guide.png", false},
      {scanActions[ScanCut], "cut.png", false},
      {scanActions[ScanCreateModel], "18px/create-model18px.png", false},
      {scanActions[ScanCreateTray], "18px/create-tray18px.png", false},
      {languageAction, "language.png", false},
      {screenshotAction, "screenshot.png", true},
      {backgroundColourAction, "changecolour18px.png", true},
      {settingsAction, "settings.png", false},
      {helpAction, "help.png", false},
      {infoAction, "about_24px.png", false},
      {viewingOptionsAction, "viewingoption18px.png", false},
      {boneAnalysisAction, "bone.png", false},
      {teethNameAction, "assigntooth18px.png", false},
      {sectionalViewAction, "sectionalview18px.png", false},
      {toothLibraryAction, "toothlibrary18px.png", false},
      {cadAction, "toothlibrary18px.png", false},
      {guideToolsAction, "surgical-guide.png", false},
      {thinSlabAction_, "settings.png", false},
      {freeModeAction, "bone.png", false},
  };
  for (const EntryPicture& p : pictures) {
    const QString file = Picture(QLatin1String(p.file));
    p.action->setIcon(p.tinted ? TintedIcon(file) : QIcon(file));
  }

  // A grey strip tops the three menus of the buttons, as a disabled first entry; the fourth
  // strip is kept for the submenus, which show none.
  QMenu* const topped[] = {scanMenu, moreMenu_.get(), extrasMenu};
  for (size_t i = 0; i < spacerWidgets.size(); ++i) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("menuTopStrip%1").arg(i));
    strip->setStyleSheet(
        QStringLiteral("QWidget { background-color: #464646; border-top: 0px solid white; margin-top: 1px;}"));
    strip->setFixedSize(70, 10);
    strip->hide();
    // The action takes ownership of the strip through setDefaultWidget, and the bar owns the
    // action. The two arrays only point at them, so nothing may delete through them.
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(strip);
    action->setEnabled(false);
    spacerWidgets[i] = strip;
    spacerActions[i] = action;
    // value(0) is null for an empty menu, and insertAction then appends instead. The bound check
    // keeps the fourth strip from reading past the three menus.
    if (i < std::size(topped)) topped[i]->insertAction(topped[i]->actions().value(0), action);
  }

  // Has to come before the loop, which copies this sheet from the More menu to the other four.
  moreMenu_->setStyleSheet(MenuStyleSheet());
  for (QMenu* menu : {moreMenu_.get(), scanMenu, extrasMenu, sectionalMenu, cadMenu}) {
    menu->setAttribute(Qt::WA_NoSystemBackground);
    // Lets the transparent parts of the style sheet show what lies behind the menu. On Windows
    // this works only for a frameless window, so it belongs together with the flag below.
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // The hint is added to the existing flags; setting it alone would drop the popup type, and the
    // menu would no longer close on a click outside it.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
    menu->setAutoFillBackground(true);
    menu->setContentsMargins(0, 0, 0, 0);
    if (menu != moreMenu_.get()) menu->setStyleSheet(moreMenu_->styleSheet());
  }
}
