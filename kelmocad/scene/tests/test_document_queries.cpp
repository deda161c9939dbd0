// The document's lookups by id, kind and state: mesh and volume labels apart, visible objects
// counted, the active reconstruction only from the first selected one, and the undo records
// that added or deleted an object (which a later removal for good must find).
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/DocumentTestObjects.h"
#include "MeshLabelFixtures.h"
#include "xDocumentUndo.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

TEST(DocumentQueries, LabelsByIdAndKindVisibleCountAndActiveReconstruction) {
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  vtkSmartPointer<vtkPolyData> mesh = BoxMesh(1, 1, 1);
  auto model = std::make_shared<xMeshLabel>("model", 0, doc.NextObjectId(), mesh, false);
  auto undercut = std::make_shared<xVolumeLabel>("undercut", 25, doc.NextObjectId());
  auto second = std::make_shared<xMeshLabel>("second", 0, doc.NextObjectId(), mesh, false);
  auto kindless = std::make_shared<xVolumeLabel>("volume in kind 0", 0, doc.NextObjectId());
  // Filling the list directly skips AddObject, so each label has to take its id from NextObjectId
  // when it is built. The kinds overlap on purpose: kind 0 holds two mesh labels and one volume
  // label, so a lookup that compared only the kind would return three objects.
  doc.GetObjects() = {model, undercut, second, kindless};
  second->SetVisible(false);

  EXPECT_EQ(doc.FindMeshLabelById(model->GetId()), model.get());
  EXPECT_EQ(doc.FindMeshLabelById(undercut->GetId()), nullptr) << "a volume label is no mesh label";
  EXPECT_EQ(doc.FindVolumeLabelById(undercut->GetId()), undercut.get());
  EXPECT_EQ(doc.FindVolumeLabelById(model->GetId()), nullptr);
  EXPECT_EQ(doc.FindMeshLabelById(-1), nullptr);
  EXPECT_EQ(doc.FindMeshLabelById(99), nullptr);
  // Results come in document order, and the hidden second label is still among them, because
  // visibility does not filter the lookup by kind.
  EXPECT_EQ(doc.GetMeshLabelsOfKind(0), (std::vector<xMeshLabel*>{model.get(), second.get()}));
  EXPECT_EQ(doc.GetVolumeLabelsOfKind(0), (std::vector<xVolumeLabel*>{kindless.get()}));
  EXPECT_TRUE(doc.HasVolumeLabelOfKind(25));
  EXPECT_FALSE(doc.HasMeshLabelOfKind(25));
  EXPECT_EQ(doc.FindFirstObjectOfKind(25), undercut.get());
  EXPECT_EQ(doc.FindFirstObjectOfKind(27), nullptr);
  EXPECT_EQ(doc.CountVisibleObjects(), 3);

  auto crowns = std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{}, 0);
  auto provisional = std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{}, 1);
  EXPECT_EQ(doc.GetActiveReconstructionOfKind(0), nullptr) << "nothing selected";
  // The selection holds raw pointers in the order of selecting, while the two unique_ptrs above
  // keep ownership.
  doc.GetReconstructionSelection() = {provisional.get(), crowns.get()};
  EXPECT_EQ(doc.GetActiveReconstructionOfKind(1), provisional.get());
  EXPECT_EQ(doc.GetActiveReconstructionOfKind(0), nullptr) << "only the first selected one counts";
  // A null first entry ends the search; it is not skipped in favour of crowns behind it.
  doc.GetReconstructionSelection() = {nullptr, crowns.get()};
  EXPECT_EQ(doc.GetActiveReconstructionOfKind(0), nullptr);
  // The reconstructions are destroyed before the runtime, which was declared first, so the
  // document must drop its raw pointers to them here.
  doc.GetReconstructionSelection().clear();
}

TEST(DocumentQueries, TheRecordsThatAddedOrDeletedAnObject) {
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  auto kept = std::make_shared<xVolumeLabel>("kept", 25, doc.NextObjectId());
  auto gone = std::make_shared<xVolumeLabel>("gone", 27, doc.NextObjectId());
  EXPECT_EQ(xDocument::FindAddObjectUndo(&doc, kept.get()), nullptr) << "no history yet";
  doc.AddObject(kept, true);
  doc.AddObject(gone, true);
  doc.DeleteObject(gone.get(), true);

  // Deleting an object leaves the record that added it in the history, so gone has one record of
  // each sort. The local shared_ptr keeps the object alive for the pointer comparisons.
  xDocumentAddVisualObjectUndo* added = xDocument::FindAddObjectUndo(&doc, gone.get());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetObject(), gone.get());
  EXPECT_NE(added, xDocument::FindAddObjectUndo(&doc, kept.get()));
  xDocumentDeleteVisualObjectUndo* deleted = xDocument::FindDeleteObjectUndo(&doc, gone.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_EQ(deleted->GetObject(), gone.get());
  EXPECT_EQ(xDocument::FindDeleteObjectUndo(&doc, kept.get()), nullptr);
  // Another document's history is not this one's.
  xDocument other;
  *GetDocumentSlot() = &doc;
  // The object is the one found above and only the document differs, so a record must match on
  // both.
  EXPECT_EQ(xDocument::FindAddObjectUndo(&other, gone.get()), nullptr);

  runtime.undo->RemoveRecord(added, false);
  runtime.undo->RemoveRecord(deleted, false);
  EXPECT_EQ(xDocument::FindAddObjectUndo(&doc, gone.get()), nullptr);
  EXPECT_EQ(xDocument::FindDeleteObjectUndo(&doc, gone.get()), nullptr);
  EXPECT_NE(xDocument::FindAddObjectUndo(&doc, kept.get()), nullptr);
  // Ownership is released, not reset, so the manager and its records outlive the empty slot and
  // the fixture can take them back below. The check between is an EXPECT, which does not return
  // early, so the restoring lines are reached.
  xUndoManager* undo = runtime.undo.release();
  *GetUndoManagerSlot() = nullptr;
  EXPECT_EQ(xDocument::FindAddObjectUndo(&doc, kept.get()), nullptr) << "no undo manager";
  *GetUndoManagerSlot() = undo;
  runtime.undo.reset(undo);
}
