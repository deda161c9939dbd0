/*
 * Places landmarks tooth by tooth and keeps labels and margin lines in step with them. Point i of
 * the representation belongs to tooth i of the list, so the point count n is both the progress and
 * the index of the next tooth. While n is below the tooth count, a press stores a point and the
 * release adds it; from then on the same mouse handlers highlight and drag existing points.
 * Changes to the points end in UpdateLabels, which rewrites the margin lines from them, so the
 * points lead and the records follow.
 */
#include "xTeethLandmarkWidget.h"

#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xITeethLandmarkReconstruction.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xPicker.h"
#include "xReconstruction.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xViewDirection.h"
#include "xViewLayout.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkTransform.h>

#include <QObject>

namespace {

// The drawing defaults, with the values they are filled with should the table not be filled.
std::uint8_t Channel(int colour, int channel, std::uint8_t fallback) {
  const auto& colours = xTeethLandmarkWidget::classDefaults.colors;
  // A colour index beyond the table gives the fallback: with an empty table, Channel(0, 0, 255)
  // returns 255. Only the colour index is checked, so channel must be 0 to 2.
  return size_t(colour) < colours.size() ? colours[size_t(colour)][size_t(channel)] : fallback;
}
double LabelDistance() {
  const auto& numbers = xTeethLandmarkWidget::classDefaults.numbers;
  return numbers.empty() ? 50.0 : numbers[0];
}
int FontSize() {
  const int size = xTeethLandmarkWidget::classDefaults.textSize;
  return size > 0 ? size : 24;
}

// Down the view (-1) for an upper tooth, up (+1) for a lower one.
double LabelSide(const xToothInfo* tooth) { return tooth->IsMaxilla() ? -1.0 : 1.0; }

vtkSmartPointer<vtkTextActor> MakeLabel(const xToothInfo* tooth) {
  auto label = vtkSmartPointer<vtkTextActor>::New();
  label->SetInput(tooth->GetFDIName().toUtf8().constData());
  vtkTextProperty* text = label->GetTextProperty();
  text->SetFontSize(FontSize());
  text->BoldOn();
  text->ShadowOff();
  text->SetJustificationToCentered();
  text->SetColor(Channel(2, 0, 255) / 255.0, Channel(2, 1, 0) / 255.0, Channel(2, 2, 0) / 255.0);
  label->SetPickable(0);
  label->SetVisibility(0);
  return label;
}

// The main 3D view: the document's, else the one of the CAD layout in use.
x3DViewWidget* MainView() {
  if (x3DViewWidget* view = GetDocument3DView()) return view;
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->Get3DView() : nullptr;
}

}  // namespace

// A reconstruction without the landmark interface makes the cast null; the tooth list and jaw map
// then stay empty and OnMouseMove returns at once.
xTeethLandmarkWidget::xTeethLandmarkWidget(xObject* bag)
    : xWidget(true),
      reconstruction(dynamic_cast<xITeethLandmarkReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction"))),
      landmarks(vtkSmartPointer<vtkPolyData>::New()),
      params(std::make_unique<xTeethLandmarkParams>()),
      picker(std::make_unique<xPicker>()) {
  if (reconstruction) {
    teeth = reconstruction->GetLandmarkTeeth();
    jawMeshes = reconstruction->GetJawMeshes();
  }
  for (const auto& [jaw, mesh] : jawMeshes)
    if (mesh) picker->AddActor(mesh->GetActor(), mesh);

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  landmarks->SetPoints(points);
  const std::uint8_t colour[3] = {Channel(0, 0, 255), Channel(0, 1, 0), Channel(0, 2, 0)};
  const std::uint8_t highlight[3] = {Channel(1, 0, 0), Channel(1, 1, 255), Channel(1, 2, 0)};
  representation = std::make_unique<x3DPointsRepresentation>(landmarks, kSphereRadius, colour, highlight, nullptr,
                                                              kSphereResolution);
  representation->SetPickableCount(VTK_ID_MAX);

  // Runs parallel to the tooth list and must have its size before the first UpdateLabels, which
  // indexes it.
  labelPlaced.assign(teeth.size(), false);
  for (xToothInfo* tooth : teeth) {
    labels[tooth] = MakeLabel(tooth);
    // Landmarks placed before are taken over in list order.
    const xMarginLine* line = tooth->FindMarginLine(0);
    const std::vector<Vec3f> stored = line ? line->GetLinePoints() : std::vector<Vec3f>{};
    if (!stored.empty()) representation->AddPoint(stored.front().data(), 0);
  }

  // Set only after the stored landmarks are in, so adding them cannot run UpdateLabels while later
  // teeth still lack a label; the explicit call at the end of the constructor does that work once.
  representation->SetChangeCallback([this] {
    UpdateLabels();
    Render();
  });
  params->ResetLandmarks.OnInvoke = [this] { ResetLandmarks(); };
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
  UpdateLabels();
}

xTeethLandmarkWidget::~xTeethLandmarkWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  xViewLayout* layout = GetViewLayout();
  for (const auto& [tooth, label] : labels)
    if (layout) layout->RemovePropFromAllViews(label);
  // The callback captures this, so it is dropped before the members it uses are destroyed.
  representation->SetChangeCallback({});
}

QString xTeethLandmarkWidget::GetTitle() const { return QObject::tr("Teeth Landmark"); }

vtkTextActor* xTeethLandmarkWidget::GetLabel(xToothInfo* tooth) const {
  const auto found = labels.find(tooth);
  return found == labels.end() ? nullptr : found->second.Get();
}

int xTeethLandmarkWidget::GetLandmarkCount() const { return int(representation->GetNumberOfPoints()); }

// The jaw map is keyed 1 for the upper jaw and 0 for the lower.
xMeshLabel* xTeethLandmarkWidget::JawMesh(const xToothInfo* tooth) const {
  const auto found = jawMeshes.find(tooth->IsMaxilla() ? 1 : 0);
  return found == jawMeshes.end() ? nullptr : found->second;
}

// The search takes the point in world coordinates and yields the closest one in the mesh's own
// frame, hence the transform back. A negative result leaves p as it was.
void xTeethLandmarkWidget::ProjectOntoJaw(const xToothInfo* tooth, float p[3]) const {
  xMeshLabel* mesh = JawMesh(tooth);
  if (!mesh) return;
  float local[3];
  if (mesh->FindClosestSurfacePointF(p, local, 0) < 0) return;
  mesh->GetTransform()->TransformPoint(local, p);
}

void xTeethLandmarkWidget::Render() const {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// With 5 teeth and 3 landmarks, teeth 0 to 2 get one point each in their margin line, teeth 3 and
// 4 get an empty one, and labels 0 to 3 may show.
void xTeethLandmarkWidget::UpdateLabels() {
  const int n = GetLandmarkCount();
  x3DViewWidget* view = MainView();
  for (int i = 0; i < int(teeth.size()); ++i) {
    xToothInfo* tooth = teeth[size_t(i)];
    double world[3] = {0, 0, 0};
    if (i < n) representation->GetWorldPoint(i, world);
    // The records follow the points whether or not a view shows them.
    tooth->GetMarginLine(0)->SetLinePoints(
        i < n ? std::vector<Vec3f>{{float(world[0]), float(world[1]), float(world[2])}} : std::vector<Vec3f>{});
    vtkTextActor* label = labels[tooth];
    if (view && i < n) {
      double display[3];
      view->WorldToDisplay(world, display);
      const double scale = view->PixelsToWorldScale(world, 0.5, 24, 0.5);
      // A label distance of 50 at a scale of 2 lifts a lower tooth's label by 25 and an upper
      // one's by -25. A scale of zero or less gives no lift, which avoids the division.
      const double lift = scale > 0 ? LabelDistance() * LabelSide(tooth) / scale : 0.0;
      label->SetPosition(display[0], display[1] - FontSize() / 2.0 + lift);
      labelPlaced[size_t(i)] = true;
    }
    // The placed teeth's labels and the next one's; a label that was never placed would stand at
    // the view's corner.
    label->SetVisibility(i <= n && labelPlaced[size_t(i)] ? 1 : 0);
  }
}

void xTeethLandmarkWidget::ResetLandmarks() {
  // The undo record is made before the points are cleared, while they still hold the state to
  // return to.
  AddPointsModifiedUndo(representation.get(), false);
  // The index would otherwise point at a removed landmark.
  selected = -1;
  representation->Clear();
  UpdateLabels();
  Render();
}

// Serves hovering, pressing and dragging: OnLeftButtonDown also calls it. The landmark count picks
// the phase, and leftPressed the action within it.
bool xTeethLandmarkWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || teeth.empty()) return false;
  picker->Pick(x, y, view);
  float p[3];
  picker->GetPickPositionF(p);
  const int n = GetLandmarkCount();

  if (n < int(teeth.size())) {
    const xToothInfo* next = teeth[size_t(n)];
    ProjectOntoJaw(next, p);
    if (vtkTextActor* label = labels[teeth[size_t(n)]]) {
      float display[3];
      view->WorldToDisplayF(p, display);
      const double scale = view->PixelsToWorldScaleF(p, 0.5, 24, 0.5);
      const double lift = scale > 0 ? LabelDistance() * LabelSide(next) / scale : 0.0;
      label->SetPosition(display[0], display[1] + lift);
      label->SetVisibility(1);
      labelPlaced[size_t(n)] = true;
    }
    if (!leftPressed) {
      Render();
      return false;
    }
    // Only the first position under the press is kept. Later moves still carry the label along but
    // leave pendingPoint alone.
    if (!pressPending) {
      for (int k = 0; k < 3; ++k) pendingPoint[k] = p[k];
      pressPending = true;
    }
    return true;
  }

  if (leftPressed) {
    if (selected < 0 || modifiers != 0) return false;
    // In this phase pressPending means that the drag's undo record exists. The press itself makes
    // the record without moving the point; each later move slides it, so a whole drag is one undo
    // step.
    if (!pressPending) {
      AddPointsModifiedUndo(representation.get(), false);
      pressPending = true;
    } else {
      // Projecting onto the selected tooth's own jaw keeps the landmark there even when the cursor
      // passes over the other jaw.
      ProjectOntoJaw(teeth[size_t(selected)], p);
      representation->SetPoint(selected, p);
      UpdateLabels();
    }
    Render();
    return true;
  }

  float direction[3];
  ViewDirection(view, direction);
  // PickPoint gets the current selection and its result is read back through the same variable; a
  // negative index means no landmark is selected.
  vtkIdType index = selected;
  representation->PickPoint(p, &index, direction);
  selected = int(index);
  Render();
  return selected >= 0;
}

bool xTeethLandmarkWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Both flags must be set before the call, since OnMouseMove branches on them.
  leftPressed = true;
  pressPending = false;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xTeethLandmarkWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // When all teeth have landmarks the count equals the tooth count, so the release that ends a
  // drag adds nothing.
  if (GetLandmarkCount() < int(teeth.size()) && pressPending) {
    AddPointsModifiedUndo(representation.get(), false);
    representation->AddPoint(pendingPoint, 0);
    UpdateLabels();
    Render();
  }
  pressPending = false;
  return false;
}

// The representation gets every event; the labels are added only on code 2 from a view of kind 0.
void xTeethLandmarkWidget::OnViewEvent(xViewWidget* view, int code) {
  representation->OnViewEvent(view, code);
  if (code != 2 || !view || view->GetKind() != 0) return;
  for (const auto& [tooth, label] : labels) view->AddPropPlain(label, 0);
  // The labels of landmarks placed before the view was ready get their places now.
  UpdateLabels();
}

// Labels stand at display positions computed from world points, so a camera change makes those
// positions stale.
void xTeethLandmarkWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget*) { UpdateLabels(); }
