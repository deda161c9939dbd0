// Duplicating a mesh label in the document: an independent copy with its own mesh and the next
// id, selected, in one undo group whose undo removes it and gives the old selection back.
#include "../../core/tests/CADRuntimeFixture.h"
#include "xMeshLabel.h"
#include "xUndoStack.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

// The source and the volume label draw their ids first, so the copy is expected to get the third,
// 3. Lists and selection are assigned directly, which records no undo group, so the one group
// counted later comes from the duplication.
TEST(MeshLabelCopy, DuplicateInTheDocument) {
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 2, 3);
  mesh->SetPoints(points);
  auto source = std::make_shared<xMeshLabel>("crown", 2, doc.NextObjectId(), mesh, false);
  source->SetColor({{0.1f, 0.2f, 0.3f, 1.0f}});
  // Switched on here so that the false expected on the copy shows a reset and not just a copied
  // value.
  source->SetComputeContacts(true);
  auto volume = std::make_shared<xVolumeLabel>("volume", 60, doc.NextObjectId());
  doc.GetObjects() = {source, volume};
  // The volume label is selected, not the one being duplicated, so the undo check can tell the old
  // selection from the source.
  doc.GetSelection() = {volume.get()};

  EXPECT_EQ(doc.DuplicateObject(1), -1) << "a volume label is not copied";
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0);

  // The argument is an index into the object list while the result is an id: index 0 gives id 3.
  const int id = doc.DuplicateObject(0);
  EXPECT_EQ(id, 3);
  ASSERT_EQ(doc.GetObjects().size(), 3u);
  auto* copy = dynamic_cast<xMeshLabel*>(doc.GetObjects()[2].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetId(), id);
  EXPECT_EQ(copy->GetName(), "crown");
  EXPECT_EQ(copy->GetKind(), 2);
  EXPECT_EQ(copy->GetColor(), source->GetColor());
  EXPECT_FALSE(copy->GetComputeContacts()) << "a copy starts outside the contact computation";
  ASSERT_NE(copy->GetMesh(), source->GetMesh()) << "a mesh of its own";
  EXPECT_EQ(copy->GetMesh()->GetNumberOfPoints(), 1);
  EXPECT_EQ(doc.GetSelection(), xDocument::ObjectSelection{copy});
  ASSERT_EQ(runtime.undo->GetGroupCount(), 1);
  EXPECT_EQ(runtime.undo->GetGroup(0)->GetName(), "Duplicate Object");

  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(doc.GetObjects().size(), 2u);
  EXPECT_EQ(doc.GetSelection(), xDocument::ObjectSelection{volume.get()});
}
