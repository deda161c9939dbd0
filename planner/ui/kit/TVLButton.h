#pragma once
// TVLButton: the button of the dark kit look used in panels, tool boxes and dialogs.  Its icon
// size follows the size of the first screen (45 x 25 on a 1920 x 1080 screen), it carries the kit
// style sheet (white text, grey one-pixel frame that lightens under the mouse and turns orange
// while checked) and it stretches horizontally at a fixed height.
//
// The public flags choose custom paint modes that the owning panel switches on after
// construction; they are kept here so callers can set them, and standard painting is used.
//
// Lives on the GUI thread and belongs to its Qt parent.
//
// @sa TButton

#include "TButton.h"

#include <QString>

class QAbstractButton;

class TVLButton : public TButton {
  Q_OBJECT

 public:
  // Flags and strings cleared, then ApplyStyle.
  explicit TVLButton(QWidget* parent = nullptr);
  ~TVLButton() override;

  // The kit look on this button.
  void ApplyStyle();
  // The kit look on any button: icon size from the first screen, the kit style sheet, no
  // contents margins, size policy Expanding x Fixed.  The style sheet's rules select TVLButton,
  // so only kit buttons change their colours; a null button is ignored.
  static void ApplyStyle(QAbstractButton* button);
  static QString KitStyleSheet();
  // The kit icon size for the first screen (design size 45 x 25 at 1920 x 1080).
  static QSize KitIconSize();

  // TButton::SetText, then the caption of the custom paint modes.
  void SetText(const QString& text, Qt::ToolButtonStyle style) override;

  QString GetImageName() const { return imageName; }

  // ---- caption with the icon after it (the wizard bar's Next) ----
  // The caption with the icon drawn after it, at the right edge; an empty text switches back to
  // the usual icon-before-caption face (the icon is then left to the caller).
  void SetTextWithTrailingIcon(const QString& text, const QString& iconFile);
  bool HasTrailingIcon() const { return trailingIcon; }
  QString GetCaption() const { return caption; }

  // Paint-mode switches, all false at construction.
  bool smallIcon = false;
  bool imageText = false;
  bool solidDisabledCover = false;
  bool gradientDisabledCover = false;
  bool dialogButton = false;
  bool noDisabledCover = false;

 protected:
  QString imageName;
  QString caption;
  bool trailingIcon = false;
};
