// Placing an STL attachment with the pointer in a CAD 3D view looking down on a provisional's bar
// for teeth 14-16 (pillars 10 apart along x): after "Add Attachment" the part follows the pointer
// to the picked point on the bar, a left press adds it there with its manipulator, which then
// drags it (one undo group); both the part and the bar show in the view, and undo takes it off.
#include "../ProvisionalBarRecord.h"
#include "CADViewScene.h"
#include "MessageSink.h"
#include "xBarAttachmentsWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xReconstructionParam.h"
#include "xStlFiles.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <memory>

TEST(BarAttachmentPlacement, ThePartFollowsThePointerOverTheBarAndAPressAddsIt) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  AddPillarsAndBar(*record);
  xBar<xPillar>* bar = record->GetBar();
  vtkNew<vtkPolyData> barMesh;
  bar->GetMesh(barMesh);
  xMeshLabel* barLabel = scene.Add(barMesh, 56);
  bar->BarId = barLabel->GetId();
  double bb[6];
  barMesh->GetBounds(bb);

  QTemporaryDir dir;
  const double box[6] = {0, 6, 0, 6, 0, 6};
  QByteArray bytes;
  WriteBinaryStl(CADViewScene::BoxMesh(box), bytes);
  QFile file(dir.path() + "/box.stl");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  const xBarAttachmentsWidget::FileChooser previous = xBarAttachmentsWidget::AttachmentFileChooser();
  xBarAttachmentsWidget::AttachmentFileChooser() = [&](QWidget*, const QString&) { return file.fileName(); };

  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIBarReconstruction*>(record.get())));
  ASSERT_TRUE(scene.runtime.mode->SetTool(67, nullptr, &bag));
  auto* tool = dynamic_cast<xBarAttachmentsWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  scene.Frame(15);
  tool->GetParams()->InvokeAddAttachment();
  ASSERT_EQ(tool->GetMode(), 1);

  // Over the bar's middle span: the part sits on the bar's surface under the pointer.
  const auto over = scene.Pixel(5, 0, bb[5]);
  EXPECT_TRUE(tool->OnMouseMove(over[0], over[1], over[0], over[1], 0, scene.view, nullptr));
  vtkNew<vtkPolyData> placed;
  tool->GetPendingAttachment()->GetWorldMesh(placed);
  double pb[6];
  placed->GetBounds(pb);
  EXPECT_NEAR(0.5 * (pb[0] + pb[1]), 5.0, 0.1);
  EXPECT_NEAR(0.5 * (pb[2] + pb[3]), 0.0, 0.1);
  EXPECT_GE(0.5 * (pb[4] + pb[5]), bb[4] - 1e-3);
  EXPECT_LE(0.5 * (pb[4] + pb[5]), bb[5] + 1e-3) << "on the bar, not on the far plane";

  EXPECT_TRUE(tool->OnLeftButtonDown(over[0], over[1], 0, scene.view));
  tool->OnLeftButtonUp(over[0], over[1], 0, scene.view);
  ASSERT_EQ(bar->Attachments.size(), 1u);
  EXPECT_EQ(tool->GetMode(), 0);
  ASSERT_EQ(tool->GetTransformTools().size(), 1u);
  xMeshLabel* part = bar->Attachments[0]->GetMeshLabel();
  scene.layout->UpdateViews(false, nullptr);
  scene.Render();
  EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(part->GetActor()), 1) << "the part is shown";
  EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(barLabel->GetActor()), 1);

  // The placed part's manipulator takes the pointer: dragging its body moves it in the view's
  // plane, one undo group.
  double c[3];
  part->GetWorldMesh(placed);
  placed->GetCenter(c);
  // Off the centre, where the z handles stand in this view from above.
  const auto body = scene.Pixel(c[0] + 2, c[1] + 2, c[2]);
  const auto to = scene.Pixel(c[0] + 5, c[1] + 2, c[2]);
  tool->OnMouseMove(body[0], body[1], body[0], body[1], 0, scene.view, nullptr);
  EXPECT_TRUE(tool->OnLeftButtonDown(body[0], body[1], 0, scene.view));
  EXPECT_TRUE(tool->OnMouseMove(to[0], to[1], body[0], body[1], 0, scene.view, nullptr));
  tool->OnLeftButtonUp(to[0], to[1], 0, scene.view);
  double moved[3];
  part->GetWorldMesh(placed);
  placed->GetCenter(moved);
  EXPECT_NEAR(moved[0] - c[0], 3.0, 0.2);
  EXPECT_NEAR(moved[1] - c[1], 0.0, 0.2);
  ASSERT_TRUE(scene.runtime.undo->Undo());
  part->GetWorldMesh(placed);
  placed->GetCenter(moved);
  EXPECT_NEAR(moved[0], c[0], 1e-6) << "the drag undone";

  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_TRUE(bar->Attachments.empty());
  EXPECT_TRUE(tool->GetTransformTools().empty());
  scene.layout->UpdateViews(false, nullptr);
  EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(part->GetActor()), 0) << "an undone part leaves the view";
  scene.runtime.mode->ReleaseTools();
  xBarAttachmentsWidget::AttachmentFileChooser() = previous;
}
