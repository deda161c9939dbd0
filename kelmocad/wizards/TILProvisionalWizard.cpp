#include "TILProvisionalWizard.h"

#include "StepTools.h"
#include "TActiveToolWidget.h"
#include "TBarConstructionWidget.h"
#include "WaxupBridgeILStepList.h"
#include "WorkflowProtocol.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <vtkPolyData.h>

#include <vector>

namespace {

constexpr int kPage = 39;
// The step whose panel (the bar construction panel) starts its own tool.
constexpr int kBarConstructionStep = 2;
constexpr int kFinishedPage = 37;

QString Tr(const char* text) { return QCoreApplication::translate("TILProvisionalWizard", text); }

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const char* text) {
  auto* button = new QPushButton(Tr(text), parent);
  button->setObjectName(objectName);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TILProvisionalWizard::TILProvisionalWizard(QWidget* parent)
    : TCADWizard(parent, kPage, "TILProvisionalWizard", QT_TRANSLATE_NOOP("TILProvisionalWizard", "IL Provisional")) {
  stepTitle = new QLabel(this);
  stepTitle->setObjectName(QStringLiteral("stepTitle"));
  QFont bold = stepTitle->font();
  bold.setBold(true);
  stepTitle->setFont(bold);
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Pillars And Bar"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Spacers"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Spacers And Slots"),
      QT_TRANSLATE_NOOP("TILProvisionalWizard", "Spacers And Waxup Bridge"),
  };
  for (int w = 0; w < 4; ++w) workflows[w] = MakeButton(this, QStringLiteral("btnWorkflow%1").arg(w), names[w]);
  applyToAll = MakeButton(this, QStringLiteral("btnApplyToAll"), QT_TRANSLATE_NOOP("TILProvisionalWizard", "Apply To All Pillars"));
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    int at = 1;
    box->insertWidget(at++, stepTitle);
    for (QPushButton* button : workflows) box->insertWidget(at++, button);
    box->insertWidget(at++, applyToAll);
  }
  AddStepPanelFrame();
  UpdatePanel(nullptr);
  for (int w = 0; w < 4; ++w) connect(workflows[w], &QPushButton::clicked, this, [this, w] { OnWorkflow(w); });
  connect(applyToAll, &QPushButton::clicked, this, [] {
    xILProvisionalReconstruction* r = GetReconstruction();
    xInputMode* mode = GetInputMode();
    auto* tool = mode ? dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(mode->GetActiveWidget()) : nullptr;
    if (!r || !tool) return;
    std::vector<xToothInfo*> teeth;
    for (const auto& tooth : r->GetTeeth()) teeth.push_back(tooth.get());
    tool->ApplyToAll(std::move(teeth));
  });
}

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
  // The provisional's own steps keep this page's controls; the follow-up brings its panels.
  auto* provisional = dynamic_cast<xILProvisionalReconstruction*>(&reconstruction);
  if (provisional && provisional->WaxupBridge)
    vl::cad::BuildWaxupBridgeILWithoutBarStep(*provisional->WaxupBridge, title, panel);
  else
    title = StepTitle(reconstruction.GetWizardStep());
  if (provisional && !provisional->WaxupBridge && provisional->GetWizardStep() == kBarConstructionStep)
    panel = new TBarConstructionWidget(static_cast<xIBarReconstruction*>(provisional));
}

void TILProvisionalWizard::ShowStep(xILProvisionalReconstruction& reconstruction) {
  reconstruction.Refresh();
  UpdatePanel(&reconstruction);
  if (isVisible()) ShowStepPanel();
  // The follow-up's panels start their own tools.
  if (!reconstruction.WaxupBridge) vl::cad::StartStepTool(reconstruction, 1, reconstruction.GetWizardStep());
}

void TILProvisionalWizard::UpdatePanel(xILProvisionalReconstruction* reconstruction) {
  const int step = reconstruction ? reconstruction->GetWizardStep() : -1;
  stepTitle->setText(reconstruction ? CurrentStepTitle(*reconstruction)
                                    : Tr(QT_TRANSLATE_NOOP("TILProvisionalWizard", "Please select an immediate load provisional reconstruction.")));
  for (QPushButton* button : workflows) button->setVisible(step == 0);
  // The bridge's step panels carry their own active tool controls: the page's would show the
  // same tool's controls a second time above them.
  if (auto* own = findChild<TActiveToolWidget*>(QStringLiteral("activeToolWidget"), Qt::FindDirectChildrenOnly))
    own->setVisible(!(reconstruction && (reconstruction->WaxupBridge || step == kBarConstructionStep)));
  applyToAll->setVisible(step == 1 || step == 7 || step == 8);
  applyToAll->setText(step == 1 ? Tr(QT_TRANSLATE_NOOP("TILProvisionalWizard", "Apply To All Pillars"))
                                : Tr(QT_TRANSLATE_NOOP("TILProvisionalWizard", "Apply To All Spacer")));
}

void TILProvisionalWizard::showEvent(QShowEvent* event) {
  TCADWizard::showEvent(event);
  UpdatePanel(GetReconstruction());
  // Entering the page's layout ends whatever tool ran, the one Start began included: the page
  // starts its step's tool once it is shown.
  if (auto* reconstruction = GetReconstruction(); reconstruction && !reconstruction->WaxupBridge)
    vl::cad::StartStepTool(*reconstruction, 1, reconstruction->GetWizardStep());
}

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
  const vl::cad::WorkflowMove move = vl::cad::WorkflowNext(*reconstruction, option, this, ErrorTitle());
  page = move == vl::cad::WorkflowMove::Finished ? kFinishedPage : kPage;
  if (move == vl::cad::WorkflowMove::Moved) ShowStep(*reconstruction);
  return true;
}

bool TILProvisionalWizard::Back(int& page) {
  xILProvisionalReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  page = kPage;
  // Back from the follow-up's first step deletes the follow-up: its panel, which holds it, goes first.
  if (reconstruction->WaxupBridge && !reconstruction->WaxupBridge->CanGoBack()) RemoveStepPanel();
  if (vl::cad::WorkflowBack(*reconstruction)) ShowStep(*reconstruction);
  return true;
}

void TILProvisionalWizard::OnWorkflow(int workflow) {
  int page = kPage;
  Next(page, workflow);
}
