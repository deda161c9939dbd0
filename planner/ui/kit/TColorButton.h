#pragma once
// TColorButton: a push button that shows a colour as a 16 x 16 swatch and asks for a new colour
// on every mouse press or key press (Escape and Space included), then emits clicked(false)
// whether or not a colour was chosen.  The question goes through the kit's colour chooser
// (ColourChooser.h), a modal QColorDialog by default.
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QColor>
#include <QPushButton>

class TColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TColorButton(QWidget* parent = nullptr);
  ~TColorButton() override;

  // A valid colour becomes the swatch and is kept; an invalid colour changes nothing.
  void SetColor(const QColor& colour);
  QColor GetColor() const { return color; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AskForColour();

  QColor color;
};
