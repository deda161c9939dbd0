/*
 * Counts the holds on an actor in an integer key of the actor's own property keys, and derives the
 * actor's visibility from that count and the caller's flag.
 */
#include "xOverlayDrawn.h"

#include <vtkActor.h>
#include <vtkInformation.h>
#include <vtkInformationIntegerKey.h>
#include <vtkSmartPointer.h>

namespace {

struct xOverlayDrawnKeys {
  static vtkInformationIntegerKey* HOLDS();
};

vtkInformationKeyMacro(xOverlayDrawnKeys, HOLDS, Integer);

// A null actor, one without property keys and one without this key all count as 0.
int Holds(vtkActor* own) {
  vtkInformation* keys = own ? own->GetPropertyKeys() : nullptr;
  return keys && keys->Has(xOverlayDrawnKeys::HOLDS()) ? keys->Get(xOverlayDrawnKeys::HOLDS()) : 0;
}

}  // namespace

void xOverlayDrawn::Hold(vtkActor* own) {
  if (!own) return;
  vtkInformation* keys = own->GetPropertyKeys();
  if (!keys) {
    vtkSmartPointer<vtkInformation> fresh = vtkSmartPointer<vtkInformation>::New();
    // The actor takes its own reference here, so the raw pointer stays valid after the smart
    // pointer goes out of scope.
    own->SetPropertyKeys(fresh);
    keys = fresh;
  }
  keys->Set(xOverlayDrawnKeys::HOLDS(), Holds(own) + 1);
}

void xOverlayDrawn::Release(vtkActor* own) {
  const int holds = Holds(own);
  if (holds == 0) return;
  if (holds == 1)
    own->GetPropertyKeys()->Remove(xOverlayDrawnKeys::HOLDS());
  else
    own->GetPropertyKeys()->Set(xOverlayDrawnKeys::HOLDS(), holds - 1);
}

bool xOverlayDrawn::IsHeld(vtkActor* own) { return Holds(own) > 0; }

int xOverlayDrawn::Visibility(vtkActor* own, bool visible) { return visible && !IsHeld(own) ? 1 : 0; }
