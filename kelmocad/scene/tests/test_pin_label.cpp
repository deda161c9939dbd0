// Pin labels and visual labels: the sub-labels (one of each kind, a copy of the mesh), what the
// pin passes on to them (picking, locking, contact flags, placement, the overlay flag only when
// it changes), that a pick on a part finds the pin, and what the pin keeps to itself
// (visibility, colour, opacity); a contact flag is only announced for a pin in the document, and
// a lone visual label only stores it.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xObservable.h"
#include "xPinLabel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <functional>

TEST(PinLabel, SubLabelsOneOfEachKindWithACopyOfTheMesh) {
  vltest::App();
  xPinLabel pin("11", xPinLabel::kKind, 1, GridMesh());
  EXPECT_EQ(pin.GetKind(), 33);
  // GetSubLabel only looks a part up and gives null for a kind the pin does not hold yet;
  // GetOrCreateSubLabel below is the call that adds one.
  EXPECT_EQ(pin.GetSubLabel(35), nullptr);
  vtkSmartPointer<vtkPolyData> small = GridMesh(2);
  xVisualLabel* sleeve = pin.GetOrCreateSubLabel(35, small);
  ASSERT_NE(sleeve, nullptr);
  EXPECT_EQ(sleeve->GetName(), "SubLabel");
  EXPECT_EQ(sleeve->GetId(), -1);
  EXPECT_EQ(sleeve->GetKind(), 35);
  EXPECT_EQ(sleeve->GetRenderMask(), 3);
  EXPECT_NE(sleeve->GetMesh(), small.Get()) << "a copy, not the caller's mesh";
  // Kept as a number because the next GetOrCreateSubLabel call gives this same part another mesh;
  // the GridMesh(6) it passes has more points than GridMesh(2), so the replacement shows in the
  // count.
  const vtkIdType before = sleeve->GetMesh()->GetNumberOfPoints();
  EXPECT_EQ(before, small->GetNumberOfPoints());
  EXPECT_EQ(pin.GetOrCreateSubLabel(35, GridMesh(6)), sleeve) << "a second call replaces the mesh";
  EXPECT_GT(sleeve->GetMesh()->GetNumberOfPoints(), before);
  EXPECT_EQ(pin.GetSubLabels().size(), 1u);
  EXPECT_EQ(pin.GetSubLabel(36), nullptr);

  // A null mesh leaves the label with a mesh of zero points rather than a null pointer, so
  // GetMesh() can be dereferenced here.
  xVisualLabel empty("part", 43, -1, nullptr, 1);
  EXPECT_EQ(empty.GetMesh()->GetNumberOfPoints(), 0);
}

TEST(PinLabel, WhatThePinPassesOnAndWhatItKeeps) {
  vltest::App();
  // One row per property: `change` is applied to the pin alone, and `changed` then reads the pin
  // and both parts. Both take the base xVisualObject, so the same lambda serves a pin and a visual
  // label.
  struct Case {
    const char* name;
    std::function<void(xVisualObject&)> change;
    std::function<bool(const xVisualObject&)> changed;
    bool forwarded;
  };
  // The pickable and visible rows also read the actor, so a flag stored without reaching the actor
  // fails. Opacity 0.25 is a power of two, so the exact comparison loses nothing to rounding.
  const Case cases[] = {
      {"pickable", [](xVisualObject& o) { o.SetPickable(false); },
       [](const xVisualObject& o) { return !o.IsPickable() && !o.GetActor()->GetPickable(); }, true},
      {"locked", [](xVisualObject& o) { o.SetLocked(true); }, [](const xVisualObject& o) { return o.IsLocked(); }, true},
      {"contacts", [](xVisualObject& o) { o.SetComputeContacts(true); },
       [](const xVisualObject& o) { return o.GetComputeContacts(); }, true},
      {"overlay", [](xVisualObject& o) { o.SetRenderOverlay(true); }, [](const xVisualObject& o) { return o.IsRenderOverlay(); }, true},
      {"visible", [](xVisualObject& o) { o.SetVisible(false); },
       [](const xVisualObject& o) { return !o.IsVisible() && !o.GetActor()->GetVisibility(); }, false},
      {"opacity", [](xVisualObject& o) { o.SetOpacity(0.25); }, [](const xVisualObject& o) { return o.GetOpacity() == 0.25; }, false},
      {"colour", [](xVisualObject& o) { o.SetColor({1, 0, 0, 1}); },
       [](const xVisualObject& o) { return o.GetColor()[1] == 0.0f && o.GetColor()[2] == 0.0f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pin for each row keeps one row's change from showing up in the next.
    xPinLabel pin("11", xPinLabel::kKind, 1, GridMesh());
    xVisualLabel* sleeve = pin.GetOrCreateSubLabel(35, GridMesh());
    xVisualLabel* support = pin.GetOrCreateSubLabel(34, GridMesh());
    // A part that already read as changed would make a forwarded row pass without any forwarding.
    ASSERT_FALSE(c.changed(*sleeve));
    c.change(pin);
    EXPECT_TRUE(c.changed(pin));
    // Comparing with `forwarded` tests both ways: the overlay row needs the parts changed, the
    // opacity row needs them untouched.
    EXPECT_EQ(c.changed(*sleeve), c.forwarded);
    EXPECT_EQ(c.changed(*support), c.forwarded);
  }
}

TEST(PinLabel, MovingThePinMovesItsPartsPicksFindThePinAndAnUnchangedOverlayFlagIsNotPassedOn) {
  vltest::App();
  xPinLabel pin("11", xPinLabel::kKind, 1, GridMesh());
  xVisualLabel* sleeve = pin.GetOrCreateSubLabel(35, GridMesh());
  // A new vtkMatrix4x4 is the identity, so the two elements make a pure translation by (4, 0, -1),
  // whose inverse is (-4, 0, 1).
  vtkNew<vtkMatrix4x4> moved;
  moved->SetElement(0, 3, 4);
  moved->SetElement(2, 3, -1);
  pin.SetTransform(moved);
  EXPECT_EQ(pin.GetTransformInv()->GetMatrix()->GetElement(0, 3), -4);
  EXPECT_EQ(sleeve->GetTransform()->GetMatrix()->GetElement(0, 3), 4);
  EXPECT_EQ(sleeve->GetTransformInv()->GetMatrix()->GetElement(2, 3), 1);

  EXPECT_TRUE(pin.HoldsProp(sleeve->GetActor())) << "a pick on a part finds the pin";
  EXPECT_FALSE(sleeve->HoldsProp(pin.GetActor()));

  // Set on the part alone, so that pin and part differ; had the pin passed its unchanged false on,
  // the part would lose this true.
  sleeve->SetRenderOverlay(true);
  pin.SetRenderOverlay(false);  // the pin's own value: nothing happens
  EXPECT_TRUE(sleeve->IsRenderOverlay());
}

TEST(PinLabel, TheContactFlagIsAnnouncedForAPinInTheDocumentOnly) {
  vltest::App();
  CADRuntimeFixture runtime;
  // The spy counts from here to the end of the test, so each later count includes everything
  // before it.
  QSignalSpy changed(runtime.document->GetObservable(), &xObservable::NotifyObjectPropertyChanged);

  xVisualLabel lone("part", 35, 2, GridMesh(), 3);
  // The lone label gets a list position too, so its silence below does not come from lacking one.
  lone.SetListPosition(0);
  lone.SetComputeContacts(true);
  EXPECT_TRUE(lone.GetComputeContacts());
  EXPECT_FALSE(lone.GetActor()->GetMapper()->GetScalarVisibility()) << "a visual label colours nothing";
  EXPECT_EQ(changed.count(), 0);

  xPinLabel pin("11", xPinLabel::kKind, 1, GridMesh());
  pin.GetOrCreateSubLabel(35, GridMesh());
  pin.SetComputeContacts(true);
  EXPECT_EQ(changed.count(), 0) << "not in the document yet";
  // The list position alone makes the difference here: the same call was silent before it was set.
  pin.SetListPosition(0);
  // The flag became true above, so false is a real change of value.
  pin.SetComputeContacts(false);
  // Asserted, because at(0) below needs a recorded signal to read.
  ASSERT_EQ(changed.count(), 1) << "one announcement, not one per part";
  EXPECT_EQ(changed.at(0).at(0).value<TVisualObjectProperty>(), kPropertyComputeContact);
  EXPECT_EQ(changed.at(0).at(1).value<xObject*>(), static_cast<xObject*>(&pin));
}
