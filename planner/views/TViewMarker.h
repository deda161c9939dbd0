#pragma once
// TViewMarker: a labelled point marker shown in a render window, as the views use it.
//
// The views sit below the planning objects, whose marker (xMarker) they cannot name: the main
// window hands out markers of this interface through TViewServices::CreateViewMarker, and the 3D
// presenter keeps and moves them.  Without a main window (tests, a planner without markers) no
// marker is made and the presenter shows none.
//
// @warning GUI thread only.
//
// @sa TPresenter3D::ShowMarker, TPresenter3D::ShowMarkerPair

#include <QColor>
#include <QString>

class vtkActor;

class TViewMarker {
 public:
  virtual ~TViewMarker() = default;

  virtual void SetPosition(const double point[3]) = 0;
  // The sphere and the label take the colour.
  virtual void SetColor(const QColor& colour) = 0;
  // Only the label's colour.
  virtual void SetLabelColor(const QColor& colour) = 0;
  virtual void SetRadius(double radius) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetVisible(int visible) = 0;
  virtual int GetVisible() const = 0;
  // The label follows the marker's point on screen again (after the camera moved).  Markers
  // without a label that depends on the camera keep the default, which does nothing.
  virtual void Refresh() {}
  // The actor a pick reports when it hits the marker (null: the marker cannot say), and whether
  // picks hit the marker at all.
  virtual vtkActor* GetActor() const { return nullptr; }
  virtual void SetPickable(int /*pickable*/) {}
};
