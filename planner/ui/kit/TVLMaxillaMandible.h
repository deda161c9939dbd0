#pragma once
// TVLMaxillaMandible: a chart of both jaws that stays on screen inside a host widget: 32 checkable
// tooth buttons with FDI labels (the upper and lower jaw chart forms, TJawChartForm), stacked in
// a frame 240 pixels wide.  Two charts exist: the tooth-naming chart of the planner (one tooth at
// a time) and the chart of the tooth selection dialog of the 3D item collection (several teeth).
//
// Tooth states: checked, enabled and "occupied" (a dynamic bool property that the forms' style
// sheet draws with an orange frame: the tooth already names an implant).  A tooth can also be
// marked in a colour (MarkTeeth): its label is drawn in that colour on a dark fill, and it stays
// selectable like any other tooth.
//
// The chart remembers the teeth the user picked, in the order of picking: in single selection
// the last one only, in multiple selection every checked free tooth.  A click on a free tooth
// reports the tooth through toothSelected(label); a click on an occupied tooth frees it and asks
// for that tooth's name to be taken from the implant that carries it through
// toothNameRemovalRequested(label).  removeToothNameFromImplant() (the panel's delete button)
// asks the same with an empty label: the name of the selected implant goes.  The main window
// connects those signals to its tooth-naming operations; the kit knows nothing of implants.
//
// The chart is a plain object without a Qt parent; the widgets it builds belong to the host
// through Qt parenthood, and the chart copes with the host going away first.
//
// @sa TJawChartForm

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class QWidget;
class TJawChartForm;

class TVLMaxillaMandible : public QObject {
  Q_OBJECT

 public:
  // An empty chart: no buttons, nothing selected, single selection.
  TVLMaxillaMandible();
  ~TVLMaxillaMandible() override;

  // ---- building --------------------------------------------------------------------------------
  // Builds the chart into the host (see the class comment), empties *result (may be null), makes
  // the tooth group exclusive exactly when multipleSelection is false, resets every tooth and
  // marks the occupied teeth.  Called once per chart; a second call takes the first chart away
  // and builds a new one.  A null host builds nothing.
  void Setup(QWidget* host, bool multipleSelection, const QStringList& occupiedTeeth,
             QStringList* result);
  // Setup with the selection mode: several teeth when `mode` is not 0.  The last two values are
  // options of other charts; they change nothing here (callers pass 0).
  void BuildChart(QWidget* host, int mode, const QStringList& occupiedTeeth,
                  QStringList* result, int option1, int option2);
  // Several teeth (not 0) or one tooth at a time (0).  Before the chart is built it only stores
  // the mode (BuildChart then sets it again); on a built chart it switches the group at once,
  // keeping at most the last picked tooth when it becomes single selection.
  void SetSelectionMode(int mode);
  int GetSelectionMode() const { return selectionMode; }

  // ---- state -----------------------------------------------------------------------------------
  // Every tooth enabled, unchecked, not occupied and without a colour mark.
  void ResetChart();
  // The same as ResetChart.
  void Reset();
  // Checks each tooth whose label equals one of the labels exactly and marks it occupied.
  void MarkTeethOccupied(const QStringList& labels);
  // Shows the label of each tooth named in the list in the colour (a colour name such as "red"
  // or "#rrggbb") on a dark fill; the tooth stays enabled and selectable.  An invalid colour
  // marks nothing.  ResetChart removes the marks.
  void MarkTeeth(const QStringList& names, const QString& colourName);
  // Forgets the picked teeth; the buttons keep their checked state.
  void ClearSelection();
  // Appends the labels of the picked teeth, in the order of picking, to *out (not emptied
  // first; a null list is ignored).  The labels are the tooth names, e.g. "11" or "46".
  void GetSelectedTeeth(QStringList* out) const;
  // Repaints every tooth button and its parent at once.
  void RepaintChart();

  // ---- lookups (the owner and tests)
  // ------------------------------------------------------------- The tooth button with the label,
  // or null (also before the chart is built).
  QAbstractButton* FindTooth(const QString& label) const;
  // The labels of all 32 teeth in group order: the upper jaw's 16, then the lower jaw's 16.
  QStringList GetToothLabels() const;
  // The colour mark of the tooth ("" when none): the colour as #rrggbb.
  QString GetToothMark(const QString& label) const;
  bool IsOccupied(const QString& label) const;
  QButtonGroup* GetButtonGroup() const { return buttonGroup.get(); }
  bool IsMultipleSelection() const { return multipleSelection; }

  // ---- the jaw shown ----------------------------------------------------------------------------
  // The jaw whose teeth the chart offers: 1 the upper jaw, 0 the lower jaw, 2 (or any other value)
  // both.  SetJaw stores it; UpdateToothButtons shows the jaw forms for it (nothing before the
  // chart is built).
  void SetJaw(int value) { jaw = value; }
  int GetJaw() const { return jaw; }
  void UpdateToothButtons();

 signals:
  // A click left a free tooth checked and picked.
  void toothSelected(const QString& label);
  // A click freed the occupied tooth `label`: its name is to be taken from the implant that
  // carries it.  An empty label asks for the selected implant's name.
  void toothNameRemovalRequested(const QString& label);

 public slots:
  void buttonClickedSlot(QAbstractButton* button);
  void removeToothNameFromImplant();

 private:
  void ResetTeeth();
  void MarkToothOccupied(const QString& label);
  // Runs the change with the group made non-exclusive, so that checked states can be set
  // freely, and restores the exclusivity afterwards.
  template <typename Change>
  void WithoutExclusivity(Change change);
  // The live tooth buttons in group order.
  std::vector<QAbstractButton*> Teeth() const;
  void DropBuiltChart();

  std::unique_ptr<QButtonGroup> buttonGroup;
  // In the order of picking; a button that went away with its host drops out.
  std::vector<QPointer<QAbstractButton>> selectedButtons;
  bool multipleSelection = false;
  // The mode as the owner gave it (0 one tooth, else several).
  int selectionMode = 0;

  // What Setup built in the host, so that a second Setup can take it away again.
  std::unique_ptr<TJawChartForm> upperForm;
  std::unique_ptr<TJawChartForm> lowerForm;
  QPointer<QWidget> maxillaWidget;
  QPointer<QWidget> mandibleWidget;
  QPointer<QWidget> frameHost;
  QPointer<QVBoxLayout> frameLayout;
  int jaw = 2;
};
