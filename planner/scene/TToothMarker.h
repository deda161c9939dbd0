#pragma once
// TToothMarker: a labelled point that marks a tooth position, typically the top of a placed
// library tooth, labelled with the tooth's number or name (the object's name).
//
// In the 3D view it is an xMarker in the main window's render window; in panoramic views it is
// drawn as a 20-pixel gradient disc in the object's colour with its label centred above it (the
// label's baseline 13.33 pixels above the disc's centre, in the main window's label font), and it
// can be dragged there.  It shows in no other 2D view, and is picked only where it is drawn.
//
// The marker is made by SetMarker or by loading; a loaded marker is hidden until the collection
// shows the tooth markers.  Dragging needs no undo bracket: the position of a tooth marker is not
// part of the undo snapshots.  Modes: 0 idle, 1 dragging the marker.
//
// Project key (after the base keys): prefix + "ORIGIN" the marker's position (3 doubles).
//
// @sa xMarker, TItem3D, TItem3DCollection

#include "TItem3D.h"

#include <memory>

class xMarker;

class TToothMarker : public TItem3D {
  Q_OBJECT

 public:
  // The FindPoint answer for a hit on the marker.
  static constexpr int kMarkerHit = 3;
  // Size of the 3D marker's sphere.
  static constexpr double kMarkerSize = 6.0;
  // Diameter of the panoramic disc, in pixels.
  static constexpr double kDiscDiameter = 20.0;
  // Height of the label's baseline above the disc's centre, in pixels.
  static constexpr double kLabelRise = 13.333333333333334;

  TToothMarker();
  ~TToothMarker() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Kind 27 (_TOOTH_MARKER), yellow, no marker.
  void Reset() override;
  // The disc and label in panoramic views; nothing elsewhere, while hidden or without a marker.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Panoramic views only, while visible and with a marker.
  int IsDrawnIn(TWidget2D* widget) override;
  int IsShownIn(TWidget2D* widget) override;
  // The base flag, then the 3D marker is shown or hidden.
  void SetVisible(int value) override;
  void SaveToXML(CXml* store, const QString& prefix) override;
  // A new hidden marker at the stored "ORIGIN" (the origin when missing or unreadable), labelled
  // with the object's name.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  // 1 "Move Object", 3 "Move Info", 7 "Rotate Object", 13 and 23 "Select Top of the Implant".
  void ShowStatusText(int mode) override;
  // 3 when the marker's pixel in the view is within pick distance; -1 otherwise, without a
  // marker and in views that do not draw it.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Moves the marker by the world way between the two pixel positions (on the view's slice, or
  // the panoramic sample nearest the marker).
  void MoveBy(TWidget2D* widget, const double from[2], const double to[2]) override;
  // Any button but the right one on the marker starts a drag.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends a drag; never takes the release.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // ---- own operations --------------------------------------------------------------------------
  // Replaces the marker by a new one at the point with the label (yellow, size 6, in the main
  // window's render window); the object takes the label as its name.
  void SetMarker(const double point[3], const QString& label);
  // The marker's position; without a marker the message "Invalid toothHandle" and out unchanged.
  void GetPosition(double out[3]);
  xMarker* GetMarker() const { return marker.get(); }

 private:
  // The marker's pixel in the view (after the panoramic view selected its sample nearest the
  // marker).
  void MarkerPixel(TWidget2D* widget, double pixel[2]) const;

  std::unique_ptr<xMarker> marker;
};
