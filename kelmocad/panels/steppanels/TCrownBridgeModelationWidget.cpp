#include "TCrownBridgeModelationWidget.h"

#include "StepPanelButtons.h"
#include "StepPanelKit.h"
#include "StepPanelShrinkButtons.h"
#include "StepPanelToolButtons.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xFreeformVisualObjects.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xShellReconstruction.h"
#include "xToolButtons.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

namespace {

const char* const kForm = "CrownBridgeModelationWidget";

// The kinds whose areas come from a waxup: the cuts take them as defined.
bool IsWaxupKind(int kind) {
  for (int waxup : {3, 6, 7, 9, 10, 15, 18, 19})
    if (kind == waxup) return true;
  return false;
}

// A frame of controls over a vertical layout without margins; the layout is returned.
QVBoxLayout* MakeGroupFrame(QWidget* parent, const char* frameName, const char* layoutName, QFrame*& frame) {
  frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(frameName));
  auto* box = new QVBoxLayout(frame);
  box->setObjectName(QString::fromLatin1(layoutName));
  box->setSpacing(6);
  box->setContentsMargins(0, 0, 0, 0);
  return box;
}

// The slider of one setting, its value the reconstruction's alone (never kept in the settings).
void SetUpSlider(TVLSettingsSlider* slider, const char* caption, bool decimal, int decimals, double minimum,
                 double maximum, double step) {
  slider->setDoubleMode(decimal);
  slider->SetLabelText(QCoreApplication::translate("QObject", caption));
  slider->setDecimals(decimals);
  slider->setMinimum(minimum);
  slider->setMaximum(maximum);
  slider->setSingleStep(step);
  slider->setStored(false);
}

}  // namespace

TCrownBridgeModelationWidget::TCrownBridgeModelationWidget(xReconstruction* owner, bool freeformMode, QWidget* parent)
    : TSingleToolStepWidget({kForm, 0, 565, false, "activeTool"}, {}, nullptr, parent),
      reconstruction(owner),
      crownBridge(dynamic_cast<xCrownBridgeReconstruction*>(owner)),
      shell(dynamic_cast<xShellReconstruction*>(crownBridge)),
      freeform(freeformMode),
      kind(owner ? owner->GetKind() : -1) {
  BuildForm();
  BuildToolButtons();
  shrinkButtons = vl::cad::MakeAbutmentShrinkButtons(this, owner, [this](QWidget* button) { AddControl(button); });
  SetUpSliders();
  Connect();
  frmBtnShell->hide();
  frmShell->hide();
}

TCrownBridgeModelationWidget::~TCrownBridgeModelationWidget() = default;

QAbstractButton* TCrownBridgeModelationWidget::GetConnectorsButton() const { return btnProceedWithConnectors; }
QAbstractButton* TCrownBridgeModelationWidget::GetOverpressButton() const { return btnProceedWithOverpress; }
QAbstractButton* TCrownBridgeModelationWidget::GetFinishWorkButton() const { return btnFinishWork; }

void TCrownBridgeModelationWidget::BuildForm() {
  using vl::cad::MakeHeaderFrame;
  using vl::cad::MakeKitButton;
  auto button = [this](const char* name, const char* text, bool checkable) {
    return MakeKitButton(this, name, Tr(text), checkable);
  };
  btnFinishWork = button("btnFinishWork", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Finish Work"), false);
  btnProceedWithConnectors = button("btnProceedWithConnectors",
                                    QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Connectors"), false);
  btnProceedWithAbutments = button("btnProceedWithAbutments",
                                   QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Abutments"), false);
  btnProceedWithShrink =
      button("btnProceedWithShrink", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Shrink"), false);
  btnProceedWithOverpress = button("btnProceedWithOverpress",
                                   QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Overpress"), false);
  for (QWidget* control :
       std::initializer_list<QWidget*>{btnFinishWork, btnProceedWithConnectors, btnProceedWithAbutments,
                                       btnProceedWithShrink, btnProceedWithOverpress})
    AddControl(control);

  // The merge: its header, the preservation index and the button.
  QVBoxLayout* mergeBox = MakeGroupFrame(this, "frmMerge", "intersectionsBtnLayout_2", frmMerge);
  mergeBox->addWidget(MakeHeaderFrame(frmMerge, "frmLblMerge", "intersectionsLblLayout_2", "lblMerge",
                                      Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Merge"))));
  auto* preservation = new QFormLayout;
  preservation->setObjectName(QStringLiteral("frmPreservation"));
  preservation->setContentsMargins(0, 0, 0, 0);
  sbPreservationIndex = new TVLSettingsSlider(frmMerge);
  sbPreservationIndex->setObjectName(QStringLiteral("sbPreservationIndex"));
  preservation->setWidget(0, QFormLayout::FieldRole, sbPreservationIndex);
  mergeBox->addLayout(preservation);
  btnMerge = MakeKitButton(frmMerge, "btnMerge", Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Merge")), false);
  mergeBox->addWidget(btnMerge);
  AddControl(frmMerge);

  AddControl(MakeHeaderFrame(this, "frmFreeform", "intersectionsLblLayout_3", "lblFreeform",
                             Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Freeform Tools"))));
  btnSmooth = button("btnSmooth", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Smooth"), true);
  btnFill = button("btnFill", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Fill"), true);
  btnAdd = button("btnAdd", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Add Material"), true);
  btnRemove = button("btnRemove", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Remove Material"), true);
  btnLocalGeometryTransform = button(
      "btnLocalGeometryTransform", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Local Geometry Transform"), true);
  for (QWidget* control :
       std::initializer_list<QWidget*>{btnSmooth, btnFill, btnAdd, btnRemove, btnLocalGeometryTransform})
    AddControl(control);

  AddControl(MakeHeaderFrame(this, "frmCuttingAreas", "intersectionsLblLayout_5", "lblCuttingAreas",
                             Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Cutting Areas"))));
  btnOcclusalArea = button("btnOcclusalArea", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Occlusal"), true);
  btnApproximalArea = button("btnApproximalArea", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Approximal"), true);
  btnPonticArea = button("btnPonticArea", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Pontic"), true);
  auto* areas = new QGridLayout;
  areas->setObjectName(QStringLiteral("gridLayout_3"));
  areas->setContentsMargins(-1, 0, -1, -1);
  AddButtonGrid(areas, {{btnOcclusalArea, 0, 0}, {btnApproximalArea, 0, 1}, {btnPonticArea, 0, 2}}, 3);

  AddControl(MakeHeaderFrame(this, "frmIntersections", "intersectionsLblLayout", "lblIntersections",
                             Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Cut Intersections"))));
  QFrame* intersectionsFrame = nullptr;
  MakeGroupFrame(this, "frmBtnIntersections", "intersectionsBtnLayout", intersectionsFrame);
  AddControl(intersectionsFrame);
  // The two cut captions start with a blank, as the form has them.
  btnOcclusalIntersections =
      button("btnOcclusalIntersections", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Occlusal"), true);
  btnApproximalIntersections =
      button("btnApproximalIntersections", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", " Approximal"), true);
  btnCutPonticIntersections =
      button("btnCutPonticIntersections", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", " Pontic"), true);
  btnInterdentalIntersections =
      button("btnInterdentalIntersections", QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Interdental"), true);
  auto* cuts = new QGridLayout;
  cuts->setObjectName(QStringLiteral("gridLayout"));
  cuts->setContentsMargins(-1, 0, -1, -1);
  AddButtonGrid(cuts,
                {{btnCutPonticIntersections, 0, 0},
                 {btnOcclusalIntersections, 0, 1},
                 {btnApproximalIntersections, 1, 0},
                 {btnInterdentalIntersections, 1, 1}},
                2);

  frmShell = MakeHeaderFrame(this, "frmShell", "intersectionsLblLayout_4", "lblShell",
                             Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Shell")));
  AddControl(frmShell);
  QVBoxLayout* shellBox = MakeGroupFrame(this, "frmBtnShell", "intersectionsBtnLayout_3", frmBtnShell);
  auto* shellItems = new QFormLayout;
  shellItems->setObjectName(QStringLiteral("frmShellItems"));
  shellItems->setContentsMargins(0, 0, 0, 0);
  sbThickness = new TVLSettingsSlider(frmBtnShell);
  sbThickness->setObjectName(QStringLiteral("sbThickness"));
  sbMargin = new TVLSettingsSlider(frmBtnShell);
  sbMargin->setObjectName(QStringLiteral("sbMargin"));
  shellItems->setWidget(0, QFormLayout::FieldRole, sbThickness);
  shellItems->setWidget(1, QFormLayout::FieldRole, sbMargin);
  shellBox->addLayout(shellItems);
  AddControl(frmBtnShell);
}

void TCrownBridgeModelationWidget::BuildToolButtons() {
  enum class Bag { Freeform, Cut, Area };
  // -1: no "AreaDefined"; 0: defined on the waxup kinds; 1: also on inlay/onlay.
  struct Tool {
    TVLButton* button;
    int toolId;
    Bag bag;
    const char* label;
    int areaDefined;
  };
  const Tool tools[] = {
      {btnSmooth, 8, Bag::Freeform, nullptr, -1},
      {btnFill, 10, Bag::Freeform, nullptr, -1},
      {btnAdd, 11, Bag::Freeform, nullptr, -1},
      {btnRemove, 12, Bag::Freeform, nullptr, -1},
      {btnLocalGeometryTransform, 13, Bag::Freeform, nullptr, -1},
      {btnOcclusalIntersections, 50, Bag::Cut, QT_TRANSLATE_NOOP("QObject", "Cut Occlusal"), 0},
      {btnApproximalIntersections, 51, Bag::Cut, QT_TRANSLATE_NOOP("QObject", "Cut Approximal"), 1},
      {btnCutPonticIntersections, 52, Bag::Cut, QT_TRANSLATE_NOOP("QObject", "Cut Pontic"), 1},
      {btnInterdentalIntersections, 53, Bag::Cut, QT_TRANSLATE_NOOP("QObject", "Cut Interdental"), -1},
      {btnOcclusalArea, 46, Bag::Area, QT_TRANSLATE_NOOP("QObject", "Select Occlusal Area"), -1},
      {btnApproximalArea, 47, Bag::Area, QT_TRANSLATE_NOOP("QObject", "Select Approximal Area"), -1},
      {btnPonticArea, 48, Bag::Area, QT_TRANSLATE_NOOP("QObject", "Select Pontic Area"), -1},
  };
  xFreeformVisualObjects::RegisterMetaType();
  xToolButtons::Entries entries;
  for (const Tool& tool : tools) {
    auto bag = std::make_unique<xObject>();
    // Without a reconstruction the bag names nothing: the factory refuses the tools that need one.
    if (reconstruction) {
      if (tool.bag == Bag::Freeform) {
        bag->SetProperty("FreeformVisualObjects", QVariant::fromValue<xFreeformVisualObjects*>(reconstruction));
      } else {
        bag->SetProperty("Reconstruction", vl::cad::AddressParam(reconstruction));
      }
    }
    if (tool.label) bag->SetProperty("Label", QCoreApplication::translate("QObject", tool.label));
    if (tool.areaDefined >= 0)
      bag->SetProperty("AreaDefined", IsWaxupKind(kind) || (tool.areaDefined == 1 && kind == 20));
    entries.push_back(std::make_shared<xToolButton>(tool.button, tool.toolId, std::move(bag)));
  }
  toolButtons = std::make_unique<xToolButtons>(std::move(entries));
}

void TCrownBridgeModelationWidget::SetUpSliders() {
  SetUpSlider(sbPreservationIndex, QT_TRANSLATE_NOOP("QObject", "Perservation Index"), false, 0, 0, 100, 1);
  SetUpSlider(sbThickness, QT_TRANSLATE_NOOP("QObject", "Thickness"), true, 1, 0.3, 1.0, 0.1);
  // The margin reaches down to the record's default (0.05): a slider that started higher would
  // show a new shell at a margin it does not have and store that margin at the first touch.
  SetUpSlider(sbMargin, QT_TRANSLATE_NOOP("QObject", "Margin"), true, 2, 0.05, 1.0, 0.01);
}

void TCrownBridgeModelationWidget::Connect() {
  connect(btnMerge, &QAbstractButton::clicked, this, [this] { Merge(); });
  vl::cad::ConnectBranchButton(this, btnProceedWithConnectors, 1);
  vl::cad::ConnectBranchButton(this, btnProceedWithShrink, 1);
  vl::cad::ConnectBranchButton(this, btnProceedWithOverpress, 1);
  if (freeform)
    connect(btnFinishWork, &QAbstractButton::clicked, this, [] { xKelmoCAD::Instance().SetLayoutType(35); });
  else
    vl::cad::ConnectBranchButton(this, btnFinishWork, 2);
  if (shell) {
    connect(sbThickness, &TVLSettingsSlider::valueChangedF, this,
            [this](double value) { shell->SetShellThickness(static_cast<float>(value)); });
    connect(sbMargin, &TVLSettingsSlider::valueChangedF, this,
            [this](double value) { shell->SetShellMargin(static_cast<float>(value)); });
  }
}

void TCrownBridgeModelationWidget::showEvent(QShowEvent* event) {
  Refresh();
  TSingleToolStepWidget::showEvent(event);
}

void TCrownBridgeModelationWidget::Refresh() {
  xReconstruction* r = reconstruction;
  xCrownBridgeReconstruction* cb = crownBridge;
  auto* record = dynamic_cast<xReconstructionRecord*>(r);
  const bool occlusalArea = record && record->FindObjectByType(1, -1);
  const bool pontics = cb && cb->HasPonticWithoutResult();
  btnProceedWithConnectors->setVisible(r && r->CanProceedWithConnectors());
  btnFinishWork->setVisible(r && r->CanFinishWork());
  vl::cad::ShowAbutmentShrinkButtons(shrinkButtons.get(), r);
  btnOcclusalArea->setEnabled(occlusalArea);
  btnPonticArea->setEnabled(pontics);
  sbPreservationIndex->setVisible(cb && cb->ShowsPreservationIndex());
  frmMerge->setVisible(cb && cb->ShowsMergePanel());
  const bool shellSettings = cb && cb->HasShellSettings();
  frmBtnShell->setVisible(shellSettings);
  frmShell->setVisible(shellSettings);
  btnProceedWithAbutments->setVisible(r && r->CanProceedWithAbutments());
  btnProceedWithShrink->setVisible(r && r->CanProceedWithShrink());
  btnProceedWithOverpress->setVisible(cb && cb->CanProceedWithOverpress());

  // The modelation tools work on the merged crowns.
  const bool enabled = cb && cb->AreCrownsMerged();
  for (TVLButton* sculpt : {btnSmooth, btnFill, btnAdd, btnRemove, btnLocalGeometryTransform})
    sculpt->setEnabled(enabled);
  btnOcclusalIntersections->setEnabled(enabled && occlusalArea);
  btnCutPonticIntersections->setEnabled(enabled && pontics);
  btnInterdentalIntersections->setEnabled(enabled && cb->CanMergeBridge());
  for (TVLButton* button : {btnApproximalIntersections, btnProceedWithConnectors, btnFinishWork})
    button->setEnabled(enabled);

  if (cb) sbPreservationIndex->setValue(std::round(cb->GetPreservationIndex() * 100.0));
  if (shell) {
    // A value that moves a slider comes back through its signal, limited to the slider's range.
    sbMargin->setValue(shell->GetShellMargin());
    sbThickness->setValue(shell->GetShellThickness());
  }
}

void TCrownBridgeModelationWidget::Merge() {
  if (!crownBridge) return;
  // The panel's tools end before the crowns are merged anew: an area brush draws its object over
  // every other, so the merged crowns would stay hidden behind it, and the sculpting and cut
  // tools work on the very crowns the merge remakes.  Ending the tool also shows the step again.
  if (xInputMode* mode = GetInputMode(); mode && vl::cad::FindToolButton(*toolButtons, mode->GetToolId())) {
    xObject empty;
    mode->SetTool(0, nullptr, &empty);
  }
  crownBridge->MergeCrowns(static_cast<float>(sbPreservationIndex->value()) * 0.01f);
  Refresh();
}
