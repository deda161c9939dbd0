#include "TILProvisionalPillarSetupWidget.h"

#include "StepPanelButtons.h"
#include "StepTeethList.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xReconstruction.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPillarTool = 63;

// The tool works on the pillar part, not on the reconstruction as a whole.
const void* PillarPart(xReconstruction* reconstruction) {
  return static_cast<const xIPillarReconstruction*>(dynamic_cast<xIPillarReconstruction*>(reconstruction));
}

xILProvisionalPillarSpacerSetupWidget* RunningPillarTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(mode->GetActiveWidget()) : nullptr;
}

}  // namespace

// No first tooth from the frame: the list selects the first crown once the tool runs.
TILProvisionalPillarSetupWidget::TILProvisionalPillarSetupWidget(xReconstruction* reconstruction, QWidget* parent)
    : TSingleToolStepWidget({"ILProvisionalPillarSetupWidget", kPillarTool, 464, false, "activeToolWidget"},
                            ReconstructionBag(PillarPart(reconstruction)), nullptr, parent) {
  if (reconstruction) AddProceedButtons(reconstruction);
  AddTeethList(reconstruction);
  auto* applyRow = new QVBoxLayout;
  applyRow->setObjectName(QStringLiteral("verticalLayout_2"));
  applyRow->setContentsMargins(-1, 0, -1, -1);
  auto* apply = new TVLButton(this);
  apply->setObjectName(QStringLiteral("btnApplyToAll"));
  apply->setText(Tr(QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Apply To All Pillars")));
  apply->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  applyRow->addWidget(apply);
  AddControlLayoutBelowTool(applyRow);
  connect(apply, &QAbstractButton::clicked, this, &TILProvisionalPillarSetupWidget::ApplyToAll);
}

TILProvisionalPillarSetupWidget::~TILProvisionalPillarSetupWidget() = default;

void TILProvisionalPillarSetupWidget::AddProceedButtons(xReconstruction* reconstruction) {
  const int kind = reconstruction->GetType();
  const bool waxupKind = kind == 3 || kind == 7;
  struct Proceed {
    const char* objectName;
    const char* text;
    bool shown;
    int branch;  // -1: none
  };
  const Proceed buttons[] = {
      {"btnFinishWork", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Finish Work"),
       reconstruction->CanFinishWork(), 2},
      {"btnProceedWithConnectors", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Connectors"),
       reconstruction->CanProceedWithConnectors(), 1},
      {"btnProceedWithAbutments", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Abutments"),
       reconstruction->CanProceedWithAbutments(), waxupKind ? 1 : 3},
      {"btnProceedWithTelescopicAbutments",
       QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Telescopic Abutments"),
       reconstruction->CanProceedWithTelescopicAbutment(), waxupKind ? 2 : 4},
      {"btnProceedWithShrink", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Shrink"),
       reconstruction->CanProceedWithShrink(), waxupKind ? 3 : -1},
  };
  for (const Proceed& proceed : buttons) {
    QPushButton* button = proceed.branch >= 0
                              ? vl::cad::MakeBranchButton(this, proceed.objectName, Tr(proceed.text), proceed.branch)
                              : new QPushButton(Tr(proceed.text), this);
    button->setObjectName(QString::fromLatin1(proceed.objectName));
    button->setVisible(proceed.shown);
    AddControl(button);
  }
}

void TILProvisionalPillarSetupWidget::AddTeethList(xReconstruction* reconstruction) {
  lstTeethList = new QListWidget(this);
  lstTeethList->setObjectName(QStringLiteral("lstTeethList"));
  AddControl(lstTeethList);
  otherIcon = vl::cad::LoadStepListIcon("state0_icon_list.png");
  selectedIcon = vl::cad::LoadStepListIcon("state1_icon_list.png");
  // Pillars stand under crowns only.
  if (const auto* record = dynamic_cast<const xReconstructionRecord*>(reconstruction))
    for (const auto& tooth : record->GetTeeth())
      if (tooth && tooth->GetType() == 0) vl::cad::AddToothItem(*lstTeethList, *tooth);
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { UpdateToothIcons(); });
}

std::vector<xToothInfo*> TILProvisionalPillarSetupWidget::GetListedTeeth() const {
  std::vector<xToothInfo*> teeth;
  for (int row = 0; row < lstTeethList->count(); ++row)
    if (xToothInfo* tooth = vl::cad::ToothOfItem(lstTeethList->item(row))) teeth.push_back(tooth);
  return teeth;
}

void TILProvisionalPillarSetupWidget::ApplyToAll() {
  if (auto* tool = RunningPillarTool()) tool->ApplyToAll(GetListedTeeth());
}

void TILProvisionalPillarSetupWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/,
                                                     int /*oldTool*/) {}

void TILProvisionalPillarSetupWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {}

void TILProvisionalPillarSetupWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool, int /*oldTool*/) {
  if (!isVisible() || tool != kPillarTool) return;
  if (vl::cad::SelectFirstRow(*lstTeethList)) UpdateToothIcons();
}

void TILProvisionalPillarSetupWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

void TILProvisionalPillarSetupWidget::UpdateToothIcons() {
  auto* tool = RunningPillarTool();
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    if (item->isSelected() && tool) tool->SelectTooth(tooth);
  }
}
