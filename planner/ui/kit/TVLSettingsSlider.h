#pragma once
// TVLSettingsSlider: the row through which the planner and the CAD panels show and edit one
// numeric setting: a caption laid over the left part of a thin slider, the value field beside it
// and an optional unit text, 22 pixels high.
//
// Values and positions.  The slider works in integer positions, callers in values:
//   integer mode: position = round(value),                value = position;
//   decimal mode: position = round(value x 10^decimals),  value = position / 10^decimals;
// rounding to the nearest integer with halves up (2.5 -> 3, -2.5 -> -2).  Every setter takes a
// value and maps it through valueToPosition.  The value text is the rounded integer in integer
// mode and the value with exactly `decimals` digits after a point in decimal mode.
//
// Storing.  A row whose caption is not "notset" keeps its value in the global settings under
// "<caption>_slider/value" (blanks and slashes of the caption become "_", degree signs go),
// scaled the way stored files already hold it: the position in integer mode, value x
// 10^(2 x decimals) in decimal mode.  loadStoredValue reads it back.  setStored(false) keeps a
// row with a caption of its own out of the settings (a row that only shows what a command does).
//
// A typed value (point or comma as separator) and a value set from code are clamped to the
// slider's range first, so the field, the slider, the signals and the stored entry agree; text
// that is no number (or a number that is not finite) is refused: the field gets the previous
// value back and nothing is signalled.
//
// Highlighting runs through the dynamic properties "activated" (slider, value field, unit label)
// and "isdefault" (value field, unit label) that the style sheets select on.  A right press or a
// double click on the row restores the default value; one wheel event moves one single step (a
// page step with Ctrl).  A press on the row starts a drag of the handle; its release reports
// sliderReleased.
//
// Lives on the GUI thread; the form's widgets are its Qt children.
//
// TVLSettingsSlider, TVLSlider: the whole settings row on its form Ui_vlSettingsWidget: integer
// and decimal modes with half-up rounding, typed values (point or comma) clamped to the range or
// refused, the value kept in options.ini under <caption>_slider/value (decimal rows scaled by
// 10^(2 x decimals)), default restore on right press or double click, one step per wheel event,
// the drag release reported, "activated"/"isdefault" highlighting; TVLSlider is the object
// tree's variant (item toggling on a middle press). The pano layer step's brightness and
// contrast rows re-window the 2D views (mainwindow/TfrmMainFormStepPanels.cpp) through the
// contrast control and TPresenter2D::RenderWindow, which windows the values a plane view cut
// last instead of cutting them again, and the frame composed after it takes that windowed slice
// as it is (bench/bench_pano_brightness.cpp measures one step).

#include <QWidget>

#include <memory>

class QGridLayout;
class QSlider;
struct Ui_vlSettingsWidget;

class TVLSettingsSlider : public QWidget {
  Q_OBJECT

 public:
  // The caption that switches storing off; every new row has it.
  static const QString kNotSet;

  explicit TVLSettingsSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // The same row in decimal mode (when decimalMode) over the values 0 to 99, steps of 1.
  explicit TVLSettingsSlider(bool decimalMode, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TVLSettingsSlider() override;

  // ---- setters: every number is a value, never a position ----
  void SetLabelText(const QString& text);
  // The unit text beside the value field, shown from now on.
  void setLabel(const QString& text);
  void setDoubleMode(bool decimal);
  void setDecimals(int n);
  void setMinimum(double value);
  void setMaximum(double value);
  void setSingleStep(double value);
  void setPageStep(double value);
  // Moves the slider with its signals on, shows the value and stores it; the row counts as
  // showing its default afterwards.
  void setValue(double value);
  // The same without any signal; "isdefault" stays as it was.
  void setValueSilently(double value);
  // The value a reset restores; shown in the field, the slider stays and nothing is stored.
  void setDefaultValue(double value);
  // The stored value, or fallback without one (or when it is no number).
  void loadStoredValue(double fallback);
  void setTextVisible(bool visible);
  // Whether the row may keep its value in the settings (true by default; a "notset" caption
  // never does).
  void setStored(bool stored) { stored_ = stored; }

  // ---- getters ----
  QString labelText() const;
  // The shown value (rounded in integer mode).
  double value() const;
  // The value field's text as shown.
  QString textValue() const;
  // The slider's limits and page step in positions.
  double minimum() const;
  double maximum() const;
  int pageStep() const;
  double defaultValue() const { return defaultValue_; }
  bool isIntegerMode() const { return integerMode_; }
  int decimals() const { return decimals_; }
  QSlider* slider() const;

  // The slider position of a value in the current mode.
  int valueToPosition(double value) const;
  // Half-up rounding to the nearest integer, clamped to the int range.
  static int RoundHalfUp(double value);
  // The settings group of a caption: "Slide distance" -> "Slide_distance_slider".
  static QString SettingsGroupOf(const QString& caption);
  QString settingsGroup() const;
  // The row reads and writes its settings entry: stored and captioned.
  bool StoresValue() const;
  // Re-applies the style of slider, value field and unit label after a property change.
  void refreshStyle();

 signals:
  void valueChanged(int position);
  void valueChangedF(double value);
  void sliderReleased();

 public slots:
  void sliderValueChanged(int position);
  void sliderReleasedSlot();
  // Commits the typed value (connected to the field's editingFinished).
  void resetSliderDefaultValue();
  void loadDefaultSlot();
  void loseFocusAfterReturn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

  // The press handling of the row itself: grab the handle, highlight, pass the event on.
  void PressOnRow(QMouseEvent* event);
  // The current slider position.
  int Position() const;
  // The value text of a value in the current mode.
  QString FormatValue(double value) const;
  void setIsDefault(bool isDefault);
  void saveToSettings();

 private:
  void Construct();
  // The caption over the slider's left part, as wide as its text where the slider and the empty
  // left part of the value field leave room (a long caption is not cut at the slider's end).
  void PlaceCaption();
  // Sets "activated" on slider, value field and unit label (-1 leaves one unchanged).
  void SetActivated(int slider, int field, int unit);
  // The value of a position in the current mode (the position itself in integer mode).
  double PositionValue(int position) const;
  double Scale() const;

  std::unique_ptr<Ui_vlSettingsWidget> form;
  bool hasUnit_ = false;
  bool forwardingMove_ = false;
  double defaultValue_ = 0.0;
  bool integerMode_ = true;
  int decimals_ = 2;
  bool stored_ = true;
};
