#pragma once
// TSculptingWidget: the floating tool panel of the volume sculpting steps (the dental wizard's
// first step and the scan cut).  The main window makes it, without a parent, when such a step
// is entered and deletes it when another layout is shown.
//
// Built so far: the empty panel; its tools come with the sculpting commands.
//
// @warning GUI thread only.

#include <QWidget>

class TSculptingWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TSculptingWidget(QWidget* parent = nullptr);
  ~TSculptingWidget() override;
};
