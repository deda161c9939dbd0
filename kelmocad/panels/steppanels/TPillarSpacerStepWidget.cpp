#include "TPillarSpacerStepWidget.h"

#include "MarginPanelKit.h"
#include "StepTeethList.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The tool works on the pillar part, not on the reconstruction as a whole.
const void* PillarPart(xReconstruction* reconstruction) {
  return static_cast<const xIPillarReconstruction*>(dynamic_cast<xIPillarReconstruction*>(reconstruction));
}

xILProvisionalPillarSpacerSetupWidget* RunningPillarTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(mode->GetActiveWidget()) : nullptr;
}

}  // namespace

// No first tooth from the frame: the list selects its first row once the tool runs.
TPillarSpacerStepWidget::TPillarSpacerStepWidget(const char* formName, int toolId, xReconstruction* reconstruction,
                                                 QWidget* parent)
    : TSingleToolStepWidget({formName, toolId, 464, false, "activeToolWidget"},
                            ReconstructionBag(PillarPart(reconstruction)), nullptr, parent) {}

TPillarSpacerStepWidget::~TPillarSpacerStepWidget() = default;

void TPillarSpacerStepWidget::AddTeethList(xReconstruction* reconstruction, bool crownsOnly) {
  lstTeethList = new QListWidget(this);
  lstTeethList->setObjectName(QStringLiteral("lstTeethList"));
  AddControl(lstTeethList);
  otherIcon = vl::cad::LoadStepListIcon("state0_icon_list.png");
  selectedIcon = vl::cad::LoadStepListIcon("state1_icon_list.png");
  vl::cad::FillMarginTeethList(*lstTeethList, reconstruction, !crownsOnly);
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { UpdateToothIcons(); });
}

QAbstractButton* TPillarSpacerStepWidget::AddApplyButton(const char* text) {
  auto* applyRow = new QVBoxLayout;
  applyRow->setObjectName(QStringLiteral("verticalLayout_2"));
  applyRow->setContentsMargins(-1, 0, -1, -1);
  auto* apply = new TVLButton(this);
  apply->setObjectName(QStringLiteral("btnApplyToAll"));
  apply->setText(Tr(text));
  apply->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  applyRow->addWidget(apply);
  AddControlLayoutBelowTool(applyRow);
  connect(apply, &QAbstractButton::clicked, this, &TPillarSpacerStepWidget::ApplyToAll);
  return apply;
}

void TPillarSpacerStepWidget::showEvent(QShowEvent* event) {
  if (lstTeethList) vl::cad::FitListToRows(*lstTeethList);
  TSingleToolStepWidget::showEvent(event);
}

std::vector<xToothInfo*> TPillarSpacerStepWidget::GetListedTeeth() const {
  std::vector<xToothInfo*> teeth;
  if (!lstTeethList) return teeth;
  for (int row = 0; row < lstTeethList->count(); ++row)
    if (xToothInfo* tooth = vl::cad::ToothOfItem(lstTeethList->item(row))) teeth.push_back(tooth);
  return teeth;
}

void TPillarSpacerStepWidget::ApplyToAll() {
  if (auto* tool = RunningPillarTool()) tool->ApplyToAll(GetListedTeeth());
}

void TPillarSpacerStepWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/, int /*oldTool*/) {}

void TPillarSpacerStepWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {}

void TPillarSpacerStepWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool, int /*oldTool*/) {
  // Only the panel's own tool: the three panels share the tool class, not the id.
  if (!lstTeethList || !isVisible() || tool != GetToolId()) return;
  if (vl::cad::SelectFirstRow(*lstTeethList)) UpdateToothIcons();
}

void TPillarSpacerStepWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

void TPillarSpacerStepWidget::UpdateToothIcons() {
  auto* tool = RunningPillarTool();
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    if (item->isSelected() && tool) tool->SelectTooth(tooth);
  }
}
