#pragma once
// TButton: the icon button of the planner's toolbars and button bars, and the base of the kit's
// dark dialog button TVLButton.  A QToolButton that reports enter, leave and right-click as
// signals, shows its text in a chosen tool-button style, answers hit tests in parent coordinates
// and carries the kit's default style sheet.
//
// Lives on the GUI thread and belongs to its Qt parent.
//
// @sa TVLButton

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QToolButton>

class TButton : public QToolButton {
  Q_OBJECT

 public:
  // An empty icon name, an invalid colour and icon fitting off.
  explicit TButton(QWidget* parent = nullptr);
  ~TButton() override;

  // Sets the button text, then the tool-button style.
  virtual void SetText(const QString& text, Qt::ToolButtonStyle style);
  // Whether the point, each coordinate rounded to the nearest integer, lies in the button's frame
  // geometry (parent coordinates, edges included).
  virtual bool ContainsPoint(const QPointF& point);

  // The default look: white text on a faint dark fill, no border, no menu arrow.
  void ApplyDefaultStyle();
  static QString DefaultStyleSheet();

  QString GetIconName() const { return iconName; }

  // ---- icons of the kit folder ----
  // The icon read from the kit folder (ResourceVLFolder) followed by the file name, which is kept
  // as the icon name.  The state images of stateVariants (checked, hover, disabled) are not
  // drawn yet: every state shows the one image.
  void SetIcon(const QString& fileName, bool stateVariants);
  QColor GetColor() const { return color; }

 signals:
  void buttonLeftSignal();
  void buttonEnterSignal();
  void rightButtonSignal();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

  QString iconName;
  QColor color;
  bool fitIconToHeight = false;
  QSize fitIconSize{-1, -1};
};
