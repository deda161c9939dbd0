#pragma once
// xMarker: a small VTK scene element that marks a 3D point in a render window: a shaded sphere at
// the point, a translucent halo sphere around it, a text label drawn in screen space at the
// point's projection and, on demand, an orange cone that shows a direction.
//
// It is no planning object and sits in no collection: its creator owns it (the 3D presenter's
// show-marker operation, the 3D view, implants, tooth markers).  Its position, text, visibility
// and deleted mark take part in the ten-slot undo ring of TUndoObject.
//
// The label's lower-left corner sits exactly on the projected marker centre.  The marker does not
// follow the camera by itself: the owners of the renderer call UpdateLabelPosition after the
// camera changed.  Only a renderer inside a render window has a display, so without an attached
// window the label is not placed.
//
// Appearance: the point sphere (64 x 64 facets) in the marker colour with ambient 0, diffuse 1,
// specular 1 and the highest specular power VTK takes (128); the halo sphere white at opacity
// 0.2, radius 0.5 until SetShadowRadius; the label in bold 18 point Arial, white with a shadow,
// its 2D property in the marker colour; the direction cone (1, 2/3, 0.2), 24 facets, opening
// angle 17.1885 degrees.
//
// @sa TRenderWindow, TToothMarker

#include "TUndoObject.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>

#include <vtkSmartPointer.h>

class TRenderWindow;
class vtkActor;
class vtkConeSource;
class vtkPolyDataMapper;
class vtkSphereSource;
class vtkTextActor;

class xMarker : public TUndoObject {
  Q_OBJECT

 public:
  // Opening angle of the direction cone, in degrees (radius = height x tan(angle)).
  static constexpr double kDirectionConeAngle = 17.1885;

  // owner: the render window whose renderer shows the marker (may be null, not owned).
  // position: the marked point, or null for a marker that stays invisible until it is placed.
  xMarker(TRenderWindow* owner, const double* position, const QString& text,
          const QColor& colour, double radius);
  // Takes the direction cone, the spheres and the label out of the owner's renderer.
  ~xMarker() override;

  // ---- undo --------------------------------------------------------------------------------------
  // Stores position, text, visibility and deleted mark in the next ring slot; a marker being
  // created (objectCreated 1) is stored invisible and deleted.  Returns the slot.
  int SaveUndoState(int objectCreated) override;
  // Puts the marker back into the slot's state and renders the owner; 1.  A slot outside the
  // ring or never saved changes nothing and answers -1.
  int RestoreUndoState(int index) override;

  // ---- geometry and text -----------------------------------------------------------------------
  // Both spheres move to the point and the label follows (UpdateLabelPosition).
  void SetPosition(const double p[3]);
  void GetPosition(double out[3]) const;
  const double* GetPosition() const;
  // Empty text hides the label for good; other text shows when the point sphere shows.
  void SetText(const QString& text);
  QString GetText() const;
  // A colour different from the current one asks the main window's render window for a render;
  // the point sphere and the label's 2D property take the colour.
  void SetColor(const QColor& colour);
  // Only the label's 2D property colour.
  void SetLabelColor(const QColor& colour);
  // An emphasised label (the one a step is working on) is larger and green; otherwise it has
  // its usual size and white text.
  void SetLabelEmphasis(bool on);
  bool IsLabelEmphasised() const;
  void SetRadius(double radius);
  void SetShadowRadius(double radius);
  // Both spheres; the label follows the point sphere unless it has no text.
  void SetVisible(int visible);
  int GetVisible() const;

  vtkActor* GetActor() const;
  vtkActor* GetDirectionActor() const;
  vtkActor* GetShadowActor() const;
  vtkTextActor* GetLabel() const;
  TRenderWindow* GetOwner() const;

  // Puts the label's lower-left corner on the display position of the marker centre (whole
  // pixels, truncated).  Only with text, an owner and a render window.
  void UpdateLabelPosition();
  // The shown label's text box in display pixels (origin bottom left): xmin, xmax, ymin, ymax;
  // false without a shown label or a render window.
  bool GetLabelBox(double box[4]) const;
  // Whether the shown label covers the display point, with `margin` pixels around its text.
  bool LabelContains(int x, int y, int margin) const;
  // on: the direction cone (made on first use with that height, and added to the owner's
  // renderer) gets the centre and direction.  Off: the cone is removed and dropped.
  void ShowDirection(int on, const double centre[3], const double direction[3], double height);

 private:
  struct UndoRecord {
    bool saved = false;
    std::array<double, 3> position{{0, 0, 0}};
    int visible = 0;
    int deleted = 0;
    QString text;
  };

  void MoveActors(const double p[3]);
  void RemoveDirection();

  std::array<UndoRecord, kUndoRingSize> records;
  QPointer<TRenderWindow> owner;
  vtkSmartPointer<vtkSphereSource> pointSphere;
  vtkSmartPointer<vtkSphereSource> haloSphere;
  vtkSmartPointer<vtkActor> pointActor;
  vtkSmartPointer<vtkActor> haloActor;
  vtkSmartPointer<vtkTextActor> label;
  vtkSmartPointer<vtkConeSource> directionCone;
  vtkSmartPointer<vtkActor> directionActor;
  vtkSmartPointer<vtkPolyDataMapper> directionMapper;
};
