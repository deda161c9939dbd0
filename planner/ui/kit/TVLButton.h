#pragma once
// TVLButton: the button of the dark kit look used in panels, tool boxes and dialogs.  Its icon
// size follows the size of screen 0 (45 x 25 on a 1920 x 1080 screen), it carries the kit style
// sheet (white text, grey one-pixel frame that lightens under the mouse and turns orange while
// checked) and it stretches horizontally at a fixed height.
//
// The public flags choose custom paint modes that the owning panel switches on after
// construction:
//  - dialogButton: the whole button painted as a framed dialog button, icon and caption (the
//    frame lightens under the mouse and turns amber while pressed);
//  - smallIcon: only the icon, as a 10 x 10 badge;
//  - imageText (SetImageAndText): an image and a caption at the right end;
//  - solidDisabledCover, gradientDisabledCover, noDisabledCover: which cover a disabled button
//    gets over its standard look (by default a dark one with a grey frame).
// Every size of the custom modes is a design size scaled by ScaleToScreen.
//
// Lives on the GUI thread and belongs to its Qt parent; without a parent it paints nothing.
//
// @sa TButton, ScaleToScreen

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
  // The kit look on any button: icon size from screen 0, the kit style sheet, no contents
  // margins, size policy Expanding x Fixed.  The style sheet's rules select TVLButton, so only
  // kit buttons change their colours; a null button is ignored.
  static void ApplyStyle(QAbstractButton* button);
  static QString KitStyleSheet();
  // A panel's kit button dressed at once: its icon (SetIcon, not on a canvas), its text beside
  // the icon, the kit look.  A null button is ignored.
  static void Dress(TVLButton* button, const QString& iconName, const QString& text);
  // The kit icon size for screen 0 (design size 45 x 25 at 1920 x 1080).
  static QSize KitIconSize();

  // The flat toolbar look (mode toolbar, the browser's top bar): "Segoe UI Semibold" at 11
  // pixels, a scaled 25 x 25 icon, the background and the highlight (hover, pressed, checked)
  // colours, grey text when disabled, a fixed scaled width of 70.  A null button is ignored.
  static void ApplyFlatStyle(QWidget* button, const QString& background, const QString& highlight);
  static QString FlatStyleSheet(const QString& background, const QString& highlight);

  // TButton::SetIcon, then the image of the custom paint modes.
  void SetIcon(const QString& iconName, bool onCanvas) override;
  void SetIcons(const QString& normal, const QString& checked, const QString& hover,
                const QString& hoverChecked, const QString& disabled) override;
  // TButton::SetText, then the caption of the custom paint modes.
  void SetText(const QString& text, Qt::ToolButtonStyle style) override;
  // The image-and-caption mode: the button's own text is cleared, the caption kept for painting;
  // an empty image name keeps the image there is.
  void SetImageAndText(const QString& text, const QString& image);

  QString GetImageName() const { return imageName; }
  QString GetCaption() const { return caption; }

  // ---- caption with the icon after it (the wizard bar's Next) ----
  // The caption with the icon drawn after it, at the right edge; an empty text switches back to
  // the usual icon-before-caption face (the icon is then left to the caller).
  void SetTextWithTrailingIcon(const QString& text, const QString& iconFile);
  bool HasTrailingIcon() const { return trailingIcon; }

  // Paint-mode switches, all false at construction.
  bool smallIcon = false;
  bool imageText = false;
  bool solidDisabledCover = false;
  bool gradientDisabledCover = false;
  bool dialogButton = false;
  bool noDisabledCover = false;

 protected:
  void paintEvent(QPaintEvent* event) override;

  QString imageName;
  QString caption;
  bool trailingIcon = false;

 private:
  void PaintDialogButton();
  void PaintSmallIcon();
  void PaintImageAndText();
  // The cover of a disabled button without another cover flag.
  void PaintDarkCover();
};
