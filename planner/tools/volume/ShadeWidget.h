#pragma once
// ShadeWidget: the transfer-function editor of the volume rendering, and in its window form the
// two-handle value-range chooser of the volume tools (bone removal, path tracker, 3D options).
//
// The horizontal axis is the voxel value from valueMin to valueMax; a handle's value is the
// nearest integer with halves going upward.  Owners create it with type 0, call setValueRange,
// optionally setWindowMode, then setTransferFunction or setWindow, and listen to colorsChanged.
//
// GUI thread only.

#include "TVolumeTemplate.h"

#include <QImage>
#include <QWidget>

#include <vector>

class TRenderWindow;

class ShadeWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ShadeWidget(int shadeType, QWidget* parent = nullptr);
  ~ShadeWidget() override;

  void setValueRange(int min, int max);
  // Switches to the window form: a fixed-height strip with two handles and value labels.
  void setWindowMode();
  bool isWindowMode() const { return windowMode; }
  // Window form: two handles at low and high (swapped when high < low).  No signal.
  void setWindow(int low, int high);
  // Lays the handles out from a transfer function; an empty one changes nothing.  No signal.
  void setTransferFunction(const std::vector<TransferFunctionPoint>& function);
  std::vector<TransferFunctionPoint> transferFunction(
      const std::vector<TransferFunctionPoint>& base = {});
  // The value of handle `index`; 0 when there is no such handle.
  int pointValue(int index) const;
  int pointCount() const;
  // Window form: applies the two handles as the window of `window` (the 3D view's when null).
  void applyWindow(TRenderWindow* window);
  void invalidateShade();
  int pointAt(const QPointF& position) const;

 signals:
  // A handle moved, was added, removed or recoloured.
  void colorsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool windowMode = false;
  int valueMin = -1024;
  int valueMax = 3071;
  int windowLow = 0;
  int windowHigh = 0;
  std::vector<int> values;
  std::vector<TransferFunctionPoint> storedFunction;
  QImage shadeImage;
};
