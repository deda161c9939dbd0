/*
 * Draws marked props a second time in a renderer layered over the scene. The mark is an integer
 * key in the prop's own property keys, so Mark needs no overlay object. Sync collects the scene's
 * visible marked props, brings the overlay's list into line with them and then takes over the
 * scene's camera and viewport. The result shows only in a window that AttachTo has given the
 * renderer.
 */
#include "TXRayOverlay.h"

#include <vtkInformation.h>
#include <vtkInformationIntegerKey.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <vector>

vtkInformationKeyMacro(TXRayOverlay, OVER_XRAY, Integer);

TXRayOverlay::TXRayOverlay(vtkRenderer* sceneRenderer) : scene(sceneRenderer) {
  overlay = vtkSmartPointer<vtkRenderer>::New();
  overlay->SetLayer(1);  // keeps the scene's colours: the projection stays under the props
  overlay->PreserveDepthBufferOff();
  overlay->InteractiveOff();
  // Drawing stays off until Sync finds a prop to show.
  overlay->SetDraw(0);
}

TXRayOverlay::~TXRayOverlay() { overlay->RemoveAllViewProps(); }

void TXRayOverlay::Mark(vtkProp* prop) {
  if (!prop) return;
  // Existing keys are extended rather than replaced, so other information on the prop survives.
  vtkInformation* keys = prop->GetPropertyKeys();
  if (!keys) {
    vtkSmartPointer<vtkInformation> fresh = vtkSmartPointer<vtkInformation>::New();
    prop->SetPropertyKeys(fresh);
    keys = fresh;
  }
  keys->Set(OVER_XRAY(), 1);
}

bool TXRayOverlay::IsMarked(vtkProp* prop) {
  vtkInformation* keys = prop ? prop->GetPropertyKeys() : nullptr;
  return keys && keys->Has(OVER_XRAY()) && keys->Get(OVER_XRAY()) != 0;
}

void TXRayOverlay::AttachTo(vtkRenderWindow* window) {
  if (!window) return;
  // A renderer on layer 1 needs two layers; a window that already has more keeps its number.
  window->SetNumberOfLayers(std::max(2, window->GetNumberOfLayers()));
  if (!window->HasRenderer(overlay)) window->AddRenderer(overlay);
}

void TXRayOverlay::DetachFrom(vtkRenderWindow* window) {
  if (window && window->HasRenderer(overlay)) window->RemoveRenderer(overlay);
}

void TXRayOverlay::Sync(bool on) {
  std::vector<vtkProp*> wanted;
  if (on && scene) {
    vtkPropCollection* props = scene->GetViewProps();
    vtkCollectionSimpleIterator it;
    props->InitTraversal(it);
    while (vtkProp* prop = props->GetNextProp(it))
      if (prop->GetVisibility() && IsMarked(prop)) wanted.push_back(prop);
  }
  // Props that left the scene, lost their mark or were hidden leave the overlay.
  std::vector<vtkProp*> held;
  // The held props are copied out first, because removing them during the traversal would change
  // the list being walked.
  vtkPropCollection* current = overlay->GetViewProps();
  vtkCollectionSimpleIterator it;
  current->InitTraversal(it);
  while (vtkProp* prop = current->GetNextProp(it)) held.push_back(prop);
  for (vtkProp* prop : held)
    if (std::find(wanted.begin(), wanted.end(), prop) == wanted.end()) overlay->RemoveViewProp(prop);
  for (vtkProp* prop : wanted)
    if (!overlay->HasViewProp(prop)) overlay->AddViewProp(prop);
  const bool draws = !wanted.empty();
  overlay->SetDraw(draws ? 1 : 0);
  if (!draws || !scene) return;
  // The camera object itself is shared, not copied. Setting it on each drawing Sync also follows a
  // scene that was given another camera.
  overlay->SetActiveCamera(scene->GetActiveCamera());
  double viewport[4];
  scene->GetViewport(viewport);
  overlay->SetViewport(viewport);
}
