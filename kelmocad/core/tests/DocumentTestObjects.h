#pragma once
// Small scene objects for the document's tests: a visual object that can be copied and takes part
// in contact computation like a mesh label (the core cannot see the scene library), one that can
// do neither like a volume label, and a reconstruction that names chosen objects under headings.

#include "xReconstruction.h"
#include "xVisualObject.h"

#include <memory>
#include <utility>

struct CopyableObject : xVisualObject {
  using xVisualObject::xVisualObject;
  bool CanComputeContacts() const override { return true; }
  std::shared_ptr<xVisualObject> Duplicate() const override {
    auto copy = std::make_shared<CopyableObject>(GetName(), GetKind(), -1);
    copy->SetColor(GetColor());
    return copy;
  }
};

struct PlainObject : xVisualObject {
  using xVisualObject::xVisualObject;
};

struct NamingReconstruction : xReconstruction {
  explicit NamingReconstruction(xObjectsGroup::Entries entries, int kind = 0)
      : xReconstruction(kind), entries(std::move(entries)) {}
  xObjectsGroup::Entries GetObjectGroups() const override { return entries; }
  ObjectList GetFreeformObjects() override { return {}; }
  bool CanGoNext(QString&, int) override { return false; }
  bool IsFinalStep() override { return true; }
  bool CanGoBack() override { return false; }
  void NextStep(int) override {}
  void PreviousStep() override {}
  void UpdateDisplay(int, int) override {}
  void ApplyStepVisibility(int) override {}
  void UpdateContacts() override {}
  std::shared_ptr<xContactPairs> GetContactPairs() override { return nullptr; }
  QDomElement WriteTeethDescription(QDomDocument&, QDomElement& parent) override { return parent; }
  xObjectsGroup::Entries entries;
};
