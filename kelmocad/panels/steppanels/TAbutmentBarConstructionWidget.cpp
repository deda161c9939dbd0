/*
 * Switches one embedded panel between two editing modes. The checked id of the button group is the
 * sole record of the mode, and RebuildModePanel reads it to collect the other part's
 * representations, pass them to the input mode and replace the embedded panel. Showing this panel
 * and releasing a mode button both lead there, and hiding it cuts the button connection.
 */
#include "TAbutmentBarConstructionWidget.h"

#include "StepPanelKit.h"
#include "TBarConstructionWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TVLButton.h"
#include "x3DMeshRepresentation.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCADRuntime.h"
#include "xInputMode.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr const char* kContext = "AbutmentBarConstructionWidget";
// Ids of the buttons in the group. RebuildModePanel tests for 0 alone, so any other checked id
// builds the abutment panel.
constexpr int kBarMode = 0;
constexpr int kAbutmentMode = 1;

// The representations handed to the input mode, which keeps them for its next tool.
void HandOver(std::vector<std::unique_ptr<x3DMeshRepresentation>> shown) {
  xInputMode* mode = GetInputMode();
  // Without an input mode nobody takes the representations, and they are freed with the argument.
  if (!mode) return;
  xInputMode::RenderObjects objects;
  objects.reserve(shown.size());
  for (auto& representation : shown) objects.push_back(std::move(representation));
  mode->SetPendingToolObjects(objects);
}

}  // namespace

TAbutmentBarConstructionWidget::TAbutmentBarConstructionWidget(xBarCustomAbutmentReconstruction* owner, QWidget* parent)
    : QWidget(parent), reconstruction(owner), group(std::make_unique<QButtonGroup>()) {
  setObjectName(QString::fromLatin1(kContext));
  resize(300, 32);
  setMaximumSize(300, QWIDGETSIZE_MAX);
  setWindowTitle(QStringLiteral("Form"));
  frmItemsLayout = new QVBoxLayout(this);
  frmItemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  frmItemsLayout->setSpacing(6);
  frmItemsLayout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("frmActiveMode"));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Raised);
  frame->setProperty("bottomBorder", true);
  auto* buttons = new QHBoxLayout(frame);
  buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
  buttons->setContentsMargins(0, 0, 0, 10);
  btnBar = vl::cad::MakeKitButton(frame, "btnBar", QCoreApplication::translate("AbutmentBarConstructionWidget", "Bar"),
                                  true);
  btnAbutment = vl::cad::MakeKitButton(frame, "btnAbutment",
                                       QCoreApplication::translate("AbutmentBarConstructionWidget", "Abutment"), true);
  buttons->addWidget(btnBar);
  buttons->addWidget(btnAbutment);
  frmItemsLayout->addWidget(frame);
  group->setExclusive(true);
  group->addButton(btnBar, kBarMode);
  group->addButton(btnAbutment, kAbutmentMode);
  // Gives the group a checked id before the first show, so the first rebuild takes the bar branch.
  btnBar->setChecked(true);
}

TAbutmentBarConstructionWidget::~TAbutmentBarConstructionWidget() {
  // Deleted here, while the members still exist; left to the QWidget destructor as a child, it
  // would outlive them.
  delete modePanel;
  modePanel = nullptr;
}

void TAbutmentBarConstructionWidget::showEvent(QShowEvent* /*event*/) {
  // On a click Qt updates the checked state before it emits the release, so the rebuild already
  // sees the new mode.
  connect(group.get(), &QButtonGroup::idReleased, group.get(), [this](int) { RebuildModePanel(); },
          Qt::DirectConnection);
  RebuildModePanel();
}

void TAbutmentBarConstructionWidget::hideEvent(QHideEvent* /*event*/) {
  // The null arguments drop all connections from the group's signals. The embedded panel stays in
  // place until the next show replaces it.
  QObject::disconnect(group.get(), nullptr, nullptr, nullptr);
}

void TAbutmentBarConstructionWidget::RebuildModePanel() {
  QWidget* previous = modePanel;
  if (previous) frmItemsLayout->removeWidget(previous);
  std::vector<std::unique_ptr<x3DMeshRepresentation>> context;
  QWidget* next = nullptr;
  if (group->checkedId() == kBarMode) {
    if (reconstruction) reconstruction->GetAbutmentRepresentations(context);
    // Handed over before the new panel is shown, because showing it starts the tool that is to
    // pick the representations up.
    HandOver(std::move(context));
    next = new TBarConstructionWidget(reconstruction ? static_cast<xIBarReconstruction*>(reconstruction) : nullptr);
  } else {
    if (reconstruction) reconstruction->GetBarRepresentation(context);
    HandOver(std::move(context));
    next = new TCrownBridgeParametricAbutmentsWidget(reconstruction);
  }
  // The old panel goes before the new one is shown, so the two are not on screen together.
  delete previous;
  modePanel = next;
  // The new panel was made without a parent; adding it to the layout makes it a child of this one.
  frmItemsLayout->addWidget(modePanel);
  // A widget laid into a shown panel would show only from the event loop: its tool starts now.
  if (isVisible()) modePanel->show();
}
