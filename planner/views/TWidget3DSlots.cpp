// The 3D view's slots: display modes of the meshes, the volume's mirrors and turns, and the
// switches to the editing layouts.
#include "TWidget3D.h"

#include "TPresenter3D.h"
#include "TPolyObjectVTK.h"
#include "TRawData.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace {

// The first value is compared with imageType; the others go to SwitchLayout, so they must match
// the numbers the main window's layouts use.
constexpr int kSurfaceView = 6;
constexpr int kImplantLayout = 9;
constexpr int kPanoramicLayerLayout = 15;
constexpr int kPanoramicCurveLayout = 16;
constexpr int kNerveLayout = 17;

// Null without a presenter or a volume; the volume slots below test it and then leave the views
// alone.
TRawData* VolumeOf(TPresenter3D* presenter) { return presenter ? presenter->GetRawVolume() : nullptr; }

}  // namespace

// ---- display modes -------------------------------------------------------------------------------

void TWidget3D::SetWireframeMode(bool state) {
  // In the surface view the mode goes to the meshes registered through AddSurfaceObject, and
  // objects without an actor are skipped. In the other views the services switch the scene
  // instead.
  if (imageType == kSurfaceView) {
    for (TPolyObjectVTK* object : surfaceObjects) {
      if (vtkActor* actor = object->GetActor()) {
        if (state) {
          actor->GetProperty()->SetRepresentationToWireframe();
        } else {
          actor->GetProperty()->SetRepresentationToSurface();
        }
      }
    }
    if (tPresenter3D) tPresenter3D->RequestRender(1);
  } else {
    ViewServices().SetSceneWireframe(state);
  }
  wireframeMode = state;
}

// Unlike the wireframe switch, this goes through the services in the surface view too.
void TWidget3D::SetShadingMode(bool state) {
  ViewServices().SetSceneShading(state);
  shadingMode = state;
}

// Outside the surface view the state is only recorded here and no mapper is touched.
void TWidget3D::SetClippingMode(bool state) {
  if (imageType == kSurfaceView) ClipSurfaceObjects(state);
  clippingMode = state;
}

// The cut is taken from the camera as it stands at this call. Turning the view later does not move
// the planes; calling again with true replaces them.
void TWidget3D::ClipSurfaceObjects(bool state) {
  if (!tPresenter3D) return;
  double normal[3], focal[3];
  tPresenter3D->GetViewPlaneNormal(normal);
  tPresenter3D->GetCameraFocalPoint(focal);
  for (TPolyObjectVTK* object : surfaceObjects) {
    vtkPolyDataMapper* mapper = object->GetMapper();
    if (!mapper) continue;
    // Clearing first keeps repeated calls from stacking planes, and with state false it is the
    // whole job. It removes every clipping plane of the mapper, whoever added it.
    mapper->RemoveAllClippingPlanes();
    if (!state) continue;
    // The half nearer the camera goes: what stays lies behind the focal plane.
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(focal);
    // A VTK mapper keeps the side its plane's normal points to, hence the reversed sign. With the
    // focal point at the origin and a view plane normal of (0, 0, 1), the plane's normal is (0, 0,
    // -1): a point at z = 5 evaluates to -5 and is cut, one at z = -5 evaluates to 5 and stays.
    plane->SetNormal(-normal[0], -normal[1], -normal[2]);
    mapper->AddClippingPlane(plane);
  }
  tPresenter3D->RequestRender(1);
}

// ---- the volume ----------------------------------------------------------------------------------

void TWidget3D::VolumeChanged() { ViewServices().RefreshVolumeViews(0); }

// Like the mirrors and turns below, this changes the presenter's volume in place and only then
// refreshes the views, so that they read the new data. The bool argument is unused.
void TWidget3D::LoadOriginalDicomData(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->LoadOriginalData();
    VolumeChanged();
  }
}

void TWidget3D::FlipX(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->MirrorRows();
    VolumeChanged();
  }
}

void TWidget3D::FlipY(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->MirrorColumns();
    VolumeChanged();
  }
}

void TWidget3D::FlipZ(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->MirrorSlices();
    VolumeChanged();
  }
}

// RotateX and RotateXC differ only in the 0 or 1 handed to RotateAboutX; the Y and Z pairs follow
// the same pattern.
void TWidget3D::RotateX(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutX(0);
    VolumeChanged();
  }
}

void TWidget3D::RotateXC(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutX(1);
    VolumeChanged();
  }
}

void TWidget3D::RotateY(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutY(0);
    VolumeChanged();
  }
}

void TWidget3D::RotateYC(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutY(1);
    VolumeChanged();
  }
}

void TWidget3D::RotateZ(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutZ(0);
    VolumeChanged();
  }
}

void TWidget3D::RotateZC(bool) {
  if (TRawData* volume = VolumeOf(tPresenter3D.get())) {
    volume->RotateAboutZ(1);
    VolumeChanged();
  }
}

// ---- editing layouts -----------------------------------------------------------------------------

void TWidget3D::EditImplants() { ViewServices().SwitchLayout(kImplantLayout, false); }

// Opens the same layout as EditImplants; only the second argument tells the two apart.
void TWidget3D::EditSleeves() { ViewServices().SwitchLayout(kImplantLayout, true); }

void TWidget3D::EditNerve() { ViewServices().SwitchLayout(kNerveLayout, false); }

void TWidget3D::EditCPR() { ViewServices().SwitchLayout(kPanoramicCurveLayout, false); }

void TWidget3D::PanoPlane() { ViewServices().SwitchLayout(kPanoramicLayerLayout, false); }
