#pragma once
// ShadeWidget: the transfer-function editor of the volume rendering, and in its window form the
// two-handle value-range chooser of the volume tools (bone removal, path tracker, 3D options).
//
// The horizontal axis is the voxel value from valueMin to valueMax; a handle's value is the
// nearest integer with halves going upward (2.5 gives 3, -2.5 gives -2).  Its height gives the
// opacity as t^4 of the normalised height t, so the low opacities get most of the height; its
// fill colour is the colour at that value.  Behind the handles lies the colour ramp they define
// and, in the curve form, the volume's histogram, cached until invalidateShade or a new size.
//
// Curve form: any number of handles (at least four kept), the outer two pinned to the ends; a
// left click on empty space adds a white handle; a right click on an inner handle offers
// "Change color" and "Delete point", on an end handle it asks for the colour at once.
// Window form: two handles on a bar with value labels underneath.
//
// Owners create it with type 0, call setValueRange, optionally setWindowMode, then
// setTransferFunction or setWindow, and listen to colorsChanged; isReleased tells whether the
// change ended a drag.
//
// GUI thread only.

#include "TVolumeTemplate.h"

#include <QImage>
#include <QWidget>

#include <vector>

class HoverPoints;
class QMenu;
class QFontMetrics;
class QPainter;
class TRenderWindow;

class ShadeWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ShadeWidget(int shadeType, QWidget* parent = nullptr);
  ~ShadeWidget() override;

  void setValueRange(int min, int max);
  int minimumValue() const { return valueMin; }
  int maximumValue() const { return valueMax; }
  // Switches to the window form: a fixed-height strip with two handles and value labels.
  void setWindowMode();
  bool isWindowMode() const { return windowMode; }
  // Window form: two handles at low and high (swapped when high < low).  No signal.
  void setWindow(int low, int high);
  // Lays the handles out from a transfer function; an empty one changes nothing.  No signal.
  void setTransferFunction(const std::vector<TransferFunctionPoint>& function);
  // Window form with two handles and a base of at least four points: the base with the handles'
  // colours on its points 1 and n-2; otherwise one point per handle.
  std::vector<TransferFunctionPoint> transferFunction(
      const std::vector<TransferFunctionPoint>& base = {});
  // The value of handle `index`; 0 when there is no such handle.
  int pointValue(int index) const;
  int pointCount() const;
  // Window form: applies the two handles as the window of `window` (the 3D view's when null) and
  // of the layout's second 3D view; interactive while dragged, high quality on the release.
  void applyWindow(TRenderWindow* window);
  void invalidateShade();
  int pointAt(const QPointF& position) const;

  // Value and opacity mapping of the axis (w: the widget's width).
  static int ValueAt(double x, double width, int valueMin, int valueMax);
  static double XOfValue(int value, double width, int valueMin, int valueMax);
  static double OpacityOfHeight(double normalisedHeight);
  static double HeightOfOpacity(double opacity);

  // The window form's value labels as drawn: each box with its value and alignment, from the
  // minimum at the left edge over the handles to the maximum at the right edge; a label whose box
  // meets the box drawn last is left out.
  struct ValueLabel {
    QRect box;
    int value;
    int alignment;
  };
  std::vector<ValueLabel> windowLabels(const QFontMetrics& metrics) const;

  HoverPoints* hoverPoints() const { return points; }
  // Whether the last change of the handles was the release that ended a drag.
  bool isReleased() const;
  const QImage& shade() const { return shadeImage; }
  QMenu* contextMenu() const { return menu; }
  int selectedIndex() const { return selected; }
  void setSelectedIndex(int index) { selected = index; }

 signals:
  // A handle moved, was added, removed or recoloured, or a drag ended.
  void colorsChanged();

 public slots:
  // Asks for a colour for the selected handle; the change is announced either way.
  void changeColor();
  // Removes the selected handle while more than four exist; otherwise warns.
  void deletePoint();

 private slots:
  void updateControlAfterColorChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildShade();
  void drawHistogram(QPainter& painter);
  void drawValueLabel(QPainter& painter, const QRect& box, int alignment, int value) const;
  void placeHandle(int index, int value, double opacity);

  HoverPoints* points = nullptr;
  QMenu* menu = nullptr;
  bool windowMode = false;
  int valueMin = -1024;
  int valueMax = 3071;
  int labelStripHeight = 0;
  int windowLow = 0;
  int windowHigh = 0;
  int selected = -1;
  std::vector<TransferFunctionPoint> storedFunction;
  QImage shadeImage;
};
