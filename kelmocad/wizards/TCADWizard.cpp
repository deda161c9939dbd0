#include "TCADWizard.h"

#include "HeldStepMessages.h"
#include "TFinishedWorkWidget.h"
#include "TObjectsTreeListWidget.h"
#include "TSelectTeethWidget.h"
#include "TTreeListWidget.h"
#include "WorkflowProtocol.h"
#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xKelmoCAD.h"
#include "xReconstruction.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The step panel's scroll area asks for the panel's whole height, so that it scrolls only where
// the side column has less to give, and asks again whenever the panel's controls change.  A panel
// with wrapped text is as tall as it wraps at the column's width (its plain hint assumes a wider
// line, and the text and its buttons would be squeezed into a scroll box); the height is asked
// again when the width changes.
class StepPanelScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QWidget* panel = widget();
    if (!panel) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    QSize hint = panel->sizeHint();
    const int width = viewport()->width();
    if (panel->hasHeightForWidth() && width > 0) hint.setHeight(std::max(hint.height(), panel->heightForWidth(width)));
    return hint + QSize(frame, frame);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
  }
};

// The step panel's right margin, and the width of its scroll bar, which stands in that margin.
constexpr int kStepPanelMargin = 10;
constexpr int kStepPanelBarWidth = 6;

constexpr int kProjectSetupPage = 35;
constexpr int kReconstructionSetupPage = 37;

// While a workflow page is up the objects tree offers no removal and opens only the selected
// reconstructions' headings.
void SetTreeForWorkflow(bool workflow) {
  TObjectsTreeListWidget* panel = xKelmoCAD::Instance().GetObjectsTreePanel();
  TTreeListWidget* tree = panel ? panel->GetTreeList() : nullptr;
  if (!tree) return;
  tree->SetRemoveAllowed(!workflow);
  tree->SetExpandActiveOnly(workflow);
}

}  // namespace

TCADWizard::TCADWizard(QWidget* parent, int code, const char* className, const char* title, bool activeToolPanel)
    : TToolWidget(parent, 0, className, title, activeToolPanel), pageCode(code) {}

TCADWizard::~TCADWizard() {
  StopListening();
  delete stepPanel;
}

void TCADWizard::OnCADModulStart() {
  xDocumentState* state = GetDocumentState();
  if (xKelmoCAD::Instance().IsCreated() && state && !listening) {
    state->xReconstructionsChangeEventSource::AddListener(this);
    listening = true;
  }
  TToolWidget::OnCADModulStart();
}

void TCADWizard::OnCADModulEnd() {
  StopListening();
  TToolWidget::OnCADModulEnd();
}

void TCADWizard::StopListening() {
  xDocumentState* state = GetDocumentState();
  if (listening && state) state->xReconstructionsChangeEventSource::RemoveListener(this);
  listening = false;
}

void TCADWizard::OnReconstructionsChanged(IxReconstructionsChangeEvent* /*sender*/) {
  if (!stepPanel) return;
  xDocument* document = GetDocument();
  const auto held = [this](const std::unique_ptr<xReconstruction>& r) { return r.get() == panelReconstruction; };
  if (document && std::any_of(document->GetReconstructions().begin(), document->GetReconstructions().end(), held))
    return;
  RemoveStepPanel();
}

QString TCADWizard::ChildHeading(const xReconstruction* child) const {
  if (!child) return GetTitle();
  const std::map<int, QString>& names = GetReconstructionKindNames();
  const auto name = names.find(child->GetKind());
  return name != names.end() && !name->second.isEmpty() ? name->second : GetTitle();
}

QLabel* TCADWizard::GetStepTitleLabel() const {
  QWidget* top = window();
  return top ? top->findChild<QLabel*>(QStringLiteral("vlInfoTitle")) : nullptr;
}

void TCADWizard::AddStepPanelFrame() {
  auto* box = qobject_cast<QBoxLayout*>(layout());
  if (!box || itemsLayout) return;
  auto* items = new QFrame(this);
  items->setObjectName(QStringLiteral("frmItems"));
  items->setFrameShape(QFrame::NoFrame);
  items->setFrameShadow(QFrame::Plain);
  items->setLineWidth(0);
  itemsLayout = new QVBoxLayout(items);
  itemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  itemsLayout->setSpacing(10);
  // No margin under the controls: the wizard's own margin ends the column, and ten more pixels
  // were enough to push the tallest pages (the teeth placement with its tool's groups) into a
  // scroll bar that cut the top button.
  itemsLayout->setContentsMargins(0, 0, kStepPanelMargin, 0);
  // A step panel taller than the side column (a tool's controls under the step's own) scrolls
  // instead of squeezing its rows and buttons until their captions are cut.
  auto* scroll = new StepPanelScroll(this);
  scroll->setObjectName(QStringLiteral("scrItems"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  items->setAutoFillBackground(false);
  // As wide as the column, never wider: the panels fit their captions to the width they get.
  items->setMinimumWidth(1);
  scroll->setWidget(items);
  // A slim bar that takes the panel's right margin when it shows: the panel keeps its width
  // beside it, so the buttons keep their captions whole (a full-width bar cut them at both ends).
  QScrollBar* bar = scroll->verticalScrollBar();
  bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: %1px; background: rgb(40, 40, 40); }"
                                    "QScrollBar::handle:vertical { background: rgb(140, 140, 140); min-height: 20px; }"
                                    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }")
                         .arg(kStepPanelBarWidth));
  QVBoxLayout* panelLayout = itemsLayout;
  connect(bar, &QScrollBar::rangeChanged, items, [panelLayout](int minimum, int maximum) {
    panelLayout->setContentsMargins(0, 0, maximum > minimum ? kStepPanelMargin - kStepPanelBarWidth : kStepPanelMargin, 0);
  });
  // Under the title, above the stretch that keeps the controls at the top.
  box->insertWidget(box->count() - 1, scroll);
}

void TCADWizard::AddTeethChart() {
  auto* box = qobject_cast<QBoxLayout*>(layout());
  auto* scroll = findChild<QScrollArea*>(QStringLiteral("scrItems"), Qt::FindDirectChildrenOnly);
  if (!box || !scroll || findChild<TSelectTeethWidget*>(QStringLiteral("teethLandmarkWidget"))) return;
  auto* chart = new TSelectTeethWidget(this);
  chart->setObjectName(QStringLiteral("teethLandmarkWidget"));
  // As tall as its rows, whatever the column leaves: the step panel under it scrolls instead.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(chart->sizePolicy().hasHeightForWidth());
  chart->setSizePolicy(policy);
  chart->setMinimumSize(0, 0);
  chart->setEnabled(false);
  box->insertWidget(box->indexOf(scroll), chart);
}

int TCADWizard::ExitPage() const { return kProjectSetupPage; }

bool TCADWizard::Start(int& page) {
  page = kReconstructionSetupPage;
  xReconstruction* reconstruction = FindReconstruction();
  if (!reconstruction) return false;
  reconstruction->OnWizardStart();
  page = pageCode;
  StepChanged();
  return true;
}

bool TCADWizard::Back(int& page) {
  xReconstruction* reconstruction = FindReconstruction();
  if (!reconstruction) return false;
  // Before the first step lies the project set-up, not the reconstruction set-up.
  if (!vl::cad::WorkflowBack(*reconstruction)) {
    page = ExitPage();
    return true;
  }
  page = pageCode;
  StepChanged();
  return true;
}

bool TCADWizard::Next(int& page, int branch) {
  xReconstruction* reconstruction = FindReconstruction();
  if (!reconstruction) return false;
  vl::cad::HeldStepMessages messages;
  switch (vl::cad::WorkflowNext(*reconstruction, branch, this, ErrorTitle())) {
    case vl::cad::WorkflowMove::Finished:
      page = ExitPage();
      return true;
    case vl::cad::WorkflowMove::Stayed:
      return false;
    case vl::cad::WorkflowMove::Moved:
      break;
  }
  // A final step that has no page of its own only marks the work as done: an empty page there
  // would leave the user to press Next once more for nothing, so the work finishes at once.
  if (reconstruction->IsFinalStepFor(0) && !HasStepPage(*reconstruction)) {
    reconstruction->OnWizardFinish();
    page = ExitPage();
    messages.Release();
    return true;
  }
  page = pageCode;
  StepChanged();
  messages.Release();
  return true;
}

bool TCADWizard::HasStepPage(xReconstruction& reconstruction) {
  QString title;
  QWidget* panel = nullptr;
  BuildStep(reconstruction, title, panel);
  const bool page = panel != nullptr || !title.isEmpty();
  delete panel;
  return page;
}

void TCADWizard::StepChanged() {
  // The main window switches pages only when the page changes: a shown page follows the step
  // itself, as a hide and show would.
  if (isVisible()) ShowStepPanel();
}

void TCADWizard::RemoveStepPanel() {
  if (!stepPanel) return;
  if (itemsLayout) itemsLayout->removeWidget(stepPanel);
  delete stepPanel;
  stepPanel = nullptr;
  panelReconstruction = nullptr;
}

void TCADWizard::ShowStepPanel() {
  RemoveStepPanel();
  stepBuilt = false;
  xReconstruction* reconstruction = FindReconstruction();
  QLabel* heading = GetTitleLabel();
  if (heading) heading->setText(reconstruction ? PageHeading(*reconstruction) : GetTitle());
  if (!reconstruction || !itemsLayout) {
    stepTitle = PageTitle();
    stepBuilt = !stepTitle.isEmpty();
    ShowStepTitle();
    return;
  }
  reconstruction->Refresh();
  QString title;
  BuildStep(*reconstruction, title, stepPanel);
  // A final step without a page of its own is met only in a project saved after its work was
  // finished (Next onto it finishes at once): the page says the work is done and offers the way
  // out, rather than standing empty.
  if (!stepPanel && title.isEmpty() && reconstruction->IsFinalStepFor(0)) {
    title = TFinishedWorkWidget::Title();
    stepPanel = new TFinishedWorkWidget;
  }
  stepTitle = title;
  stepBuilt = true;
  ShowStepTitle();
  if (!stepPanel) return;
  panelReconstruction = reconstruction;
  itemsLayout->addWidget(stepPanel);
  // Shown now, not when the layout gets round to it: its show starts the step's tool.
  if (isVisible()) stepPanel->show();
}

void TCADWizard::ShowStepTitle() {
  if (QLabel* label = GetStepTitleLabel(); label && stepBuilt) label->setText(stepTitle);
}

void TCADWizard::showEvent(QShowEvent* /*event*/) {
  if (itemsLayout) SetTreeForWorkflow(true);
  ShowStepPanel();
}

void TCADWizard::hideEvent(QHideEvent* /*event*/) {
  if (itemsLayout) SetTreeForWorkflow(false);
  RemoveStepPanel();
}
