/*
 * Draws the curve and border mesh of the reconstruction's support bottoms and passes parameter
 * changes on to the bottom of the selected tooth. Control runs both ways: SelectTooth copies a
 * bottom's stored values into the parameter objects, and their change hooks go through
 * ApplyToSelected and ApplyToTeeth back into the reconstruction. The loading flag keeps the two
 * apart, as loading sets the same parameters that the hooks watch. Without a scan-abutment
 * reconstruction nothing is drawn, no tooth can be selected and applying changes no bottom.
 */
#include "xScanAbutmentBottomMarginLinesWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xScanAbutmentReconstruction.h"
#include "xToothInfo.h"
#include "xViewLayout.h"
#include "xParamChange.h"

#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkTransform.h>

#include <QObject>

namespace {

constexpr float kCurveColour[4] = {1.f, 0.f, 0.f, 1.f};
constexpr float kBorderColour[4] = {0.f, 1.f, 0.f, 1.f};
constexpr float kCurveTubeRadius = 0.01f;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

// The reconstruction is read as its base type and narrowed by dynamic_cast, so one of another kind
// becomes null and the tool opens empty.
xScanAbutmentBottomMarginLinesWidget::xScanAbutmentBottomMarginLinesWidget(xObject* params)
    : xWidget(true),
      supportParams(std::make_shared<xScanAbutmentBottomMarginLinesParams>()),
      borderParams(std::make_shared<xCrownBridgeCrownBottomsBorderParams>()),
      thicknessParams(std::make_shared<xCrownBridgeCrownBottomMinimalThicknessParams>()),
      reconstruction(dynamic_cast<xScanAbutmentReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  if (reconstruction) supportBottoms = reconstruction->GetSupportBottoms();
  for (xSupportBottom* bottom : supportBottoms) {
    vtkTransform* placement = bottom->GetSupportTransform();
    representations.push_back(std::make_shared<x3DMeshRepresentation>(
        static_cast<vtkDataObject*>(bottom->GetCurve()), kCurveColour, 1.f, placement, true, kCurveTubeRadius));
    representations.push_back(std::make_shared<x3DMeshRepresentation>(
        static_cast<vtkDataObject*>(bottom->GetBorderMesh()), kBorderColour, 1.f, placement, false, 0.f));
  }
  // The components run from 0 to 1, and the .0 forces a floating division: 191 / 255.0 is about
  // 0.749, where integer division would give 0.
  label.GetActor()->GetTextProperty()->SetColor(255 / 255.0, 191 / 255.0, 29 / 255.0);
  label.SetVisible(false);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
  // The hooks also cover the changes that SelectTooth makes itself; ApplyToSelected sorts those
  // out.
  supportParams->SupportBorder.OnChanged = [this](bool, bool) { ApplyToSelected(); };
  thicknessParams->MinimalThickness.OnChanged = [this](float, float) { ApplyToSelected(); };
  for (xRangeParam<float>* parameter :
       {&borderParams->Angle, &borderParams->Angled, &borderParams->Horizontal, &borderParams->Vertical})
    parameter->OnChanged = [this](float, float) { ApplyToSelected(); };
  xChangeVisible(*thicknessParams, thicknessParams->CreateCrownBottoms, false,
                 &xCrownBridgeCrownBottomMinimalThicknessParams::NotifyCreateCrownBottomsVisibleChanged);
}

// The input mode holds this object as a listener and the views hold the label's actor, so both
// have to let go before the members die.
xScanAbutmentBottomMarginLinesWidget::~xScanAbutmentBottomMarginLinesWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(label.GetActor());
  representations.clear();
}

void xScanAbutmentBottomMarginLinesWidget::SelectTooth(xToothInfo* tooth) {
  selectedSupport = reconstruction ? reconstruction->GetSupportBottom(tooth) : nullptr;
  if (!selectedSupport) {
    label.SetVisible(false);
    Render();
    return;
  }
  label.SetTooth(tooth->GetFDIName().toInt());
  const xSupportBottomParameters stored = selectedSupport->GetParameters();
  // Each assignment below can run a hook, and ApplyToTeeth writes the whole record. Without the
  // flag the first one would store the new tooth's SupportBorder together with the previous
  // tooth's angle, lengths and thickness.
  loading = true;
  xChangeValue(*supportParams, supportParams->SupportBorder, stored.EnableSupportBorder,
               &xScanAbutmentBottomMarginLinesParams::NotifySupportBorderChanged);
  xChangeValue(*thicknessParams, thicknessParams->MinimalThickness, stored.MinimalThickness,
               &xCrownBridgeCrownBottomMinimalThicknessParams::NotifyMinimalThicknessChanged);
  xCrownBridgeCrownBottomsBorderParams* border = borderParams.get();
  xChangeValue(*border, border->Angle, stored.Angle, &xCrownBridgeCrownBottomsBorderParams::NotifyAngleChanged);
  xChangeValue(*border, border->Angled, stored.AngledLength, &xCrownBridgeCrownBottomsBorderParams::NotifyAngledChanged);
  xChangeValue(*border, border->Horizontal, stored.HorizontalOffset, &xCrownBridgeCrownBottomsBorderParams::NotifyHorizontalChanged);
  xChangeValue(*border, border->Vertical, stored.VerticalOffset, &xCrownBridgeCrownBottomsBorderParams::NotifyVerticalChanged);
  loading = false;
  label.SetVisible(true);
  // Places the label now; otherwise it would stay at the former tooth until the camera next moves.
  if (x3DViewWidget* view = GetDocument3DView()) OnActiveCameraChanged(nullptr, view);
  Render();
}

void xScanAbutmentBottomMarginLinesWidget::ApplyToSelected() {
  if (loading || !selectedSupport) return;
  ApplyToTeeth({selectedSupport->GetToothInfo()});
  Render();
}

// Writes all six values to the listed teeth, not just the one that changed: after a change of
// Angle alone, the offsets and the thickness held by the parameters are stored again too.
void xScanAbutmentBottomMarginLinesWidget::ApplyToTeeth(const std::vector<xToothInfo*>& teeth) {
  // Every drawing is detached while the bottoms are reshaped, also those of teeth that are not
  // listed, and attached again afterwards.
  for (const auto& representation : representations) representation->Disconnect();
  xSupportBottomParameters record;
  record.EnableSupportBorder = supportParams->SupportBorder.GetValue();
  record.HorizontalOffset = borderParams->Horizontal.GetValue();
  record.Angle = borderParams->Angle.GetValue();
  record.AngledLength = borderParams->Angled.GetValue();
  record.VerticalOffset = borderParams->Vertical.GetValue();
  record.MinimalThickness = thicknessParams->MinimalThickness.GetValue();
  if (reconstruction) reconstruction->ApplySupportBottomParameters(teeth, record);
  for (const auto& representation : representations) representation->Reconnect();
  Render();
}

QString xScanAbutmentBottomMarginLinesWidget::GetTitle() const { return QObject::tr("Margin Setup"); }

xWidget::ParameterList xScanAbutmentBottomMarginLinesWidget::GetParameterObjects() const {
  return {{QObject::tr("Support"), supportParams.get()},
          {QObject::tr("Border"), borderParams.get()},
          {QObject::tr("Minimal Thickness"), thicknessParams.get()}};
}

bool xScanAbutmentBottomMarginLinesWidget::OnLeftButtonDown(int, int, int, xViewWidget*) {
  leftPressed = true;
  return false;
}

bool xScanAbutmentBottomMarginLinesWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  return false;
}

bool xScanAbutmentBottomMarginLinesWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  return false;
}

bool xScanAbutmentBottomMarginLinesWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  return false;
}

void xScanAbutmentBottomMarginLinesWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& representation : representations) representation->OnViewEvent(view, code);
  // Only views of kind 0 get the number; the drawings above receive the event for any view.
  if ((code == 0 || code == 2) && view && view->GetKind() == 0) view->AddPropPlain(label.GetActor(), 0);
}

void xScanAbutmentBottomMarginLinesWidget::OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) {
  (void)sender;
  if (!view || view->GetKind() != 0 || !selectedSupport) return;
  // The label stands at the bottom's origin, carried by its support.
  double anchor[3] = {selectedSupport->GetOrigin()[0], selectedSupport->GetOrigin()[1], selectedSupport->GetOrigin()[2]};
  // The origin is in the bottom's own coordinates and the support's transform takes it to the
  // world: with a shift of (0, 0, 5), an origin of (1, 2, 3) puts the label at (1, 2, 8). Without
  // a transform the origin is used as it is.
  if (vtkTransform* placement = selectedSupport->GetSupportTransform()) placement->TransformPoint(anchor, anchor);
  label.SetAnchor(anchor);
  label.Place(view->GetRenderer());
}
