#pragma once
// TTabContent: the base of the object tables of the implant planning panel.  A widget around one
// QTableWidget; every row stands for one planning object of the main window's 3D item
// collection and carries its controls as cell widgets: a name field, a button group (colour,
// show/hide, lock, delete) and a radio button that marks the row of the active object.
//
// The table never owns the objects, and other code deletes them at any time (the views' context
// menu, undo, loading a project).  So a row widget does not trust the address it carries: every
// widget put into a row holds a guard on its object (a QPointer, see ObjectOf), and an object
// is only handed to a slot while the guard is alive and the collection still lists it as not
// deleted.  The dynamic properties "objectPointer" (the address as a 64-bit integer) and
// "rowNum" (the row) stay on the widgets for code that tags its own controls the same way (the
// implant panel's abutment controls); such a bare address is looked up in the collection by
// comparison only, never dereferenced before it is found there.
//
// Derived tables fix the columns in BuildTable and add their controls in AddRow.  Multi-row
// selection (Shift or Control in a table that is not single-selection) fills the collection's
// multi-object selection and disables the selected objects while it lasts, so that only the
// selection moves them.
//
// GUI thread only.
//
// TTabContent, TTabContentImplant, TTabContentAbutment, TTabContentHealcaps, TTabContentTools,
// the tool tables TTabContentSleeves, TTabContentGuides, TTabContentModels and the pin, nerve,
// tooth and object tables TTabContentPin, TTabContentNerve, TTabContentTeeth,
// TTabContentObjects: the object tables: rows bound to their objects through the kit's row
// binding (TRowBinding, a guard per row widget, checked against the 3D item collection), colour,
// show, lock, confirmed delete, finish row, Shift/Ctrl multi-selection; the implant table
// (sizes, bone density, snap, tooth names sorted numerically) fills the implant table strip
// pnlObjectToolbar, which the implant layouts dock above their 3D view
// (layout/TLayoutManagerImplantTables.cpp); a hidden abutment table holds the selected-implant
// panel's rotation row, which turns the implant with its parts about its axis; the healing-cap
// table lists every implant with its cap's name, show/hide, edit and remove; the sleeve table
// lists every implant and pin with its library sleeve (selector, the drill-length dialog
// drillLengthDlg, the library's settings tab), applies entries (a missing or empty one is
// reported and builds nothing) and checks the plan once per refresh, and the selected-implant
// panel keeps two hidden ones (layout/TLayoutManagerSleeveTables.cpp); the guide and model
// tables list implants and pins with a selector of their library (the guide entries are the
// sleeve files' entries), apply the entry picked (a refresh re-applies the model tools, a
// library change re-applies every row) and build nothing from an entry the library lacks,
// warning with its name; the nerve table lists live nerves (diameter, length, the finish row
// while one is drawn), the object table imported surfaces (absolute rotation, opacity, back to
// the placement), the tooth table teeth (proportional scale, 0 or less refused, rotation, back
// to the placement), the pin table fixation pins (size); the tooth chooser of the name field is
// the jaw chart in a plain dialog until the tooth-position dialog exists; the implant tool box
// TImplantToolBox under its page bar TImplantToolbar pages all ten tables; the Objects button
// (in the running planner the plan toolbar's "Objects", also in the mode toolbar's Extras menu,
// mainwindow/TfrmMainFormImplantToolBox.cpp) opens it floating or docked in the strip, where it
// was last, and ends it again; closing the object panel (TLayoutManager::CloseImplantOptions, as
// the guide-marker layouts do) hides a floating one with its window and closes a strip it docked
// into.
//
// @sa TTabContentImplant, TItem3DCollection

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QTableWidget;
class QVBoxLayout;
class TItem3DCollection;
class TObject3D;

class TTabContent : public QWidget {
  Q_OBJECT

 public:
  explicit TTabContent(QWidget* parent = nullptr);
  ~TTabContent() override;

  // ---- row binding ---------------------------------------------------------------------------
  // Tags the widget with the object and the row (and the guard that ObjectOf reads).
  static void BindToObject(QWidget* widget, TObject3D* object, int row);
  // The live object of a row widget: its guard's object, else the object at its "objectPointer"
  // address; null when that object is gone, no longer in the collection or deleted there.
  static TObject3D* ObjectOf(const QObject* widget);
  // The object of the first widget in cell (row, 0); null for a missing cell or a gone object.
  TObject3D* ObjectAtRow(int row) const;
  // The n-th widget of the container in cell (row, column); null.
  QWidget* WidgetAt(int row, int column, int index) const;
  // The main window's 3D item collection (null without a main window).
  static TItem3DCollection* Items();
  // Redraws every visible view (the layout manager's Draw with no view).
  static void Redraw();

  // Puts the control into the cell's container (made on first use): a horizontal box layout
  // with margins 3, 0, 3, 0 and spacing 3; index -1 appends.
  void PlaceInCell(QWidget* widget, int row, int column, Qt::Alignment alignment, int index = -1);

  QTableWidget* GetTable() const { return table; }
  bool IsMultiSelection() const { return multiSelection; }
  QList<int> GetSelectedRows() const { return selectedRows; }
  QList<int> GetLockedRows() const { return lockedRows; }
  int GetCurrentRow() const { return currentRow; }

  // ---- virtual operations, in their fixed order ----------------------------------------------
  virtual void UpdateRow(TObject3D* object) = 0;
  virtual void FillTable(bool finishRow) = 0;
  virtual void BuildTable();
  virtual void AddRow(TObject3D* object, bool finishRow);
  // May report an object created at once through *created.
  virtual void StartNewObject(TObject3D** created) = 0;
  virtual void SetRowsLocked(const QList<int>& rows, bool enabled) = 0;

 signals:
  void visibleClicked(int row, bool state);
  void lockClicked(int row, bool state);
  void colorClicked(int row, QColor color);

 public slots:
  void addRowSlot(TObject3D* implant);
  void addRowSlot();
  void showDialogue();
  void visibleChanged(bool state);
  void nameEditSlot();
  void deleteBtnSlot();
  void finishEditSlot(bool state);
  virtual void cellClickedSlot(int row, int col);
  void finishNerveEditSlot();
  void rowSelectSlot(QObject* object);
  void rowSelectSlot();
  virtual void setSelectedButtonState(int row, bool state);

 protected:
  // The generic row's colour, show/hide, lock and delete buttons and its name field, for the
  // derived tables that rewire or hide them.
  static constexpr int kColourButton = 0;
  static constexpr int kVisibleButton = 1;
  static constexpr int kLockButton = 2;
  static constexpr int kDeleteButton = 3;

  // The style of the small row buttons: 24 x 24 icons, fixed size, the kit's default look.
  static void StyleSmallButton(class TButton* button);
  // Removes every row, from the last.
  void RemoveAllRows();
  // Deletes the objects of the rows (or the one object) after the confirmation and rebuilds.
  void DeleteRows(TObject3D* object);
  // Rebuilds the rows from the collection (TTabContentRefill.cpp): a multi-row selection ends,
  // every live item the predicate takes goes to AddRow in collection order, and the row of the
  // last selected one keeps the mark.
  void RefillRows(const std::function<bool(TObject3D*)>& listed, bool finishRow);
  // The five columns of those tables: name, two values, the buttons (column 3) and the radio
  // (column 4, shown first); the last column stretches.
  void SetUpFiveColumns(const QStringList& headers, const int (&widths)[5], bool multiSelect);
  // Opens the generic row of the object for the table's own cells, with updates and sorting held
  // until EndObjectRow; returns the new row.
  int BeginObjectRow(TObject3D* object);
  void EndObjectRow();

  QTableWidget* table = nullptr;
  QVBoxLayout* layout = nullptr;
  int currentRow = 0;
  QList<int> lockedRows;
  QList<int> selectedRows;
  bool multiSelection = false;
  int buttonColumn = 0;
  int radioColumn = 0;

 private:
  void AddGenericRow(TObject3D* object);
  void AddFinishRow(TObject3D* object);
};
