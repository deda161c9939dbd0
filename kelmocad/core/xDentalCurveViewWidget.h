#pragma once
// xDentalCurveViewWidget: the curve views of the reslice data: kind 4 the cross-section (plane 0
// of the curve volume, normal along the curve), kind 5 the panoramic image (plane 1, normal along
// the depth).  Positions in these views are curve-volume positions.  Its two indicator lines run
// through the MPR centre and show how the MPR planes lie in the curve frame; pressing or dragging
// a line end moves the MPR centre (along the curve, in depth or in height) and aligns the MPR
// planes to the curve's local frame there.  Only the four sphere hotspots are used.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "x2DSliceIndicators.h"
#include "x2DViewWidget.h"

class xDentalCurveViewWidget : public x2DViewWidget,
                               public IxResliceChangeEvent,
                               public IxActiveCameraEvent,
                               public x2DSliceIndicators {
  Q_OBJECT

 public:
  xDentalCurveViewWidget(int kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                         const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~xDentalCurveViewWidget() override;

  void OnResliceChanged(IxResliceChangeEvent*) override {}
  void OnSlicePlanesChanged(IxResliceChangeEvent* sender) override { OnDentalCurveChanged(sender); }
  void OnCurveOffsetChanged(IxResliceChangeEvent*) override {}
  void OnResliceDataChanged(IxResliceChangeEvent*) override {}
  void OnDentalCurveChanged(IxResliceChangeEvent* sender) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  void OnHotspotPress(int hotspot, const double point[3]) override;
  void OnHotspotDrag(int hotspot, const double from[3], const double to[3]) override;
  void UpdateIndicators() override;

  // The drawn line directions in curve-volume coordinates.
  const double* GetLineDirection(int i) const { return lineDirections[i]; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Aligns the MPR planes at voxel k of the curve volume to the curve frame there.
  void AlignAt(int k[3]);

  double lineDirections[2][3] = {{0, 0, 0}, {0, 0, 0}};
  double dragDirections[2][3] = {{0, 0, 0}, {0, 0, 0}};
};
