#pragma once
// TPanoStepDialog: the small modal dialog in which the user sets the step of the panoramic
// frame's arrow buttons and of Ctrl+wheel, in millimetres (1 to 100).
//
// Numbers are read and shown with the C locale (a decimal point, no group separators), whatever
// the desktop's language: "12,5" is not a number here.  A text that is not a number or lies
// outside the range is refused and the value shown before stays.
//
// @sa TDentalCoordinate::middleCPRButtonClicked

#include <QDialog>

class QDoubleSpinBox;

class TPanoStepDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr double kMinimumStep = 1.0;
  static constexpr double kMaximumStep = 100.0;

  // The spin box starts at step (limited to the range; a non-finite step shows the minimum).
  explicit TPanoStepDialog(double step, QWidget* parent = nullptr);

  // The value the spin box holds.
  double Value() const;
  // Takes a typed text as Enter would: true with the new value when it is a number in range,
  // false with the value kept otherwise.
  bool SetValueText(const QString& text);
  QDoubleSpinBox* SpinBox() const { return spinBox; }

 private:
  QDoubleSpinBox* spinBox = nullptr;
};
