/*
 * Stacks a step panel's parts in one column, with the active-tool panel as the anchor and a
 * stretch at the bottom, and starts the step's tool when the panel is shown. The Add functions
 * compute their insert position from that anchor or from the end of the column, so they need the
 * finished constructor. They also fill wideButtons and grids, which resizeEvent walks to refit
 * captions to each new width.
 */
#include "TSingleToolStepWidget.h"

#include "IxPerToothTool.h"
#include "TActiveToolWidget.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xWidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <memory>

// The context member keeps the pointer form.objectName, not a copy, and Tr reads it later, so the
// name must outlive the panel, as a string literal does.
TSingleToolStepWidget::TSingleToolStepWidget(const Form& form, Properties bag, xReconstruction* teeth, QWidget* parent)
    : QWidget(parent), toolId(form.toolId), properties(std::move(bag)), teethOf(teeth), context(form.objectName) {
  setObjectName(QString::fromLatin1(form.objectName));
  resize(300, form.height);
  setMaximumSize(300, QWIDGETSIZE_MAX);
  setWindowTitle(QStringLiteral("Form"));
  if (form.maximumHeight) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // setSizePolicy replaces the whole policy, so the height-for-width flag is carried over from
    // the old one.
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
  }
  layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(6);
  layout->setContentsMargins(0, 0, 0, 0);
  activeTool = new TActiveToolWidget(this);
  activeTool->setObjectName(QString::fromLatin1(form.activeToolName));
  layout->addWidget(activeTool);
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

TSingleToolStepWidget::~TSingleToolStepWidget() = default;

TSingleToolStepWidget::Properties TSingleToolStepWidget::ReconstructionBag(const void* reconstruction) {
  return {{"Reconstruction", vl::cad::AddressParam(reconstruction)}};
}

void TSingleToolStepWidget::AddControl(QWidget* control) {
  // Inserting at the tool panel's index pushes that panel down, which keeps call order: the first
  // control takes index 0, the second index 1.
  layout->insertWidget(layout->indexOf(activeTool), control);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) wideButtons.push_back(button);
}

void TSingleToolStepWidget::AddButtonGrid(QGridLayout* grid, std::vector<vl::cad::GridCell> cells, int columns) {
  grids.push_back({grid, std::move(cells), columns});
  // No width has been handed out yet, so the first placement assumes the widest panel, 300 unless
  // a subclass changed the maximum.
  vl::cad::PlaceButtons(grids.back(), maximumWidth());
  AddControlLayout(grid);
}

void TSingleToolStepWidget::resizeEvent(QResizeEvent* event) {
  const int width = event->size().width();
  for (QAbstractButton* button : wideButtons) vl::cad::FitCaption(button, width);
  for (const vl::cad::ButtonGrid& grid : grids)
    if (!vl::cad::PlaceButtons(grid, width))
      for (const vl::cad::GridCell& cell : grid.cells) vl::cad::FitCaption(cell.button, width);
  QWidget::resizeEvent(event);
}

void TSingleToolStepWidget::AddControlLayout(QLayout* controls) {
  layout->insertLayout(layout->indexOf(activeTool), controls);
}

void TSingleToolStepWidget::AddControlLayoutBelowTool(QLayout* controls) {
  // Unlike AddControlBelowTool, a later layout lands directly under the tool panel, above those
  // added earlier.
  layout->insertLayout(layout->indexOf(activeTool) + 1, controls);
}

void TSingleToolStepWidget::AddControlBelowTool(QWidget* control) {
  // The stretch is the layout's last item.
  layout->insertWidget(layout->count() - 1, control);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) wideButtons.push_back(button);
}

QString TSingleToolStepWidget::Tr(const char* text) const { return QCoreApplication::translate(context, text); }

void TSingleToolStepWidget::showEvent(QShowEvent* /*event*/) {
  xInputMode* mode = GetInputMode();
  if (!mode || toolId == 0) return;
  // Must be read before SetTool. For tool 74, 0 before and 74 after means a fresh start, while 74
  // before, or 0 after a refusal, leaves the tooth alone.
  const int before = mode->GetToolId();
  {
    auto bag = std::make_unique<xObject>();
    for (const auto& [name, value] : properties) bag->SetProperty(name, value);
    mode->SetTool(toolId, nullptr, bag.get());
  }
  // Only a tool this show started gets the first tooth: a running one keeps the tooth it is on.
  if (before == toolId || mode->GetToolId() != toolId) return;
  auto* record = dynamic_cast<xReconstructionRecord*>(teethOf);
  if (auto* perTooth = dynamic_cast<IxPerToothTool*>(mode->GetActiveWidget());
      perTooth && record && !record->GetTeeth().empty())
    perTooth->SelectTooth(record->GetTeeth().front().get());
}
