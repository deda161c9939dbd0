/*
 * Passes points and camera changes to the actor set; the main render window is looked up at each
 * use, and a null one means no renderer and no render request.
 */
#include "T3DMeasurement.h"

#include "T3DMeasurementActors.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"

namespace {

vtkRenderer* MainRenderer() {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  return window ? window->GetRenderer() : nullptr;
}

}  // namespace

T3DMeasurement::T3DMeasurement() : actors(std::make_unique<T3DMeasurementActors>(MainRenderer())) {}

T3DMeasurement::~T3DMeasurement() {
  // Reset explicitly, since members are otherwise destroyed only after this body, thus after the
  // render request.
  actors.reset();
  RequestRender();
}

void T3DMeasurement::RequestRender() {
  if (TRenderWindow* window = PlannerServices().GetRenderWindow()) window->RequestRender();
}

void T3DMeasurement::SetPoint(const double* point, int index) {
  if (point) {
    if (!actors) actors = std::make_unique<T3DMeasurementActors>(MainRenderer());
    actors->SetPoint(point, index);
  } else if (actors) {
    actors->UpdateView();
  }
  RequestRender();
}

void T3DMeasurement::UpdateView() {
  // Unlike SetPoint, requests no render.
  if (actors) actors->UpdateView();
}
