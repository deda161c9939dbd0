// The model reconstruction: the boundary-extrusion tool's record.  Its project element is empty,
// so a reload gives the initial values; its workflow never goes on; its groups show the imported
// and the created objects that still exist; contacts are off.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xMeshLabel.h"
#include "xModelReconstruction.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Takes the record through a save and reload, direct XML writing and reading, its step queries,
// and a refresh against live objects. Each test builds its own record and fixture, so no document
// state passes between them. State is first moved away from the expected result, so a call that
// did nothing would show up as a failure.
TEST(ModelReconstruction, AReloadGivesTheInitialValuesAndNoModel) {
  vltest::App();  // saving shows its busy dialog
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  // Declared outside the block so the folder outlives the first fixture; the destructor deletes it
  // with the saved project.
  QTemporaryDir dir;
  {
    // This document is destroyed at the end of the block, so the reload can draw only on what was
    // saved to the folder.
    CADRuntimeFixture runtime;
    auto model = std::make_shared<xMeshLabel>("model", 0, runtime.document->NextObjectId(), BoxMesh(2, 2, 2), false);
    runtime.document->GetObjects().push_back(model);
    auto record = std::make_unique<xModelReconstruction>();
    record->AddObjectId(model->GetId());
    EXPECT_EQ(record->GetModel(), model.get());
    // These values differ from the ones expected after the reload (7.5 against 5, 1 against 2,
    // step 2 against 0), so a value that survived the save would be noticed.
    record->SetExtrusionHeight(7.5f);
    record->SetShellThickness(1.0f);
    record->SetWizardStep(2);
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->SetMode(3);
    ASSERT_TRUE(runtime.document->SaveProject(dir.path(), "case"));
  }
  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<xModelReconstruction*>(reloaded.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetExtrusionHeight(), 5.0f);
  EXPECT_EQ(read->GetShellThickness(), 2.0f);
  EXPECT_TRUE(read->Shell);
  EXPECT_TRUE(read->GetName().isEmpty());
  EXPECT_EQ(read->GetWizardStep(), 0);
  EXPECT_TRUE(read->GetObjectIds().empty());
  EXPECT_EQ(read->GetModel(), nullptr) << "no imported ids after a reload";
  EXPECT_TRUE(read->GetObjectGroups().empty());
}

TEST(ModelReconstruction, TheElementIsEmptyAndReadingAChildFails) {
  xModelReconstruction record;
  // A changed height shows that the element stays empty even when there is a value that could be
  // written.
  record.SetExtrusionHeight(9);
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  const QDomElement element = record.WriteData(doc, root, nullptr);
  EXPECT_EQ(element.tagName(), "ModelReconstruction");
  EXPECT_FALSE(element.hasChildNodes());
  QDomElement child = doc.createElement("Name");
  EXPECT_FALSE(record.ReadData(child, nullptr));
  ASSERT_NE(record.GetWorkMesh(), nullptr);
  EXPECT_NE(record.GetWorkMesh(), record.GetPreviewMesh());
  EXPECT_EQ(record.GetMesh(4), nullptr);
}

TEST(ModelReconstruction, TheWorkflowNeverGoesOn) {
  CADRuntimeFixture runtime;
  xModelReconstruction record;
  QString message = "kept";
  // Step 0 is neither final nor able to go back, step 1 can only go back, and step 2 is final and
  // can go back.
  for (int step : {0, 1, 2}) {
    record.SetWizardStep(step);
    EXPECT_FALSE(record.CanGoNext(message, 0));
    EXPECT_EQ(record.IsFinalStep(), step == 2);
    EXPECT_EQ(record.CanGoBack(), step != 0);
    record.NextStep(0);
    record.PreviousStep();
    EXPECT_EQ(record.GetWizardStep(), step) << "neither way changes the step";
  }
  EXPECT_EQ(message, "kept");
}

TEST(ModelReconstruction, GroupsShowWhatStillExistsAndContactsAreOff) {
  CADRuntimeFixture runtime;
  runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  // Borrowed pointer: the document owns the contact object, so this is valid only until the
  // document's contact is replaced.
  auto* contact = dynamic_cast<xComputeContact*>(runtime.document->GetComputeContact());
  contact->SetEnabled(true);
  xModelReconstruction record;
  auto model = std::make_shared<xMeshLabel>("model", 0, runtime.document->NextObjectId(), BoxMesh(2, 2, 2), false);
  auto shell = std::make_shared<xMeshLabel>("shell", 10, runtime.document->NextObjectId(), BoxMesh(3, 3, 3), false);
  // Takes an id but never enters the document's list. The shared pointers keep it alive, so only a
  // lookup in the document can tell that it is gone.
  auto gone = std::make_shared<xMeshLabel>("gone", 10, runtime.document->NextObjectId(), BoxMesh(3, 3, 3), false);
  runtime.document->GetObjects() = {model, shell};
  // Two objects in the document are not enough: the groups follow the ids and created objects held
  // by the record.
  EXPECT_TRUE(record.GetObjectGroups().empty());
  record.AddObjectId(model->GetId());
  // The missing object comes first, so the group must skip it and carry on to the shell.
  record.CreatedObjects = {gone, shell};
  const auto groups = record.GetObjectGroups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "Imported");
  EXPECT_EQ(groups[1].name, "Created");
  ASSERT_EQ(groups[1].objects.size(), 1u) << "the object no longer in the document is left out";
  EXPECT_EQ(groups[1].objects[0].first, shell.get());

  // Made visible so that Refresh has something to hide.
  model->SetVisible(true);
  record.Refresh();
  EXPECT_FALSE(contact->IsEnabled());
  EXPECT_TRUE(contact->GetContactSource()->GetKeys().empty());
  EXPECT_FALSE(model->IsVisible()) << "every object stays hidden";
  // Destroys the contact object while the fixture is still alive; the borrowed pointer must not be
  // used after this.
  runtime.document->SetComputeContact(nullptr);
}
