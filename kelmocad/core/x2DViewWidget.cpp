/*
 * Shows one slice of an image volume and keeps a parallel camera square to the slice plane. The
 * constructor picks image and plane by view kind and feeds them to the slice mapper and to a box
 * outline cut by the same plane, which FitCamera measures for the zoom. Two flags steer FitCamera:
 * the first fit and a reset compute centre, up vector and zoom afresh, while later calls follow
 * the plane and keep the user's pan and zoom. showEvent triggers the first fit, ResetCamera the
 * reset.
 */
#include "x2DViewWidget.h"

#include "vtkCutter2.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xMPRData.h"
#include "xResliceData.h"

#include <vtkCamera.h>
#include <vtkContourTriangulator.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// ProjectPoint expects a unit normal; with another length the result would miss the plane.
void ProjectOntoPlane(const double p[3], vtkPlane* plane, double out[3]) {
  double origin[3], normal[3];
  plane->GetOrigin(origin);
  plane->GetNormal(normal);
  vtkPlane::ProjectPoint(p, origin, normal, out);
}

// The sign is dropped: d = (-3, 4, 0) on axis (1, 0, 0) gives 3.
double ProjectionLength(const double d[3], const double axis[3]) {
  double projection[3];
  vtkMath::ProjectVector(d, axis, projection);
  return vtkMath::Norm(projection);
}

}  // namespace

x2DViewWidget::x2DViewWidget(int kind, QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : xViewWidget(kind, parent, flags, format),
      sliceMapper(vtkSmartPointer<vtkImageResliceMapper>::New()),
      sliceProp(vtkSmartPointer<vtkImageSlice>::New()),
      outlineBox(vtkSmartPointer<vtkCubeSource>::New()),
      outlineCutter(vtkSmartPointer<vtkCutter2>::New()),
      outlineContour(vtkSmartPointer<vtkContourTriangulator>::New()) {
  float first[4], second[4];
  GetCADDefaults()->Get2DViewBackground(first);
  GetCADDefaults()->Get2DViewBackground2(second);
  for (bool overlay : {false, true}) {
    GetRenderer(overlay)->SetBackground(first[0], first[1], first[2]);
    GetRenderer(overlay)->SetBackground2(second[0], second[1], second[2]);
  }
  sliceProp->SetMapper(sliceMapper);
  outlineCutter->SetInputConnection(outlineBox->GetOutputPort());
  outlineContour->SetInputConnection(outlineCutter->GetOutputPort());

  vtkImageData* image = nullptr;
  vtkPlane* plane = nullptr;
  xMPRData* mpr = GetMPRData();
  if (kind < 4 && mpr) {
    image = mpr->GetImage();
    plane = mpr->GetPlane(kind);
  } else if (kind >= 4) {
    if (xResliceData* reslice = GetResliceData()) {
      image = reslice->GetImage();
      plane = reslice->GetPlaneForView(kind);
    }
  }
  if (image && plane) {
    sliceMapper->SetInputData(image);
    sliceMapper->SetSlicePlane(plane);
    double b[6];
    image->GetBounds(b);
    // The small margin lets a plane lying exactly on an image face still cut through the box and
    // give an outline.
    outlineBox->SetBounds(b[0] - 0.001, b[1] + 0.001, b[2] - 0.001, b[3] + 0.001, b[4] - 0.001, b[5] + 0.001);
    outlineCutter->SetCutFunction(plane);
    AddPropPlain(sliceProp, 0);
  }
  sliceMapper->ResampleToScreenPixelsOff();
  sliceMapper->AutoAdjustImageQualityOn();
  sliceMapper->SeparateWindowLevelOperationOff();
  // Not tied to the kind: views of kind 4 and up also start with the MPR window and level when MPR
  // data exists.
  if (mpr) {
    sliceProp->GetProperty()->SetColorWindow(mpr->GetColorWindow());
    sliceProp->GetProperty()->SetColorLevel(mpr->GetColorLevel());
  }
}

x2DViewWidget::~x2DViewWidget() { RemoveProp(sliceProp); }

vtkImageData* x2DViewWidget::GetImage() const {
  return sliceMapper->GetNumberOfInputConnections(0) ? vtkImageData::SafeDownCast(sliceMapper->GetInput()) : nullptr;
}

vtkPlane* x2DViewWidget::GetSlicePlane() const { return sliceMapper->GetSlicePlane(); }

void x2DViewWidget::FitCamera() {
  vtkImageData* image = GetImage();
  vtkPlane* plane = GetSlicePlane();
  if (!image || !plane) return;
  const int kind = GetKind();
  double s[3], n[3], dir[3];
  image->GetSpacing(s);
  plane->GetNormal(n);
  // dir runs from the slice to the camera, so the camera looks along the plane normal.
  for (int i = 0; i < 3; ++i) dir[i] = -n[i];
  xMPRData* mpr = GetMPRData();
  vtkTransform* rotation = (kind >= 1 && kind <= 3 && mpr) ? mpr->GetRotation() : nullptr;

  vtkCamera* camera = GetCamera();
  camera->ParallelProjectionOn();
  double position[3], u0[3], focal0[3];
  camera->GetPosition(position);
  camera->GetViewUp(u0);
  camera->GetFocalPoint(focal0);
  double bounds[6];
  sliceProp->GetBounds(bounds);
  // Kinds 4 and 5 share the axes of kinds 1 and 2; a kind below 1 would give a negative index.
  const double* r = referenceAxes[(kind - 1) % 3];

  double f[3], u[3];
  const bool keep = fitted && !reorient;
  if (!keep) {
    // Bounds 0 to 100 with spacing 0.5 give 49.75, half a voxel below the middle.
    for (int i = 0; i < 3; ++i) f[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2 - s[i] / 2;
  }
  if (!fitted) {
    vtkMath::Cross(dir, r, u);
  } else if (reorient) {
    // v is the direction that ends up pointing right on screen, because up is dir x v. It comes
    // from the partner view's plane normal where there is one, else from the reference axis.
    double v[3] = {r[0], r[1], r[2]};
    vtkPlane* partner = nullptr;
    if (kind == 4 || kind == 5) {
      if (xResliceData* reslice = GetResliceData()) partner = reslice->GetPlaneForView(kind == 4 ? 5 : 4);
    } else if ((kind == 1 || kind == 2) && mpr) {
      partner = mpr->GetPlane(kind == 1 ? 2 : 1);
    }
    if (partner) {
      partner->GetNormal(v);
    } else if (kind == 3) {
      double origin[3] = {0, 0, 0}, projected[3];
      vtkPlane::ProjectVector(r, origin, n, projected);
      std::copy(projected, projected + 3, v);
      vtkMath::Normalize(v);
    }
    if ((kind - 1) % 3 == 0)
      for (double& c : v) c = -c;
    vtkMath::Cross(dir, v, u);
  } else {
    std::copy(focal0, focal0 + 3, f);
    double b[3] = {position[0] - focal0[0], position[1] - focal0[1], position[2] - focal0[2]}, across[3];
    vtkMath::Normalize(b);
    vtkMath::Cross(b, dir, across);
    // Turns the up vector only if the plane normal has turned since the last call; otherwise
    // repeated calls would apply the rotation again and again.
    if (vtkMath::Norm(across) > 1e-5 && rotation) {
      rotation->TransformVector(u0, u);
    } else {
      std::copy(u0, u0 + 3, u);
    }
  }
  vtkMath::Normalize(u);
  double w[3];
  vtkMath::Cross(u, dir, w);
  vtkMath::Normalize(w);
  double fp[3];
  // Moves the focal point along the normal onto the current plane, so the camera follows a shifted
  // slice without losing its pan.
  ProjectOntoPlane(f, plane, fp);

  vtkRenderer* renderer = GetRenderer();
  renderer->ComputeAspect();
  double aspect[2];
  renderer->GetAspect(aspect);
  double distance = camera->GetDistance();
  double scale = camera->GetParallelScale();
  if (!keep) {
    outlineContour->Update();
    // Starting just above zero keeps the scale positive when the outline has no points.
    double eu = 2.2250738585072014e-308, ew = 2.2250738585072014e-308;
    if (vtkPoints* points = outlineContour->GetOutput()->GetPoints()) {
      for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
        double p[3], q[3];
        points->GetPoint(i, p);
        ProjectOntoPlane(p, plane, q);
        const double d[3] = {q[0] - fp[0], q[1] - fp[1], q[2] - fp[2]};
        eu = std::max(eu, ProjectionLength(d, u));
        ew = std::max(ew, ProjectionLength(d, w));
      }
    }
    // The parallel scale is half the visible height, so the half width is divided by the aspect:
    // eu = 80, ew = 150 and aspect (2, 1) give max(80, 75) = 80.
    scale = std::max(eu / aspect[1], ew / aspect[0]);
    distance = scale / std::sin(camera->GetViewAngle() * 0.017453292519943295 * 0.5);
  }
  camera->SetPosition(fp[0] + dir[0] * distance, fp[1] + dir[1] * distance, fp[2] + dir[2] * distance);
  camera->SetFocalPoint(fp);
  camera->SetViewUp(u);
  // Depends on the camera position, so it has to follow the three setters above.
  renderer->ResetCameraClippingRange(bounds);
  if (!keep) camera->SetParallelScale(scale);
  fitted = true;
  reorient = false;
}

// Setting both flags selects the partner-plane orientation instead of the first-fit one. A hidden
// view ignores the call.
void x2DViewWidget::ResetCamera(double) {
  if (!isVisible()) return;
  fitted = true;
  reorient = true;
  FitCamera();
  ResetClippingRange();
  update();
}

void x2DViewWidget::showEvent(QShowEvent* e) {
  xViewWidget::showEvent(e);
  // fitted stays false while image or plane is absent, so a later show tries again.
  if (!fitted) FitCamera();
}
