#include "TCrownBridgeParametricAbutmentsWidget.h"

#include "StepPanelButtons.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xCrownBridgeAbutmentsWidget.h"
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

constexpr const char* kContext = "CrownBridgeParametricAbutmentsWidget";

}  // namespace

TCrownBridgeParametricAbutmentsWidget::TCrownBridgeParametricAbutmentsWidget(xReconstruction* owner, QWidget* parent)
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
  // The reconstruction's alternative branch.
  vl::cad::ConnectBranchButton(this, btnProceedWithCrownAndbridge, 1);
}

TCrownBridgeParametricAbutmentsWidget::~TCrownBridgeParametricAbutmentsWidget() = default;

void TCrownBridgeParametricAbutmentsWidget::BuildForm() {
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
  btnProceedWithCrownAndbridge->setText(
      QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("CrownBridgeParametricAbutmentsWidget",
                                                              "Proceed With Crown And Bridge")));
  lstTeethList = new QListWidget(this);
  lstTeethList->setObjectName(QStringLiteral("lstTeethList"));
  activeToolWidget = new TActiveToolWidget(this);
  activeToolWidget->setObjectName(QStringLiteral("activeToolWidget"));
  layout->addWidget(btnProceedWithCrownAndbridge);
  layout->addWidget(lstTeethList);
  layout->addWidget(activeToolWidget);
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TCrownBridgeParametricAbutmentsWidget::showEvent(QShowEvent* /*event*/) {
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
  btnProceedWithCrownAndbridge->setVisible(crownBridge && crownBridge->CanProceedWithCrownAndBridge());
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(reconstruction));
  mode->SetTool(kToolId, nullptr, &bag);
}

void TCrownBridgeParametricAbutmentsWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/,
                                                           int /*oldTool*/) {}

void TCrownBridgeParametricAbutmentsWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/,
                                                          int /*oldTool*/) {}

void TCrownBridgeParametricAbutmentsWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool,
                                                                 int /*oldTool*/) {
  if (!isVisible() || tool != kToolId || lstTeethList->count() == 0) return;
  // A fresh tool has no active tooth: when row 0 is selected already, no selection change would
  // hand it over.
  const bool selectedAlready = lstTeethList->currentRow() == 0 && lstTeethList->item(0)->isSelected();
  lstTeethList->setCurrentRow(0);
  if (selectedAlready) UpdateToothIcons();
}

void TCrownBridgeParametricAbutmentsWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

void TCrownBridgeParametricAbutmentsWidget::UpdateToothIcons() {
  xInputMode* mode = GetInputMode();
  auto* tool = mode ? dynamic_cast<xCrownBridgeAbutmentsWidget*>(mode->GetActiveWidget()) : nullptr;
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    if (item->isSelected() && tool) tool->SetActiveTooth(tooth);
  }
}
