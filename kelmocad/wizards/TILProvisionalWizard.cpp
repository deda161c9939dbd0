/*
 * Runs the immediate load provisional workflow, handling start, next and back itself. Each move
 * finds the active record, lets the workflow functions change its step, then calls ShowStep to
 * refresh the record, the panel and the title. While the record holds a waxup bridge follow-up,
 * titles and panels come from the follow-up's step list. Next rebuilds the page just when the
 * position changed or the step's tool no longer runs, so the order of reading, moving and showing
 * matters.
 */
#include "TILProvisionalWizard.h"

#include "HeldStepMessages.h"
#include "TActiveToolWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TBarConstructionWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TILProvisionalMarginWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TILProvisionalSpacerSetupWidget.h"
#include "TILProvisionalSpacerSlotSetupWidget.h"
#include "TILProvisionalWaxupVolumeWidget.h"
#include "TSingleToolStepWidget.h"
#include "WaxupBridgeILStepList.h"
#include "WorkflowProtocol.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QShowEvent>

#include <utility>

#include <vtkPolyData.h>

namespace {

// Start, Next and Back report this code to stay on the page; it must equal the one given to
// TCADWizard, hence one constant for both.
constexpr int kPage = 39;

QString Tr(const char* text) { return QCoreApplication::translate("TILProvisionalWizard", text); }

// Where the workflow stands: the record's step and its follow-up's.
using StepPosition = std::pair<int, int>;
// The follow-up's part is -1 while there is none, so its creation counts as a move even if the
// record's step stays: (9, -1) and (9, 0) differ.
StepPosition PositionOf(const xILProvisionalReconstruction& reconstruction) {
  return {reconstruction.GetWizardStep(), reconstruction.WaxupBridge ? reconstruction.WaxupBridge->GetWizardStep() : -1};
}

}  // namespace

TILProvisionalWizard::TILProvisionalWizard(QWidget* parent)
    : TCADWizard(parent, kPage, "TILProvisionalWizard", QT_TRANSLATE_NOOP("TILProvisionalWizard", "IL Provisional")) {
  stepTitle = new QLabel(this);
  stepTitle->setObjectName(QStringLiteral("stepTitle"));
  QFont bold = stepTitle->font();
  bold.setBold(true);
  stepTitle->setFont(bold);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(1, stepTitle);
  AddStepPanelFrame();
  // Needs stepTitle to exist already; null puts up the prompt to select a reconstruction.
  UpdatePanel(nullptr);
}

// The table is indexed by the record's step number, so its order must match the cases of
// BuildProvisionalStepPanel. Step 3 gives "Bar Freeform" and step 10 "Bar Attachments", while -1
// or 11 gives an empty title.
QString TILProvisionalWizard::StepTitle(int step) {
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Margin Lines"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Pillar Construction"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Bar Construction"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Bar Freeform"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Blockout"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Waxup Volume"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Spacer Construction"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Spacer/Slot Construction"),
      // The waxup bridge follow-up runs its own pages from here.
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Waxup Bridge"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Bar Attachments"),
  };
  if (step < 0 || step >= static_cast<int>(std::size(titles))) return {};
  return Tr(titles[step]);
}

xILProvisionalReconstruction* TILProvisionalWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xILProvisionalReconstruction*>(document->GetActiveReconstructionOfKind(1)) : nullptr;
}

QString TILProvisionalWizard::CurrentStepTitle(xILProvisionalReconstruction& reconstruction) {
  QString title = StepTitle(reconstruction.GetWizardStep());
  if (reconstruction.WaxupBridge) {
    QWidget* none = nullptr;
    // The follow-up's list yields title and panel together. Just the title is wanted here, so the
    // panel it may have built is deleted at once; deleting null does nothing.
    vl::cad::BuildWaxupBridgeILWithoutBarStep(*reconstruction.WaxupBridge, title, none);
    delete none;
  }
  return title;
}

xReconstruction* TILProvisionalWizard::FindReconstruction() const { return GetReconstruction(); }

QString TILProvisionalWizard::ErrorTitle() const {
  return Tr(QT_TRANSLATE_NOOP("TILProvisionalWizard", "Immediate load provisional error"));
}

void TILProvisionalWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto* provisional = dynamic_cast<xILProvisionalReconstruction*>(&reconstruction);
  // The follow-up goes first: while it exists, the record's own step no longer decides what is
  // shown.
  if (provisional && provisional->WaxupBridge) {
    vl::cad::BuildWaxupBridgeILWithoutBarStep(*provisional->WaxupBridge, title, panel);
    return;
  }
  title = StepTitle(reconstruction.GetWizardStep());
  if (provisional) panel = BuildProvisionalStepPanel(*provisional);
}

// Steps 3 and 6 share the freeform panel and differ in title alone. Step 9 has no case, as its
// pages belong to the follow-up, so it returns null like any unknown step.
QWidget* TILProvisionalWizard::BuildProvisionalStepPanel(xILProvisionalReconstruction& reconstruction) {
  switch (reconstruction.GetWizardStep()) {
    case 0: return new TILProvisionalMarginWidget(&reconstruction);
    case 1: return new TILProvisionalPillarSetupWidget(&reconstruction);
    case 2: return new TBarConstructionWidget(static_cast<xIBarReconstruction*>(&reconstruction));
    case 3:
    case 6: return new TCrownBridgeFreeformWidget(&reconstruction);
    case 4: return new TILProvisionalBlockoutWidget(static_cast<xBlockoutReconstruction*>(&reconstruction));
    case 5: return new TILProvisionalWaxupVolumeWidget(&reconstruction);
    case 7: return new TILProvisionalSpacerSetupWidget(&reconstruction);
    case 8: return new TILProvisionalSpacerSlotSetupWidget(&reconstruction);
    case 10: return new TBarAttachmentsWidget(static_cast<xIBarReconstruction*>(&reconstruction));
    default: return nullptr;
  }
}

// The panel comes before UpdatePanel, which looks at whether a step panel exists to decide if the
// page's own tool controls show. A hidden page gets no panel here.
void TILProvisionalWizard::ShowStep(xILProvisionalReconstruction& reconstruction) {
  reconstruction.Refresh();
  if (isVisible()) ShowStepPanel();
  UpdatePanel(&reconstruction);
}

// True when the input mode runs the very tool of the step panel. Id 0 stands for no tool: 7 and 7
// match, but 0 and 0 do not. A panel of another kind, or no input mode, gives false.
bool TILProvisionalWizard::StepToolRuns() const {
  const auto* panel = qobject_cast<const TSingleToolStepWidget*>(GetStepPanel());
  const xInputMode* mode = GetInputMode();
  return panel && mode && panel->GetToolId() != 0 && mode->GetToolId() == panel->GetToolId();
}

// Searches direct children only, so that the controls inside the step panel, which are to stay
// visible, are not found instead of the page's own.
void TILProvisionalWizard::UpdatePanel(xILProvisionalReconstruction* reconstruction) {
  stepTitle->setText(reconstruction ? CurrentStepTitle(*reconstruction)
                                    : Tr(QT_TRANSLATE_NOOP("TILProvisionalWizard", "Please select an immediate load provisional reconstruction.")));
  // A step panel carries its own active tool controls: the page's would show the same tool's
  // controls a second time above them.
  if (auto* own = findChild<TActiveToolWidget*>(QStringLiteral("activeToolWidget"), Qt::FindDirectChildrenOnly))
    own->setVisible(!GetStepPanel());
}

void TILProvisionalWizard::showEvent(QShowEvent* event) {
  TCADWizard::showEvent(event);
  // After the base class's handling, so the title and the tool controls follow the state it
  // leaves.
  UpdatePanel(GetReconstruction());
}

// Without an active record the result is false and `page` stays untouched; Next and Back do the
// same.
bool TILProvisionalWizard::Start(int& page) {
  xILProvisionalReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  reconstruction->OnWizardStart();
  ShowStep(*reconstruction);
  page = kPage;
  return true;
}

bool TILProvisionalWizard::Next(int& page, int option) {
  xILProvisionalReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  // The step's work switches its tool off first: what it tells waits for the rebuilt panel.
  vl::cad::HeldStepMessages messages;
  // Taken before WorkflowNext, which may change the record's step or its follow-up; read
  // afterwards it would always equal the new position.
  const StepPosition before = PositionOf(*reconstruction);
  const vl::cad::WorkflowMove move = vl::cad::WorkflowNext(*reconstruction, option, this, ErrorTitle());
  // Only a finished workflow leaves the page; any other outcome, a refusal included, stays on it.
  page = move == vl::cad::WorkflowMove::Finished ? ExitPage() : kPage;
  // A step whose work refused with its tool still running stays as the user left it: a rebuilt
  // panel would clear its undo history as entering a step does.
  if (move == vl::cad::WorkflowMove::Moved && (PositionOf(*reconstruction) != before || !StepToolRuns()))
    ShowStep(*reconstruction);
  // Comes after ShowStep, so the held messages reach the panel that is now up and not the one it
  // replaced.
  messages.Release();
  return true;
}

bool TILProvisionalWizard::Back(int& page) {
  xILProvisionalReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  // Back from the follow-up's first step deletes the follow-up: its panel, which holds it, goes first.
  if (reconstruction->WaxupBridge && !reconstruction->WaxupBridge->CanGoBack()) RemoveStepPanel();
  // Before the first step lies the project set-up, as for every workflow.
  if (!vl::cad::WorkflowBack(*reconstruction)) {
    page = ExitPage();
    return true;
  }
  page = kPage;
  // Also puts a panel up again if the follow-up's was removed above.
  ShowStep(*reconstruction);
  return true;
}
