#include "TCrownBridgeMarginWidget.h"

#include "MarginPanelKit.h"
#include "StepPanelButtons.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMarginLinesWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kContext = "CrownBridgeMarginWidget";

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

TVLButton* MakeButton(QWidget* parent, const char* name, const char* text, bool checkable) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Tr(text));
  button->setCheckable(checkable);
  return button;
}

}  // namespace

TCrownBridgeMarginWidget::TCrownBridgeMarginWidget(xReconstruction* owner, int line, bool filter, QWidget* parent)
    : QWidget(parent), reconstruction(owner), marginLineIdx(line), ponticFilter(filter) {
  BuildForm();
  FillTeethList();
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { OnToothSelectionChanged(); });
  if (ponticFilter) {
    rbCrown->hide();
    rbPontic->hide();
  }
  connect(rbCrown, &QAbstractButton::pressed, this, [this] { SetToothType(0); });
  connect(rbPontic, &QAbstractButton::pressed, this, [this] { SetToothType(1); });
  connect(btnAddEditMarginLine, &QAbstractButton::clicked, this, [this] { ToggleMarginLineEditing(); });
  connect(btnDeleteMarginLine, &QAbstractButton::clicked, this, [this] { DeleteMarginLine(); });
  // The reconstruction's alternative branch.
  vl::cad::ConnectBranchButton(this, btnSkip, 1);
}

TCrownBridgeMarginWidget::~TCrownBridgeMarginWidget() {
  // The tool outlives the panel: it must not call back into it.
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool())
    if (const auto* callback = tool->onEditorDone.target<EditorDoneCallback>(); callback && callback->panel == this)
      tool->onEditorDone = nullptr;
}

void TCrownBridgeMarginWidget::BuildForm() {
  QVBoxLayout* layout = vl::cad::BeginMarginPanelForm(this, kContext);

  QFrame* body = vl::cad::MakePlainFrame(this, "frmRTBody");
  QVBoxLayout* bodyBox = vl::cad::MakePlainBox(body, "verticalLayout_2", 6);
  btnSkip = MakeButton(body, "btnSkip", QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Skip"), true);
  bodyBox->addWidget(btnSkip);
  lstTeethList = vl::cad::AddTeethList(body, bodyBox);
  layout->addWidget(body);

  const vl::cad::ActiveToothArea area = vl::cad::AddActiveToothArea(
      this, layout, {"verticalLayout_3", "verticalLayout_4", "verticalLayout_5"},
      Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Active Tooth")),
      Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Crown")), Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Pontic")));
  lblATTitle = area.title;
  rbCrown = area.crown;
  rbPontic = area.pontic;
  btnAddEditMarginLine = MakeButton(area.items, "btnAddEditMarginLine",
                                    QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Add Margin Line"), true);
  btnDeleteMarginLine = MakeButton(area.items, "btnDeleteMarginLine",
                                   QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Delete Margin Line"), false);
  // One above the other: side by side the 300-pixel panel cuts both captions.
  area.grid->addWidget(btnAddEditMarginLine, 0, 0);
  area.grid->addWidget(btnDeleteMarginLine, 1, 0);
  activeToolWidget = vl::cad::AddActiveToolArea(this, layout);
}

void TCrownBridgeMarginWidget::FillTeethList() {
  vl::cad::FillMarginTeethList(*lstTeethList, reconstruction, !ponticFilter);
}

void TCrownBridgeMarginWidget::showEvent(QShowEvent* /*event*/) {
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
  btnSkip->setVisible(crownBridge && crownBridge->CanSkipStep());
  vl::cad::StartMarginTool(reconstruction, marginLineIdx);
}

void TCrownBridgeMarginWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/, int /*oldTool*/) {}

void TCrownBridgeMarginWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  UpdateToothIcons();
}

void TCrownBridgeMarginWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  if (!isVisible() || lstTeethList->count() == 0) return;
  // A fresh tool edits nothing yet: when row 0 is current already, no selection change would
  // start its editor.
  const bool currentAlready = lstTeethList->currentRow() == 0 && lstTeethList->item(0)->isSelected();
  lstTeethList->setCurrentRow(0);
  if (currentAlready) OnToothSelectionChanged();
}

void TCrownBridgeMarginWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {
  if (!isVisible()) return;
  UpdateToothIcons();
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) btnAddEditMarginLine->setChecked(tool->IsEditing());
}

void TCrownBridgeMarginWidget::EndEditing() {
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) tool->SetEditedObject(nullptr);
}

xToothInfo* TCrownBridgeMarginWidget::GetCurrentTooth() const {
  return vl::cad::ToothOfItem(lstTeethList->currentItem());
}

void TCrownBridgeMarginWidget::OnToothSelectionChanged() {
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  EndEditing();
  lblATTitle->setText(QStringLiteral("Tooth ") + tooth->GetFDIName());
  CheckTypeButtons(tooth->GetType());
  UpdateMarginLineButtons();
  ToggleMarginLineEditing();
}

void TCrownBridgeMarginWidget::CheckTypeButtons(int type) { vl::cad::CheckToothTypeButtons(rbCrown, rbPontic, type); }

void TCrownBridgeMarginWidget::ToggleMarginLineEditing() {
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) {
    if (tool->IsEditing()) {
      tool->SetEditedObject(nullptr);
    } else {
      xToothInfo* tooth = GetCurrentTooth();
      if (!tooth) return;
      auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
      if (tooth->GetType() == 0 && marginLineIdx >= 0 && crownBridge) {
        // Without a scan to detect on there is nothing to edit, and no empty line is added.
        xMarginPathTracer* detection = crownBridge->GetMarginLineDetection();
        // The detection may have run behind a modal dialog: the tool may be gone by now.
        if (detection && vl::cad::ActiveMarginTool() == tool) {
          xObject bag;
          bag.SetProperty("MarginLine", vl::cad::AddressParam(tooth->GetMarginLine(marginLineIdx)));
          bag.SetProperty("MarginLineDetection", vl::cad::AddressParam(detection));
          if (xMeshLabel* intersection = crownBridge->GetIntersectionLabel(tooth))
            bag.SetProperty("IntersectionLabel", vl::cad::AddressParam(intersection));
          tool->onEditorDone = EditorDoneCallback{this};
          tool->SetEditedObject(&bag);
        }
      }
    }
  }
  UpdateToothIcons();
  UpdateMarginLineButtons();
  // A click toggles the button by itself; it stays the mirror of the tool's editing.
  const xMarginLinesWidget* after = vl::cad::ActiveMarginTool();
  btnAddEditMarginLine->setChecked(after && after->IsEditing());
}

void TCrownBridgeMarginWidget::OnEditorDone() {
  // "Cancel" leaves the line unfinished: the user stays on the tooth.
  const xToothInfo* tooth = GetCurrentTooth();
  if (tooth && tooth->HasDrawnMarginMesh(marginLineIdx)) SelectNextToothToDraw();
}

void TCrownBridgeMarginWidget::SelectNextToothToDraw() {
  const int rows = lstTeethList->count();
  const int current = lstTeethList->currentRow();
  if (current < 0) return;
  for (int k = 1; k < rows; ++k) {
    const int row = (current + k) % rows;
    const xToothInfo* tooth = vl::cad::ToothOfItem(lstTeethList->item(row));
    if (tooth && tooth->GetType() == 0 && !tooth->HasDrawnMarginMesh(marginLineIdx)) {
      // The selection change starts the editing of its line.
      lstTeethList->setCurrentRow(row);
      return;
    }
  }
}

void TCrownBridgeMarginWidget::DeleteMarginLine() {
  ChangeCurrentTooth([this](xToothInfo& tooth) { tooth.RemoveMarginLine(marginLineIdx); });
}

void TCrownBridgeMarginWidget::SetToothType(int type) {
  // Editing is not restarted: the user starts it with "Add Margin Line".
  ChangeCurrentTooth([type](xToothInfo& tooth) { tooth.SetType(type); });
  // The change runs on the press and reshapes the panel, so the release may miss the button and
  // Qt never checks it: the buttons are set from the tooth.
  if (const xToothInfo* tooth = GetCurrentTooth()) CheckTypeButtons(tooth->GetType());
}

void TCrownBridgeMarginWidget::ChangeCurrentTooth(const std::function<void(xToothInfo&)>& change) {
  EndEditing();
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  change(*tooth);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  UpdateToothIcons();
  UpdateMarginLineButtons();
}

void TCrownBridgeMarginWidget::UpdateToothIcons() {
  // Done means drawn on this panel: an implant site's registered marker is no line.
  vl::cad::UpdateToothStateIcons(*lstTeethList, icons,
                                 [this](const xToothInfo& tooth) { return tooth.HasDrawnMarginMesh(marginLineIdx); });
}

void TCrownBridgeMarginWidget::UpdateMarginLineButtons() {
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  const bool hasLine = marginLineIdx >= 0 && marginLineIdx < tooth->GetMarginLineCount();
  btnDeleteMarginLine->setEnabled(hasLine);
  if (tooth->GetType() == 1) {
    btnAddEditMarginLine->hide();
    btnDeleteMarginLine->hide();
  } else if (tooth->GetType() == 0) {
    btnAddEditMarginLine->setText(hasLine ? Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Edit Margin Line"))
                                          : Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Add Margin Line")));
    btnDeleteMarginLine->setText(Tr(QT_TRANSLATE_NOOP("CrownBridgeMarginWidget", "Delete Margin Line")));
    btnAddEditMarginLine->show();
    btnDeleteMarginLine->show();
  }
}
