// A pin label and its part sub-labels: what the pin passes on (picking, locking, contact
// colouring, placement, the overlay flag only when it changes) and what it keeps to itself
// (visibility, colour, opacity); the sub-label kinds, one of each.
#include "MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xPinLabel.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <functional>

TEST(PinLabel, SubLabelsOneOfEachKind) {
  vltest::App();
  xPinLabel pin("11", 1, GridMesh());
  EXPECT_EQ(pin.GetSubLabel(35), nullptr);
  xMeshLabel* sleeve = pin.SetSubLabel(35, GridMesh(2));
  ASSERT_NE(sleeve, nullptr);
  EXPECT_EQ(sleeve->GetName(), "SubLabel");
  EXPECT_EQ(sleeve->GetId(), -1);
  EXPECT_EQ(sleeve->GetKind(), 35);
  const vtkIdType before = sleeve->GetMesh()->GetNumberOfPoints();
  EXPECT_EQ(pin.SetSubLabel(35, GridMesh(6)), sleeve) << "a second call replaces the mesh";
  EXPECT_GT(sleeve->GetMesh()->GetNumberOfPoints(), before);
  EXPECT_EQ(pin.GetSubLabels().size(), 1u);
  EXPECT_EQ(pin.GetSubLabel(36), nullptr);
}

TEST(PinLabel, WhatThePinPassesOnAndWhatItKeeps) {
  vltest::App();
  struct Case {
    const char* name;
    std::function<void(xVisualObject&)> change;
    std::function<bool(const xVisualObject&)> changed;
    bool forwarded;
  };
  const Case cases[] = {
      {"pickable", [](xVisualObject& o) { o.SetPickable(false); }, [](const xVisualObject& o) { return !o.IsPickable(); }, true},
      {"locked", [](xVisualObject& o) { o.SetLocked(true); }, [](const xVisualObject& o) { return o.IsLocked(); }, true},
      {"contacts", [](xVisualObject& o) { o.SetComputeContacts(true); },
       [](const xVisualObject& o) { return o.GetComputeContacts(); }, true},
      {"overlay", [](xVisualObject& o) { o.SetRenderOverlay(true); }, [](const xVisualObject& o) { return o.IsRenderOverlay(); }, true},
      {"visible", [](xVisualObject& o) { o.SetVisible(false); }, [](const xVisualObject& o) { return !o.IsVisible(); }, false},
      {"opacity", [](xVisualObject& o) { o.SetOpacity(0.25); }, [](const xVisualObject& o) { return o.GetOpacity() == 0.25; }, false},
      {"colour", [](xVisualObject& o) { o.SetColor({1, 0, 0, 1}); },
       [](const xVisualObject& o) { return o.GetColor()[1] == 0.0f && o.GetColor()[2] == 0.0f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xPinLabel pin("11", 1, GridMesh());
    xMeshLabel* sleeve = pin.SetSubLabel(35, GridMesh());
    xMeshLabel* support = pin.SetSubLabel(34, GridMesh());
    ASSERT_FALSE(c.changed(*sleeve));
    c.change(pin);
    EXPECT_TRUE(c.changed(pin));
    EXPECT_EQ(c.changed(*sleeve), c.forwarded);
    EXPECT_EQ(c.changed(*support), c.forwarded);
  }
}

TEST(PinLabel, MovingThePinMovesItsPartsAndAnUnchangedOverlayFlagIsNotPassedOn) {
  vltest::App();
  xPinLabel pin("11", 1, GridMesh());
  xMeshLabel* sleeve = pin.SetSubLabel(35, GridMesh());
  vtkNew<vtkMatrix4x4> moved;
  moved->SetElement(0, 3, 4);
  moved->SetElement(2, 3, -1);
  pin.SetTransform(moved);
  EXPECT_EQ(sleeve->GetTransform()->GetMatrix()->GetElement(0, 3), 4);
  EXPECT_EQ(sleeve->GetTransformInv()->GetMatrix()->GetElement(2, 3), 1);

  sleeve->SetRenderOverlay(true);
  pin.SetRenderOverlay(false);  // the pin's own value: nothing happens
  EXPECT_TRUE(sleeve->IsRenderOverlay());
}
