#pragma once
// TVLOpenerSettingsSlider: a one-line slider row for dark panels, a caption on the left, a small
// value field on the right and a thin slider below both.  The browser's preview uses one as its
// slice slider ("Show slice", value field hidden).
//
// Positions are whole numbers; every double handed in is rounded to the nearest integer with
// halves going upward (2.5 gives 3, -2.5 gives -2).  A change of position by the user or by
// setValue is announced as valueChanged(position) and then valueChangedF(position / 10);
// setValueSilently and a value typed into the field (Return or leaving it) move the slider
// without a signal.  A typed text may use a decimal comma; one that is no number counts as 0.
//
// @sa TSubseriesDialog

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

// The row's form, object names as the widgets carry them.
struct Ui_vlOpenerSettingsWidget {
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* settingName = nullptr;
  QLineEdit* settingValue = nullptr;
  QSlider* settingsSlider = nullptr;

  void setupUi(QWidget* row);
  void retranslateUi(QWidget* row);
};

class TVLOpenerSettingsSlider : public QWidget {
  Q_OBJECT

 public:
  explicit TVLOpenerSettingsSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  // Shows the text as the caption; nothing else changes, nothing is announced.
  void SetLabelText(const QString& text);
  // The slider's maximum (rounded); a higher minimum comes down to it and a position above it
  // moves to it, announced like any move.
  void setMaximum(double maximum);
  // Moves the slider (rounded) and shows its position in the field; a real move is announced.
  void setValue(double value);
  // The same, announcing nothing.
  void setValueSilently(double value);
  double value() const;

  // The nearest integer of the value (halves upward), as decimal text.
  static QString FormatValue(double value);
  // The nearest integer of the value, halves upward; limited to the int range, 0 for NaN.
  static int RoundHalfUp(double value);

  // The row's style: transparent background, white text, grey groove, orange handle.
  static QString RowStyleSheet();
  // The value field's style: white on dark grey, black with a border while focused.
  static QString ValueFieldStyleSheet();

  const Ui_vlOpenerSettingsWidget& Form() const { return ui; }

 signals:
  void valueChanged(int position);
  void valueChangedF(double position);
  void sliderReleased();

 public slots:
  void sliderValueChanged(int position);
  void sliderReleasedSlot();
  void resetSliderDefaultValue();

 private:
  Ui_vlOpenerSettingsWidget ui;
};
