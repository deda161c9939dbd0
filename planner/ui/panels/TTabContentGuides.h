#pragma once
// TTabContentGuides: the guide page of the guide-tool library.
//
// So far the least panel: a plain widget the layout manager creates, shows and places.

#include <QWidget>

class TTabContentGuides : public QWidget {
  Q_OBJECT

 public:
  explicit TTabContentGuides(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("TTabContentGuides"); }
};
