/*
 * Runs the bone segmentation workflow on the record that xKelmoCAD holds, not on one looked up in
 * the document. TCADWizard moves the step and calls BuildStep, which names the step, makes a panel
 * for step 1 alone and starts the step's tool. Back is intercepted here first, because leaving
 * step 1 can cost the user grafts.
 */
#include "TBoneSegmentationWizard.h"

#include "MessageSink.h"
#include "StepPanelButtons.h"
#include "xBoneSegmentationReconstruction.h"
#include "xKelmoCAD.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

constexpr int kBoneSegmentationMode = 4;

QString Tr(const char* text) { return QCoreApplication::translate("TBoneSegmentationWizard", text); }

// Step 1: the way on to a new graft; the wizard bar's Next ends the workflow instead.
QWidget* MakeDonePanel() {
  // Made without a parent: the base takes it into its items layout and deletes it on the next step
  // change or hide, or at once when it only probes for a page.
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("boneSegmentationDonePanel"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* hint = new QLabel(Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard",
                                               "Press Next to finish, or select a bone and add a bone graft to it.")),
                          panel);
  hint->setWordWrap(true);
  column->addWidget(hint);
  column->addWidget(vl::cad::MakeBranchButton(panel, "addBoneGraftBtn",
                                              Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Add Bone Graft")), 1));
  return panel;
}

}  // namespace

TBoneSegmentationWizard::TBoneSegmentationWizard(QWidget* parent)
    : TCADWizard(parent, 53, "TBoneSegmentationWizard",
                 QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone Segmentation"), true) {
  AddStepPanelFrame();
}

bool TBoneSegmentationWizard::Back(int& page) {
  const xKelmoCAD& cad = xKelmoCAD::Instance();
  const xBoneSegmentationReconstruction* bones =
      cad.GetMode() == kBoneSegmentationMode ? cad.GetBoneSegmentation() : nullptr;
  // At step 1 with 3 grafts the question shows (3) and only Yes goes on; with no grafts, or at
  // another step, Back passes straight to the base.
  if (bones && bones->GetWizardStep() == 1 && !bones->GetGrafts().empty()) {
    vl::MessageRequest question;
    question.kind = vl::MessageKind::Question;
    question.parent = this;
    question.title = StepTitle(1);
    question.text = Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard",
                                         "Going back deletes the bone grafts (%1); this cannot be undone. "
                                         "Do you want to go back?"))
                        .arg(QString::number(bones->GetGrafts().size()));
    question.buttons = int(QMessageBox::Yes | QMessageBox::No);
    question.defaultButton = QMessageBox::No;
    // No keeps the page: the layout manager stays where it is when no wizard takes the Back.
    if (vl::ShowMessage(question) != QMessageBox::Yes) return false;
  }
  // The base looks the record up again and does the actual step back; nothing has been changed up
  // to here.
  return TCADWizard::Back(page);
}

// A title alone makes a step count as a page: if one of steps 0 to 3 is final, Next still shows it
// instead of finishing the workflow at once.
QString TBoneSegmentationWizard::StepTitle(int step) {
  switch (step) {
    case 0: return Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone Segmentation"));
    case 1: return Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone Segmentation Done"));
    case 2: return Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone Graft"));
    case 3: return Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone Graft Done"));
    default: return {};
  }
}

// Only while the module runs the bone segmentation: the page's Next and Back are asked after the
// reconstruction wizards' on every CAD page.
xReconstruction* TBoneSegmentationWizard::FindReconstruction() const {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  return cad.GetMode() == kBoneSegmentationMode ? cad.GetBoneSegmentation() : nullptr;
}

QString TBoneSegmentationWizard::ErrorTitle() const {
  return Tr(QT_TRANSLATE_NOOP("TBoneSegmentationWizard", "Bone segmentation error"));
}

void TBoneSegmentationWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  const int step = reconstruction.GetWizardStep();
  title = StepTitle(step);
  // Null leaves the page with its title and the active tool's controls, which the constructor's
  // last argument, true, turns on.
  panel = step == 1 ? MakeDonePanel() : nullptr;
  // Runs at each build, not once per step: showing the page again rebuilds it, and Next onto a
  // final step builds it once more beforehand to see whether it has a page.
  xKelmoCAD::Instance().StartBoneSegmentationStepTool();
}
