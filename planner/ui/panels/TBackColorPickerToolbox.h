#pragma once
// The background colour picker of the 3D view: a tool box with the two colours of the view's
// background (the plain colour and the colour of its gradient).  Each row shows its colour;
// a click opens the colour dialog, and a chosen colour goes to the main window's
// setBackgroundColor at once, which stores it and repaints the 3D view.

#include "TVLToolBoxWidget.h"

#include <QColor>

class QPushButton;
class TfrmMainForm;

class TBackColorPickerToolbox : public TVLToolBoxWidget {
  Q_OBJECT
 public:
  explicit TBackColorPickerToolbox(TfrmMainForm* window);

  QColor FirstColor() const { return first_; }
  QColor SecondColor() const { return second_; }
  // Both colours at once, as a choice in the dialog would give them.
  void SetColors(const QColor& first, const QColor& second);
  QPushButton* FirstButton() const { return firstButton_; }
  QPushButton* SecondButton() const { return secondButton_; }

 private:
  void ChooseColor(bool second);
  void ShowSwatches();
  TfrmMainForm* window_;
  QColor first_;
  QColor second_;
  QPushButton* firstButton_ = nullptr;
  QPushButton* secondButton_ = nullptr;
};
