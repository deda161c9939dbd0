/*
 * Styles the dark kit's button and paints its custom faces. The kit style sheet, set by the
 * constructor, and the flat toolbar sheet replace each other whole, so the one applied last
 * counts. SetIcon and the text setters fill the standard face and also keep their values in
 * imageName and caption, which the dialog and image-and-caption faces draw from. paintEvent picks
 * the face from the public flags each time, so a changed flag shows at the next repaint. Each
 * paint helper opens its own QPainter on the button, so a caller must end its own painter first.
 */
#include "TVLButton.h"

#include "ScaleToScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QSizePolicy>

#include <algorithm>

TVLButton::TVLButton(QWidget* parent) : TButton(parent) { ApplyStyle(); }

TVLButton::~TVLButton() = default;

void TVLButton::ApplyStyle() { ApplyStyle(this); }

void TVLButton::Dress(TVLButton* button, const QString& iconName, const QString& text) {
  if (!button) return;
  // SetIcon and SetText also fill imageName and caption, so a dressed button can be switched to a
  // custom paint mode without setting them again.
  button->SetIcon(iconName, false);
  button->SetText(text, Qt::ToolButtonTextBesideIcon);
  button->ApplyStyle();
}

QSize TVLButton::KitIconSize() {
  // Each factor works on its own axis, so the icon's proportions follow the screen's: 2560 x 1440
  // gives 60 x 33, the height being 33.3 rounded.
  const QSize screen = PrimaryScreenSize();
  // 45 / 1920 of the width and 25 / 1080 (1 / 43.2) of the height.
  return {qRound(screen.width() * 0.0234375), qRound(screen.height() * 0.023148148148148147)};
}

// The menu arrow is hidden with "image: none": an empty url() there would have Qt open a file
// without a name at every paint of a button with a menu.
QString TVLButton::KitStyleSheet() {
  // Rules of equal weight are settled by their order, the later one winning. Checked stands after
  // hover, so a checked button stays orange under the mouse, and the disabled rules stand after
  // both.
  return QStringLiteral(
      "TVLButton {color: white; background-color: transparent; border: 1px solid #646464; "
      "padding-left: 3px; }TVLButton::icon{subcontrol-origin: content;subcontrol-position: "
      "right;spacing: 3px;}TVLButton:hover{color: white; background-color: transparent; border: "
      "1px solid #a0a0a0; }TVLButton:pressed{color: white; background-color: transparent; "
      "border: 1px solid #a0a0a0; }TVLButton:checked {color: white; background-color: "
      "transparent; border: 1px solid #FF8C3C; }TVLButton:disabled {color: white; "
      "background-color: transparent; border: 1px solid rgba(100, 100, 100, 50%); "
      "}TVLButton:!enabled {color: white; background-color: transparent; border: 1px solid "
      "rgba(100, 100, 100, 50%); }TVLButton::menu-indicator {image: none; }TVLButton QToolTip "
      "{color: black; }");
}

void TVLButton::ApplyStyle(QAbstractButton* button) {
  if (button == nullptr) return;
  button->setIconSize(KitIconSize());
  button->setStyleSheet(KitStyleSheet());
  button->setContentsMargins(0, 0, 0, 0);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TVLButton::FlatStyleSheet(const QString& background, const QString& highlight) {
  const QString top = QString::number(ScaleToScreen(15, "H"));
  const QString bottom = QString::number(ScaleToScreen(8, "H"));
  const QString left = QString::number(ScaleToScreen(2, "W"));
  // The pressed, checked and disabled rules take this string with its left padding; the normal and
  // hover rules spell out the top and bottom paddings alone.
  const QString pads = "padding-top: " + top + "px; padding-left: " + left + "px; padding-bottom: " + bottom + "px; ";
  return "TVLButton {color: white; background-color: " + background +
         "; margin-top: 0px; border-top: 0px;padding-top: " + top + "px; padding-bottom: " + bottom +
         "px; border: 1px solid transparent; }TVLButton:hover {color: white; background-color: " + highlight +
         "; padding-top: " + top + "px; padding-bottom: " + bottom +
         "px; border: 1px solid transparent; }TVLButton:pressed {color: white; background-color: " + highlight +
         "; border: 1px solid transparent; " + pads + "}TVLButton:checked {color: white; background-color: " +
         highlight + "; border: 1px solid transparent; " + pads +
         "}TVLButton:!enabled {color: #808080; background-color: transparent; border: 1px solid transparent; " +
         pads + "}TVLButton::menu-indicator {image: none; }TVLButton:open{}TVLButton QToolTip {color: black; }";
}

void TVLButton::ApplyFlatStyle(QWidget* button, const QString& background, const QString& highlight) {
  if (button == nullptr) return;
  QFont font("Segoe UI Semibold");
  font.setPixelSize(11);
  button->setFont(font);
  // Any widget may be passed, but an icon size exists only on buttons, so other widgets skip this
  // step and still get the font, sheet and sizes.
  if (auto* tool = qobject_cast<QAbstractButton*>(button))
    tool->setIconSize(QSize(ScaleToScreen(25, "W"), ScaleToScreen(25, "H")));
  button->setStyleSheet(FlatStyleSheet(background, highlight));
  button->setFixedWidth(ScaleToScreen(70, "W"));
  button->setContentsMargins(0, 0, 0, 0);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TVLButton::SetIcon(const QString& name, bool onCanvas) {
  TButton::SetIcon(name, onCanvas);
  imageName = name;
}

void TVLButton::SetIcons(const QString& normal, const QString& checked, const QString& hover,
                         const QString& hoverChecked, const QString& disabled) {
  // Only forwards: this override does not record an image name, so the custom paint modes go on
  // drawing what SetIcon or another setter stored in imageName.
  TButton::SetIcons(normal, checked, hover, hoverChecked, disabled);
}

void TVLButton::SetText(const QString& text, Qt::ToolButtonStyle style) {
  TButton::SetText(text, style);
  caption = text;
}

void TVLButton::SetImageAndText(const QString& text, const QString& image) {
  imageText = true;
  // This is Qt's setText, not SetText, so the caption is not overwritten. With the text empty the
  // standard painting draws none, and the caption is not shown twice.
  setText(QString(""));
  caption = text;
  if (!image.isEmpty()) imageName = image;
  // Needed because setText may find the text already empty and schedule no repaint, although the
  // caption or image has changed.
  update();
}

void TVLButton::SetTextWithTrailingIcon(const QString& text, const QString& iconFile) {
  trailingIcon = !text.isEmpty();
  // An empty text only restores the direction; the caption, imageName, text and icon set earlier
  // all stay.
  if (!trailingIcon) {
    setLayoutDirection(Qt::LeftToRight);
    return;
  }
  caption = text;
  imageName = iconFile;
  setText(text);
  setIcon(QIcon(iconFile));
  // Laid out right to left, a text-beside-icon button puts the icon after its caption.
  setLayoutDirection(Qt::RightToLeft);
}

// The flags have an order of precedence: dialogButton replaces everything else, then smallIcon
// replaces the standard face and its disabled covers. imageText is no replacement but a layer
// added over either of the last two.
void TVLButton::paintEvent(QPaintEvent* event) {
  if (parent() == nullptr) return;
  if (dialogButton) {
    PaintDialogButton();
    return;
  }
  if (!smallIcon) {
    QToolButton::paintEvent(event);
    if (testAttribute(Qt::WA_Disabled)) {
      QPainter painter(this);
      const int w = width();
      const int h = height();
      // The covers exclude one another and the first match wins: solid before gradient, and the
      // default dark one only if neither is set.
      if (solidDisabledCover) {
        painter.setOpacity(0.8);
        painter.setPen(QColor(19, 19, 19));
        painter.setBrush(QColor(19, 19, 19));
        painter.drawRect(1, 1, w - 1, h - 2);
      } else if (gradientDisabledCover) {
        painter.setOpacity(0.5);
        painter.setPen(QPen(Qt::transparent, 0));
        QLinearGradient gradient(0.7, 0, 0.7, 1);
        // In this mode the gradient's coordinates are fractions of the filled shape, 0 to 1, so it
        // fits a button of any size. Alpha 200 of 255 at half opacity hides about 39 percent of
        // the face.
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        for (const double stop : {0.0, 0.4, 1.0}) gradient.setColorAt(stop, QColor(19, 19, 19, 200));
        painter.setBrush(gradient);
        painter.drawRect(0, 0, w, h);
      } else if (!imageText && !noDisabledCover) {
        // PaintDarkCover opens another painter on this widget, and Qt allows one active painter
        // per device, so this one must end first.
        painter.end();
        PaintDarkCover();
      }
    }
    if (!imageText) return;
  } else {
    PaintSmallIcon();
  }
  if (imageText) PaintImageAndText();
}

void TVLButton::PaintDarkCover() {
  QPainter painter(this);
  painter.setOpacity(1.0);
  // Alpha 200 of 255 leaves about a fifth of the standard face visible through the cover.
  painter.setBrush(QColor(0, 0, 0, 200));
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  painter.setBrush(Qt::transparent);
  // Drawn after the fill so that the fill does not darken it. The two-pixel pen is centred on the
  // widget's edge, so its outer half is clipped and about one pixel of frame shows.
  painter.drawRect(0, 0, width(), height());
}

void TVLButton::PaintDialogButton() {
  QPainter painter(this);
  painter.setFont(QFont("Segoe UI", 11));
  painter.setPen(Qt::white);
  const int w = width();
  const int h = height();
  const bool hovered = testAttribute(Qt::WA_UnderMouse);
  // Pressed is worked out from the hover state and the application's mouse buttons, not from
  // isDown().
  const bool pressed = hovered && (QApplication::mouseButtons() & Qt::LeftButton);
  // While pressed, the icon and caption move by this offset and the frame stays, which makes the
  // content look pushed in.
  const int p = pressed ? 1 : 0;

  QColor frame(70, 70, 70);
  if (hovered) frame = pressed ? QColor(246, 170, 55) : QColor(135, 136, 138);
  painter.setPen(QPen(frame, 2));
  painter.setBrush(QColor(0, 0, 0, 125));
  painter.drawRect(0, 0, w, h);

  const QPixmap icon = QPixmap(ImagePath(imageName)).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // The 12 is half the 24-pixel icon, which centres it vertically: a height of 48 gives y = 12, or
  // 13 while pressed.
  const QRect iconRect(ScaleToScreen(20 + p, "W"), qRound(h / 2.0 - 12) + p, ScaleToScreen(24, "W"),
                       ScaleToScreen(24, "H"));
  if (!icon.isNull())
    painter.drawPixmap(iconRect, icon, QRect(0, 0, ScaleToScreen(24, "W"), ScaleToScreen(24, "H")));

  painter.setPen(Qt::white);
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect textBox = metrics.boundingRect(caption);
  // With scaling at 1:1 the caption starts at 20 + 24 + 20 = 64. A 200-pixel button then leaves
  // 200 - 64 - 12 = 124 pixels of room.
  const int x = iconRect.x() + iconRect.width() + ScaleToScreen(20, "W");
  // A caption longer than the tile's room breaks onto two lines instead of running to its edge.
  const int room = w - x - ScaleToScreen(12, "W");
  if (std::max(textBox.width(), metrics.horizontalAdvance(caption)) > room) {
    // The wrapped caption gets the full height, so its lines are centred together; p moves the
    // rectangle down with the icon.
    painter.drawText(QRect(x, p, room, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    return;
  }
  // The ink box is narrower than the text's advance and starts at the first glyph's bearing: as
  // the drawing rectangle it would clip the last letter, so the text gets the whole room.
  const int y = qRound(h / 2.0 - textBox.height() / 2.0) + p;
  painter.drawText(QRect(x, y, room, textBox.height()), Qt::AlignLeft, caption);
}

void TVLButton::PaintSmallIcon() {
  QPainter painter(this);
  // Under the mouse a half-transparent white is laid over the button and the badge is nearly
  // opaque; otherwise the badge alone is drawn, at half strength.
  if (testAttribute(Qt::WA_UnderMouse)) {
    painter.setOpacity(0.5);
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
    painter.setOpacity(0.92);
  } else {
    painter.setOpacity(0.5);
  }
  // The badge comes from the button's QIcon, not from imageName, and is requested in the On state
  // whether or not the button is checked. The whole pixmap is then fitted into 10 x 10, whatever
  // size the icon returns.
  const QPixmap badge = icon().pixmap(10, 10, QIcon::Normal, QIcon::On);
  painter.drawPixmap(QRectF(9, 7.5, 10, 10), badge, QRectF(badge.rect()));
}

void TVLButton::PaintImageAndText() {
  QPainter painter(this);
  QFont font("Segoe UI Semibold");
  font.setPointSize(11);
  painter.setFont(font);
  QRect textBox = painter.fontMetrics().boundingRect(caption);
  textBox.setHeight(textBox.height() + 1);
  const int w = width();
  const int h = height();

  const QPixmap image(ImagePath(imageName));
  // Positions count from the right edge. At 1:1 on a 200-pixel button the image spans 177 to 195
  // and the caption ends at 172, five pixels before it.
  const QRect imageRect(w - ScaleToScreen(23, "W"), qRound(h / 2.0 - ScaleToScreen(8, "H")), ScaleToScreen(18, "W"),
                        ScaleToScreen(18, "H"));
  if (!image.isNull())
    painter.drawPixmap(imageRect, image, QRect(0, 0, ScaleToScreen(18, "W"), ScaleToScreen(18, "H")));

  painter.setPen(Qt::white);
  const QRect captionRect(w - ScaleToScreen(28, "W") - textBox.width(), qRound(h / 2.0 - textBox.height() / 2.0),
                          textBox.width(), textBox.height());
  painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignVCenter, caption);

  // paintEvent leaves the default dark cover out for imageText buttons, because it has to lie over
  // the image and caption drawn here. With solidDisabledCover the solid cover is already
  // underneath, so no second one is added.
  if (testAttribute(Qt::WA_Disabled) && !solidDisabledCover) {
    painter.end();
    PaintDarkCover();
  }
}
