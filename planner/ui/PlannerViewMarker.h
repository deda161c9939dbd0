#pragma once
// The planning objects' marker (xMarker) as the views' marker: the 3D view's markers and its
// registration markers are planning markers, whose deleted mark undo sets.

#include "TViewMarker.h"
#include "xMarker.h"

#include <vtkActor.h>

#include <memory>

class PlannerViewMarker : public TViewMarker {
 public:
  explicit PlannerViewMarker(std::unique_ptr<xMarker> held) : marker(std::move(held)) {}
  void SetPosition(const double point[3]) override { marker->SetPosition(point); }
  void SetColor(const QColor& colour) override { marker->SetColor(colour); }
  void SetLabelColor(const QColor& colour) override { marker->SetLabelColor(colour); }
  void SetRadius(double radius) override { marker->SetRadius(radius); }
  void SetText(const QString& text) override { marker->SetText(text); }
  void SetVisible(int visible) override { marker->SetVisible(visible); }
  int GetVisible() const override { return marker->GetVisible(); }
  // The label stays beside the marker when the camera moves.
  void Refresh() override { marker->UpdateLabelPosition(); }
  vtkActor* GetActor() const override { return marker->GetActor(); }
  // The halo around the point sphere too: it would otherwise catch the picks meant for the
  // surface under a marker.
  void SetPickable(int pickable) override {
    marker->GetActor()->SetPickable(pickable);
    marker->GetShadowActor()->SetPickable(pickable);
  }
  xMarker* Get() const { return marker.get(); }

 private:
  std::unique_ptr<xMarker> marker;
};
