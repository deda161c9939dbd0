#pragma once
// TCreateModelWidget: the model creation panel (layout 32).  So far the least panel: its first tool
// button, which the main window reads and clicks.

#include <QWidget>

class QToolButton;

class TCreateModelWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TCreateModelWidget(QWidget* parent = nullptr);

  QToolButton* GetFirstToolButton() const { return firstToolButton; }

 private:
  QToolButton* firstToolButton = nullptr;
};
