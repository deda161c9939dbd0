#include "TILProvisionalMarginWidget.h"

#include "MarginPanelKit.h"
#include "StepPanelButtons.h"
#include "StepPanelKit.h"
#include "StepTeethList.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xInputMode.h"
#include "xReconstruction.h"
#include "xToothInfo.h"

#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* kContext = "ILProvisionalMarginWidget";

xILProvisionalMarginLinesWidget* RunningMarginTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xILProvisionalMarginLinesWidget*>(mode->GetActiveWidget()) : nullptr;
}

// The tool's finished callback: it names its panel, so that the panel takes back only its own,
// and it reaches no panel once that is gone.  The next row waits for the event loop: the report
// comes inside the fit circle's own input handling, and the row change replaces that tool.
struct NextToothCallback {
  QPointer<TILProvisionalMarginWidget> panel;
  void operator()() const {
    if (!panel) return;
    QTimer::singleShot(0, panel.data(), [next = panel] {
      if (next) next->SelectNextTooth();
    });
  }
};

}  // namespace

TILProvisionalMarginWidget::TILProvisionalMarginWidget(xReconstruction* reconstruction, QWidget* parent)
    : TSingleToolStepWidget({kContext, kToolId, 464, false, "activeToolWidget"}, ReconstructionBag(reconstruction),
                            nullptr, parent) {
  QFrame* body = vl::cad::MakePlainFrame(this, "frmRTBody");
  body->setLineWidth(0);
  lstTeethList = vl::cad::AddTeethList(body, vl::cad::MakePlainBox(body, "verticalLayout_3", 6));
  AddControl(body);
  vl::cad::FillMarginTeethList(*lstTeethList, reconstruction, true);
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { OnToothSelectionChanged(); });

  // The other workflows of the provisional leave from here.
  const bool provisional = reconstruction && reconstruction->GetType() == 1;
  const struct {
    const char* objectName;
    const char* text;
    int branch;
  } buttons[] = {
      {"btnProceedToSpacerCreation", QT_TRANSLATE_NOOP("ILProvisionalMarginWidget", "Proceed To Spacer Creation"), 1},
      {"btnProceedToJigImpressionTray", QT_TRANSLATE_NOOP("ILProvisionalMarginWidget", "Proceed To Jig Impression Tray"),
       2},
      {"btnProceedToWithoutBarCreation",
       QT_TRANSLATE_NOOP("ILProvisionalMarginWidget", "Proceed To Without Bar Creation"), 3},
  };
  for (const auto& proceed : buttons) {
    TVLButton* button = vl::cad::MakeKitButton(this, proceed.objectName, Tr(proceed.text), false);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    vl::cad::ConnectBranchButton(this, button, proceed.branch);
    button->setHidden(!provisional);
    AddControlBelowTool(button);
  }
}

TILProvisionalMarginWidget::~TILProvisionalMarginWidget() {
  // The tool outlives the panel: it must not call back into it.
  if (xILProvisionalMarginLinesWidget* tool = RunningMarginTool())
    if (const auto* callback = tool->onEditFinished.target<NextToothCallback>(); callback && callback->panel == this)
      tool->onEditFinished = nullptr;
}

void TILProvisionalMarginWidget::showEvent(QShowEvent* event) {
  vl::cad::FitListToRows(*lstTeethList);
  TSingleToolStepWidget::showEvent(event);
}

void TILProvisionalMarginWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/, int /*oldTool*/) {}

void TILProvisionalMarginWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  UpdateToothIcons();
}

void TILProvisionalMarginWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  if (!isVisible()) return;
  // A fresh tool edits nothing yet: when row 0 is current already no selection change starts it.
  if (vl::cad::SelectFirstRow(*lstTeethList)) OnToothSelectionChanged();
}

void TILProvisionalMarginWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {
  if (isVisible()) UpdateToothIcons();
}

xToothInfo* TILProvisionalMarginWidget::GetCurrentTooth() const {
  return vl::cad::ToothOfItem(lstTeethList->currentItem());
}

void TILProvisionalMarginWidget::OnToothSelectionChanged() {
  if (!GetCurrentTooth()) return;
  if (xILProvisionalMarginLinesWidget* tool = RunningMarginTool()) tool->SetEditedObject(nullptr);
  ToggleMarginLineEditing();
}

void TILProvisionalMarginWidget::ToggleMarginLineEditing() {
  xILProvisionalMarginLinesWidget* tool = RunningMarginTool();
  if (!tool) {
    UpdateToothIcons();
    return;
  }
  if (tool->IsEditing()) {
    tool->SetEditedObject(nullptr);
  } else {
    xToothInfo* tooth = GetCurrentTooth();
    if (!tooth) return;
    // The tool fits a crown's line 0 on the model of its jaw; a pontic gets nothing.
    tool->SelectTooth(tooth);
  }
  tool->onEditFinished = NextToothCallback{this};
  UpdateToothIcons();
}

void TILProvisionalMarginWidget::SelectNextTooth() {
  const int rows = lstTeethList->count();
  if (rows < 2) return;
  lstTeethList->setCurrentRow((lstTeethList->currentRow() + 1) % rows);
}

void TILProvisionalMarginWidget::UpdateToothIcons() {
  vl::cad::UpdateToothStateIcons(*lstTeethList, icons, [](const xToothInfo& tooth) { return tooth.HasMarginMesh(0); });
}
