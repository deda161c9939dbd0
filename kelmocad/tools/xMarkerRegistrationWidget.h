#pragma once
// xMarkerRegistrationWidget ("Marker Registration"): places the registration points of a tooth's
// scan marker ("MarkerRegistration", an address) on the scanned marker mesh (the mesh label named
// by the registration's LabelId, else "ModelLabel") in the 3D view.  The points are drawn as red
// spheres of radius 0.25 (green while hovered); hovering picks one of the points the registration
// held when the tool was made, a drag moves it over the marker's surface, Ctrl+click removes it,
// and a press on the marker away from a point adds one, up to the required count.  Each drag and
// removal is one "Points Modified" undo step.  Every edit is written back to the registration.
// Releasing the button with exactly the required number of points reports completion
// (onComplete).  While ownerRegisters answers true (a step panel that runs the fit itself and
// decides what follows) that is all; otherwise the tool first fits the marker itself when it has
// a library entry (the optional "ImplantLibraryEntry" address, else the one the registration
// holds; xMarkerRegistration::Register).  Without an entry nothing is registered: the site keeps
// its points until a marker is chosen.  The tool does not end itself.
//
// @warning GUI thread only.  onComplete runs inside the tool's input handling.

#include "xWidget.h"

#include <vtkType.h>

#include <functional>
#include <memory>

class x3DPointsRepresentation;
class xMarkerRegistration;
class xMeshLabel;
class xObject;
class xPicker;

class xMarkerRegistrationWidget : public xWidget {
 public:
  explicit xMarkerRegistrationWidget(xObject* params);
  ~xMarkerRegistrationWidget() override;

  std::function<void()> onComplete;
  // Asked at each release with the required points: true leaves the registration to the owner.
  std::function<bool()> ownerRegisters;

  // Fits the marker when the tool registers by itself and has an entry (`world` is the first
  // point, logged when there is nothing to fit), then reports completion; false without a
  // registration.
  bool Register(const double world[3]);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  QString GetTitle() const override;

  // The move handling after the pick: p is the world point on the marker, direction the view
  // direction (null: none).  OnMouseMove calls it only when the pick hit the marker.
  bool MoveAt(const float p[3], const float* direction, int modifiers);
  // The press after the pick (the left button becomes held).
  bool PressAt(const float p[3], const float* direction, int modifiers);
  // The release (the left button is let go).
  bool Release();

  x3DPointsRepresentation* GetPoints() const { return points.get(); }
  vtkIdType GetCurrentPoint() const { return currentPoint; }
  xMeshLabel* GetMarkerMesh() const { return marker; }

 private:
  void WriteBack();
  void Render();

  xMarkerRegistration* registration = nullptr;
  xMeshLabel* marker = nullptr;
  std::unique_ptr<xPicker> picker;
  std::shared_ptr<x3DPointsRepresentation> points;
  vtkIdType currentPoint = -1;
  bool dragSnapshotTaken = false;
};
