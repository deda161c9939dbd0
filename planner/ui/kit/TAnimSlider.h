#pragma once
// TAnimSlider: the slider of the navigation bars.  Every value change, by mouse, keyboard or
// code, is reported as sliderMoved(value); SetValueSilently sets a value without any signal.  It
// remembers its last two values, so GetStep tells how far the last change moved (0 after the
// first value).  The fade slots make it invisible while a fade runs, like the navigation
// buttons; at 99 % or more and not fading out it paints as a plain slider.
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QSlider>

class TAnimSlider : public QSlider {
  Q_OBJECT

 public:
  explicit TAnimSlider(QWidget* parent = nullptr);
  ~TAnimSlider() override;

  void SetValueSilently(int value);
  // The last value minus the one before it.
  double GetStep() const { return currentValue - previousValue; }
  double GetOpacity() const { return opacity; }
  bool IsFadingOut() const { return fadingOut; }

 Q_SIGNALS:
  void sliderLeftSignal();
  void sliderMousePress();

 public Q_SLOTS:
  void sliderFadeIn(int value);
  void sliderFadeOut(int value);
  void valueSlot(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Record(int value);
  void SetBlocked(int value);

  double opacity = 100.0;
  bool fadingOut = false;
  double previousValue = -1.0;  // -1: no value recorded yet
  double currentValue = 0.0;
};
