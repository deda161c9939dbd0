#include "TCrownBridgeWizard.h"

#include "StepTools.h"
#include "WorkflowProtocol.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

#include <iterator>

namespace {

constexpr int kPage = 38;
// Finishing leaves the workflow for the page where reconstructions are set up.
constexpr int kFinishedPage = 37;

QString Tr(const char* text) { return QCoreApplication::translate("TCrownBridgeWizard", text); }

QPushButton* MakeButton(QWidget* parent, const char* objectName, const char* text) {
  auto* button = new QPushButton(Tr(text), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TCrownBridgeWizard::TCrownBridgeWizard(QWidget* parent)
    : TCADWizard(parent, kPage, "TCrownBridgeWizard", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & Bridge")) {
  stepTitle = new QLabel(this);
  stepTitle->setObjectName(QStringLiteral("stepTitle"));
  QFont bold = stepTitle->font();
  bold.setBold(true);
  stepTitle->setFont(bold);
  telescopic = MakeButton(this, "btnProceedWithTelescopicAbutment",
                          QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Proceed With Telescopic Abutment"));
  connectors = MakeButton(this, "btnProceedWithConnectors", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Proceed With Connectors"));
  overpress = MakeButton(this, "btnProceedWithOverpress", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Proceed With Overpress"));
  finishWork = MakeButton(this, "btnFinishWork", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Finish Work"));
  notch = MakeButton(this, "btnAbutmentNotch", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Abutment Notch"));
  // Below the title, above the stretch that keeps the controls at the top.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    int at = 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{stepTitle, telescopic, connectors, overpress, finishWork, notch})
      box->insertWidget(at++, widget);
  }
  UpdatePanel(nullptr);
  connect(telescopic, &QPushButton::clicked, this, [this] { OnProceed(1); });
  connect(connectors, &QPushButton::clicked, this, [this] { OnProceed(1); });
  connect(overpress, &QPushButton::clicked, this, [this] { OnProceed(1); });
  connect(finishWork, &QPushButton::clicked, this, [this] { OnProceed(2); });
  connect(notch, &QPushButton::clicked, this, [] {
    if (xCrownBridgeReconstruction* reconstruction = GetReconstruction()) vl::cad::StartAbutmentNotchTool(*reconstruction);
  });
}

QString TCrownBridgeWizard::StepTitle(int step) {
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Margin Lines"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Insert Directions"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Inside Parts"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Teeth Placement"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Modelation"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Connectors"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Shrinking"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Shrinking Connectors"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Detect Emergency Profile"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Edit Emergency Profile"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Insert Directions"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Abutments"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Milling Subtraction"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Milling Direction"),
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Freeform"),
      // The overpress follow-up runs its own pages after this one.
      QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Overpress"),
  };
  if (step < 0 || step >= static_cast<int>(std::size(titles))) return {};
  return Tr(titles[step]);
}

xCrownBridgeReconstruction* TCrownBridgeWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCrownBridgeReconstruction*>(document->GetActiveReconstructionOfKind(0)) : nullptr;
}

void TCrownBridgeWizard::ShowStep(xCrownBridgeReconstruction& reconstruction) {
  reconstruction.Refresh();
  UpdatePanel(&reconstruction);
  vl::cad::StartStepTool(reconstruction, 0, reconstruction.GetWizardStep());
}

void TCrownBridgeWizard::UpdatePanel(xCrownBridgeReconstruction* reconstruction) {
  const int step = reconstruction ? reconstruction->GetWizardStep() : -1;
  stepTitle->setText(reconstruction ? StepTitle(step)
                                    : Tr(QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Please select a crown & bridge reconstruction.")));
  telescopic->setVisible(reconstruction && reconstruction->CanProceedWithTelescopicAbutment());
  connectors->setVisible(reconstruction && reconstruction->CanProceedWithConnectors());
  overpress->setVisible(reconstruction && reconstruction->CanProceedWithOverpress());
  // On the later pages "Finish Work" belongs to the editing panels, not to the steps.
  finishWork->setVisible(reconstruction && step == 4 && reconstruction->CanFinishWork());
  notch->setVisible(reconstruction && vl::cad::IsAbutmentNotchStep(*reconstruction, 0, step));
}

void TCrownBridgeWizard::showEvent(QShowEvent* event) {
  TCADWizard::showEvent(event);
  UpdatePanel(GetReconstruction());
  // Entering the page's layout ends whatever tool ran, the one Start began included: the page
  // starts its step's tool once it is shown.
  if (auto* reconstruction = GetReconstruction()) vl::cad::StartStepTool(*reconstruction, 0, reconstruction->GetWizardStep());
}

bool TCrownBridgeWizard::Start(int& page) {
  xCrownBridgeReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  reconstruction->OnWizardStart();
  ShowStep(*reconstruction);
  page = kPage;
  return true;
}

bool TCrownBridgeWizard::Next(int& page, int option) {
  xCrownBridgeReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  const vl::cad::WorkflowMove move = vl::cad::WorkflowNext(
      *reconstruction, option, this, Tr(QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & bridge error")));
  page = move == vl::cad::WorkflowMove::Finished ? kFinishedPage : kPage;
  if (move == vl::cad::WorkflowMove::Moved) ShowStep(*reconstruction);
  return true;
}

bool TCrownBridgeWizard::Back(int& page) {
  xCrownBridgeReconstruction* reconstruction = GetReconstruction();
  if (!reconstruction) return false;
  page = kPage;
  if (vl::cad::WorkflowBack(*reconstruction)) ShowStep(*reconstruction);
  return true;
}

void TCrownBridgeWizard::OnProceed(int option) {
  // The proceed buttons show at steps that go on, never at a final one: the page stays.
  int page = kPage;
  Next(page, option);
}
