#include "xDocument.h"

#include "xCADKinds.h"
#include "xObservable.h"
#include "xReconstruction.h"
#include "xVisualObject.h"

xDocument::xDocument() : modeName(CADModeName(0)) { FillCADNameTables(); }

xDocument::~xDocument() {
  selection.clear();
  reconstructionSelection.clear();
  reconstructions.clear();
  objects.clear();
}

xVisualObject* xDocument::FindObject(int id) const {
  for (const auto& object : objects)
    if (object && object->GetId() == id) return object.get();
  return nullptr;
}

void xDocument::CreateObservable() {
  if (!observable) observable = std::make_unique<xObservable>();
}

void xDocument::DestroyObservable() { observable.reset(); }

void xDocument::SetMode(int value) {
  mode = value;
  modeName = CADModeName(value);
}
