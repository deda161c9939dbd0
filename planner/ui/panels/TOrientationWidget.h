#pragma once
// TOrientationWidget: the orientation buttons of the 3D view (front, back, side, top and bottom
// views of the head) in one row, placed by the layout manager at the lower right of the view.
//
// So far the least panel: the row the layout manager fills.

#include <QHBoxLayout>
#include <QWidget>

class TOrientationWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TOrientationWidget(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("TOrientationWidget");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
  }

  // Appends the button to the row (taking it from wherever it was).
  void AddButton(QWidget* button) {
    if (!button) return;
    button->setParent(this);
    layout()->addWidget(button);
    button->show();
  }
};
