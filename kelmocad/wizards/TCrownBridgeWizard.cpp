#include "TCrownBridgeWizard.h"

#include "CrownBridgeStepLists.h"
#include "StepTools.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xOverpressReconstruction.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TCrownBridgeWizard", text); }

}  // namespace

TCrownBridgeWizard::TCrownBridgeWizard(QWidget* parent)
    : TCADWizard(parent, 38, "TCrownBridgeWizard", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & Bridge"), false) {
  AddStepPanelFrame();
  notch = new QPushButton(Tr(QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Abutment Notch")), this);
  notch->setObjectName(QStringLiteral("btnAbutmentNotch"));
  notch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  notch->hide();
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->count() - 1, notch);
  connect(notch, &QPushButton::clicked, this, [] {
    if (xCrownBridgeReconstruction* reconstruction = GetReconstruction()) vl::cad::StartAbutmentNotchTool(*reconstruction);
  });
}

xCrownBridgeReconstruction* TCrownBridgeWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCrownBridgeReconstruction*>(document->GetActiveReconstructionOfKind(0)) : nullptr;
}

xReconstruction* TCrownBridgeWizard::FindReconstruction() const { return GetReconstruction(); }

QString TCrownBridgeWizard::ErrorTitle() const { return Tr(QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & bridge error")); }

void TCrownBridgeWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto& crownBridge = static_cast<xCrownBridgeReconstruction&>(reconstruction);
  if (crownBridge.Overpress)
    vl::cad::BuildOverpressStep(*crownBridge.Overpress, title, panel);
  else
    vl::cad::BuildCrownBridgeStep(crownBridge, title, panel);
  notch->setVisible(vl::cad::IsAbutmentNotchStep(crownBridge, 0, crownBridge.GetWizardStep()));
}

void TCrownBridgeWizard::showEvent(QShowEvent* event) {
  notch->hide();
  TCADWizard::showEvent(event);
}
