#pragma once
// TVLSettingsSlider: a labelled slider row of the planner's panels: caption, slider and the value
// beside it, in integer mode.  setValue moves the slider with its signals; setValueSilently moves
// it with the signals blocked (a value taken from the views must not travel back to them).
//
// So far the least row the panels need: caption, range, steps, the value and its two signals.

#include <QWidget>

class QLabel;
class QSlider;

class TVLSettingsSlider : public QWidget {
  Q_OBJECT

 public:
  explicit TVLSettingsSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  void SetLabelText(const QString& text);
  QString labelText() const;
  void setMinimum(int value);
  void setMaximum(int value);
  int minimum() const;
  int maximum() const;
  void setPageStep(int value);
  void setSingleStep(int value);
  int value() const;
  // The value as the field beside the slider shows it.
  QString textValue() const;
  void setValue(int value);
  void setValueSilently(int value);
  QSlider* slider() const { return slider_; }

 signals:
  void valueChanged(int value);
  void sliderReleased();

 private:
  void ShowValue(int value);

  QLabel* caption_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* valueField_ = nullptr;
};
