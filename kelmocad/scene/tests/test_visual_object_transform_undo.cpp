// A move of a scene object taken back and forth through the undo history, as the move tools file
// it: the record made before the move, the move applied after the object's own placement (in
// world coordinates), then undo and redo through the undo manager.  Each kind of object ends where
// it was by its own placement: a pin with its parts, a volume label by the transform it draws
// and cuts with.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xPinLabel.h"
#include "xTransformUndo.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <functional>
#include <memory>

namespace {

// The object's placement as the object itself uses it.
using Placement = std::function<vtkMatrix4x4*()>;

void ExpectAt(const Placement& placement, const vtkMatrix4x4* expected, const char* what) {
  SCOPED_TRACE(what);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(placement()->GetElement(i, j), expected->GetElement(i, j), 1e-12) << i << j;
}

}  // namespace

TEST(VisualObjectTransformUndo, MovesOfEachKindOfObjectSwapThroughTheHistory) {
  vltest::App();
  CADRuntimeFixture runtime;
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  vtkPolyData* mesh = sphere->GetOutput();

  auto meshLabel = std::make_shared<xMeshLabel>(QStringLiteral("Scan"), 1, 3, mesh, false);
  auto pin = std::make_shared<xPinLabel>(QStringLiteral("Pin 1"), xPinLabel::kKind, 4, mesh);
  xVisualLabel* sleeve = pin->GetOrCreateSubLabel(2, mesh);
  auto volume = std::make_shared<xVolumeLabel>(QStringLiteral("Bone"), 12, 5);
  const struct {
    const char* kind;
    xVisualObject* object;
    Placement placement;
  } cases[] = {
      {"mesh label", meshLabel.get(), [&] { return meshLabel->GetTransform()->GetMatrix(); }},
      {"pin label", pin.get(), [&] { return pin->GetTransform()->GetMatrix(); }},
      {"pin's part", pin.get(), [&] { return sleeve->GetTransform()->GetMatrix(); }},
      {"volume label", volume.get(), [&] { return volume->GetTransform()->GetMatrix(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    vtkNew<vtkTransform> start;
    start->Translate(1, 2, 3);
    start->RotateZ(30);
    c.object->SetTransform(start->GetMatrix());
    runtime.undo->AddUndoGroup(c.object, new xVisualObjectTransformUndo(c.object), "Transform", 2);
    ExpectAt(c.placement, start->GetMatrix(), "making the record moves nothing");

    vtkNew<vtkTransform> step;
    step->RotateX(90);
    step->Translate(0, 0, 5);
    c.object->ConcatenateTransform(step->GetMatrix(), 2);
    vtkNew<vtkMatrix4x4> moved;
    vtkMatrix4x4::Multiply4x4(step->GetMatrix(), start->GetMatrix(), moved);
    ExpectAt(c.placement, moved, "moved in world coordinates");
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(runtime.undo->Undo());
      ExpectAt(c.placement, start->GetMatrix(), "undone");
      ASSERT_TRUE(runtime.undo->Redo());
      ExpectAt(c.placement, moved, "redone");
    }
  }
}
