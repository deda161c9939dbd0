/*
 * Shows rows that can be reordered by dragging and written to or read from a text file. A left
 * press stores its position, a move far enough from it starts a drag carrying the current row's
 * number as plain text, and dropEvent reads that number back, moves the top-level row and emits
 * treeChanged. Mouse and key presses go to QTreeView first and are then reported by signals, so
 * listeners see the updated tree.
 */
#include "TTreeWidget.h"

#include "RowTextFile.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr char kDragFormat[] = "text/plain";

}  // namespace

TTreeWidget::TTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  horizontalBar = horizontalScrollBar();
  verticalBar = verticalScrollBar();
  ApplyTreeWidgetStyle(this, verticalBar);
  ApplyTreeWidgetStyle(this, horizontalBar);
  connect(verticalBar, &QScrollBar::valueChanged, this, &TTreeWidget::updateWidget);
  connect(horizontalBar, &QScrollBar::valueChanged, this, &TTreeWidget::updateWidget);
}

TTreeWidget::~TTreeWidget() = default;

// Only stores the colours; an empty string keeps the current one. Call ApplyTreeWidgetStyle
// afterwards to make them visible.
void TTreeWidget::SetColors(const QString& background, const QString& border) {
  if (!background.isEmpty()) backgroundColor = background;
  if (!border.isEmpty()) borderColor = border;
}

QString TTreeWidget::TreeStyleSheet(const QString& background, const QString& border) {
  return QStringLiteral("TTreeWidget { background-color: ") + background +
         QStringLiteral("; selection-color: #a0a0a0; color: #a0a0a0;border: 1px outset ") + border +
         QStringLiteral(";}TTreeWidget::item:selected { background: ") + background +
         QStringLiteral("; border: 1px solid #FF8C3C;}TTreeWidget::item:selected:focus { background: ") + background +
         QStringLiteral(
             "; border: 1px solid #FF8C3C;}TTreeWidget::item:hover {background: transparent; border: 1px solid "
             "#a0a0a0;} TTreeWidget::item:selected:hover {background: transparent; border: 1px solid #FF8C3C;} "
             "TTreeWidget QHeaderView::section { color: #a0a0a0; background-color: rgba(0, 0, 0, 92%); }"
             "TTreeWidget QHeaderView { color: #a0a0a0; background-color: rgba(0, 0, 0, 92%); }"
             "TTreeWidget QScrollBar:vertical {    border: 1px solid #444444;    background: #444444;    width: "
             "3px;        margin: 0px 0px 0px 0px;}"
             "TTreeWidget QScrollBar::handle:vertical {    background: #888888;    min-height: 0px;}"
             "TTreeWidget QScrollBar::add-line:vertical {    background: #888888;    height: 0px;    "
             "subcontrol-position: bottom;    subcontrol-origin: margin;}"
             "TTreeWidget QScrollBar::sub-line:vertical {    background: #888888;    height: 0 px;    "
             "subcontrol-position: top;    subcontrol-origin: margin;}"
             "TTreeWidget QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {\t\tbackground: #444444;}");
}

// The colours come from the tree, the sheet goes to the target; with a null target the tree itself
// is styled.
void TTreeWidget::ApplyTreeWidgetStyle(TTreeWidget* tree, QWidget* target) {
  if (!tree) return;
  QWidget* styled = target ? target : tree;
  styled->setStyleSheet(TreeStyleSheet(tree->backgroundColor, tree->borderColor));
}

// Writes one row per top-level item, with as many columns as that item has; child items are not
// visited.
bool TTreeWidget::SaveRows(const QString& fileName, QString* error) {
  vl::kit::Rows rows;
  for (int r = 0; r < topLevelItemCount(); ++r) {
    const QTreeWidgetItem* item = topLevelItem(r);
    QStringList columns;
    for (int c = 0; c < item->columnCount(); ++c) columns << item->data(c, Qt::DisplayRole).toString();
    rows << columns;
  }
  return vl::kit::WriteRowTextFile(fileName, rows, error);
}

// The file is read before the first item is added, so a failed read leaves the tree as it was.
// Loaded rows go after those already present.
bool TTreeWidget::LoadRows(const QString& fileName, QString* error) {
  vl::kit::Rows rows;
  if (!vl::kit::ReadRowTextFile(fileName, &rows, error)) return false;
  for (const QStringList& columns : rows) addTopLevelItem(new QTreeWidgetItem(columns));
  return true;
}

void TTreeWidget::updateWidget(int /*value*/) { update(); }

void TTreeWidget::mousePressEvent(QMouseEvent* event) {
  QTreeView::mousePressEvent(event);
  if (event->type() == QEvent::MouseButtonDblClick) QTreeView::mouseDoubleClickEvent(event);
  emit treeClicked();
  if (event->button() == Qt::LeftButton) pressPosition = event->localPos().toPoint();
}

void TTreeWidget::mouseMoveEvent(QMouseEvent* event) {
  // Qt's own move handling (rubber band, drag selection) stays off: a move only drags the row.
  if (!(event->buttons() & Qt::LeftButton)) return;
  // The distance is the sum of both axes: with a start distance of 10, a move by (4, 3) counts 7
  // and is ignored, one by (6, 5) counts 11 and starts the drag.
  if ((event->localPos().toPoint() - pressPosition).manhattanLength() < QApplication::startDragDistance()) return;
  QTreeWidgetItem* item = currentItem();
  if (!item) return;
  auto* mime = new QMimeData;
  // For row 2 with the text "a,b" the drag carries "2,a,b"; dropEvent uses only what stands before
  // the first comma.
  mime->setText(QString::number(currentIndex().row()) + "," + item->text(0));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  // The result is not used: dropEvent moves the item itself, so nothing has to be removed here
  // after a move.
  drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void TTreeWidget::keyPressEvent(QKeyEvent* event) {
  QTreeView::keyPressEvent(event);
  emit keyPressed(event->key());
}

// Accepts any plain text; whether it names a row is checked on the drop. QDragEnterEvent derives
// from QDragMoveEvent, so both handlers can pass their event.
void TTreeWidget::AcceptPlainText(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(kDragFormat)) event->acceptProposedAction();
}

void TTreeWidget::dragEnterEvent(QDragEnterEvent* event) { AcceptPlainText(event); }

void TTreeWidget::dragMoveEvent(QDragMoveEvent* event) { AcceptPlainText(event); }

void TTreeWidget::dropEvent(QDropEvent* event) {
  // Text dragged in from elsewhere names no row: it must not move the first one.
  bool isNumber = false;
  const int source = event->mimeData()->text().split(',').first().toInt(&isNumber);
  const int count = topLevelItemCount();
  if (!isNumber || source < 0 || source >= count) return;
  const QModelIndex under = indexAt(event->pos());
  // The target is the row's final position, counted after it is taken out. With rows A B C D,
  // dragging A onto C inserts it at 2 and gives B C A D; dropping it below the last row inserts it
  // at 3, the end.
  const int target = under.isValid() ? under.row() : count - 1;
  QTreeWidgetItem* item = takeTopLevelItem(source);
  insertTopLevelItem(target, item);
  setCurrentItem(item);
  event->acceptProposedAction();
  emit treeChanged();
}
