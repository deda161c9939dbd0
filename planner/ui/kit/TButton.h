#pragma once
// TButton: the icon button of the planner's toolbars and button bars, and the base of the kit's
// dark dialog button TVLButton and of the fading navigation button TAnimButton.  A QToolButton
// that
//  - loads its icon from one image (SetIcon, optionally centred on a 25 x 25 canvas) or from five
//    images for the icon modes and states (SetIcons, each loaded at 42 x 42);
//  - can show a colour swatch instead of an image (SetColor, showColorDialogue);
//  - reports enter, leave and right-click as signals;
//  - can fit its icon to its height on every resize (fitIconToHeight);
//  - has a small set of style-sheet presets.
//
// Image names are used as given when absolute; a relative name is looked up in the kit folder
// (ResourceVLFolder), where the kit's own pictures lie.  A name without a suffix is found by
// trying each image suffix Qt reads ("view-top" finds "view-top.png").  A missing image leaves the
// button blank and is written to the global log ("Missing icon: <path>").
//
// Lives on the GUI thread and belongs to its Qt parent.
//
// @sa TVLButton, TAnimButton

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QToolButton>

class TButton : public QToolButton {
  Q_OBJECT

 public:
  // An empty icon name, an invalid colour, fitting off, fitIconSize (-1, -1).
  explicit TButton(QWidget* parent = nullptr);
  // As above, then SetIcon(iconName, false).  Callers pass an "-up" picture and its "-down"
  // partner; the partner is not used.
  TButton(const QString& iconName, const QString& secondName, QWidget* parent = nullptr);
  ~TButton() override;

  // One picture for every icon mode and state.  onCanvas draws it at the left of a transparent
  // 25 x 25 canvas, vertically at round((button height - image height) / 2) - 4, and makes the
  // icon size 25 x 25.  Then mouse tracking, instant popup, auto-raise and the default style.
  virtual void SetIcon(const QString& iconName, bool onCanvas);
  // Normal, checked, hover, hover-checked and disabled pictures (42 x 42); an empty hover or
  // hover-checked name falls back to the checked one, an empty name adds no entry.  With both
  // normal and checked empty the icon stays as it is.  Ends as SetIcon does.
  virtual void SetIcons(const QString& normal, const QString& checked, const QString& hover,
                        const QString& hoverChecked, const QString& disabled);
  // Sets the button text, then the tool-button style.
  virtual void SetText(const QString& text, Qt::ToolButtonStyle style);
  // Whether the point, each coordinate rounded to the nearest integer, lies in the button's frame
  // geometry (parent coordinates, edges included).
  virtual bool ContainsPoint(const QPointF& point);

  // The swatch: stores the colour and shows it as an icon of the button's full current size.
  void SetColor(const QColor& colour);
  QColor GetColor() const { return color; }

  // The default look: white text on a faint dark fill, no border, no menu arrow.
  void ApplyDefaultStyle();
  static QString DefaultStyleSheet();
  // The framed look with the given background (grey rounded frame, light when hovered or checked).
  void ApplyFrameStyle(const QString& background);
  static QString FrameStyleSheet(const QString& background);
  void ApplyGreenFrameStyle();
  // Appends a TButton border rule (outset, width and radius in pixels, colour) to the widget's
  // style sheet.
  static void AppendBorderStyle(QWidget* widget, const QString& width, const QString& radius,
                                const QString& colour);
  // Text under the icon, or the icon only; then repaints.
  static void SetTextUnderIcon(QToolButton* button, bool textUnderIcon);

  // The full path an image name is read from (see the class comment).
  static QString ImagePath(const QString& imageName);
  // The file of an image path: the path itself when it exists; for a path without a suffix the
  // first existing path with a supported image suffix appended; else the path unchanged.
  static QString ResolveImageFile(const QString& path);

  QString GetIconName() const { return iconName; }

  // Icon fitting: while on, every resize gives the icon fitIconSize's width and the button height
  // less the font height (twice it for a two-line text) less 10.
  bool fitIconToHeight = false;
  QSize fitIconSize{-1, -1};

 public slots:
  // Asks for a colour (ColourChooser); an accepted colour becomes the swatch, a cancel changes
  // nothing.
  void showColorDialogue();

 signals:
  void buttonLeftSignal();
  void buttonEnterSignal();
  void rightButtonSignal();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Mouse tracking, instant popup, auto-raise and the default style: how both icon setters end.
  void FinishIconSetup();

  QString iconName;
  QColor color;
};
