/*
 * Turns the source scan into a closed model and links the panel's buttons to the 3D view, the
 * layout and the CAD module's text tool. The helpers look up the scan and its mesh afresh for each
 * action and give null when something is absent, so the slots simply return. Extruding goes from
 * scan to mesh to undercut direction, and only then replaces the older model.
 */
#include "TCreateModelWidget.h"

#include "MainWindowViews.h"
#include "PanelForm.h"
#include "MessageSink.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TLayoutManager.h"
#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_createModelUI.h"
#include "xKelmoCAD.h"
#include "xUndercut.h"

#include <QBoxLayout>

#include <vtkPolyData.h>

namespace {

const QString kModelObject = QStringLiteral("model_object");
constexpr int kTextTool = 39;

// The main window's source scan while it is there.
TObject3D* SourceScan() {
  if (!frmmainform) return nullptr;
  auto* scan = qobject_cast<TObject3D*>(frmmainform->GetGuideSourceObject());
  return scan && !scan->IsDeleted() ? scan : nullptr;
}

// Accepts a null scan, since dynamic_cast passes null through, and treats a mesh without points as
// no mesh.
TPolyObjectVTK* ScanMesh(TObject3D* scan) {
  auto* implant = dynamic_cast<TImplant*>(scan);
  TPolyObjectVTK* mesh = implant ? implant->GetImplantMesh() : nullptr;
  return mesh && mesh->GetPolyData() && mesh->GetPolyData()->GetNumberOfPoints() > 0 ? mesh : nullptr;
}

void Render() {
  if (TRenderWindow* window = vl::panels::RenderWindow()) window->RenderProgressive();
}

}  // namespace

TCreateModelWidget::TCreateModelWidget(QWidget* parent) : QWidget(parent), form(std::make_unique<Ui::createModelUI>()) {
  setObjectName(QStringLiteral("TCreateModelWidget"));
  vl::panels::SetUpPanelForm(this, *form);
  Ui::createModelUI& ui = *form;
  const struct {
    TVLButton* button;
    const char* icon;
    bool checkable;
  } buttons[] = {
      {ui.chooseScanCMBtn, "18px/choose18px.png", false}, {ui.setPointsCMBtn, "set-points.png", false},
      {ui.withBrushCMBtn, "brush.png", false},            {ui.deselectCMBtn, "cancel18px.png", false},
      {ui.invertCMBtn, "18px/invert18px.png", false},     {ui.clearRegionBtn, "18px/clear18px.png", false},
      {ui.selectRegionBtn, "18px/drawregion18px.png", true}, {ui.generateGuideBtn, "18px/createmodel18px.png", false},
      {ui.removeTxtCMBtn, "cancel18px.png", false},       {ui.btnSignature, "18px/plus-18px.png", true},
      {ui.subtractCMBtn, "18px/minus18px.png", false},    {ui.btnGenerateExtrusion, "18px/plus-18px.png", false},
      {ui.cutScansBtn, "cut.png", false},
  };
  // Dress gets the text the form already set, so captions are kept while the icon is added.
  for (const auto& b : buttons) {
    TVLButton::Dress(b.button, QString::fromLatin1(b.icon), b.button->text());
    b.button->setCheckable(b.checkable);
  }
  // The slots listen to clicked, which setChecked() does not emit, so checking a button from code
  // starts no action.
  connect(ui.clearRegionBtn, &QToolButton::clicked, this, &TCreateModelWidget::CancelBiteMarginClick);
  connect(ui.generateGuideBtn, &QToolButton::clicked, this, &TCreateModelWidget::CutRegion);
  connect(ui.btnGenerateExtrusion, &QToolButton::clicked, this, &TCreateModelWidget::GenerateModelExtrusion);
  // "New Text": the CAD module's text tool (39) where the module runs; elsewhere only the check.
  connect(ui.btnSignature, &QToolButton::clicked, this, [this](bool checked) {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    if (!cad.IsCreated()) return;
    if (checked != (cad.GetCurrentToolId() == kTextTool)) cad.SetTool(checked ? kTextTool : 0);
    // Follows the tool really in use: if the module did not take tool 39, the button springs back
    // to unchecked.
    form->btnSignature->setChecked(cad.GetCurrentToolId() == kTextTool);
  });
  ui.insertDirectionBtn->hide();
  ui.cutScansBtn->hide();
}

// Defined here, where the form's type is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
TCreateModelWidget::~TCreateModelWidget() = default;

QToolButton* TCreateModelWidget::GetDrawRegionButton() const { return form->selectRegionBtn; }

// Switching the curve off and on again is what empties it. Without a source scan it stays off.
void TCreateModelWidget::CancelBiteMarginClick() {
  TWidget3D* view = frmmainform ? frmmainform->Get3DView() : nullptr;
  if (!view) return;
  view->SetSelectionCurve(false);
  if (SourceScan()) view->SetSelectionCurve(true);
  Render();
}

void TCreateModelWidget::CutRegion() {
  GlobalLog(QStringLiteral("GenerateGuide BEGIN"));
  vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), tr("Please define the guide region!"));
}

// Checks all it needs before deleting anything, so a missing scan, layout or direction leaves the
// older model in place.
void TCreateModelWidget::GenerateModelExtrusion() {
  TObject3D* scan = SourceScan();
  TPolyObjectVTK* mesh = ScanMesh(scan);
  TLayoutManager* layout = frmmainform ? frmmainform->tLayoutManager : nullptr;
  if (!mesh || !layout) return;
  // The display is made once and kept, so a turned arrow turns the next extrusion.
  if (!layout->undercutObject && !layout->InitUndercutObject()) return;
  if (!layout->UpdateUndercutDirection()) return;
  // One model at a time: an older model goes first, for good.
  frmmainform->DeleteObjectsByName(kModelObject, -1);
  if (!mesh->ExtrudeToBasePlane(layout->undercutDirection, layout->undercutPoint)) return;
  // Hidden only after a successful extrusion. The pointer is set here, because a null scan would
  // have given a null mesh and returned above.
  scan->SetVisible(0);
  frmmainform->OnChangeItemCount(0);
  Render();
}
