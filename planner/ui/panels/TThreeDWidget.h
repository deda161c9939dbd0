#pragma once
// TThreeDWidget: the 3D settings panel beside the 3D view of the implant layouts (volume rendering and surfaces).
//
// So far the least panel: a plain widget the layout manager creates, shows and places.

#include <QWidget>

class TThreeDWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TThreeDWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("TThreeDWidget"); }
};
