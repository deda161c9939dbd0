#include "xAddMeshLabelWidget.h"

#include "xAuxiliaryMeshLabel.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"
#include "xPickWidget.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkArrowSource.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOpenGLActor.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kShift = 1, kCtrl = 3, kCtrlShift = 4;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xAddMeshLabelWidget::xAddMeshLabelWidget()
    : xWidget(true),
      arrowSource(vtkSmartPointer<vtkArrowSource>::New()),
      arrowActor(vtkSmartPointer<vtkOpenGLActor>::New()),
      arrowTransform(vtkSmartPointer<vtkTransform>::New()),
      extraTransform(vtkSmartPointer<vtkTransform>::New()),
      objectTransform(vtkSmartPointer<vtkTransform>::New()) {
  arrowSource->SetTipResolution(30);
  arrowSource->SetShaftResolution(30);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputConnection(arrowSource->GetOutputPort());
  arrowActor->SetMapper(mapper);
  SetHeadlightShader(arrowActor);
  arrowActor->PickableOff();
  arrowActor->VisibilityOff();
  const xToolClassDefaults::Rgb rgb = classDefaults.colors.empty() ? xToolClassDefaults::Rgb{229, 158, 47}
                                                                   : classDefaults.colors.front();
  arrowActor->GetProperty()->SetColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
  arrowActor->SetUserTransform(arrowTransform);
  addMeshLabelParams->Cancel.OnInvoke = [] {
    if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
  };
  if (xDocumentState* state = GetDocumentState()) state->xActiveJawEventSource::AddListener(this);
}

xAddMeshLabelWidget::~xAddMeshLabelWidget() {
  addMeshLabelParams->Cancel.OnInvoke = nullptr;
  if (xDocumentState* state = GetDocumentState()) state->xActiveJawEventSource::RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(arrowActor);
  object.reset();
}

void xAddMeshLabelWidget::SetObject(vtkPolyData* mesh, const QString& name, int objectKind, const xColor& objectColor,
                                    int id) {
  object = mesh ? std::make_shared<xAuxiliaryMeshLabel>(mesh, objectColor, 0) : nullptr;
  baseName = name;
  kind = objectKind;
  color = objectColor;
  firstId = id;
  firstIdUsed = false;
  if (object && arrowActor->GetVisibility()) object->SetOpacity(0.5);
  UpdatePlacement();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

bool xAddMeshLabelWidget::OnMouseMove(int, int, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  if (!arrowActor->GetVisibility()) {
    arrowActor->VisibilityOn();
    if (object) object->SetOpacity(0.5);
  }
  labelUnderCursor = nullptr;
  xInputMode* mode = GetInputMode();
  auto* pick = mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
  vtkCamera* camera = view->GetCamera();
  if (!pick || !camera) return false;
  double d[3], f[3], picked[3];
  camera->GetFocalPoint(f);
  const double* position = camera->GetPosition();
  for (int k = 0; k < 3; ++k) d[k] = f[k] - position[k];
  if (vtkMath::Normalize(d) == 0) d[0] = 0, d[1] = 0, d[2] = -1;
  pick->GetEventPickPosition(picked);

  if (xMeshLabel* label = pick->GetEventPickMeshLabel()) {
    labelUnderCursor = label;
    if (!placeAtCentre) {
      double closest[3];
      const vtkIdType cell = label->FindClosestSurfacePoint(picked, closest, 0);
      float normal[3] = {0, 0, 1};
      if (cell >= 0) label->GetCellNormal(cell, normal);
      label->GetTransform()->TransformPoint(closest, closest);
      double n[3] = {normal[0], normal[1], normal[2]};
      label->GetTransform()->TransformNormal(n, n);
      vtkMath::Normalize(n);
      for (int k = 0; k < 3; ++k) point[k] = float(closest[k]), direction[k] = float(n[k]);
    } else {
      double centre[3], up[3] = {0, 0, 1};
      label->GetWorldCenterD(centre);
      label->GetTransform()->TransformNormal(up, up);
      vtkMath::Normalize(up);
      for (int k = 0; k < 3; ++k) point[k] = float(centre[k]), direction[k] = float(up[k]);
    }
  } else {
    double onPlane[3];
    ProjectPointToPlane(picked, f, d, onPlane);
    for (int k = 0; k < 3; ++k) point[k] = float(onPlane[k]);
    direction[0] = 0, direction[1] = 0, direction[2] = 1;
  }
  if (modifiers == kCtrl || modifiers == kCtrlShift)
    for (float& v : direction) v = -v;
  UpdatePlacement();
  if (leftPressed && (modifiers == kShift || modifiers == kCtrlShift)) {
    ready = true;
    return true;
  }
  return false;
}

void xAddMeshLabelWidget::UpdatePlacement() {
  xDocument* document = GetDocument();
  // The document's jaw numbering: 1 the maxilla, 0 the mandible, -1 unspecified.
  const bool lower = document && document->GetActiveJaw() == 0;
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  if (object && object->GetMesh()->GetNumberOfPoints() > 0) object->GetMesh()->GetBounds(bounds);
  const double c[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5])};
  arrowTransform->Identity();
  arrowTransform->PostMultiply();
  arrowTransform->Scale(3, 3, 3);
  objectTransform->Identity();
  objectTransform->PostMultiply();
  if (labelUnderCursor && placeAtCentre) {
    vtkNew<vtkTransform> R;
    R->PostMultiply();
    ExtractRotation(labelUnderCursor->GetTransform(), R);
    R->Translate(point[0], point[1], point[2]);
    // The arrow points along +z, then takes the mesh's frame.
    arrowTransform->RotateWXYZ(-90, 0, 1, 0);
    arrowTransform->Concatenate(R->GetMatrix());
    objectTransform->Translate(-c[0], -c[1], -c[2]);
    objectTransform->Concatenate(R->GetMatrix());
  } else {
    const float x[3] = {1, 0, 0};
    RotationBetweenVectorsF(x, direction, arrowTransform);
    arrowTransform->Translate(point[0], point[1], point[2]);
    // On top of the point for the upper jaw, hanging below it for the lower one.
    const double half = (lower ? -0.5 : 0.5) * (bounds[5] - bounds[4]);
    objectTransform->Translate(-c[0], -c[1], half - c[2]);
    objectTransform->Concatenate(extraTransform->GetMatrix());
    objectTransform->Translate(point[0], point[1], point[2]);
  }
  arrowTransform->Modified();
  if (object) object->SetTransform(objectTransform);
  Render();
}

bool xAddMeshLabelWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xAddMeshLabelWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (ready) AddObjects();
  ready = false;
  return false;
}

void xAddMeshLabelWidget::AddObjects() {
  xDocument* document = GetDocument();
  xUndoManager* undo = GetUndoManager();
  if (!object || !document || !undo) return;
  document->EmitSetWaitCursor();
  color.a = 1;
  undo->BeginGroup(QObject::tr("Add Mesh Label").toStdString(), 0);
  xDocument::ObjectSelection selection;
  vtkPolyData* mesh = object->GetMesh();
  std::vector<std::int64_t> labels;
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  const int n = int(regions.size());
  for (int i = 1; i <= n; ++i) {
    vtkNew<vtkPolyData> region;
    ExtractLabelledCells(mesh, labels, std::int32_t(i - 1), region);
    // The prepared id goes to the first label of the first click only: a second click with it
    // would give two objects one id.
    const int id = i == 1 && !firstIdUsed ? firstId : document->NextObjectId();
    const QString name = n > 1 ? QStringLiteral("%1 P %2").arg(baseName).arg(i) : baseName;
    auto label = std::make_shared<xMeshLabel>(name, kind, id, region, false, 3);
    label->SetColor({color.r, color.g, color.b, color.a}, true);
    label->SetTransform(objectTransform->GetMatrix());
    document->AddObject(label, true);
    selection.erase(std::remove(selection.begin(), selection.end(), label.get()), selection.end());
    selection.push_back(label.get());
  }
  firstIdUsed = true;
  document->SetSelection(selection, nullptr, true);
  undo->EndGroup();
  document->EmitRestoreOverrideCursor();
}

void xAddMeshLabelWidget::OnViewEvent(xViewWidget* view, int code) {
  if (object) object->OnViewEvent(view, code);
  // The arrow is shown in the 3D view's overlay, above the meshes it stands on.
  if (code == 2 && view && view->GetKind() == 0 && !view->FindRendererOfProp(arrowActor))
    view->AddPropPlain(arrowActor, 1);
}

void xAddMeshLabelWidget::OnActiveJawChanged(IxActiveJawEvent*) {
  UpdatePlacement();
  Render();
}
