#include "TCreateModelWidget.h"

#include "MainWindowViews.h"
#include "PanelForm.h"
#include "MessageSink.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_createModelUI.h"
#include "xKelmoCAD.h"

#include <QBoxLayout>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kModelObject = QStringLiteral("model_object");
constexpr int kTextTool = 39;

// The main window's source scan while it is there.
TObject3D* SourceScan() {
  if (!frmmainform) return nullptr;
  auto* scan = qobject_cast<TObject3D*>(frmmainform->GetGuideSourceObject());
  return scan && !scan->IsDeleted() ? scan : nullptr;
}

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
  for (const auto& b : buttons) {
    TVLButton::Dress(b.button, QString::fromLatin1(b.icon), b.button->text());
    b.button->setCheckable(b.checkable);
  }
  connect(ui.clearRegionBtn, &QToolButton::clicked, this, &TCreateModelWidget::CancelBiteMarginClick);
  connect(ui.generateGuideBtn, &QToolButton::clicked, this, &TCreateModelWidget::CutRegion);
  connect(ui.btnGenerateExtrusion, &QToolButton::clicked, this, &TCreateModelWidget::GenerateModelExtrusion);
  // "New Text": the CAD module's text tool (39) where the module runs; elsewhere only the check.
  connect(ui.btnSignature, &QToolButton::clicked, this, [this](bool checked) {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    if (!cad.IsCreated()) return;
    if (checked != (cad.GetCurrentToolId() == kTextTool)) cad.SetTool(checked ? kTextTool : 0);
    form->btnSignature->setChecked(cad.GetCurrentToolId() == kTextTool);
  });
  ui.insertDirectionBtn->hide();
  ui.cutScansBtn->hide();
}

TCreateModelWidget::~TCreateModelWidget() = default;

QToolButton* TCreateModelWidget::GetDrawRegionButton() const { return form->selectRegionBtn; }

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

void TCreateModelWidget::GenerateModelExtrusion() {
  TObject3D* scan = SourceScan();
  TPolyObjectVTK* mesh = ScanMesh(scan);
  if (!mesh) return;
  // The insertion direction points from the scan toward the side the work comes from; the
  // model is closed on the other side, on a plane just beyond the scan's farthest point.
  double up[3];
  if (!frmmainform->GetInsertionDirection(up)) return;
  const double down[3] = {-up[0], -up[1], -up[2]};
  vtkPolyData* data = mesh->GetPolyData();
  // The actor's matrix places the mesh in the world.
  vtkMatrix4x4* placement = mesh->GetActor() ? mesh->GetActor()->GetMatrix() : nullptr;
  double far = -std::numeric_limits<double>::infinity();
  double farthest[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i) {
    double q[4] = {0, 0, 0, 1}, p[4];
    data->GetPoint(i, q);
    if (placement) placement->MultiplyPoint(q, p);
    else std::copy(q, q + 4, p);
    const double along = p[0] * down[0] + p[1] * down[1] + p[2] * down[2];
    if (along > far) {
      far = along;
      std::copy(p, p + 3, farthest);
    }
  }
  double base[3];
  for (int k = 0; k < 3; ++k) base[k] = farthest[k] + kBaseMarginMm * down[k];
  // One model at a time: an older model goes first, for good.
  frmmainform->DeleteObjectsByName(kModelObject, -1);
  if (!mesh->ExtrudeToBasePlane(down, base)) return;
  scan->SetVisible(0);
  frmmainform->OnChangeItemCount(0);
  Render();
}
