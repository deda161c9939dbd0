#pragma once
// TSlabMarker: a small marker of plain VTK actors that the 3D view's render window uses for its
// own decorations: the two thin-slab markers (A at the near face, B at the far face with an
// orange cone pointing away from the camera) and the focus marker that labels the panoramic
// cross-section plane with its angle.
//
// It is deliberately lighter than the planning objects' marker (which lives above the views):
// a sphere actor, an optional text label (a billboard text actor, so it faces the camera and
// needs no per-render placement) and an optional cone actor.  All of them are added to the
// renderer on construction and removed on destruction.  The marker starts hidden at the origin.
//
// Appearance: the sphere (16 x 16 facets) in the marker colour; the label in bold 16 point text
// of the marker colour with a shadow, its lower-left corner at the marker point; the cone (24
// facets) in the marker colour.
//
// @warning GUI thread only.  The renderer must outlive the marker.
//
// @sa TRenderWindow::WhichSlabMarker

#include <QString>

#include <vtkSmartPointer.h>

class vtkActor;
class vtkBillboardTextActor3D;
class vtkConeSource;
class vtkProp;
class vtkRenderer;
class vtkSphereSource;

class TSlabMarker {
 public:
  // renderer: where the actors are shown (not owned, may be null: nothing is shown then).
  // colour: 0..1 RGB; size: the sphere's radius in model units.
  TSlabMarker(vtkRenderer* renderer, const double colour[3], double size);
  ~TSlabMarker();
  TSlabMarker(const TSlabMarker&) = delete;
  TSlabMarker& operator=(const TSlabMarker&) = delete;

  // Sphere and label (when it has text) follow the visibility; the cone shows while it is set,
  // also on a hidden marker (the far face of the slab is marked by the cone alone).
  void SetVisible(bool visible);
  bool IsVisible() const { return visible; }
  void SetPosition(const double point[3]);
  void GetPosition(double out[3]) const;
  void SetColour(const double colour[3]);
  void GetColour(double out[3]) const;
  // Radius of the sphere in model units (0 leaves a point).
  void SetSize(double radius);
  double GetSize() const;
  // Empty text hides the label.
  void SetText(const QString& text);
  QString GetText() const;

  // A cone of the given height whose centre lies at `centre`, its tip pointing along
  // `direction`, in the marker colour.  Created (and added to the renderer) on first use.
  void SetCone(const double centre[3], const double direction[3], double height);
  void RemoveCone();
  bool HasCone() const;

  // The actors by which a pick recognises the marker: the sphere and the cone (null without one).
  vtkActor* GetSphereActor() const;
  vtkActor* GetConeActor() const;
  vtkBillboardTextActor3D* GetLabelActor() const;
  // 1 for the sphere, 2 for the cone, 0 for any other prop (null included).
  int WhichActor(const vtkProp* prop) const;

 private:
  void UpdateVisibility();

  vtkRenderer* renderer = nullptr;
  bool visible = false;
  double colour[3] = {1, 1, 1};
  vtkSmartPointer<vtkSphereSource> sphereSource;
  vtkSmartPointer<vtkActor> sphereActor;
  vtkSmartPointer<vtkBillboardTextActor3D> labelActor;
  vtkSmartPointer<vtkConeSource> coneSource;
  vtkSmartPointer<vtkActor> coneActor;
};
