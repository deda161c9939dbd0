// The provisional page's "Bar Construction" and "Bar Attachments" steps start the bar tools on
// the record's bar through their step panels (the bar construction panel's menu handlers open
// the cross-section editor); other steps start neither, and a record without a bar gets tools
// that show nothing; a refused Next on "Bar Attachments" keeps the step's tool and undo history.

#include "TBarAttachmentsWidget.h"
#include "TBarConstructionWidget.h"
#include "TEditBarCrossSectionWidget.h"
#include "TILProvisionalWizard.h"
#include "WizardPageFixture.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xParametricCrossSection.h"
#include "xStlFiles.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <vtkCubeSource.h>
#include <vtkTriangleFilter.h>

#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

// A 1 mm cube read as an attachment file and placed on the bar at (5, 0, 0): one undo step.
void AddCubeAttachment(xBarAttachmentsWidget& attachments) {
  QTemporaryDir dir;
  vtkNew<vtkCubeSource> cube;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  QByteArray bytes;
  WriteBinaryStl(triangles->GetOutput(), bytes);
  QFile file(dir.path() + "/part.stl");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  const xBarAttachmentsWidget::FileChooser previous = xBarAttachmentsWidget::AttachmentFileChooser();
  xBarAttachmentsWidget::AttachmentFileChooser() = [&](QWidget*, const QString&) { return file.fileName(); };
  attachments.GetParams()->InvokeAddAttachment();
  const double at[3] = {5, 0, 0};
  EXPECT_TRUE(attachments.PlacePendingAt(at));
  EXPECT_TRUE(attachments.AddPendingAttachment());
  xBarAttachmentsWidget::AttachmentFileChooser() = previous;
}

// A provisional with three pillars 10 mm apart and its bar, selected in the fixture's document.
xILProvisionalReconstruction* AddProvisionalWithBar(WizardPageFixture<TILProvisionalWizard>& f) {
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xILProvisionalReconstruction* r = record.get();
  xReconstructionRecord::Teeth teeth;
  for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
  r->AddTeeth(std::move(teeth));
  r->CreatePillars(true);
  double k = 0;
  for (xPillar* pillar : r->GetPillars()) pillar->GetTransform()->Translate(10.0 * k++, 0, 0);
  r->EnsureBar(true);
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  return r;
}

}  // namespace

TEST(BarStepTools, TheBarStepsStartTheBarToolsOnTheRecordsBar) {
  WizardPageFixture<TILProvisionalWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  xILProvisionalReconstruction* r = AddProvisionalWithBar(f);
  f.window.show();
  f.wizard->show();

  const struct {
    int step;
    const char* title;
    int tool;
  } cases[] = {{2, "Bar Construction", 66}, {10, "Bar Attachments", 67}, {3, "Bar Freeform", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    f.runtime.mode->SetTool(0);  // as the step change does
    r->SetWizardStep(c.step);
    int page = 0;
    ASSERT_TRUE(f.wizard->Start(page));
    EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), c.title);
    EXPECT_EQ(f.runtime.mode->GetToolId(), c.tool);
  }

  // Across the hand-over: the attachments tool edits the record's own bar.
  r->SetWizardStep(10);
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  auto* attachmentsPanel = qobject_cast<TBarAttachmentsWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(attachmentsPanel, nullptr) << "the step's own panel";
  EXPECT_EQ(attachmentsPanel->GetBarPart(), static_cast<xIBarReconstruction*>(r));
  auto* attachments = dynamic_cast<xBarAttachmentsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(attachments, nullptr);
  AddCubeAttachment(*attachments);
  EXPECT_EQ(r->GetBar()->Attachments.size(), 1u);
  r->SetWizardStep(2);
  ASSERT_TRUE(f.wizard->Start(page));
  auto* construction = dynamic_cast<xBarConstructionWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(construction, nullptr);
  EXPECT_GT(construction->GetBarMesh()->GetNumberOfPoints(), 0);

  // The step's panel started the tool and gave its menu the cross-section handlers: "Edit
  // Cross-Section" on point 1 opens the editor on a copy of that point's section.
  auto* panel = qobject_cast<TBarConstructionWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetBarPart(), static_cast<xIBarReconstruction*>(r));
  ASSERT_TRUE(construction->editCallback && construction->libraryCallback && construction->saveCallback);
  bool opened = false;
  QTimer::singleShot(20, [&] {
    auto* editor = qobject_cast<TEditBarCrossSectionWidget*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    opened = editor->GetWorkingCopy() && editor->GetWorkingCopy()->IsEquivalentTo(r->GetBar()->GetCrossSection(1));
    editor->GetCloseButton()->click();
  });
  construction->SetMenuPointIndex(1);
  construction->OnEditCrossSection();
  EXPECT_TRUE(opened);
}

// Next on "Bar Attachments" whose provisional bar cannot be made (here: no bar object yet) says
// why and stays as the user left it: the same panel and tool, and the attachment placed before
// can still be undone.
TEST(BarStepTools, ARefusedNextOnBarAttachmentsKeepsItsToolAndUndoHistory) {
  WizardPageFixture<TILProvisionalWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  xILProvisionalReconstruction* r = AddProvisionalWithBar(f);
  f.window.show();
  f.wizard->show();
  r->SetWizardStep(10);
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  auto* attachments = dynamic_cast<xBarAttachmentsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(attachments, nullptr);
  AddCubeAttachment(*attachments);
  ASSERT_EQ(r->GetBar()->Attachments.size(), 1u);
  ASSERT_TRUE(f.runtime.undo->CanUndo());
  QWidget* panel = f.wizard->GetStepPanel();

  EXPECT_EQ(f.Next(), 39);
  EXPECT_EQ(r->GetWizardStep(), 10);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].text, "The provisional bar needs the bar object, which is made from the waxup scan.");
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Bar Attachments");
  EXPECT_EQ(f.wizard->GetStepPanel(), panel) << "the same panel";
  EXPECT_EQ(f.runtime.mode->GetActiveWidget(), attachments) << "its tool still runs";
  ASSERT_TRUE(f.runtime.undo->CanUndo()) << "the step's undo history is kept";
  f.runtime.undo->Undo();
  EXPECT_TRUE(r->GetBar()->Attachments.empty());
}
