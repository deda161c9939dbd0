#pragma once
// TOrientationWidget: the orientation buttons of the 3D view (front, side, bottom views of the head).
//
// So far the least panel: a plain widget the layout manager creates, shows and places.

#include <QWidget>

class TOrientationWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TOrientationWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("TOrientationWidget"); }
};
