#pragma once
// xMPRViewWidget: the MPR slice views (kinds 1 to 3) on the planes of the MPR state.  Its slice
// indicators show where the two other planes cut the view: dragging a line end moves the MPR
// centre along the normal of the plane the line stands for, dragging a picture hotspot turns the
// three planes about the centre.  Kind 3 also draws the dental curve of the reslice data, shown
// only in the layouts with curve views.  Every slice view follows a change of the planes.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "x2DSliceIndicators.h"
#include "x2DViewWidget.h"

#include <vtkActor2D.h>
#include <vtkSmartPointer.h>

class vtkPolyDataMapper2D;
class vtkTransformCoordinateSystems;

class xMPRViewWidget : public x2DViewWidget,
                       public IxResliceChangeEvent,
                       public IxActiveCameraEvent,
                       public IxViewLayoutChangeEvent,
                       public x2DSliceIndicators {
  Q_OBJECT

 public:
  xMPRViewWidget(int kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                 const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~xMPRViewWidget() override;

  void OnResliceChanged(IxResliceChangeEvent*) override {}
  void OnSlicePlanesChanged(IxResliceChangeEvent* sender) override;
  void OnCurveOffsetChanged(IxResliceChangeEvent*) override {}
  void OnResliceDataChanged(IxResliceChangeEvent*) override {}
  void OnDentalCurveChanged(IxResliceChangeEvent*) override {}
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;
  void OnLayoutChanged(IxViewLayoutChangeEvent* sender, const int& newType, const int& oldType) override;

  void OnHotspotDrag(int hotspot, const double from[3], const double to[3]) override;
  void UpdateIndicators() override;

  vtkActor2D* GetCurveOverlay() const { return curveActor; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  vtkSmartPointer<vtkTransformCoordinateSystems> curveTransform;
  vtkSmartPointer<vtkPolyDataMapper2D> curveMapper;
  vtkSmartPointer<vtkActor2D> curveActor;
};

// The part of the segment a-b (display x, y) inside the rectangle [0, xmax] x [0, ymax], with
// tolerance; false when nothing of it is inside.
bool ClipSegmentToViewport(double a[3], double b[3], double xmax, double ymax, double tolerance);

// Places line i of `indicators` through the world point `centre` along `direction` in `view`:
// the line's display ends clipped to the main viewport, its spheres back in the world at the
// centre's depth, sized to the hotspot size on screen.  False when the line misses the view.
bool PlaceIndicatorLine(xViewWidget* view, x2DSliceIndicators* indicators, int i, const double centre[3],
                        const double direction[3], double (&ends)[2][3]);
