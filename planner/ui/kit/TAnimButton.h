#pragma once
// TAnimButton: the semi-transparent navigation button drawn over the views.  At 99 % opacity or
// more and not fading out it paints as a plain TButton; otherwise only its icon (a 26 x 26
// picture, the "on" state while hovered) stretched over the button at the opacity.  Entering or
// leaving it gives back the application's override cursor (one level), so the view's tool cursor
// does not show over the button.
//
// Lives on the GUI thread and belongs to its Qt parent.
//
// @sa TButton

#include "TButton.h"

class TAnimButton : public TButton {
  Q_OBJECT

 public:
  explicit TAnimButton(QWidget* parent = nullptr);
  ~TAnimButton() override;

  // Percent, 0 to 100; the owner sets it right after construction.
  void SetOpacity(double percent) { opacity = percent; }
  double GetOpacity() const { return opacity; }
  bool IsFadingOut() const { return fadingOut; }
  bool IsHovered() const { return hovered; }

  // The TButton hit test; a miss also gives back the override cursor and clears hovered.
  bool ContainsPoint(const QPointF& point) override;

 public slots:
  // Shown at value percent.
  void buttonFadeIn(int value);
  // Shown at 100 - value percent.
  void buttonFadeOut(int value);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double opacity = 100.0;
  bool fadingOut = false;
  bool hovered = false;
};
