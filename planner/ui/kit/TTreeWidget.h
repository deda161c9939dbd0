#pragma once
// TTreeWidget: the list and table widget of the kit.  A flat list of top-level rows with one or
// more text columns in the dark kit look, whose rows the user reorders by dragging, and which
// saves its rows to a row text file and loads them back (the window/level presets, the
// annotation templates).  The implant, abutment and sleeve choosers list their choices in it.
//
// Dragging: a press with the left button notes the point; a move past the start-drag distance
// drags the current row as the text "<row>,<first column>".  A drop (the owner switches drops on
// with setAcceptDrops) puts the dragged row where it lands, or last when it lands below the last
// row, makes it current and emits treeChanged().  A dropped text that names no row of this tree
// changes nothing.
//
// The tree's own look stays Qt's until an owner applies the kit style with a null target
// (ApplyTreeWidgetStyle); the constructor styles only the scroll bars.  Every scroll repaints the
// whole tree.
//
// GUI thread only; owned by its Qt parent.
//
// @sa RowTextFile.h, TVLTreeWidgetItem

#include <QPoint>
#include <QString>
#include <QTreeWidget>

class QScrollBar;

class TTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TTreeWidget(QWidget* parent = nullptr);
  ~TTreeWidget() override;

  void SetName(const QString& text) { name = text; }
  QString GetName() const { return name; }

  // Each text that is not empty replaces the background or border colour.  The style is not
  // applied again: call ApplyTreeWidgetStyle afterwards.
  void SetColors(const QString& background, const QString& border);
  QString GetBackgroundColor() const { return backgroundColor; }
  QString GetBorderColor() const { return borderColor; }

  // The kit's tree style sheet with the tree's colours, set on the target, or on the tree itself
  // when the target is null.
  static void ApplyTreeWidgetStyle(TTreeWidget* tree, QWidget* target);
  static QString TreeStyleSheet(const QString& background, const QString& border);

  // Writes every top-level row (display texts of its columns) as a row text file.  False, with
  // the reason in *error, when nothing was written: a column holds ":::" or a line break, or the
  // file cannot be written; the file on disk is then unchanged.
  bool SaveRows(const QString& fileName, QString* error = nullptr);
  // Appends one top-level row per line of the file; rows already there stay.  False, with the
  // reason, when the file cannot be read.
  bool LoadRows(const QString& fileName, QString* error = nullptr);

  QPoint GetPressPosition() const { return pressPosition; }

 signals:
  void treeClicked();
  void treeChanged();
  void keyPressed(int key);

 public slots:
  // Repaints the tree; the value is ignored.
  void updateWidget(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AcceptPlainText(QDragMoveEvent* event);

  QScrollBar* horizontalBar = nullptr;
  QScrollBar* verticalBar = nullptr;
  QString name;
  QString backgroundColor = "rgba(90, 90, 90, 50%)";
  QString borderColor = "#797979";
  QPoint pressPosition;
};
