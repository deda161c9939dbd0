#pragma once
// TTabContentSleeves: the sleeve page of the guide-tool library.
//
// So far the least panel: a plain widget the layout manager creates, shows and places.

#include <QWidget>

class TTabContentSleeves : public QWidget {
  Q_OBJECT

 public:
  explicit TTabContentSleeves(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("TTabContentSleeves"); }
};
