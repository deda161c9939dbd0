/*
 * Runs a row of page and add buttons: a page slot first lets SwitchPage set the buttons, then
 * emits that page's signal. The pages that share one button are table driven, with an index into
 * kMoreFaces picking the face, the slot and the stored value. The rest moves the tool box between
 * a strip of the main window and a float window, with pinButton's checked state telling which is
 * in use. The slots that hide the float window save its position first.
 */
#include "TImplantToolbar.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TImplantToolBox.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVariant>

namespace {

// SaveFloatPosition writes the keys x, y, width, height and docked in this group;
// StoredFloatGeometry and StoredDocked read them back, so both sides must keep the same key names.
constexpr const char* kFloatGroup = "GUISettings/ImplantTableFloatPosition";
constexpr int kHeightStep = 25;

// One row of the more button's pages: the menu's type, the pictures, the label and tool tip, and
// the value kept under "CurrentType".
struct MoreFace {
  const char* type;
  const char* normalIcon;
  const char* activeIcon;
  const char* label;
  const char* toolTip;
  const char* currentType;
};

// The order is shared with the slot array in MorePageSlot, so a row added or moved here needs the
// same change there. Once lowercased, currentType must equal type, as Healcaps does healcaps,
// because the constructor lowercases the stored value before looking it up. QT_TRANSLATE_NOOP only
// marks the texts; tr() translates them when they are shown.
const MoreFace kMoreFaces[] = {
    {"nerves", "nervesup.png", "nervesdown.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Nerves"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show nerves"), "Nerves"},
    {"objects", "24x24/BL-38.png", "24x24/BL-38b.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Objects"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show objects"), "Objects"},
    {"sleeves", "42x42/BL36.png", "42x42/BL36b.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Sleeves"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show sleeves"), "Sleeves"},
    {"guides", "24x24/BL-43.png", "24x24/BL-43b.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Guides"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show guides"), "Guides"},
    {"models", "24x24/BL-43.png", "24x24/BL-43b.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Models"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show models"), "Models"},
    {"healcaps", "24x24/BL-43.png", "24x24/BL-43b.png", QT_TRANSLATE_NOOP("TImplantToolbar", "Heal caps"),
     QT_TRANSLATE_NOOP("TImplantToolbar", "Show heal caps"), "Healcaps"},
};

// The match is exact and case sensitive: "sleeves" gives 2, "Sleeves" gives -1. Callers have to
// rule out -1 before indexing kMoreFaces or calling MorePageSlot.
int MoreTypeIndex(const QString& type) {
  for (int i = 0; i < int(std::size(kMoreFaces)); ++i)
    if (type == QLatin1String(kMoreFaces[i].type)) return i;
  return -1;
}

// The page slot of a more-button page, in the order of kMoreFaces.
using PageSlot = void (TImplantToolbar::*)();
PageSlot MorePageSlot(int index) {
  static const PageSlot pageSlots[] = {&TImplantToolbar::setNervePageSlot,  &TImplantToolbar::setObjectsPageSlot,
                                       &TImplantToolbar::setSleevesPageSlot, &TImplantToolbar::setGuidesPageSlot,
                                       &TImplantToolbar::setModelsPageSlot, &TImplantToolbar::setHealcapsPageSlot};
  // There is no range check, so index must be a valid row of kMoreFaces.
  return pageSlots[index];
}

}  // namespace

const QStringList& TImplantToolbar::MoreTypes() {
  // Built from the table on the first call and kept until the program ends, so the returned
  // reference stays valid.
  static const QStringList types = [] {
    QStringList list;
    for (const MoreFace& face : kMoreFaces) list << QString::fromLatin1(face.type);
    return list;
  }();
  return types;
}

// The order matters: BuildButtons connects the shared button to the nerves page, then ShowMoreFace
// replaces that face and connection with the stored page's. A stored value that names no page
// leaves nerves in place, which agrees with the start value of moreType. No page signal is emitted
// during construction.
TImplantToolbar::TImplantToolbar(QWidget* box) : TToolbar(box), toolBox(box), moreType("nerves") {
  setObjectName("TImplantToolbar");
  BuildButtons();
  BuildFloatWindow();
  ShowMoreFace(ReadSettingString("ImplantToolbar", "CurrentType", "Nerves").toLower());
}

// The float window belongs to the main window (a tool window over it), so it outlives the tool
// box it holds; the tool box takes it along when it goes.
TImplantToolbar::~TImplantToolbar() {
  // The toolbar dies as a child of the tool box, which may itself be a child of this window. A
  // direct delete would then destroy the box again while it is still being destroyed, so the
  // deletion waits for the event loop.
  if (floatWindow) floatWindow->deleteLater();
}

void TImplantToolbar::BuildButtons() {
  // Each button goes to the end of the layout, so the order of the make and page calls below is
  // the order on screen.
  const auto make = [this](const char* name, const QString& text, const QString& tip, bool checkable) {
    auto* button = new TButton(this);
    button->setObjectName(name);
    button->SetText(text, Qt::ToolButtonTextBesideIcon);
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->ApplyDefaultStyle();
    button->setMinimumHeight(kButtonSize);
    Layout()->addWidget(button);
    return button;
  };
  // The page buttons in the kit's framed look, which lights the checked one.
  const auto page = [&make](const char* name, const QString& text, const QString& tip) {
    TButton* button = make(name, text, tip, true);
    button->ApplyFrameStyle("rgba(50, 50, 50, 100%)");
    return button;
  };
  teethButton = page("teethPageBtn", tr("Teeth"), tr("Show teeth"));
  implantsButton = page("implantsPageBtn", tr("Implants"), tr("Show implants"));
  // The start state is the implants page: this button is checked, and further down every add
  // button but addImplantButton is hidden.
  implantsButton->setChecked(true);
  abutmentsButton = page("abutmentsPageBtn", tr("Abutments"), tr("Show abutments"));
  pinsButton = page("pinsPageBtn", tr("Pins"), tr("Show fixation pins"));
  moreButton = make("moreBtn", tr("Nerves"), tr("Show nerves"), true);
  moreButton->setPopupMode(QToolButton::MenuButtonPopup);
  moreMenu = new QMenu(moreButton);
  moreMenu->setObjectName("implantToolbarMoreMenu");
  for (const MoreFace& face : kMoreFaces) {
    QAction* action = moreMenu->addAction(tr(face.label));
    // nerveMenuSlot finds the page by this property, not by the action's text, which changes with
    // the language.
    action->setProperty("type", QString::fromLatin1(face.type));
  }
  moreButton->setMenu(moreMenu);
  connect(moreMenu, &QMenu::triggered, this, &TImplantToolbar::nerveMenuSlot);

  Layout()->addSpacing(12);
  addImplantButton = make("addImplantBtn", tr("Add implant"), tr("Add an implant"), false);
  addNerveButton = make("addNerveBtn", tr("Add nerve"), tr("Draw a nerve"), false);
  addPinButton = make("addPinBtn", tr("Add pin"), tr("Add a fixation pin"), false);
  addObjectButton = make("addObjectBtn", tr("Add object"), tr("Add an object"), false);
  addToothButton = make("addToothBtn", tr("Add tooth"), tr("Add a tooth"), false);
  for (TButton* b : {addNerveButton, addPinButton, addObjectButton, addToothButton}) b->hide();
  Layout()->addStretch(1);

  balloon = new QLabel(this);
  balloon->setObjectName("implantToolbarBalloon");
  balloon->hide();
  minusButton = make("minusBtn", QStringLiteral("-"), tr("Smaller table"), false);
  plusButton = make("plusBtn", QStringLiteral("+"), tr("Larger table"), false);
  pinButton = make("pinBtn", tr("Dock"), tr("Dock the table above the view, or let it float"), true);
  closeButton = make("closeBtn", QStringLiteral("x"), tr("Close"), false);

  connect(teethButton, &QAbstractButton::clicked, this, &TImplantToolbar::setTeethPageSlot);
  connect(implantsButton, &QAbstractButton::clicked, this, &TImplantToolbar::setImplantPageSlot);
  connect(abutmentsButton, &QAbstractButton::clicked, this, &TImplantToolbar::setAbutmentPageSlot);
  connect(pinsButton, &QAbstractButton::clicked, this, &TImplantToolbar::setPinPageSlot);
  // A default only: SetMoreFace replaces this connection each time a face is set.
  connect(moreButton, &QAbstractButton::clicked, this, &TImplantToolbar::setNervePageSlot);
  connect(addImplantButton, &QAbstractButton::clicked, this, &TImplantToolbar::addImplantSlot);
  connect(addNerveButton, &QAbstractButton::clicked, this, &TImplantToolbar::addNerveSlot);
  connect(addPinButton, &QAbstractButton::clicked, this, &TImplantToolbar::addPinSlot);
  connect(addObjectButton, &QAbstractButton::clicked, this, &TImplantToolbar::addObjectSlot);
  connect(addToothButton, &QAbstractButton::clicked, this, &TImplantToolbar::addToothSlot);
  connect(pinButton, &QAbstractButton::clicked, this, &TImplantToolbar::pinButtonSlot);
  connect(closeButton, &QAbstractButton::clicked, this, &TImplantToolbar::closeButtonSlot);
}

void TImplantToolbar::BuildFloatWindow() {
  // Qt::Tool with the main window as parent makes a separate window that stays above it. The main
  // window may delete it before the toolbar goes; the QPointer then turns null, hence the checks
  // elsewhere.
  floatWindow = new QWidget(frmmainform, Qt::Tool);
  floatWindow->setObjectName("implantTableFloatWindow");
  floatWindow->setWindowTitle(tr("Objects"));
  auto* box = new QVBoxLayout(floatWindow);
  box->setContentsMargins(0, 0, 0, 0);
  const QRect stored = StoredFloatGeometry();
  if (!stored.isNull()) {
    floatWindow->resize(stored.size());
    floatWindow->move(stored.topLeft());
  } else {
    // First use: over the upper middle of the main window, clear of its menu and toolbars.
    floatWindow->resize(900, 260);
    if (frmmainform) {
      const QRect main = frmmainform->frameGeometry();
      // Centred across, an eighth of the way down: for a main window frame of 1600 x 800 at (0,
      // 0), center().x() is 799, so a 900 wide window goes to (349, 100).
      floatWindow->move(main.center().x() - floatWindow->width() / 2, main.top() + main.height() / 8);
    }
  }
}

// The six pages of the shared button all answer to "more"; their own type names, like any unknown
// name, give null.
TButton* TImplantToolbar::PageButton(const QString& page) const {
  if (page == "teeth") return teethButton;
  if (page == "implants") return implantsButton;
  if (page == "abutments") return abutmentsButton;
  if (page == "pins") return pinsButton;
  if (page == "more") return moreButton;
  return nullptr;
}

TButton* TImplantToolbar::AddButton(const QString& kind) const {
  if (kind == "implant") return addImplantButton;
  if (kind == "nerve") return addNerveButton;
  if (kind == "pin") return addPinButton;
  if (kind == "object") return addObjectButton;
  if (kind == "tooth") return addToothButton;
  return nullptr;
}

// ---- page switching ------------------------------------------------------------------------------

void TImplantToolbar::SwitchPage(TButton* pageButton, bool onMoreButton, const PageRule& rule) {
  // This has to come before the loop below, which unchecks teethButton and with it the sign that
  // the teeth page is being left.
  if (teethButton->isChecked() && pageButton != teethButton)
    if (TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr) items->DisableTeeth();
  for (TButton* button : {teethButton, implantsButton, moreButton, abutmentsButton, pinsButton})
    if (button != pageButton) button->setChecked(false);
  // A page picked from the menu involves no click on the button itself, so its checked state must
  // be set here.
  if (onMoreButton) moreButton->setChecked(true);
  // The rule is chosen at each switch, so a change of sorbelixMode takes effect with the next page
  // and not before.
  if (sorbelixMode != 0)
    ApplyAddRule(rule.branded, rule.only);
  else
    ApplyAddRule(rule.normal, rule.only);
}

// Only the Only rule looks at the second argument; the pages that use None pass null for it.
void TImplantToolbar::ApplyAddRule(AddRule rule, TButton* only) {
  const std::initializer_list<TButton*> all = {addNerveButton, addImplantButton, addPinButton, addObjectButton,
                                              addToothButton};
  switch (rule) {
    case AddRule::Only:
      for (TButton* button : all) button->setVisible(button == only);
      break;
    case AddRule::None:
      for (TButton* button : all) button->hide();
      break;
    // This hides the other four and leaves addObjectButton as it was. It does not show it: coming
    // from a page where it was hidden, no add button is visible afterwards.
    case AddRule::AllButObject:
      for (TButton* button : all)
        if (button != addObjectButton) button->hide();
      break;
    case AddRule::Unchanged:
      break;
  }
}

void TImplantToolbar::setImplantPageSlot() {
  // In the branded mode nothing changes: after the pins page, which uses Only in both modes, the
  // add pin button stays and the add implant button remains hidden.
  SwitchPage(implantsButton, false, {AddRule::Only, AddRule::Unchanged, addImplantButton});
  emit showImplantsSignal();
}

void TImplantToolbar::setPinPageSlot() {
  // SwitchPage comes before the signal in each page slot, so receivers find the buttons already
  // set for the new page.
  SwitchPage(pinsButton, false, {AddRule::Only, AddRule::Only, addPinButton});
  emit showPinsSignal();
}

void TImplantToolbar::setAbutmentPageSlot() {
  SwitchPage(abutmentsButton, false, {AddRule::None, AddRule::None, nullptr});
  emit showAbutmentsSignal();
}

void TImplantToolbar::setTeethPageSlot() {
  SwitchPage(teethButton, false, {AddRule::Only, AddRule::Only, addToothButton});
  emit showTeethSignal();
}

void TImplantToolbar::setNervePageSlot() {
  SwitchPage(moreButton, true, {AddRule::Only, AddRule::Unchanged, addNerveButton});
  emit showNervesSignal();
}

void TImplantToolbar::setObjectsPageSlot() {
  SwitchPage(moreButton, true, {AddRule::Only, AddRule::AllButObject, addObjectButton});
  emit showObjectsSignal();
}

void TImplantToolbar::setSleevesPageSlot() {
  SwitchPage(moreButton, true, {AddRule::None, AddRule::None, nullptr});
  emit showSleevesSignal();
}

void TImplantToolbar::setGuidesPageSlot() {
  SwitchPage(moreButton, true, {AddRule::None, AddRule::None, nullptr});
  emit showGuidesSignal();
}

void TImplantToolbar::setModelsPageSlot() {
  SwitchPage(moreButton, true, {AddRule::None, AddRule::None, nullptr});
  emit showModelsSignal();
}

void TImplantToolbar::setHealcapsPageSlot() {
  SwitchPage(moreButton, true, {AddRule::None, AddRule::None, nullptr});
  emit showHealcapsSignal();
}

// ---- the more button -----------------------------------------------------------------------------

void TImplantToolbar::nerveMenuSlot(QAction* action) {
  // A null action or one without a known type gives -1 and leaves page, setting and face
  // untouched.
  const int index = action ? MoreTypeIndex(action->property("type").toString()) : -1;
  if (index < 0) return;
  // The page slot does the switch, the add buttons and the signal in that order.
  (this->*MorePageSlot(index))();
  // Picking Sleeves gives index 2: setSleevesPageSlot has run, "Sleeves" is stored for the next
  // start, and SetMoreFace(2) makes later plain clicks open the same page.
  WriteSettingString("ImplantToolbar", "CurrentType", QString::fromLatin1(kMoreFaces[index].currentType));
  SetMoreFace(index);
}

void TImplantToolbar::ShowMoreFace(const QString& type) {
  const int index = MoreTypeIndex(type);
  if (index >= 0) SetMoreFace(index);
}

// Changes picture, texts and click target but neither switches the page nor writes the setting,
// which is why ShowMoreFace can use it at construction. The index must be a valid row.
void TImplantToolbar::SetMoreFace(int index) {
  const MoreFace& face = kMoreFaces[index];
  moreType = QString::fromLatin1(face.type);
  moreButton->SetIcons(ResourceFolder() + face.normalIcon, ResourceFolder() + face.activeIcon, QString(), QString(),
                       QString());
  // The kit's icon setter makes the menu pop up on any press; the face keeps the click for the page
  // and the arrow for the menu.
  moreButton->setPopupMode(QToolButton::MenuButtonPopup);
  ApplyMoreButtonStyle();
  moreButton->SetText(tr(face.label), Qt::ToolButtonTextBesideIcon);
  moreButton->setToolTip(tr(face.toolTip));
  // Measured after icon, style and text are set, since the size hint depends on them: a hint of 96
  // gives a minimum width of 110.
  moreButton->setMinimumWidth(moreButton->sizeHint().width() + 14);  // and the menu arrow
  // A plain click re-opens the page last chosen.
  disconnect(moreButton, &QAbstractButton::clicked, nullptr, nullptr);
  // The disconnect above drops every receiver of this button's clicked signal, including ones
  // connected from outside the class. Without it, each new face would add a slot and one click
  // would open several pages.
  connect(moreButton, &QAbstractButton::clicked, this, MorePageSlot(index));
  moreButton->setCheckable(true);
}

void TImplantToolbar::ApplyMoreButtonStyle() {
  moreButton->ApplyFrameStyle("rgba(50, 50, 50, 100%)");
  moreButton->setIconSize(QSize(25, 22));
  const TEditionStyleProvider* edition = EditionStyleProvider();
  QString checked = "rgba(255, 255, 255, 60%)";
  // The gradient wins if an edition reports both looks; without a style provider the translucent
  // white stays.
  if (edition && edition->LightGradientButtons())
    checked = "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #eff0f2, stop: 1 #c4c7c8)";
  else if (edition && edition->WhiteButtons())
    checked = "white";
  // Appended after the frame style's own rules, because in a style sheet the later of two equally
  // specific rules wins.
  moreButton->setStyleSheet(moreButton->styleSheet() +
                            " TButton{border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; "
                            "border-bottom-width: 1px; } TButton:checked {background-color: " +
                            checked +
                            "; color: black; border-bottom-width: 1px; border-bottom-color: rgba(255, 255, 255, "
                            "70%);padding-right: 0px; } TButton::menu-indicator { padding-right: 0px; margin-right: "
                            "0px; image: none; }");
}

// ---- add buttons, balloon, tutorial ----------------------------------------------------------------

void TImplantToolbar::addImplantSlot() { emit addImplantSignal(); }
void TImplantToolbar::addPinSlot() { emit addPinSignal(); }
void TImplantToolbar::addNerveSlot() { emit addNerveSignal(); }
void TImplantToolbar::addObjectSlot() { emit addObjectSignal(); }
void TImplantToolbar::addToothSlot() { emit addToothSignal(); }
void TImplantToolbar::tutorButtonSlot() {}
void TImplantToolbar::hideBaloon() { balloon->hide(); }

// ---- the float window ------------------------------------------------------------------------------

void TImplantToolbar::SaveFloatPosition() {
  if (!floatWindow) return;
  // The position is taken with the frame and the size without it, matching what move() and
  // resize() expect of a window. Mixing them up would shift or grow the window at each save and
  // restore.
  const QRect frame = floatWindow->frameGeometry();
  WriteSettingInt(kFloatGroup, "x", frame.x());
  WriteSettingInt(kFloatGroup, "y", frame.y());
  WriteSettingInt(kFloatGroup, "width", floatWindow->width());
  WriteSettingInt(kFloatGroup, "height", floatWindow->height());
  WriteSettingInt(kFloatGroup, "docked", pinButton->isChecked() ? 1 : 0);
}

QRect TImplantToolbar::StoredFloatGeometry() {
  // Width and height decide whether anything was stored; a missing x or y just counts as 0.
  if (!SettingExists(kFloatGroup, "width") || !SettingExists(kFloatGroup, "height")) return QRect();
  const QRect stored(ReadSettingInt(kFloatGroup, "x", 0), ReadSettingInt(kFloatGroup, "y", 0),
                     ReadSettingInt(kFloatGroup, "width", 0), ReadSettingInt(kFloatGroup, "height", 0));
  if (stored.width() <= 0 || stored.height() <= 0) return QRect();
  return OnSomeScreen(stored);
}

// With nothing stored the default 0 applies, so the table counts as floating.
bool TImplantToolbar::StoredDocked() { return ReadSettingInt(kFloatGroup, "docked", 0) == 1; }

// A window counts as on a screen while a strip of its title bar (here: 40 x 20 pixels at its top
// left corner) is there; otherwise nobody could grab it to move it back.
QRect TImplantToolbar::OnSomeScreen(const QRect& geometry) {
  const QRect grip(geometry.topLeft(), QSize(std::min(40, geometry.width()), std::min(20, geometry.height())));
  // The whole grip must fit on one screen. With an available area of 1920 x 1040 at (0, 0), a 900
  // x 260 window at (1900, 100) shows only 20 of the grip's 40 pixels, so it is moved and centred
  // at (510, 390).
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersected(grip).size() == grip.size()) return geometry;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return geometry;
  const QRect area = primary->availableGeometry();
  // The size is kept unless it exceeds the available area, in which case it is cut down to fit.
  const QSize size(std::min(geometry.width(), area.width()), std::min(geometry.height(), area.height()));
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(area.center());
  return placed;
}

void TImplantToolbar::plusButtonSlot() {
  if (!floatWindow || !floatWindow->isVisible()) return;
  // setFixedHeight sets the minimum and maximum height together, so each step replaces the limits
  // of the last one: 260 becomes 285.
  floatWindow->setFixedHeight(floatWindow->height() + kHeightStep);
  floatWindow->repaint();
}

void TImplantToolbar::minusButtonSlot() {
  if (!floatWindow || !floatWindow->isVisible()) return;
  // The toolbar's own minimum height is the floor, so shrinking never cuts off the row that holds
  // the buttons.
  floatWindow->setFixedHeight(std::max(floatWindow->height() - kHeightStep, minimumSizeHint().height()));
  floatWindow->repaint();
}

void TImplantToolbar::DockTable() {
  SaveFloatPosition();
  // setChecked does not emit clicked, so pinButtonSlot does not run and the tool box is not moved
  // from here.
  pinButton->setChecked(true);
  if (floatWindow) floatWindow->hide();
}

void TImplantToolbar::PlaceInStrip(bool docked) {
  if (!toolBox) return;
  QWidget* strip = frmmainform && frmmainform->ui ? frmmainform->ui->pnlObjectToolbar : nullptr;
  QLayout* holder = nullptr;
  // Without a strip the float window takes the box even when docking was asked for, and the main
  // window is then told false at the end.
  if (docked && strip) {
    // The strip gets its layout on first use; later calls find it and add to the same one.
    if (!strip->layout()) new QVBoxLayout(strip);
    holder = strip->layout();
  } else if (floatWindow) {
    holder = floatWindow->layout();
  }
  if (holder) {
    // addWidget reparents the box and takes it out of its former layout, so no separate removal is
    // needed. The check keeps a box already in place from being added again.
    if (holder->indexOf(toolBox) < 0) holder->addWidget(toolBox);
    // A box hidden explicitly, as HideFloatingToolBox does, would stay hidden in its new place
    // without this.
    toolBox->show();
  }
  if (frmmainform) frmmainform->SetImplantToolBoxDocked(docked && strip);
}

void TImplantToolbar::pinButtonSlot(bool checked) {
  pinButton->setText(checked ? tr("Float") : tr("Dock"));
  if (checked) {
    // clicked arrives after the button has toggled, so this already stores docked as 1. It runs
    // while the float window still holds the table, before the box moves out.
    SaveFloatPosition();
    PlaceInStrip(true);
    if (floatWindow) floatWindow->hide();
    if (frmmainform && frmmainform->mainToolbar)
      TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ObjectToolbarToggle(), false);
    return;
  }
  PlaceInStrip(false);
  if (frmmainform && frmmainform->mainToolbar)
    TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ObjectToolbarToggle(), true);
  if (floatWindow) {
    const QRect stored = StoredFloatGeometry();
    // Only the position comes from the settings, already corrected for the screens present now;
    // the window keeps its current size.
    if (!stored.isNull()) floatWindow->move(stored.topLeft());
    floatWindow->show();
    floatWindow->raise();
  }
}

void TImplantToolbar::HideFloatingToolBox() {
  if (pinButton->isChecked() || !floatWindow || !floatWindow->isVisible()) return;
  SaveFloatPosition();
  floatWindow->hide();
  if (toolBox) toolBox->hide();
}

void TImplantToolbar::closeButtonSlot() {
  // Only a floating table has a position worth saving here; docking through pinButtonSlot saved it
  // before the window was hidden.
  if (!pinButton->isChecked()) {
    SaveFloatPosition();
    if (floatWindow) floatWindow->hide();
  }
  if (!toolBox) return;
  toolBox->hide();
  if (frmmainform) {
    if (frmmainform->mainToolbar)
      TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ObjectToolbarToggle(), false);
    // The main window's pointer is cleared only if it still refers to this box, so another tool
    // box set there in the meantime is left alone.
    if (frmmainform->implantToolBox.data() == toolBox.data()) frmmainform->implantToolBox = nullptr;
    if (pinButton->isChecked()) frmmainform->SetImplantToolBoxDocked(false);
  }
  // Out of the float window first: the tool box goes on its own, the float window after it.
  toolBox->setParent(frmmainform);
  // This slot runs from a click on a button inside the box, so deleting the box at once would
  // destroy the sender and this toolbar in the middle of the call.
  toolBox->deleteLater();
}
