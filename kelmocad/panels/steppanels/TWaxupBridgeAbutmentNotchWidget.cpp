#include "TWaxupBridgeAbutmentNotchWidget.h"

#include "StepPanelButtons.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "xAbutmentNotchWidget.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr const char* kContext = "WaxupBridgeAbutmentNotchWidget";

}  // namespace

TWaxupBridgeAbutmentNotchWidget::TWaxupBridgeAbutmentNotchWidget(xReconstruction* owner, QWidget* parent)
    : QWidget(parent), reconstruction(owner) {
  BuildForm();
  otherIcon = vl::cad::LoadStepListIcon("state0_icon_list.png");
  selectedIcon = vl::cad::LoadStepListIcon("state1_icon_list.png");
  if (const auto* record = dynamic_cast<const xReconstructionRecord*>(reconstruction))
    for (const auto& tooth : record->GetTeeth()) {
      if (tooth && tooth->GetType() == 0) vl::cad::AddToothItem(*lstTeethList, *tooth);
    }
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { UpdateToothIcons(); });
  // The panel is rebuilt for every step, so the answer for this step holds for its life.
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
  btnProceedWithCrownAndbridge->setVisible(crownBridge && crownBridge->CanProceedWithCrownAndBridge());
  vl::cad::ConnectBranchButton(this, btnProceedWithCrownAndbridge, 1);
}

TWaxupBridgeAbutmentNotchWidget::~TWaxupBridgeAbutmentNotchWidget() = default;

void TWaxupBridgeAbutmentNotchWidget::BuildForm() {
  setObjectName(QString::fromLatin1(kContext));
  resize(300, 464);
  setMaximumSize(300, QWIDGETSIZE_MAX);
  setWindowTitle(QStringLiteral("Form"));
  // The tool panels' looks (list frame, radio pictures) while the page does not carry them.
  setStyleSheet(ToolPanelStyleSheet(QCoreApplication::applicationDirPath()));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(6);
  layout->setContentsMargins(0, 0, 0, 0);
  btnProceedWithCrownAndbridge = new TVLButton(this);
  btnProceedWithCrownAndbridge->setObjectName(QStringLiteral("btnProceedWithCrownAndbridge"));
  btnProceedWithCrownAndbridge->setText(QCoreApplication::translate(
      kContext, QT_TRANSLATE_NOOP("WaxupBridgeAbutmentNotchWidget", "Proceed With Crown And Bridge")));
  btnProceedWithCrownAndbridge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  lstTeethList = new QListWidget(this);
  lstTeethList->setObjectName(QStringLiteral("lstTeethList"));
  activeToolWidget = new TActiveToolWidget(this);
  activeToolWidget->setObjectName(QStringLiteral("activeToolWidget"));
  layout->addWidget(btnProceedWithCrownAndbridge);
  layout->addWidget(lstTeethList);
  layout->addWidget(activeToolWidget);
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TWaxupBridgeAbutmentNotchWidget::showEvent(QShowEvent* /*event*/) {
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(reconstruction));
  mode->SetTool(kToolId, nullptr, &bag);
}

void TWaxupBridgeAbutmentNotchWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/,
                                                     int /*oldTool*/) {}

void TWaxupBridgeAbutmentNotchWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
}

void TWaxupBridgeAbutmentNotchWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool,
                                                           int /*oldTool*/) {
  if (!isVisible() || tool != kToolId || lstTeethList->count() == 0) return;
  // A fresh tool has no active tooth: when row 0 is selected already, no selection change would
  // hand it over.
  const bool selectedAlready = lstTeethList->currentRow() == 0 && lstTeethList->item(0)->isSelected();
  lstTeethList->setCurrentRow(0);
  if (selectedAlready) UpdateToothIcons();
}

void TWaxupBridgeAbutmentNotchWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

void TWaxupBridgeAbutmentNotchWidget::UpdateToothIcons() {
  xInputMode* mode = GetInputMode();
  auto* tool = mode ? dynamic_cast<xAbutmentNotchWidget*>(mode->GetActiveWidget()) : nullptr;
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    if (item->isSelected() && tool) tool->SelectTooth(tooth);
  }
}
