// Tool 22, "Add Object": the prepared object follows the pointer onto the surface under it (or
// the focal plane), sits above the point for the upper jaw and below it for the lower jaw, Ctrl
// flips the direction, and a Shift click adds one label per shell in one undoable step.
#include "CADViewScene.h"

#include "xAddMeshLabelWidget.h"
#include "xAuxiliaryMeshLabel.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>
#include <set>

namespace {

// Three separate 2 x 2 x 2 cubes side by side along x.
vtkSmartPointer<vtkPolyData> ThreeShells() {
  vtkNew<vtkAppendPolyData> append;
  for (int i = 0; i < 3; ++i) {
    // The boxes span x 0 to 2, 4 to 6 and 8 to 10, so a gap of 2 keeps the merge below from
    // joining corners of neighbouring cubes.
    const double box[6] = {4.0 * i, 4.0 * i + 2, 0, 2, 0, 2};
    append->AddInputData(CADViewScene::BoxMesh(box));
  }
  // The cube's faces come with their own corners: merged, each cube is one shell.
  vtkNew<vtkCleanPolyData> merged;
  merged->SetInputConnection(append->GetOutputPort());
  merged->Update();
  // The smart pointer takes its own reference to the filter's output, which therefore outlives the
  // filter when the function returns.
  vtkSmartPointer<vtkPolyData> mesh = merged->GetOutput();
  return mesh;
}

// The constructor only prepares the scene; Open has to succeed before Move or ObjectZ is called,
// because both use tool, which is null until then.
struct AddScene {
  CADViewScene scene;
  xMeshLabel* model = nullptr;
  xAddMeshLabelWidget* tool = nullptr;

  AddScene() {
    InstallToolFactory(scene.runtime.mode.get());
    const double block[6] = {-20, 20, -20, 20, -5, 5};
    model = scene.Add(CADViewScene::FineBoxMesh(block), 1);
    scene.Frame(40);
  }
  bool Open() {
    if (!scene.runtime.mode->SetTool(22)) return false;
    tool = dynamic_cast<xAddMeshLabelWidget*>(scene.runtime.mode->GetActiveWidget());
    if (!tool) return false;
    // The tests find these values again on the added labels: the name starts with Cup, the kind is
    // 5, the alpha is 1 and the first id is 500.
    tool->SetObject(ThreeShells(), QStringLiteral("Cup"), 5, xColor(0.2f, 0.4f, 0.6f, 1.f), 500);
    tool->OnViewEvent(scene.view, 2);
    scene.Render();
    return true;
  }
  bool Move(const std::array<int, 2>& at, int modifiers = 0) {
    // The pick goes to the pixel before the tool gets the move, so that what is under the pointer
    // belongs to this position and not to the previous one.
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], modifiers, scene.view, nullptr);
  }
  // The z range of the object where it stands now.
  std::array<double, 2> ObjectZ() const {
    double bounds[6];
    tool->GetObject()->GetMesh()->GetBounds(bounds);
    // Two opposite corners are enough only while the transform keeps the object's z axis along the
    // world's; a tilted object would need all eight. Flipped, low ends up above high, hence the
    // min and max.
    double low[3] = {bounds[0], bounds[2], bounds[4]}, high[3] = {bounds[1], bounds[3], bounds[5]};
    tool->GetObjectTransform()->TransformPoint(low, low);
    tool->GetObjectTransform()->TransformPoint(high, high);
    return {std::min(low[2], high[2]), std::max(low[2], high[2])};
  }
};

TEST(AddMeshLabel, TheObjectStandsOnThePointForEachJawAndCtrlFlipsIt) {
  AddScene s;
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.tool->GetTitle(), "Add Object");
  ASSERT_EQ(s.scene.runtime.document->GetActiveJaw(), 1) << "the maxilla";
  const auto over = s.scene.Pixel(3, 4, 5);
  EXPECT_FALSE(s.Move(over));
  EXPECT_TRUE(s.tool->GetArrowActor()->GetVisibility()) << "shown at the first move";
  EXPECT_EQ(s.tool->GetLabelUnderCursor(), s.model);
  EXPECT_NEAR(s.tool->GetPoint()[2], 5, 1e-3) << "on the top face";
  EXPECT_NEAR(s.tool->GetDirection()[2], 1, 1e-6) << "along its normal";
  EXPECT_NEAR(s.ObjectZ()[0], 5, 1e-3) << "upper jaw: on top of the point";
  EXPECT_NEAR(s.ObjectZ()[1], 7, 1e-3);

  // The cubes are 2 high, so the range drops from 5 to 7 down to 3 to 5 as soon as the jaw
  // changes.
  s.scene.runtime.document->SetActiveJaw(0);
  EXPECT_NEAR(s.ObjectZ()[1], 5, 1e-3) << "lower jaw: hanging below it, without a move";
  s.scene.runtime.document->SetActiveJaw(1);

  EXPECT_FALSE(s.Move(over, 3));
  EXPECT_NEAR(s.tool->GetDirection()[2], -1, 1e-6) << "Ctrl flips the direction";

  const auto empty = s.scene.Pixel(35, 30, 0);
  // No modifiers are passed here, so the flip of the previous move must not carry over into the
  // direction checked below.
  s.Move(empty);
  EXPECT_EQ(s.tool->GetLabelUnderCursor(), nullptr);
  EXPECT_NEAR(s.tool->GetDirection()[2], 1, 1e-6) << "over empty space: up";
  // Pixel gives whole pixels, so the expected point is calculated back from the pixel instead of
  // being taken as 35, 30.
  const auto world = s.scene.World(empty[0], empty[1]);
  EXPECT_NEAR(s.tool->GetPoint()[0], world[0], 0.2) << "on the focal plane under the pointer";
  EXPECT_NEAR(s.tool->GetPoint()[1], world[1], 0.2);
}

TEST(AddMeshLabel, AShiftClickAddsOneLabelPerShellInOneStep) {
  struct Case {
    int modifiers;
    bool adds;
  };
  for (const Case& which : {Case{0, false}, Case{3, false}, Case{1, true}, Case{4, true}}) {
    SCOPED_TRACE(which.modifiers);
    AddScene s;
    ASSERT_TRUE(s.Open());
    // A selection made beforehand gives the last undo something to restore.
    s.scene.runtime.document->SetSelection({s.model}, nullptr, false);
    s.scene.runtime.document->SetNextObjectId(700);
    const size_t before = s.scene.runtime.document->GetObjects().size();
    // The count before the click is also the index of the group that the click adds.
    const int groups = s.scene.runtime.undo->GetGroupCount();
    const auto over = s.scene.Pixel(3, 4, 5);
    s.Move(over, which.modifiers);
    s.tool->OnLeftButtonDown(over[0], over[1], which.modifiers, s.scene.view);
    s.tool->OnLeftButtonUp(over[0], over[1], which.modifiers, s.scene.view);
    if (!which.adds) {
      EXPECT_EQ(s.scene.runtime.document->GetObjects().size(), before);
      continue;
    }
    // This reference stays bound to the document's own list, so it shows the second click's labels
    // without being fetched again.
    const auto& objects = s.scene.runtime.document->GetObjects();
    ASSERT_EQ(objects.size(), before + 3);
    const QString names[3] = {"Cup P 1", "Cup P 2", "Cup P 3"};
    for (int i = 0; i < 3; ++i) {
      const auto* label = dynamic_cast<xMeshLabel*>(objects[before + size_t(i)].get());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetName(), names[i]);
      EXPECT_EQ(label->GetKind(), 5);
      EXPECT_EQ(label->GetColor()[3], 1.f) << "opaque";
      // Twelve triangles make one cube; an unsplit object would have 36.
      EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), 12) << "one cube each";
    }
    EXPECT_EQ(objects[before]->GetId(), 500) << "the prepared id first";
    EXPECT_NE(objects[before + 1]->GetId(), 500);
    EXPECT_NE(objects[before + 2]->GetId(), objects[before + 1]->GetId());
    ASSERT_EQ(s.scene.runtime.document->GetSelection().size(), 3u) << "the new labels are selected";
    ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 1);
    EXPECT_EQ(s.scene.runtime.undo->GetGroup(groups)->GetName(), "Add Mesh Label");
    EXPECT_EQ(s.scene.runtime.mode->GetActiveWidget(), s.tool) << "the tool stays";

    // A second click adds three more, none with an id already taken.
    s.Move(over, which.modifiers);
    s.tool->OnLeftButtonDown(over[0], over[1], which.modifiers, s.scene.view);
    s.tool->OnLeftButtonUp(over[0], over[1], which.modifiers, s.scene.view);
    ASSERT_EQ(objects.size(), before + 6);
    // A set keeps equal ids once, so its size would fall below the object count if the prepared id
    // 500 were used again.
    std::set<int> ids;
    for (const auto& object : objects) ids.insert(object->GetId());
    EXPECT_EQ(ids.size(), objects.size()) << "every id once";
    // This takes back the second click; the undo after it takes back the first.
    ASSERT_TRUE(s.scene.runtime.undo->Undo());

    ASSERT_TRUE(s.scene.runtime.undo->Undo());
    EXPECT_EQ(s.scene.runtime.document->GetObjects().size(), before) << "one undo takes all three";
    ASSERT_EQ(s.scene.runtime.document->GetSelection().size(), 1u);
    EXPECT_EQ(s.scene.runtime.document->GetSelection()[0], s.model) << "and gives the selection back";
  }
}

}  // namespace
