// The frame of the data a mesh label came from: it follows the user's moves of the label and stays
// put when the label's mesh gets a new pivot or local frame, and it reads back from a project (a
// project saved before it was kept reads the label's transform as its frame, as it always did).
#include "MeshLabelFixtures.h"
#include "MeshLabelProject.h"
#include "xMeshLabelOrientationUndo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <functional>

namespace {

// The data: a box well away from the origin, so that a recentring shows.
vtkSmartPointer<vtkPolyData> Data() {
  vtkSmartPointer<vtkPolyData> box = BoxMesh(6, 4, 3);
  vtkNew<vtkTransform> away;
  away->Translate(70, 65, 25);
  vtkNew<vtkPoints> moved;
  away->TransformPoints(box->GetPoints(), moved);
  box->SetPoints(moved);
  return box;
}

// Every data point, taken through the source frame, is where the label shows that point (to the
// float precision the mesh keeps its points in).
void ExpectDataInSourceFrameOnLabel(const xMeshLabel& label, vtkPolyData* data, const vtkMatrix4x4* user) {
  vtkNew<vtkMatrix4x4> frame;
  label.GetSourceFrame(frame);
  vtkNew<vtkTransform> sourceToWorld;
  sourceToWorld->SetMatrix(frame);
  vtkNew<vtkTransform> expected;
  expected->SetMatrix(user->GetData());
  ASSERT_EQ(label.GetNumberOfPoints(), data->GetNumberOfPoints());
  for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i) {
    double viaFrame[3], shown[3], moved[3];
    sourceToWorld->TransformPoint(data->GetPoint(i), viaFrame);
    label.GetTransform()->TransformPoint(label.GetMesh()->GetPoint(i), shown);
    expected->TransformPoint(data->GetPoint(i), moved);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(viaFrame[k], shown[k], 1e-4) << "point " << i;
      EXPECT_NEAR(shown[k], moved[k], 1e-4) << "point " << i << ": the label moved only by the user";
    }
  }
}

}  // namespace

TEST(MeshLabelSourceFrame, FollowsTheUsersMovesAndNotANewPivotOrLocalFrame) {
  vtkNew<vtkTransform> userMove;
  userMove->Translate(-3, 8, 2);
  userMove->RotateX(25);
  vtkNew<vtkTransform> tilted;
  tilted->Translate(10, 0, 0);
  tilted->RotateZ(50);
  struct Case {
    const char* name;
    std::function<void(xMeshLabel&)> reframe;
  };
  const Case cases[] = {
      {"nothing", [](xMeshLabel&) {}},
      {"pivot reset", [](xMeshLabel& l) { l.ResetPivot(); }},
      {"new local frame", [&tilted](xMeshLabel& l) { l.SetLocalFrame(tilted, nullptr); }},
      {"back to the world frame", [&tilted](xMeshLabel& l) {
         l.SetLocalFrame(tilted, nullptr);
         l.SetLocalFrame(nullptr, nullptr);
       }},
      {"new orientation, undone and redone", [&tilted](xMeshLabel& l) {
         xMeshLabelOrientationUndo record(&l, tilted);
         record.Undo();
         record.Redo();
       }},
  };
  for (const bool moveFirst : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (moveFirst ? ", moved before" : ", moved after"));
      vtkSmartPointer<vtkPolyData> data = Data();
      xMeshLabel label("scan", 0, 1, data, false);
      if (moveFirst) label.SetTransform(userMove->GetMatrix());
      c.reframe(label);
      if (!moveFirst) label.ConcatenateTransform(userMove->GetMatrix(), 2);
      ExpectDataInSourceFrameOnLabel(label, data, userMove->GetMatrix());
      const xMeshLabel copy(label, 2);
      ExpectDataInSourceFrameOnLabel(copy, data, userMove->GetMatrix());
    }
}

TEST(MeshLabelSourceFrame, ReadsBackFromTheProjectAndOlderProjectsKeepTheTransform) {
  vtkSmartPointer<vtkPolyData> data = Data();
  xMeshLabel label("scan", 0, 1, data, false);
  // Data whose own frame is not the world: as a matched object brings it.
  vtkNew<vtkTransform> matched;
  matched->Translate(1, 2, 3);
  matched->RotateY(15);
  label.SetTransform(matched->GetMatrix());
  label.SetSourceFrame(matched->GetMatrix());
  label.ResetPivot();

  MeshLabelProject project;
  QDomElement element = project.Write(label);
  ASSERT_FALSE(element.firstChildElement("SourceFrame").isNull());
  bool ok = false;
  std::unique_ptr<xMeshLabel> read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  read->AfterRead(nullptr);
  ExpectDataInSourceFrameOnLabel(*read, data, matched->GetMatrix());

  // Saved before the frame was kept: the transform is the frame.
  element.removeChild(element.firstChildElement("SourceFrame"));
  std::unique_ptr<xMeshLabel> older = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  vtkNew<vtkMatrix4x4> frame;
  older->GetSourceFrame(frame);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(frame->GetElement(i / 4, i % 4), older->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4)) << i;

  // A label whose data is in its own frame writes no key at all.
  xMeshLabel plain("scan", 0, 3, data, false);
  plain.SetTransform(matched->GetMatrix());
  EXPECT_TRUE(project.Write(plain).firstChildElement("SourceFrame").isNull());
}
