#pragma once
// TTabContentModels: the model page of the guide-tool library.
//
// So far the least panel: a plain widget the layout manager creates, shows and places.

#include <QWidget>

class TTabContentModels : public QWidget {
  Q_OBJECT

 public:
  explicit TTabContentModels(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("TTabContentModels"); }
};
