/*
 * Draws the lines where the other two planes cross a slice view and turns drags on them into
 * changes of the shared planes. A drag calls SetCenter or Rotate on the MPR state, which notifies
 * the listeners; OnSlicePlanesChanged then places the lines anew and fits the camera. The drag
 * code therefore never moves a line itself. The clipping and placing helpers are free functions
 * that work on the view and indicators handed to them.
 */
#include "xMPRViewWidget.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xSlicePlanes.h"

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTransformCoordinateSystems.h>

#include <cmath>

bool ClipSegmentToViewport(double a[3], double b[3], double xmax, double ymax, double tolerance) {
  // Liang-Barsky on the rectangle widened by the tolerance.
  const double lo[2] = {-tolerance, -tolerance}, hi[2] = {xmax + tolerance, ymax + tolerance};
  // t0 and t1 bound the part still inside, as fractions of the way from a to b. With a = (-100,
  // 50), b = (300, 50), xmax 199, ymax 99 and no tolerance, the left edge raises t0 to 100/400 =
  // 0.25 and the right edge lowers t1 to 299/400 = 0.7475, giving x from 0 to 199.
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {b[0] - a[0], b[1] - a[1]};
  for (int axis = 0; axis < 2; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const double p = side == 0 ? -d[axis] : d[axis];
      const double q = side == 0 ? a[axis] - lo[axis] : hi[axis] - a[axis];
      // The segment runs parallel to this edge, so there is no crossing to divide for: it lies
      // wholly outside when q is negative, else the edge does not limit it.
      if (p == 0.0) {
        if (q < 0.0) return false;
        continue;
      }
      const double t = q / p;
      if (p < 0.0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
  }
  // The start is copied first, because a is overwritten before b is computed from it.
  const double a0[2] = {a[0], a[1]};
  for (int axis = 0; axis < 2; ++axis) {
    a[axis] = a0[axis] + t0 * d[axis];
    b[axis] = a0[axis] + t1 * d[axis];
  }
  a[2] = b[2] = 0.0;
  return true;
}

bool PlaceIndicatorLine(xViewWidget* view, x2DSliceIndicators* indicators, int i, const double centre[3],
                        const double direction[3], double (&ends)[2][3]) {
  const int* size = view->GetRenderer()->GetSize();
  double far0[3], far1[3], c[3];
  for (int a = 0; a < 3; ++a) {
    // A million units to both sides makes the line reach past the view's edges at ordinary zooms;
    // clipping then cuts it to size.
    far0[a] = centre[a] - 1000000.0 * direction[a];
    far1[a] = centre[a] + 1000000.0 * direction[a];
  }
  view->WorldToDisplay(centre, c);
  view->WorldToDisplay(far0, ends[0]);
  view->WorldToDisplay(far1, ends[1]);
  // On a miss the indicators are left as they were.
  if (!ClipSegmentToViewport(ends[0], ends[1], size[0] - 1, size[1] - 1, 1e-5)) return false;
  indicators->SetLineEnd(2 * i, ends[0]);
  indicators->SetLineEnd(2 * i + 1, ends[1]);
  indicators->PlaceLine(i);
  for (int k = 0; k < 2; ++k) {
    // Back into the world at the depth of the centre, so the sphere lies in the slice.
    const double display[3] = {ends[k][0], ends[k][1], c[2]};
    double world[3];
    view->DisplayToWorld(display, world);
    const double scale =
        view->PixelsToWorldScale(world, 1.0, indicators->GetSphereSize() * CADDevicePixelRatio(), 0.5);
    indicators->PlaceSphere(2 * i + k, world, scale);
  }
  return true;
}

xMPRViewWidget::xMPRViewWidget(int kind, QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : x2DViewWidget(kind, parent, flags, format), x2DSliceIndicators(kind) {
  for (vtkProp* prop : GetProps()) AddPropPlain(prop, 1);
  xResliceData* reslice = GetResliceData();
  if (kind == 3 && reslice) {
    // The curve is in world coordinates but a 2D mapper draws in viewport ones, so this filter
    // converts the points using the main renderer's camera.
    curveTransform = vtkSmartPointer<vtkTransformCoordinateSystems>::New();
    curveTransform->SetInputCoordinateSystemToWorld();
    curveTransform->SetOutputCoordinateSystemToViewport();
    curveTransform->SetViewport(GetRenderer(true));
    curveTransform->SetInputData(reslice->GetWorkingCurve());
    curveMapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    curveMapper->SetInputConnection(curveTransform->GetOutputPort());
    curveActor = vtkSmartPointer<vtkActor2D>::New();
    curveActor->SetMapper(curveMapper);
    float color[4];
    reslice->GetCurveColor(color);
    curveActor->GetProperty()->SetColor(color[0], color[1], color[2]);
    curveActor->GetProperty()->SetLineWidth(1);
    curveActor->PickableOff();
    curveActor->VisibilityOn();
    AddPropPlain(curveActor, 1);
  }
  if (xInputMode* mode = GetInputMode()) {
    // The qualified names pick which of the mode's event sources to join. The destructor leaves
    // the same three, so none keeps a pointer to a destroyed view.
    mode->xResliceChangeEventSource::AddListener(this);
    mode->xActiveCameraEventSource::AddListener(this);
    mode->xViewLayoutChangeSource::AddListener(this);
  }
}

xMPRViewWidget::~xMPRViewWidget() {
  for (vtkProp* prop : GetProps()) RemoveProp(prop);
  if (curveActor) RemoveProp(curveActor);
  if (xInputMode* mode = GetInputMode()) {
    mode->xResliceChangeEventSource::RemoveListener(this);
    mode->xActiveCameraEventSource::RemoveListener(this);
    mode->xViewLayoutChangeSource::RemoveListener(this);
  }
}

void xMPRViewWidget::showEvent(QShowEvent* e) {
  x2DViewWidget::showEvent(e);
  // Plane changes are ignored while the view is hidden, so it catches up when shown.
  OnSlicePlanesChanged(nullptr);
  UpdateIndicators();
}

void xMPRViewWidget::OnSlicePlanesChanged(IxResliceChangeEvent*) {
  if (!isVisible()) return;
  UpdateIndicators();
  FitCamera();
  NotifyViewEvent(2);
}

void xMPRViewWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget*) { UpdateIndicators(); }

void xMPRViewWidget::OnLayoutChanged(IxViewLayoutChangeEvent*, const int& newType, const int&) {
  if (!curveActor) return;
  const bool curveLayout = newType == 4 || newType == 7 || newType == 9 || newType == 10 || newType == 11;
  curveActor->SetVisibility(curveLayout);
}

void xMPRViewWidget::UpdateIndicators() {
  xMPRData* mpr = GetMPRData();
  if (!mpr) return;
  const double* c = mpr->GetCenter();
  for (int i = 0; i < 2; ++i) {
    // The view's own plane is kind - 1, and this picks the other two: kind 1 gives planes 1 and 2,
    // kind 3 gives 0 and 1. The line runs along plane k's normal, and so stands for the remaining
    // plane.
    const int k = (i + GetKind()) % 3;
    double n[3];
    mpr->GetSlicePlanes()->GetPlane(k)->GetNormal(n);
    double ends[2][3];
    PlaceIndicatorLine(this, this, i, c, n, ends);
  }
}

void xMPRViewWidget::OnHotspotDrag(int h, const double from[3], const double to[3]) {
  xMPRData* mpr = GetMPRData();
  if (!mpr) return;
  const double* centre = mpr->GetCenter();
  if (h <= 3) {
    const int m = (GetKind() - h / 2 + 1) % 3;
    double n[3], projection[3];
    mpr->GetSlicePlanes()->GetPlane(m)->GetNormal(n);
    const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    // Movement along the line itself is dropped, so the centre shifts just across it.
    vtkMath::ProjectVector(d, n, projection);
    // A separate array is needed, since SetCenter writes the clamped point back into its argument
    // and centre points into plane 0.
    double moved[3] = {centre[0] + projection[0], centre[1] + projection[1], centre[2] + projection[2]};
    mpr->SetCenter(moved);
    return;
  }
  double a[3] = {from[0] - centre[0], from[1] - centre[1], from[2] - centre[2]};
  double b[3] = {to[0] - centre[0], to[1] - centre[1], to[2] - centre[2]};
  vtkMath::Normalize(a);
  vtkMath::Normalize(b);
  double axis[3];
  vtkMath::Cross(a, b, axis);
  // Normalize returns the length it found; zero means that the two directions are parallel, or
  // that one end lay on the centre, and no turn can be derived.
  if (vtkMath::Normalize(axis) == 0.0) return;
  double normal[3];
  GetSlicePlane()->GetNormal(normal);
  // The turn goes about the view's exact normal rather than the computed axis. The angle below has
  // no sign, so the direction must come from the normal: a drag the other way round gives an axis
  // 180 degrees from it, and the normal is flipped.
  if (vtkMath::AngleBetweenVectors(normal, axis) > vtkMath::Pi() / 2)
    for (double& v : normal) v = -v;
  const double angle = vtkMath::AngleBetweenVectors(a, b);
  if (angle < 2.220446049250313e-16) return;
  mpr->Rotate(angle, normal);
}
