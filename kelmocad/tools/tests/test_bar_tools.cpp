// The bar tools on a provisional for teeth 14-16 whose pillars stand 10 mm apart along x: the
// attachments tool loads an STL part through its file chooser, places it, adds and removes
// attachments with undo, keeps its remove actions enabled exactly while one exists and gives each
// its manipulator; a cancelled chooser or an unreadable file adds nothing; the
// construction tool's four modes are exclusive and a new cross-section reshapes the bar shown,
// with undo.  Without a bar neither tool changes anything.

#include "ProvisionalBarRecord.h"
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "MessageSink.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xStlFiles.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vtkCubeSource.h>
#include <vtkTriangleFilter.h>

#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct BarTools : ::testing::Test {
  explicit BarTools(bool withBar = true) {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    AddPillarsAndBar(*record, 0.0, withBar);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIBarReconstruction*>(record.get())));
  }
  // The tools are let go while the reconstruction they work on still exists, as the program
  // switches a tool off before it deletes a reconstruction.
  ~BarTools() override { runtime.mode->ReleaseTools(); }

  template <class W>
  W* Start(int id) {
    runtime.mode->SetTool(id, nullptr, &bag);
    return dynamic_cast<W*>(runtime.mode->GetActiveWidget());
  }
  double TopZ() const {
    double top[3];
    record->GetPillars().front()->GetTopCentre(top);
    return top[2];
  }

  CADRuntimeFixture runtime;
  std::unique_ptr<xILProvisionalReconstruction> record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xObject bag;
};

// A 2 x 3 x 4 box as an STL file off the origin, and the chooser answering it; the folder the
// tool offered and the one it stored are kept.
struct AttachmentFiles {
  AttachmentFiles() {
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(10, 12, 20, 23, 30, 34);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cube->GetOutputPort());
    triangles->Update();
    QByteArray bytes;
    WriteBinaryStl(triangles->GetOutput(), bytes);
    box = dir.path() + "/lib/box.stl";
    QDir(dir.path()).mkdir("lib");
    QFile file(box);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    broken = dir.path() + "/lib/broken.stl";
    QFile bad(broken);
    bad.open(QIODevice::WriteOnly);
    bad.write("solid nothing here\nendsolid\n");
    previous = xBarAttachmentsWidget::AttachmentFileChooser();
    xBarAttachmentsWidget::AttachmentFileChooser() = [this](QWidget*, const QString& folder) {
      offered << folder;
      return answer;
    };
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.text;
      return 0;
    });
  }
  ~AttachmentFiles() {
    xBarAttachmentsWidget::AttachmentFileChooser() = previous;
    vl::SetMessageSink(previousSink);
  }
  void Settings(xDocument* document) {
    document->readString = [this](const QString& group, const QString& key, const QString& fallback) {
      return group == "AttachmentLibrary" && key == "LastUsed" && !stored.isEmpty() ? stored : fallback;
    };
    document->writeString = [this](const QString& group, const QString& key, const QString& value) {
      if (group == "AttachmentLibrary" && key == "LastUsed") stored = value;
    };
  }

  QTemporaryDir dir;
  QString box, broken, answer, stored;
  QStringList offered, messages;
  xBarAttachmentsWidget::FileChooser previous;
  vl::MessageSink previousSink;
};

void Centre(xBarAttachment& a, double c[3]) {
  vtkNew<vtkPolyData> world;
  a.GetWorldMesh(world);
  double b[6];
  world->GetBounds(b);
  for (int k = 0; k < 3; ++k) c[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
}

struct BarToolsWithoutBar : BarTools {
  BarToolsWithoutBar() : BarTools(false) {}
};

}  // namespace

TEST_F(BarTools, AttachmentsAreLoadedPlacedAddedAndRemovedWithUndo) {
  AttachmentFiles files;
  files.Settings(runtime.document.get());
  auto* tool = Start<xBarAttachmentsWidget>(67);
  ASSERT_NE(tool, nullptr);
  xBar<xPillar>* bar = record->GetBar();
  ASSERT_EQ(bar->ControlPoints.size(), 5u);
  xBarAttachmentsParams* p = tool->GetParams();
  EXPECT_TRUE(p->AddAttachment.enabled);
  EXPECT_FALSE(p->RemoveLastAttachment.enabled);
  EXPECT_FALSE(p->RemoveAllAttachments.enabled);
  EXPECT_TRUE(tool->GetTransformTools().empty());
  QSignalSpy lastEnabled(p, &xBarAttachmentsParams::NotifyRemoveLastAttachmentEnableChanged);

  // Subtract on before loading: the pending part takes it, and keeps it once on the bar.
  p->SetSubtract(true);
  files.answer = files.box;
  p->InvokeAddAttachment();
  ASSERT_EQ(tool->GetMode(), 1);
  EXPECT_TRUE(p->GetAddAttachmentState());
  xBarAttachment* pending = tool->GetPendingAttachment();
  ASSERT_NE(pending, nullptr);
  EXPECT_TRUE(pending->Subtract);
  EXPECT_EQ(files.offered, QStringList{""});
  EXPECT_EQ(files.stored, files.dir.path() + "/lib") << "the folder is kept for the next time";
  double c[3];
  Centre(*pending, c);
  EXPECT_NEAR(c[0], 0.0, 1e-5) << "the part is centred on its own box";
  EXPECT_EQ(pending->GetMeshLabel()->GetKind(), 82);

  // The pillars stand along z here, so the placed box keeps its extents and sits on the point.
  const double at[3] = {5.0, 0.5, TopZ()};
  ASSERT_TRUE(tool->PlacePendingAt(at));
  Centre(*pending, c);
  EXPECT_NEAR(c[0], at[0], 1e-4);
  EXPECT_NEAR(c[1], at[1], 1e-4);
  EXPECT_NEAR(c[2], at[2], 1e-4);
  ASSERT_TRUE(tool->AddPendingAttachment());
  ASSERT_EQ(bar->Attachments.size(), 1u);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Add Attachment");
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_FALSE(p->GetAddAttachmentState());
  EXPECT_EQ(tool->GetPendingAttachment(), nullptr);
  ASSERT_EQ(tool->GetTransformTools().size(), 1u);
  EXPECT_EQ(tool->GetTransformTools()[0]->GetObject(), bar->Attachments[0]->GetMeshLabel());
  EXPECT_TRUE(p->RemoveLastAttachment.enabled);
  EXPECT_TRUE(p->RemoveAllAttachments.enabled);
  EXPECT_EQ(lastEnabled.count(), 1);
  p->SetSubtract(false);
  EXPECT_TRUE(bar->Attachments[0]->Subtract) << "a placed attachment keeps its flag";

  // A second part from the folder kept; "Add Attachment" again cancels placing without asking.
  p->InvokeAddAttachment();
  EXPECT_EQ(files.offered.last(), files.dir.path() + "/lib");
  EXPECT_FALSE(tool->GetPendingAttachment()->Subtract);
  EXPECT_TRUE(tool->GetTransformTools().empty()) << "no manipulators while placing";
  p->InvokeAddAttachment();
  EXPECT_EQ(files.offered.size(), 2);
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_EQ(tool->GetPendingAttachment(), nullptr);
  EXPECT_EQ(bar->Attachments.size(), 1u);
  p->InvokeAddAttachment();
  ASSERT_TRUE(tool->PlacePendingAt(at));
  ASSERT_TRUE(tool->AddPendingAttachment());
  ASSERT_EQ(bar->Attachments.size(), 2u);
  EXPECT_EQ(tool->GetTransformTools().size(), 2u);

  // Undo of an addition takes the attachment and its manipulator away; redo brings both back.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments.size(), 1u);
  EXPECT_EQ(tool->GetTransformTools().size(), 1u);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(tool->GetTransformTools().size(), 2u);

  const std::vector<std::shared_ptr<xBarAttachment>> both = bar->Attachments;
  p->InvokeRemoveLastAttachment();
  ASSERT_EQ(bar->Attachments.size(), 1u);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Clear Last Attachment");
  EXPECT_TRUE(bar->Attachments[0]->Subtract) << "the first one stays";
  p->InvokeRemoveAllAttachments();
  EXPECT_TRUE(bar->Attachments.empty());
  EXPECT_EQ(runtime.undo->GetUndoText(), "Clear All Attachments");
  EXPECT_TRUE(tool->GetTransformTools().empty());
  EXPECT_FALSE(p->RemoveLastAttachment.enabled);
  EXPECT_FALSE(p->RemoveAllAttachments.enabled);
  EXPECT_FALSE(tool->RemoveAllAttachments());
  EXPECT_FALSE(tool->RemoveLastAttachment());

  // Undo walks back through every change, down to the bar without attachments.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments.size(), 1u);
  EXPECT_TRUE(p->RemoveAllAttachments.enabled);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments, both) << "each back in its place";
  EXPECT_EQ(tool->GetTransformTools().size(), 2u);
  ASSERT_TRUE(runtime.undo->Undo());
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_TRUE(bar->Attachments.empty());
  EXPECT_TRUE(files.messages.isEmpty());

  // Once the tool is gone, the bar's changes no longer reach it.
  runtime.mode->SetTool(0, nullptr, nullptr);
  EXPECT_FALSE(bool(bar->OnAttachmentsChanged));
}

TEST_F(BarTools, ACancelledChooserOrAnUnreadableFileAddsNothing) {
  AttachmentFiles files;
  auto* tool = Start<xBarAttachmentsWidget>(67);
  ASSERT_NE(tool, nullptr);
  xBarAttachmentsParams* p = tool->GetParams();
  for (const QString& answer : {QString(), files.broken, files.dir.path() + "/lib/missing.stl"}) {
    SCOPED_TRACE(answer.toStdString());
    files.answer = answer;
    files.messages.clear();
    p->InvokeAddAttachment();
    EXPECT_EQ(tool->GetMode(), 0);
    EXPECT_FALSE(p->GetAddAttachmentState());
    EXPECT_EQ(tool->GetPendingAttachment(), nullptr);
    const double at[3] = {0, 0, 0};
    EXPECT_FALSE(tool->PlacePendingAt(at));
    EXPECT_FALSE(tool->AddPendingAttachment());
    EXPECT_TRUE(record->GetBar()->Attachments.empty());
    EXPECT_EQ(files.messages.size(), answer.isEmpty() ? 0 : 1) << "a file that gives no part is told";
  }
  EXPECT_FALSE(runtime.undo->CanUndo());
}

TEST_F(BarTools, ConstructionModesAreExclusiveAndTheCrossSectionReshapesTheBar) {
  auto* tool = Start<xBarConstructionWidget>(66);
  ASSERT_NE(tool, nullptr);
  xBarConstructionParams* p = tool->GetParams();
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_TRUE(p->Free.state);
  QSignalSpy vertical(p, &xBarConstructionParams::NotifyVerticalStateChanged);
  QSignalSpy horizontal(p, &xBarConstructionParams::NotifyHorizontalStateChanged);
  QSignalSpy free(p, &xBarConstructionParams::NotifyFreeStateChanged);
  QSignalSpy all(p, &xBarConstructionParams::NotifyAllStateChanged);
  p->Vertical.Invoke();
  EXPECT_EQ(tool->GetMode(), 1);
  EXPECT_TRUE(p->Vertical.state);
  EXPECT_FALSE(p->Free.state);
  EXPECT_EQ((std::vector<int>{vertical.count(), horizontal.count(), free.count(), all.count()}),
            (std::vector<int>{1, 0, 1, 0}));
  p->All.Invoke();
  p->All.Invoke();
  EXPECT_EQ((std::vector<int>{vertical.count(), horizontal.count(), free.count(), all.count()}),
            (std::vector<int>{2, 0, 1, 1}));

  // The bar runs straight along x through the pillar tops: its y and z extents are the profile's.
  double b[6];
  tool->GetBarMesh()->GetBounds(b);
  const double round = record->GetBar()->GetCrossSection().GetMinorDiameter();
  EXPECT_NEAR(b[3] - b[2], round, 1e-2);
  // An ellipse 2.5 along the axis and 4 across.
  xParametricCrossSection ellipse;
  ellipse.SetMajorDiameter(2.5f);
  ellipse.SetMinorDiameter(4.0f);
  ellipse.SetShape(xParametricCrossSection::Ellipse);
  ASSERT_TRUE(tool->SetCrossSection(ellipse));
  EXPECT_FALSE(tool->SetCrossSection(ellipse));
  tool->GetBarMesh()->GetBounds(b);
  EXPECT_NEAR(b[3] - b[2], 4.0, 1e-2);
  EXPECT_NEAR(b[5] - b[4], 2.5, 1e-2);
  EXPECT_NEAR(0.5 * (b[4] + b[5]), TopZ(), 1e-3);
  ASSERT_TRUE(runtime.undo->Undo());
  tool->GetBarMesh()->GetBounds(b);
  EXPECT_NEAR(b[3] - b[2], round, 1e-2);
  EXPECT_EQ(record->GetBar()->GetCrossSection().GetShape(), xParametricCrossSection::Square) << "the default section";
  EXPECT_FLOAT_EQ(record->GetBar()->GetCrossSection().GetMinorDiameter(), float(round));
}

// The panel's switches start at the bar's flags and reshape the shown bar; a bar undo brings the
// control points and every point's section back and calls the bar's restore hook.
TEST_F(BarTools, TheSwitchesShapeTheBarAndUndoRestoresPointsAndSections) {
  xBar<xPillar>* bar = record->GetBar();
  ASSERT_NE(bar, nullptr);
  bar->SetRoundedEnd(false);
  auto* tool = Start<xBarConstructionWidget>(66);
  ASSERT_NE(tool, nullptr);
  xBarConstructionParams* p = tool->GetParams();
  EXPECT_TRUE(p->SmoothTransition.GetValue());
  EXPECT_FALSE(p->RoundedEnd.GetValue());
  double flat[6], rounded[6];
  tool->GetBarMesh()->GetBounds(flat);
  p->SetRoundedEnd(true);
  EXPECT_TRUE(bar->GetRoundedEnd());
  tool->GetBarMesh()->GetBounds(rounded);
  EXPECT_NEAR(rounded[1] - rounded[0], flat[1] - flat[0] + 1.0, 1e-3) << "a 0.5 mm cap at either end";
  p->SetSmoothTransition(false);
  EXPECT_FALSE(bar->GetSmoothTransition());

  const auto points = bar->ControlPoints;
  int restored = 0;
  // The tool's own hook shows the restored bar; count its calls around it.
  ASSERT_TRUE(bar->OnRestored) << "the tool set the bar's restore hook";
  bar->OnRestored = [&restored, shows = bar->OnRestored] {
    ++restored;
    shows();
  };
  double before[6], edited[6], shown[6];
  bar->GetBarPolyData()->GetBounds(before);
  ASSERT_TRUE(tool->SetCrossSection(xParametricCrossSection::MakeCircle(2.0f)));
  bar->InsertControlPoint(2, {{0.f, 0.f, 0.f}});
  bar->SetCrossSection(2, xParametricCrossSection::MakeCircle(4.0f));
  bar->GetBarPolyData()->GetBounds(edited);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(restored, 1);
  // The bar's mesh is rebuilt by the undo itself, and the tool shows it.
  bar->GetBarPolyData()->GetBounds(rounded);
  tool->GetBarMesh()->GetBounds(shown);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(rounded[k], before[k], 1e-9) << k;
    EXPECT_NEAR(shown[k], before[k], 1e-9) << k;
  }
  EXPECT_EQ(bar->ControlPoints, points);
  ASSERT_EQ(bar->GetCrossSections().size(), points.size());
  EXPECT_EQ(bar->GetCrossSection(2).GetShape(), xParametricCrossSection::Square);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(restored, 2);
  bar->GetBarPolyData()->GetBounds(rounded);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(rounded[k], edited[k], 1e-9) << k;
  ASSERT_EQ(bar->ControlPoints.size(), points.size() + 1);
  EXPECT_FLOAT_EQ(bar->GetCrossSection(2).GetMinorDiameter(), 4.0f);
  bar->OnRestored = nullptr;
}

TEST_F(BarToolsWithoutBar, NeitherToolChangesAnything) {
  auto* attachments = Start<xBarAttachmentsWidget>(67);
  ASSERT_NE(attachments, nullptr);
  EXPECT_FALSE(attachments->GetParams()->AddAttachment.enabled);
  attachments->GetParams()->InvokeAddAttachment();
  EXPECT_EQ(attachments->GetMode(), 0);
  EXPECT_FALSE(attachments->AddPendingAttachment());
  auto* construction = Start<xBarConstructionWidget>(66);
  ASSERT_NE(construction, nullptr);
  EXPECT_FALSE(construction->SetCrossSection(xParametricCrossSection::MakeCircle(3.0f)));
  EXPECT_EQ(construction->GetBarMesh()->GetNumberOfPoints(), 0);
  EXPECT_EQ(record->GetBar(), nullptr);
  EXPECT_FALSE(runtime.undo->CanUndo());
  // A bag without the reconstruction starts no tool.
  xObject empty;
  runtime.mode->SetTool(67, nullptr, &empty);
  EXPECT_EQ(runtime.mode->GetToolId(), 0);
}
