#pragma once
// TMeasurementHost: what the ruler panel (TMeasurementToolbox) asks of the main window.  The tools
// sit below the main window, so the panel reaches it only through here; the main window installs
// its own implementation when it creates the panel.  Every operation has a silent default, so a
// panel without a window (tests, a window going away) does nothing harmful.
//
// @sa TMeasurementToolbox, TPlannerServices

#include <QString>

class TItem2DCollection;

class TMeasurementHost {
 public:
  virtual ~TMeasurementHost() = default;

  // The main window's 2D item collection; null while there is none.
  virtual TItem2DCollection* Items2D() { return nullptr; }

  // The main window's 3D measurement: without a point, sub type 0 deletes it and sub type 2
  // (distance) or 3 (angle) makes it when missing, switches its mode and gives the ruler item that
  // sub type; with a point, the point goes to `index` of the measurement (made when missing).
  virtual void SetMeasurementObject(const double* /*point*/, int /*subType*/, int /*index*/,
                                    const QString& /*name*/) {}
  virtual bool Has3DMeasurement() { return false; }
  // The 3D measurement's texts ("12.3mm", "37.5°"); empty without one.
  virtual QString Measurement3DDistance() { return QString(); }
  virtual QString Measurement3DAngle() { return QString(); }
  // The point it needs next: 1 start, 2 end, 3 centre, 0 complete (or no measurement).
  virtual int Measurement3DNextPoint() { return 0; }

  // Implants (not pins) of the 3D item collection.
  virtual int CountImplants() { return 0; }
  // The first visible 3D view shows the distances of the selected implant, or removes its lines;
  // nothing without a visible 3D view.
  virtual void ShowImplantDistance() {}
  virtual void ClearImplantDistance() {}
  // The pick list rebuilt and the 3D view rendered once at high quality.
  virtual void RefreshAfterImplantDistance() {}
  // Every visible view redrawn.
  virtual void DrawViews() {}
  // The panel is closing: the window forgets it.
  virtual void MeasurementPanelClosed() {}
};
