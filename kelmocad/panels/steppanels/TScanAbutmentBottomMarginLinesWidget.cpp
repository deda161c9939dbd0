#include "TScanAbutmentBottomMarginLinesWidget.h"

#include "MarginPanelKit.h"
#include "StepPanelKit.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr const char* kContext = "ScanAbutmentBottomMarginLinesWidget";

// The running tool when it is the bottom-margin tool, else null.
xScanAbutmentBottomMarginLinesWidget* ActiveBottomMarginTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xScanAbutmentBottomMarginLinesWidget*>(mode->GetActiveWidget()) : nullptr;
}

}  // namespace

TScanAbutmentBottomMarginLinesWidget::TScanAbutmentBottomMarginLinesWidget(xReconstruction* owner, QWidget* parent)
    : QWidget(parent), reconstruction(owner) {
  BuildForm();
  otherIcon = vl::cad::LoadStepListIcon("state0_icon_list.png");
  selectedIcon = vl::cad::LoadStepListIcon("state1_icon_list.png");
  vl::cad::FillMarginTeethList(*lstTeethList, reconstruction, false);
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { UpdateToothIcons(); });
  connect(btnApplyToAll, &QAbstractButton::clicked, this, [this] { ApplyToAll(); });
}

TScanAbutmentBottomMarginLinesWidget::~TScanAbutmentBottomMarginLinesWidget() = default;

void TScanAbutmentBottomMarginLinesWidget::BuildForm() {
  QVBoxLayout* layout = vl::cad::BeginMarginPanelForm(this, kContext);
  layout->setSpacing(6);
  lstTeethList = vl::cad::AddTeethList(this, layout);
  activeToolWidget = new TActiveToolWidget(this);
  activeToolWidget->setObjectName(QStringLiteral("activeToolWidget"));
  layout->addWidget(activeToolWidget);
  auto* applyBox = new QVBoxLayout();
  applyBox->setObjectName(QStringLiteral("verticalLayout_2"));
  const QMargins margins = applyBox->contentsMargins();
  applyBox->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
  btnApplyToAll = vl::cad::MakeKitButton(
      this, "btnApplyToAll",
      QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("ScanAbutmentBottomMarginLinesWidget", "Apply To All Teeth")),
      false);
  btnApplyToAll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  applyBox->addWidget(btnApplyToAll);
  layout->addLayout(applyBox);
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TScanAbutmentBottomMarginLinesWidget::resizeEvent(QResizeEvent* event) {
  // A longer translation or a narrow side panel must not cut the caption.
  vl::cad::FitCaption(btnApplyToAll, event->size().width());
  QWidget::resizeEvent(event);
}

void TScanAbutmentBottomMarginLinesWidget::showEvent(QShowEvent* /*event*/) {
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(reconstruction));
  bag.SetProperty("MarginLineIdx", -1);
  mode->SetTool(kToolId, nullptr, &bag);
}

void TScanAbutmentBottomMarginLinesWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/,
                                                          int /*oldTool*/) {}

void TScanAbutmentBottomMarginLinesWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/,
                                                         int /*oldTool*/) {}

void TScanAbutmentBottomMarginLinesWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int tool,
                                                                int /*oldTool*/) {
  if (!isVisible() || tool != kToolId) return;
  // A fresh tool has no active tooth yet: when row 0 is current already no selection change
  // hands it over.
  if (vl::cad::SelectFirstRow(*lstTeethList)) UpdateToothIcons();
}

void TScanAbutmentBottomMarginLinesWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {}

void TScanAbutmentBottomMarginLinesWidget::UpdateToothIcons() {
  xScanAbutmentBottomMarginLinesWidget* tool = ActiveBottomMarginTool();
  for (int row = 0; row < lstTeethList->count(); ++row) {
    QListWidgetItem* item = lstTeethList->item(row);
    xToothInfo* tooth = vl::cad::ToothOfItem(item);
    if (!tooth) continue;
    item->setIcon(item->isSelected() ? selectedIcon : otherIcon);
    if (item->isSelected() && tool) tool->SetActiveTooth(tooth);
  }
}

std::vector<xToothInfo*> TScanAbutmentBottomMarginLinesWidget::ListedTeeth() const {
  std::vector<xToothInfo*> teeth;
  for (int row = 0; row < lstTeethList->count(); ++row)
    if (xToothInfo* tooth = vl::cad::ToothOfItem(lstTeethList->item(row))) teeth.push_back(tooth);
  return teeth;
}

void TScanAbutmentBottomMarginLinesWidget::ApplyToAll() {
  if (xScanAbutmentBottomMarginLinesWidget* tool = ActiveBottomMarginTool()) tool->ApplyToAll(ListedTeeth());
}
