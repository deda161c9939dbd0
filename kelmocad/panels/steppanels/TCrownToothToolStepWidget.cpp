/*
 * Lists the crowns of a reconstruction, starts one tool when shown and passes the selected tooth
 * to it. Control goes from showEvent to the input mode and comes back through
 * OnToolChangeFinished, which selects the first row. Both that path and a selection by the user
 * end in UpdateToothIcons, which sets the icons and also calls the hand-over.
 */
#include "TCrownToothToolStepWidget.h"

#include "StepPanelButtons.h"
#include "StepPanelKit.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

TCrownToothToolStepWidget::TCrownToothToolStepWidget(xReconstruction* owner, int tool, const char* objectName,
                                                     const QString& proceedCaption, ToothHandOver toTool,
                                                     ProceedAsked asked, QWidget* parent)
    : QWidget(parent), reconstruction(owner), toolId(tool), handOver(std::move(toTool)), proceedAsked(asked) {
  // The form comes first because the list and the button are used below; the two pixmaps must be
  // loaded before UpdateToothIcons first assigns them.
  BuildForm(objectName, proceedCaption);
  otherIcon = vl::cad::LoadStepListIcon("state0_icon_list.png");
  selectedIcon = vl::cad::LoadStepListIcon("state1_icon_list.png");
  if (const auto* record = dynamic_cast<const xReconstructionRecord*>(reconstruction))
    for (const auto& tooth : record->GetTeeth()) {
      // Null entries and teeth of a type other than 0 get no row, so a row number need not match
      // the position in GetTeeth.
      if (tooth && tooth->GetType() == 0) vl::cad::AddToothItem(*lstTeethList, *tooth);
    }
  // The selection signal is not connected yet, so the first icons are set by a direct call.
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { UpdateToothIcons(); });
  // The panel is rebuilt for every step, so an answer asked once holds for its life.
  if (proceedAsked == ProceedAsked::OnceAtBuild) UpdateProceedButton();
  vl::cad::ConnectBranchButton(this, btnProceedWithCrownAndbridge, 1);
}

TCrownToothToolStepWidget::~TCrownToothToolStepWidget() = default;

void TCrownToothToolStepWidget::BuildForm(const char* objectName, const QString& proceedCaption) {
  setObjectName(QString::fromLatin1(objectName));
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
  btnProceedWithCrownAndbridge->setText(proceedCaption);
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

void TCrownToothToolStepWidget::UpdateProceedButton() {
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
  // A reconstruction of another family fails the cast and hides the button.
  btnProceedWithCrownAndbridge->setVisible(crownBridge && crownBridge->CanProceedWithCrownAndBridge());
}

void TCrownToothToolStepWidget::resizeEvent(QResizeEvent* event) {
  vl::cad::FitCaption(btnProceedWithCrownAndbridge, event->size().width());
  QWidget::resizeEvent(event);
}

void TCrownToothToolStepWidget::showEvent(QShowEvent* /*event*/) {
  if (proceedAsked == ProceedAsked::AtEveryShow) UpdateProceedButton();
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  // The bag lives on the stack and is gone when this handler returns, so it serves only for the
  // duration of the SetTool call.
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(reconstruction));
  mode->SetTool(toolId, nullptr, &bag);
}

void TCrownToothToolStepWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/, int /*oldTool*/) {}

void TCrownToothToolStepWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {}

void TCrownToothToolStepWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool, int /*oldTool*/) {
  // Switches to other tools are reported here too; they must not move the selection, and neither
  // may a switch made while the panel is hidden.
  if (!isVisible() || tool != toolId) return;
  // Selecting a row that is selected already emits no itemSelectionChanged, hence the direct call,
  // which gives the tooth to the tool that has just started.
  if (vl::cad::SelectFirstRow(*lstTeethList)) UpdateToothIcons();
}

void TCrownToothToolStepWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

// Without an input mode or an active tool the icons are still set and only the hand-over is left
// out.
void TCrownToothToolStepWidget::UpdateToothIcons() {
  xInputMode* mode = GetInputMode();
  xWidget* tool = mode ? mode->GetActiveWidget() : nullptr;
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    // The active widget may belong to another tool, so the callback itself has to check the type,
    // as the abutments panel does with its dynamic cast.
    if (item->isSelected() && tool && handOver) handOver(tool, tooth);
  }
}
