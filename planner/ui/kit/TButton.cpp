/*
 * Loads pictures into the icon's modes and states, paints colour swatches, builds style sheets and
 * turns pointer events into signals. Both icon setters find their files through ImagePath and
 * ResolveImageFile and end in FinishIconSetup, which sets the popup mode, auto-raise and the
 * default style sheet anew. A framed look, an added border or another popup mode therefore has to
 * be applied after the icon, because a later SetIcon or SetIcons overwrites it.
 */
#include "TButton.h"

#include "ColourChooser.h"
#include "ResourcePaths.h"
#include "TSimpleLogger.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// The canvas of SetIcon(..., true): the image at its left edge, lifted 4 pixels above the
// button's vertical centre.
constexpr int kCanvasSide = 25;
constexpr int kCanvasLift = 4;
// SetIcons loads every picture at this size.
const QSize kStateIconSize(42, 42);

}  // namespace

TButton::TButton(QWidget* parent) : QToolButton(parent) {}

TButton::TButton(const QString& iconName, const QString& /*secondName*/, QWidget* parent)
    : QToolButton(parent) {
  // During construction this virtual call reaches TButton's own SetIcon, not an override in a
  // derived class.
  SetIcon(iconName, false);
}

TButton::~TButton() = default;

QString TButton::ImagePath(const QString& imageName) {
  // A leading colon marks a Qt resource path, which is not looked up in the kit folder. An empty
  // name stays empty, which LogMissingImage passes over.
  if (imageName.isEmpty() || imageName.startsWith(':')) return imageName;
  // Kit names may begin with a slash ("/18px/bone18px.png"): they are joined to the kit folder
  // as they stand unless they name an existing file themselves.
  if (QFileInfo(imageName).isAbsolute()) {
    const QString own = ResolveImageFile(imageName);
    if (QFileInfo::exists(own)) return own;
  }
  return ResolveImageFile(ResourceVLFolder() + imageName);
}

QString TButton::ResolveImageFile(const QString& path) {
  const QFileInfo file(path);
  // A path with a suffix comes back even when no such file exists, so callers test for existence
  // themselves. The suffix is whatever follows the last dot: "view1.5" counts as having one, and
  // no image format is tried for it.
  if (path.isEmpty() || file.exists() || !file.suffix().isEmpty()) return path;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    const QString candidate = path + QLatin1Char('.') + QString::fromLatin1(format);
    if (QFileInfo::exists(candidate)) return candidate;
  }
  return path;
}

namespace {

// A picture that cannot be read leaves its icon entry blank; the log says which one.
void LogMissingImage(const QString& path) {
  if (!path.isEmpty() && !QFileInfo::exists(path)) GlobalLog(QStringLiteral("Missing icon: ") + path);
}

}  // namespace

void TButton::SetIcon(const QString& name, bool onCanvas) {
  iconName = name;
  setMouseTracking(true);
  // An empty name leaves the current icon in place, yet iconName is cleared and the finishing
  // setup still runs.
  if (!name.isEmpty()) {
    const QString path = ImagePath(name);
    const QPixmap image(path);
    if (image.isNull()) LogMissingImage(path);
    QPixmap pixmap = image;
    if (onCanvas) {
      pixmap = QPixmap(kCanvasSide, kCanvasSide);
      // A new QPixmap has undefined content, so it is cleared before drawing; with a missing image
      // this blank canvas becomes the icon.
      pixmap.fill(Qt::transparent);
      if (!image.isNull()) {
        QPainter painter(&pixmap);
        // A button 36 high and an image 18 high give 9 - 4 = 5. The height is the one at the time
        // of the call; a later resize does not move the picture.
        const int y = qRound((height() - image.height()) / 2.0) - kCanvasLift;
        painter.drawPixmap(0, y, image);
      }
      setIconSize(QSize(kCanvasSide, kCanvasSide));
    }
    QIcon icon;
    // Filling the disabled mode as well keeps Qt from generating a greyed picture for it.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (const QIcon::State state : {QIcon::On, QIcon::Off}) icon.addPixmap(pixmap, mode, state);
    setIcon(icon);
  }
  FinishIconSetup();
}

void TButton::SetIcons(const QString& normal, const QString& checked, const QString& hover,
                       const QString& hoverChecked, const QString& disabled) {
  iconName = normal;
  setMouseTracking(true);
  // With only normal "a" and checked "b" given, "a" serves Normal/Off, "b" the other Normal,
  // Active and Selected entries, and Disabled gets none.
  const QString hoverName = hover.isEmpty() ? checked : hover;
  const QString hoverCheckedName = hoverChecked.isEmpty() ? checked : hoverChecked;
  if (!normal.isEmpty() || !checked.isEmpty()) {
    // The entries refer to the parameters and the two local names, so the table must not outlive
    // this call.
    const struct {
      const QString& name;
      QIcon::Mode mode;
      QIcon::State state;
    } entries[] = {{checked, QIcon::Selected, QIcon::On},     {hoverCheckedName, QIcon::Active, QIcon::On},
                   {checked, QIcon::Normal, QIcon::On},       {disabled, QIcon::Disabled, QIcon::On},
                   {checked, QIcon::Selected, QIcon::Off},    {hoverName, QIcon::Active, QIcon::Off},
                   {normal, QIcon::Normal, QIcon::Off},       {disabled, QIcon::Disabled, QIcon::Off}};
    QIcon icon;
    for (const auto& e : entries)
      if (!e.name.isEmpty()) {
        const QString path = ImagePath(e.name);
        if (!QFileInfo::exists(path)) {
          LogMissingImage(path);
          continue;
        }
        icon.addFile(path, kStateIconSize, e.mode, e.state);
      }
    setIcon(icon);
  }
  FinishIconSetup();
}

void TButton::FinishIconSetup() {
  setMouseTracking(true);
  setPopupMode(QToolButton::InstantPopup);
  setAutoRaise(true);
  ApplyDefaultStyle();
}

void TButton::SetText(const QString& text, Qt::ToolButtonStyle style) {
  setText(text);
  setToolButtonStyle(style);
}

// A button at x = 10 with width 20 covers 10 to 29: 29.4 rounds to 29 and hits, 29.5 rounds to 30
// and misses.
bool TButton::ContainsPoint(const QPointF& point) {
  // QRect::contains includes the right and bottom edges of the frame.
  return frameGeometry().contains(point.toPoint());
}

void TButton::SetColor(const QColor& colour) {
  color = colour;
  // Made at the button's present size and not rebuilt on a resize; call SetColor again to match a
  // new size.
  QPixmap swatch(size());
  swatch.fill(colour);
  setIcon(QIcon(swatch));
}

void TButton::showColorDialogue() {
  const QColor chosen = vl::kit::ChooseColour(color);
  // Checked here because SetColor stores and paints whatever colour it gets.
  if (chosen.isValid()) SetColor(chosen);
}

// The menu arrow is hidden with "image: none": an empty url() there would have Qt open a file
// without a name at every paint of a button with a menu.
QString TButton::DefaultStyleSheet() {
  // A type selector in a Qt style sheet also matches derived classes, so these rules reach the
  // buttons built on TButton.
  return QStringLiteral(
      "TButton {color: white; background-color: rgba(0, 0, 0, 10%); border: none ; text-align: "
      "bottom center; }TButton:pressed { background-color: rgba(255, 255, 255, 0%); color: "
      "white; }TButton::menu { color: black; }TButton QToolTip { color: black; background-color: "
      "white; }QToolTip { color: black; background-color: white; }TButton::menu-indicator { "
      "image: none; }");
}

void TButton::ApplyDefaultStyle() { setStyleSheet(DefaultStyleSheet()); }

// The background is pasted in as it stands, so it has to be a style-sheet colour such as "rgba(0,
// 150, 0, 100%)".
QString TButton::FrameStyleSheet(const QString& background) {
  return QStringLiteral(
             "TButton {border-style: outset; border-width: 1px; border-radius: 5px; border-color: "
             "gray; }TButton {color: white; background-color: ") +
         background +
         QStringLiteral(
             "; text-align: center; }TButton QMenu::item { color: black; }TButton QToolTip { "
             "color: black; background-color: white; }TButton:hover { background-color: "
             "rgba(255, 255, 255, 60%); color: black; }TButton:checked { background-color: "
             "rgba(255, 255, 255, 60%); color: black; }TButton::menu-indicator { image: none; }");
}

// Replaces the whole style sheet, including rules that AppendBorderStyle added before.
void TButton::ApplyFrameStyle(const QString& background) { setStyleSheet(FrameStyleSheet(background)); }

void TButton::ApplyGreenFrameStyle() { ApplyFrameStyle(QStringLiteral("rgba(0, 150, 0, 100%)")); }

void TButton::AppendBorderStyle(QWidget* widget, const QString& width, const QString& radius,
                                const QString& colour) {
  if (widget == nullptr) return;
  // Placed at the end so that it wins over earlier TButton rules of the same weight. Repeated
  // calls add one rule each, and the sheet grows.
  widget->setStyleSheet(widget->styleSheet() + "TButton {border-style: outset;border-width: " + width +
                        "px; border-radius: " + radius + "px; border-color: " + colour + ";}");
}

void TButton::SetTextUnderIcon(QToolButton* button, bool textUnderIcon) {
  if (button == nullptr) return;
  button->setToolButtonStyle(textUnderIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  button->repaint();
}

void TButton::mousePressEvent(QMouseEvent* event) {
  // Receivers run before QToolButton handles the press.
  if (event->button() == Qt::RightButton) emit rightButtonSignal();
  QToolButton::mousePressEvent(event);
}

void TButton::enterEvent(QEvent* event) {
  emit buttonEnterSignal();
  QToolButton::enterEvent(event);
}

void TButton::leaveEvent(QEvent* event) {
  emit buttonLeftSignal();
  QToolButton::leaveEvent(event);
}

void TButton::resizeEvent(QResizeEvent* event) {
  if (fitIconToHeight) {
    // The application font's height, once per text line.
    int textHeight = QFontMetrics(QFont()).height();
    // One or more line breaks count as two lines; a third line gets no further room.
    if (text().contains('\n')) textHeight *= 2;
    setIconSize(QSize(fitIconSize.width(), event->size().height() - textHeight - 10));
  }
  QToolButton::resizeEvent(event);
}
