#pragma once
// TLineEdit: a line edit that reports a press, a double-click and the pointer leaving it, after
// its usual handling (so the cursor is placed before the owner hears of the press).
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QLineEdit>

class TLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TLineEdit(QWidget* parent = nullptr);
  ~TLineEdit() override;

 Q_SIGNALS:
  void lineEditPressed();
  void lineEditLeftSignal();
  void lineEditDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
