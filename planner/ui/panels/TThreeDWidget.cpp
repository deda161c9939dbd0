/*
 * Builds a collapsible box of title row, control grid and button row, and keeps it placed relative
 * to an anchor point. Adding or clearing grid widgets and clicking the arrow change the slot count
 * or the expanded state, and each of them runs PlaceAt again with the stored anchor. PlaceAt takes
 * the rectangle from GeometryFor and then signals that the box was placed. The owner should
 * therefore call PlaceAt once with a real anchor, which is (0, 0) until then.
 */
#include "TThreeDWidget.h"

#include "ResourcePaths.h"
#include "ScaleToScreen.h"
#include "TClickLabel.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

int W(double v) { return ScaleToScreen(v, QStringLiteral("W")); }
int H(double v) { return ScaleToScreen(v, QStringLiteral("H")); }

// The label has no text: its top border, in a height of one pixel, is the line. The parent owns
// it.
QLabel* WhiteLine(QWidget* parent, const char* name) {
  auto* line = new QLabel(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  return line;
}

}  // namespace

TThreeDWidget::TThreeDWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("threeDViewWidget"));
  setWindowTitle(QStringLiteral("Form"));
  setStyleSheet(QStringLiteral(
      "QWidget\n{\n\tcolor: white;\n\tbackground-color: black;\n}\n\nQWidget#threeDViewWidget\n{\n\tbackground-color: "
      "red;\n}\n"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* widget_2 = new QWidget(this);
  widget_2->setObjectName(QStringLiteral("widget_2"));
  outer->addWidget(widget_2);
  auto* column = new QVBoxLayout(widget_2);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* title = new QHBoxLayout();
  title->setSpacing(0);
  title->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
  label = new TClickLabel(widget_2);
  label->setObjectName(QStringLiteral("label"));
  label->setText(tr("3D VIEW"));
  QFont font(QStringLiteral("Segoe UI Semibold"), 9);
  label->setFont(font);
  label->setFixedHeight(25);
  title->addWidget(label);
  title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  expandLbl = new TClickLabel(widget_2);
  expandLbl->setObjectName(QStringLiteral("expandLbl"));
  expandLbl->setMinimumWidth(15);
  expandLbl->setMaximumWidth(25);
  expandLbl->setFixedHeight(20);
  expandLbl->setText(QString());
  title->addWidget(expandLbl);
  title->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
  column->addLayout(title);

  line = WhiteLine(widget_2, "line");
  column->addWidget(line);

  contrastPnl = new QWidget(widget_2);
  contrastPnl->setObjectName(QStringLiteral("contrastPnl"));
  contrastLayout = new QGridLayout(contrastPnl);
  contrastLayout->setObjectName(QStringLiteral("contrastLayout"));
  contrastLayout->setSpacing(5);
  contrastLayout->setContentsMargins(10, 7, 10, 3);
  contrastLayout->setColumnStretch(0, 50);
  contrastLayout->setColumnStretch(1, 50);
  column->addWidget(contrastPnl);

  label_2 = WhiteLine(widget_2, "label_2");
  column->addWidget(label_2);

  buttonsPnl = new QWidget(widget_2);
  buttonsPnl->setObjectName(QStringLiteral("buttonsPnl"));
  auto* row = new QHBoxLayout(buttonsPnl);
  row->setSpacing(5);
  row->setContentsMargins(10, 0, 5, 0);
  column->addWidget(buttonsPnl);

  // Needs `expandLbl`, so it follows the building of the title row.
  ShowArrow();
  connect(expandLbl, &TClickLabel::clicked, this, &TThreeDWidget::expandLblClicked);
}

void TThreeDWidget::ShowArrow() {
  const QString image = expanded ? QStringLiteral("treeview-arrow-down.png") : QStringLiteral("treeview-arrow.png");
  expandLbl->setPixmap(QPixmap(ResourceVLFolder() + image));
  // A pixmap does not tell which file it came from, so the name is kept as a property.
  expandLbl->setProperty("arrowImage", image);
}

void TThreeDWidget::AddButton(QWidget* button) {
  if (!button) return;
  button->setParent(buttonsPnl);
  buttonsPnl->layout()->addWidget(button);
  // Qt hides a widget when its parent is set, so it has to be shown again; PlaceCompactControls
  // does the same.
  button->show();
}

void TThreeDWidget::PlaceCompactControls(QWidget* windowEditor, QWidget* shadingButtons) {
  if (windowEditor) {
    windowEditor->setParent(contrastPnl);
    // Each control spans both columns, so the two take up the four cells that `slotCount` counts
    // from the start.
    contrastLayout->addWidget(windowEditor, 0, 0, 1, 2);
    windowEditor->show();
  }
  if (shadingButtons) {
    shadingButtons->setParent(contrastPnl);
    contrastLayout->addWidget(shadingButtons, 1, 0, 1, 2);
    shadingButtons->show();
  }
}

void TThreeDWidget::AddWidget(QWidget* widget) {
  if (!widget) return;
  addedWidgets.append(widget);
  widget->setFixedHeight(27);
  // Slot 4 goes to row 2, column 0, slot 5 to row 2, column 1 and slot 6 to row 3, column 0.
  contrastLayout->addWidget(widget, slotCount / 2, slotCount % 2);
  ++slotCount;
  // The height depends on the slot count, so the box is placed again after the count went up.
  PlaceAt(anchorX, anchorY);
  update();
}

void TThreeDWidget::ClearWidgets() {
  // Leaves the layout only: the widgets remain children of `contrastPnl` and are neither hidden
  // nor deleted here.
  for (QWidget* widget : addedWidgets) contrastLayout->removeWidget(widget);
  addedWidgets.clear();
  slotCount = 4;
  PlaceAt(anchorX, anchorY);
  update();
}

QRect TThreeDWidget::GeometryFor(double x, double y, int n, bool expandedState) {
  // Integer division makes a row count for two slots: n = 4 gives 1, n = 5 and 6 give 2, n = 7
  // gives 3.
  const int rows = (n - 1) / 2;
  if (expandedState) {
    const int left = static_cast<int>(x - W(250));
    // At a scale of 1 with y = 1000, n = 4 gives top 800 and height 150, n = 5 gives top 770 and
    // height 180. Both end at 950, as does the collapsed box with top 915 and height 35.
    const int top = static_cast<int>(y - H(30) * rows - H(170));
    return QRect(left, top, W(240), H(120) + H(30) * rows);
  }
  return QRect(static_cast<int>(x - W(250)), static_cast<int>(y - H(85)), W(240), H(35));
}

void TThreeDWidget::PlaceAt(double x, double y) {
  anchorX = x;
  anchorY = y;
  setGeometry(GeometryFor(x, y, slotCount, expanded));
  // Sent after setGeometry, so a receiver reads the new rectangle. It is sent even when the
  // rectangle did not change.
  emit geometryPlaced();
}

void TThreeDWidget::expandLblClicked() {
  // The state changes first, because the arrow, the visibility and PlaceAt all read it.
  expanded = !expanded;
  ShowArrow();
  line->setVisible(expanded);
  contrastPnl->setVisible(expanded);
  buttonsPnl->setVisible(expanded);
  PlaceAt(anchorX, anchorY);
  update();
}
