#pragma once
// TThreeDWidget: the small collapsible "3D VIEW" box over the lower right of the view area.  It
// carries the 3D view's volume-rendering controls: a row of fixed buttons (the presets and scout
// buttons the layout manager hands it, `buttonsPnl`) and a two-column grid (`contrastLayout`)
// whose rows 0 and 1 hold the compact controls of the 3D options panel and whose later cells hold
// one button per user template.  The arrow of the title row collapses the box to that row and
// expands it again; the box keeps its lower edge and grows upwards as buttons are added.
//
// Geometry from the anchor (x, y) given to PlaceAt, n the slot count (4 plus one per widget
// added), sizes designed for 1920 x 1080 (W along the width, H along the height):
//   expanded:  left x - W(250), top y - H(30) (n - 1) / 2 - H(170), W(240) x H(120) + H(30) (n - 1) / 2
//   collapsed: left x - W(250), top y - H(85), W(240) x H(35)
//
// GUI thread only.  The layout manager owns the one panel.

#include <QList>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class TClickLabel;

class TThreeDWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TThreeDWidget(QWidget* parent = nullptr);

  // The fixed buttons' row (`buttonsPnl`); buttons go to its horizontal layout.
  QWidget* GetButtonRow() const { return buttonsPnl; }
  void AddButton(QWidget* button);
  // The grid panel and its layout (`contrastPnl`, `contrastLayout`).
  QWidget* GetContrastPanel() const { return contrastPnl; }
  QGridLayout* GetContrastLayout() const { return contrastLayout; }
  // The 3D options panel's window editor into row 0 and its shading buttons into row 1, each
  // over both columns.
  void PlaceCompactControls(QWidget* windowEditor, QWidget* shadingButtons);

  // A template button into the next grid cell (fixed height 27), then placed again.
  void AddWidget(QWidget* widget);
  // Takes every added widget out of the grid (they stay with their owner); slot count 4 again.
  void ClearWidgets();
  // Stores the anchor and sets the geometry of the current state.
  void PlaceAt(double x, double y);
  // The geometry PlaceAt gives for an anchor, a slot count and a state.
  static QRect GeometryFor(double x, double y, int slotCount, bool expanded);

  bool IsExpanded() const { return expanded; }
  int SlotCount() const { return slotCount; }
  const QList<QWidget*>& AddedWidgets() const { return addedWidgets; }
  TClickLabel* ExpandLabel() const { return expandLbl; }

 signals:
  // After every geometry change: the layout manager places the floating group widget again.
  void geometryPlaced();

 public slots:
  void expandLblClicked();

 private:
  void ShowArrow();

  TClickLabel* expandLbl = nullptr;
  TClickLabel* label = nullptr;
  QLabel* line = nullptr;
  QWidget* contrastPnl = nullptr;
  QGridLayout* contrastLayout = nullptr;
  QLabel* label_2 = nullptr;
  QWidget* buttonsPnl = nullptr;
  bool expanded = true;
  double anchorX = 0;
  double anchorY = 0;
  int slotCount = 4;
  QList<QWidget*> addedWidgets;
};
