#pragma once
// TImplantToolbar: the row of page buttons at the top of the implant tool box.  The teeth,
// implants, abutments and pins pages have a button each; the nerves, objects, sleeves, guides,
// models and healing caps pages share one "more" button whose menu picks the page and whose face
// follows the last page picked ("ImplantToolbar/CurrentType").  One add button fits each page; the
// branded guide mode (MainSettings/SorbelixMode) keeps some of them as they were.
//
// The toolbar also moves its tool box between the main window's implant table strip
// (`pnlObjectToolbar`, pin button checked) and a floating window of its own whose geometry and
// docked state are kept in "GUISettings/ImplantTableFloatPosition".  The close button ends the
// tool box (and with it the toolbar).
//
// The toolbar's parent is its tool box; it emits page signals and leaves the tables to the box.
// GUI thread only.
//
// @sa TImplantToolBox

#include "TToolbar.h"

#include <QPointer>
#include <QRect>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TButton;

class TImplantToolbar : public TToolbar {
  Q_OBJECT

 public:
  // The six pages of the more button, in the order the menu offers them and the menu slot
  // compares them.
  static const QStringList& MoreTypes();

  explicit TImplantToolbar(QWidget* toolBox);
  ~TImplantToolbar() override;

  // Writes the float window's position (frame included), size and the docked state; nothing
  // without a float window.
  void SaveFloatPosition();
  // Saves the float position, checks the pin button and hides the float window.
  void DockTable();
  // Hides a floating tool box with its float window, the position saved first so the next opening
  // floats it there again.  A docked tool box is left in the strip, which the layout hides.
  void HideFloatingToolBox();
  // The float window's rectangle as stored (frame included); a rectangle on no screen comes back
  // on the primary one, at the same size.  Null when nothing was stored.
  static QRect StoredFloatGeometry();
  static bool StoredDocked();
  // A rectangle that lies on none of the screens moved onto the primary screen's available area.
  static QRect OnSomeScreen(const QRect& geometry);

  // ---- parts, for the tool box and tests -------------------------------------------------------
  QWidget* FloatWindow() const { return floatWindow; }
  TButton* MoreButton() const { return moreButton; }
  QMenu* MoreMenu() const { return moreMenu; }
  QToolButton* PinButton() const { return pinButton; }
  TButton* PlusButton() const { return plusButton; }
  TButton* MinusButton() const { return minusButton; }
  TButton* CloseButton() const { return closeButton; }
  TButton* PageButton(const QString& page) const;
  TButton* AddButton(const QString& kind) const;
  // The more button's page type ("nerves", ...); "nerves" until one is chosen.
  QString MoreType() const { return moreType; }
  // Shows the more button's face for the page without switching to it (the stored CurrentType
  // at construction).  An unknown type changes nothing.
  void ShowMoreFace(const QString& type);

 signals:
  void addImplantSignal();
  void addNerveSignal();
  void addPinSignal();
  void addObjectSignal();
  void addToothSignal();
  void showImplantsSignal();
  void showPinsSignal();
  void showNervesSignal();
  void showAbutmentsSignal();
  void showObjectsSignal();
  void showTeethSignal();
  void showSleevesSignal();
  void showHealcapsSignal();
  void showGuidesSignal();
  void showModelsSignal();
  void increaseImplantTableSizeSignal();
  void decreaseImplantTableSizeSignal();

 public slots:
  void setImplantPageSlot();
  void setPinPageSlot();
  void setNervePageSlot();
  void setAbutmentPageSlot();
  void addImplantSlot();
  void addPinSlot();
  void addNerveSlot();
  void addObjectSlot();
  void addToothSlot();
  void plusButtonSlot();
  void minusButtonSlot();
  void closeButtonSlot();
  void tutorButtonSlot();
  void nerveMenuSlot(QAction* action);
  void hideBaloon();
  void setObjectsPageSlot();
  void setTeethPageSlot();
  void setSleevesPageSlot();
  void setGuidesPageSlot();
  void setModelsPageSlot();
  void setHealcapsPageSlot();
  void pinButtonSlot(bool checked);

 private:
  // How a page sets the five add buttons: only one shown, none, or left as they are.
  enum class AddRule { Only, None, Unchanged, AllButObject };
  struct PageRule {
    AddRule normal;
    AddRule branded;
    TButton* only;
  };
  // Steps 1 to 3 of every page switch: tooth editing ends when the teeth page is left, the other
  // page buttons are unchecked (the more button checked for its pages), the add buttons set.
  void SwitchPage(TButton* pageButton, bool onMoreButton, const PageRule& rule);
  void ApplyAddRule(AddRule rule, TButton* only);
  void ApplyMoreButtonStyle();
  void SetMoreFace(int typeIndex);
  void BuildButtons();
  void BuildFloatWindow();
  // Puts the tool box into the main window's implant table strip, or takes it out again.
  void PlaceInStrip(bool docked);

  QPointer<QWidget> toolBox;
  TButton* teethButton = nullptr;
  TButton* implantsButton = nullptr;
  TButton* moreButton = nullptr;
  TButton* abutmentsButton = nullptr;
  TButton* pinsButton = nullptr;
  TButton* addNerveButton = nullptr;
  TButton* addImplantButton = nullptr;
  TButton* addPinButton = nullptr;
  TButton* addObjectButton = nullptr;
  TButton* addToothButton = nullptr;
  TButton* plusButton = nullptr;
  TButton* minusButton = nullptr;
  TButton* closeButton = nullptr;
  QToolButton* pinButton = nullptr;
  QLabel* balloon = nullptr;
  QMenu* moreMenu = nullptr;
  // A top-level window: it has no parent and goes with the toolbar.
  QPointer<QWidget> floatWindow;
  QString moreType;
};
