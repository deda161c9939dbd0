// The scout planes and the thin slab of the render window.
//
// Scout planes show where the three slice planes of the 2D views lie in the volume (outlines or
// textured slices) with their intersection lines.  The thin slab clips the volume to a band
// behind the camera's focal plane; every render after a camera change realigns it.
#include "TRenderWindow.h"

#include "GlobalSettings.h"
#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TScoutPlane.h"
#include "TSlabMarker.h"
#include "TViewServices.h"
#include "VectorFunctions.h"

#include <QString>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLineSource.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkVolumeMapper.h>
#include <vtkWorldPointPicker.h>

#include <cmath>

namespace {

// The planner's view colour.
constexpr double kOrange[3] = {246.0 / 255.0, 170.0 / 255.0, 51.0 / 255.0};
constexpr double kWhite[3] = {1.0, 1.0, 1.0};
constexpr double kRed[3] = {1.0, 0.0, 0.0};
constexpr double kGreen[3] = {0.0, 1.0, 0.0};
constexpr double kBlue[3] = {0.0, 0.0, 1.0};

// Size of the slab markers and of the focus marker (model units).
constexpr double kSlabMarkerSize = 6.0;
constexpr double kFocusMarkerSize = 0.0001;
// Half width of the band the lateral slab planes leave open (model units).
constexpr double kSlabHalfWidth = 100.0;
// Height of the cone at the far face, in millimetres.
constexpr double kSlabConeHeightMm = 4.0;

double MmToModel(double mm) { return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm; }

void CopyPoint(const double* from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The views hand over a slice's two in-plane axes; the scout takes the slice's normal (u x v,
// left zero for parallel axes, which the scout refuses) and the second axis, so that its side
// runs along -u.
void PlaceScout(TScoutPlane* scout, int mode, const double* centre, const double* u, const double* v,
                double margin) {
  if (!centre || !u || !v) return;
  double normal[3];
  CrossNormalized(u, v, normal);
  scout->SetDirections(mode, centre, normal, v, margin);
}

}  // namespace

// ---- scout planes --------------------------------------------------------------------------------

void TRenderWindow::RemoveScouts() {
  delete focusMarker;
  focusMarker = nullptr;
  for (auto& scout : scoutObjects) {
    delete scout;
    scout = nullptr;
  }
  for (size_t i = 0; i < scoutLineActors.size(); ++i) {
    if (scoutLineActors[i]) renderer->RemoveActor(scoutLineActors[i]);
    scoutLineActors[i] = nullptr;
    scoutLineMappers[i] = nullptr;
    scoutLineSources[i] = nullptr;
  }
  panoramicScout = false;
}

TScoutPlane* TRenderWindow::GetScoutObject(int i) const {
  return i >= 0 && i < 3 ? scoutObjects[static_cast<size_t>(i)] : nullptr;
}

vtkActor* TRenderWindow::GetScoutLineActor(int i) const {
  return i >= 0 && i < 3 ? scoutLineActors[static_cast<size_t>(i)].Get() : nullptr;
}

void TRenderWindow::SetScoutMode(int mode, const double* centre, const double* axis0U,
                                 const double* axis0V, const double* axis1U,
                                 const double* axis1V, const double* axis2U,
                                 const double* axis2V, int curveCount,
                                 const double* /*curvePoints*/, const double* halfHeightVector,
                                 const double* centre2) {
  scoutMode = mode;
  RequestRender(1);
  delete focusMarker;
  focusMarker = nullptr;

  // Scouts belong to the parallel views; fly mode (perspective) shows none.
  if (mode == 0 || !renderer->GetActiveCamera()->GetParallelProjection()) {
    RemoveScouts();
    RequestRender(1);
    return;
  }

  for (auto& scout : scoutObjects) {
    if (!scout) scout = new TScoutPlane(renderer);
  }
  for (size_t i = 0; i < scoutLineActors.size(); ++i) {
    if (scoutLineActors[i]) continue;
    scoutLineSources[i] = vtkSmartPointer<vtkLineSource>::New();
    scoutLineMappers[i] = vtkSmartPointer<vtkPolyDataMapper>::New();
    scoutLineMappers[i]->SetInputConnection(scoutLineSources[i]->GetOutputPort());
    scoutLineActors[i] = vtkSmartPointer<vtkActor>::New();
    scoutLineActors[i]->SetMapper(scoutLineMappers[i]);
    vtkProperty* property = scoutLineActors[i]->GetProperty();
    property->SetAmbient(1.0);
    property->SetDiffuse(1.0);
    property->SetSpecular(1.0);
    property->SetSpecularPower(200.0);
    property->SetColor(kWhite[0], kWhite[1], kWhite[2]);
    renderer->AddActor(scoutLineActors[i]);
  }

  // The curve itself is drawn by the panoramic frame, not here.
  panoramicScout = curveCount != 0;

  if (centre) {
    CopyPoint(centre, lastScoutGeometry[0]);
    const double* firstAxes[3] = {axis0U, axis1U, axis2U};
    for (int p = 0; p < 3; ++p) {
      if (firstAxes[p]) CopyPoint(firstAxes[p], lastScoutGeometry[p + 1]);
    }
  }

  double extent[3] = {0, 0, 0};
  if (xRawDataGlobal) {
    const int* dims = xRawDataGlobal->GetDims();
    const double voxels[3] = {double(dims[0]), double(dims[1]), double(dims[2])};
    xRawDataGlobal->VoxelToModel(voxels, extent);
  }

  TScoutPlane* axial = scoutObjects[0];
  TScoutPlane* coronal = scoutObjects[1];
  TScoutPlane* sagittal = scoutObjects[2];

  const double axialSize[2] = {extent[0], extent[1]};
  axial->SetSizeAndColor(axialSize, kRed);
  PlaceScout(axial, mode, centre, axis0U, axis0V, -1.0);

  if (!panoramicScout) {
    const double coronalSize[2] = {extent[0], extent[2]};
    coronal->SetSizeAndColor(coronalSize, kBlue);
    PlaceScout(coronal, mode, centre, axis1U, axis1V, -1.0);
  }

  // Plane 2 is the sagittal plane, or the panoramic cross-section with its angle label.
  const double angle = ViewServices().GetCrossSectionAngle();
  const double* sagittalColour = kGreen;
  if (panoramicScout) sagittalColour = angle == 0.0 ? kWhite : kOrange;
  const double sagittalSize[2] = {extent[1], extent[2]};
  sagittal->SetSizeAndColor(sagittalSize, sagittalColour);
  if (centre) {
    const double halfHeight = halfHeightVector ? Norm(halfHeightVector) : -1.0;
    PlaceScout(sagittal, mode, centre2 ? centre2 : centre, axis2U, axis2V, halfHeight);
  }
  if (panoramicScout) {
    focusMarker = new TSlabMarker(renderer, kOrange, kFocusMarkerSize);
    double focus[3];
    sagittal->GetCenter(focus);
    focusMarker->SetPosition(focus);
    focusMarker->SetText(QString::number(angle, 'f', 1) + QChar(0x00B0));
    focusMarker->SetVisible(true);
  }

  // Intersection segments of the plane rectangles; a line keeps its ends when none is found, or
  // when a rectangle has no area (its centre outside the volume) and so no plane to cut.
  const auto intersect = [this](int line, const TScoutPlane* a, const TScoutPlane* b) {
    if (!a->HasArea() || !b->HasArea()) return;
    double ca[4][3], cb[4][3], p1[3], p2[3];
    a->GetCorners(ca);
    b->GetCorners(cb);
    if (RectangleRectangleIntersection(ca, cb, p1, p2)) {
      scoutLineSources[static_cast<size_t>(line)]->SetPoint1(p1);
      scoutLineSources[static_cast<size_t>(line)]->SetPoint2(p2);
    }
  };
  if (!panoramicScout) {
    intersect(0, axial, coronal);
    intersect(2, coronal, sagittal);
  }
  intersect(1, axial, sagittal);

  for (const auto& line : scoutLineActors) line->SetVisibility(!panoramicScout);
  const bool interactive = ViewServices().IsImplantLayout();
  if (panoramicScout) {
    const bool showAxial = ReadSettingInt("", "Show_Axial_Scout_Plane", 0) != 0;
    axial->SetVisible(showAxial, 0);
  } else {
    axial->SetVisible(1, interactive);
  }
  coronal->SetVisible(!panoramicScout, interactive);
  sagittal->SetVisible(1, interactive);

  RequestRender(1);
}

// ---- thin slab -----------------------------------------------------------------------------------

bool TRenderWindow::HasThinSlab() const { return slabPlanes[0] != nullptr; }

vtkPlane* TRenderWindow::GetSlabPlane(int i) const {
  return i >= 0 && i < 4 ? slabPlanes[static_cast<size_t>(i)].Get() : nullptr;
}

void TRenderWindow::GetSlabPlanes(double* normal, double* nearOrigin, double* farOrigin) const {
  if (!HasThinSlab()) return;
  if (normal) slabPlanes[0]->GetNormal(normal);
  if (nearOrigin) slabPlanes[1]->GetOrigin(nearOrigin);
  if (farOrigin) slabPlanes[0]->GetOrigin(farOrigin);
}

bool TRenderWindow::GetThinSlabPlanes(double* normal, double* frontCentre, double* backCentre) const {
  if (!HasThinSlab()) return false;
  GetSlabPlanes(normal, frontCentre, backCentre);
  return true;
}

int TRenderWindow::WhichSlabMarker(vtkProp* prop) const {
  if (!prop) return 0;
  for (int m = 0; m < 2; ++m) {
    const TSlabMarker* marker = slabMarkers[static_cast<size_t>(m)];
    if (!marker) continue;
    const int which = marker->WhichActor(prop);
    if (which) return 2 * m + which;
  }
  return 0;
}

void TRenderWindow::PlaceSlab(const double* centre, const double* normal, const double* viewUp) {
  for (auto& marker : slabMarkers) {
    if (!marker) marker = new TSlabMarker(renderer, kOrange, kSlabMarkerSize);
  }
  bool lateralNew = false;
  for (size_t i = 0; i < slabPlanes.size(); ++i) {
    if (slabPlanes[i]) continue;
    slabPlanes[i] = vtkSmartPointer<vtkPlane>::New();
    lateralNew = lateralNew || i >= 2;
  }

  const double t = slabThickness;
  const double farOrigin[3] = {centre[0] - t * normal[0], centre[1] - t * normal[1],
                               centre[2] - t * normal[2]};
  slabPlanes[0]->SetNormal(normal[0], normal[1], normal[2]);
  slabPlanes[0]->SetOrigin(farOrigin);
  slabPlanes[1]->SetNormal(-normal[0], -normal[1], -normal[2]);
  slabPlanes[1]->SetOrigin(centre[0], centre[1], centre[2]);

  // New lateral planes without a view-up take the camera's, so that they never clip at random.
  double cameraUp[3];
  if (!viewUp && lateralNew) {
    renderer->GetActiveCamera()->GetViewUp(cameraUp);
    viewUp = cameraUp;
  }
  if (viewUp) {
    double m[3] = {0, 0, 0};
    CrossNormalized(normal, viewUp, m);
    slabPlanes[2]->SetNormal(m);
    slabPlanes[2]->SetOrigin(centre[0] - kSlabHalfWidth * m[0], centre[1] - kSlabHalfWidth * m[1],
                             centre[2] - kSlabHalfWidth * m[2]);
    slabPlanes[3]->SetNormal(-m[0], -m[1], -m[2]);
    slabPlanes[3]->SetOrigin(centre[0] + kSlabHalfWidth * m[0], centre[1] + kSlabHalfWidth * m[1],
                             centre[2] + kSlabHalfWidth * m[2]);
  }

  TSlabMarker* nearMarker = slabMarkers[0];
  TSlabMarker* farMarker = slabMarkers[1];
  const double sphere = MmToModel(0.0);
  nearMarker->SetSize(sphere);
  nearMarker->SetPosition(centre);
  nearMarker->RemoveCone();
  nearMarker->SetVisible(true);
  farMarker->SetSize(sphere);
  farMarker->SetPosition(farOrigin);
  farMarker->SetVisible(false);
  const double height = MmToModel(kSlabConeHeightMm);
  const double coneCentre[3] = {farOrigin[0] - 0.5 * height * normal[0],
                                farOrigin[1] - 0.5 * height * normal[1],
                                farOrigin[2] - 0.5 * height * normal[2]};
  farMarker->SetCone(coneCentre, normal, height);

  if (worldPointPicker) {
    for (const TSlabMarker* marker : slabMarkers) {
      for (vtkProp* prop : {static_cast<vtkProp*>(marker->GetSphereActor()),
                            static_cast<vtkProp*>(marker->GetConeActor())}) {
        if (prop && !worldPointPicker->GetPickList()->IsItemPresent(prop)) {
          worldPointPicker->AddPickList(prop);
        }
      }
    }
  }
}

void TRenderWindow::SetThinSlab(bool on, const double* centre, const double* normal,
                                const double* viewUp, double thickness) {
  if (!on) {
    ShowReticle(false);
    if (vtkVolumeMapper* mapper = GetVolumeMapper()) mapper->RemoveAllClippingPlanes();
    for (auto& plane : slabPlanes) plane = nullptr;
    for (auto& marker : slabMarkers) {
      if (marker && worldPointPicker) {
        worldPointPicker->DeletePickList(marker->GetSphereActor());
        if (marker->GetConeActor()) worldPointPicker->DeletePickList(marker->GetConeActor());
      }
      delete marker;
      marker = nullptr;
    }
    ViewServices().UpdateImplantSlabClipping();
    return;
  }

  if (thickness > 1e-6) slabThickness = thickness;
  // A missing normal or centre comes from the slab as it is: far normal, near origin.
  double n[3], c[3];
  if (normal) {
    CopyPoint(normal, n);
  } else if (HasThinSlab()) {
    slabPlanes[0]->GetNormal(n);
  } else {
    return;  // nothing to build a slab from
  }
  if (centre) {
    CopyPoint(centre, c);
  } else if (HasThinSlab()) {
    slabPlanes[1]->GetOrigin(c);
  } else {
    return;
  }

  vtkCamera* camera = renderer->GetActiveCamera();
  const double distance = camera->GetDistance();
  if (centre) {
    camera->SetFocalPoint(c);
    RequestRender(1);
  }
  if (normal && viewUp) {
    camera->SetFocalPoint(c);
    camera->SetPosition(c[0] + distance * n[0], c[1] + distance * n[1], c[2] + distance * n[2]);
    camera->SetViewUp(viewUp[0], viewUp[1], viewUp[2]);
    RequestRender(1);
  }

  PlaceSlab(c, n, viewUp);
  ViewServices().UpdateImplantSlabClipping();
}

void TRenderWindow::SetThinSlabPlanes(const double* centre, const double* normal,
                                      const double* viewUp) {
  if (!centre || !normal) return;
  PlaceSlab(centre, normal, viewUp);
}

// The camera moved: the slab follows it without moving the camera again (which would ask for
// another render from inside this one).
void TRenderWindow::RealignThinSlabToCamera() {
  if (!HasThinSlab()) return;
  vtkCamera* camera = renderer->GetActiveCamera();
  double focal[3], normal[3], up[3];
  camera->GetFocalPoint(focal);
  camera->GetViewPlaneNormal(normal);
  camera->GetViewUp(up);
  PlaceSlab(focal, normal, up);
  ViewServices().UpdateImplantSlabClipping();
}
