/*
 * Drives a brush over surface meshes. A mouse move picks the surface and then either hovers, which
 * draws the outline and remembers label and vertex, or, with the left button down, runs one stroke
 * step. A stroke starts on the label an earlier hover left in currentLabel, so a press with no
 * hover before it edits nothing. The step asks Operation what to run, makes sure an undo record
 * exists, and hands the region to the mesh functions. Release or destruction then ends interactive
 * editing on the touched labels.
 */
#include "xMeshLocalReshapeWidget.h"

#include "xBrushCircle.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xLineStipple.h"
#include "xMeshLabel.h"
#include "xMeshLabelRegions.h"
#include "xMeshLabelReshapeUndo.h"
#include "xReshapeRestriction.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// Stipple bits for the outline: 0xF0F0 alternates four set and four clear bits, 0xFFFF has no
// gaps.
constexpr int kDashed = 0xF0F0;
constexpr int kSolid = 0xFFFF;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

const char* ModeName(int mode) {
  static const char* const names[] = {"Smooth", "Robust Smooth", "Fill", "Add Material", "Remove Material"};
  return names[std::clamp(mode, 0, 4)];
}

}  // namespace

QString xMeshLocalReshapeWidget::SettingsGroup(int mode) {
  static const char* const groups[] = {"Mesh_Smooth", "Mesh_RobustSmooth", "Mesh_Fill", "Mesh_AddMaterial",
                                       "Mesh_RemoveMaterial"};
  return QString::fromLatin1(groups[std::clamp(mode, 0, 4)]);
}

// Depends on its arguments alone, so equal inputs give equal steps. The order of the tests
// matters: code 4 smooths in any mode, then code 1 gets its per-mode variants, and whatever is
// left with a code other than 0 or 3 keeps kind None. Mode 1 with code 1 therefore does nothing.
// Steps 0, 3, 6 and so on ask for re-meshing, which includes the first step of a stroke.
xMeshLocalReshapeWidget::Step xMeshLocalReshapeWidget::Operation(int mode, int modifiers, float strength, long long n) {
  Step step;
  const bool every3 = n % 3 == 0;
  // Ctrl alone keeps the brush from re-meshing.
  const bool resample = every3 && modifiers != 3;
  // Both counts are cut to whole numbers separately, so twice is not always double single:
  // strength 10 gives int(2.5) = 2 and int(5.0) = 5.
  const int single = int(strength * 0.25f), twice = int(2.0f * strength * 0.25f);
  auto smooth = [&](int iterations, bool fill, bool simplify, bool r) {
    step.kind = Step::Smooth;
    step.iterations = iterations;
    step.fill = fill;
    step.simplify = simplify;
    step.resample = r;
  };
  auto sculpt = [&](double sign, bool r) {
    step.kind = Step::Sculpt;
    step.displacement = sign * 0.25 * strength;
    step.resample = r;
  };
  if (modifiers == 4) {
    smooth(single, false, false, every3);
  } else if (mode == 3 && modifiers == 1) {
    // Code 1 reverses Add Material: strength 10 gives a displacement of -2.5 instead of 2.5.
    sculpt(-1.0, every3);
  } else if ((mode == 0 || mode == 4) && modifiers == 1) {
    smooth(twice, false, true, every3);
  } else if (mode == 2 && modifiers == 1) {
    smooth(twice, true, true, every3);
  } else if (modifiers != 0 && modifiers != 3) {
    // No operation for the other codes.
  } else if (mode == 0) {
    smooth(single, false, false, resample);
  } else if (mode == 1) {
    smooth(single, false, true, resample);
  } else if (mode == 2) {
    // Fill switches simplify on for steps 5 to 9 of every ten and leaves it off for steps 0 to 4.
    smooth(single, true, n % 10 >= 5, resample);
  } else if (mode == 3) {
    sculpt(1.0, resample);
  } else if (mode == 4) {
    sculpt(-1.0, resample);
  }
  return step;
}

// The mode is fixed here from the static reshapeMode, so a later write to that static does not
// affect this brush. The title is built from mode, which works because mode is declared before it
// in the class.
xMeshLocalReshapeWidget::xMeshLocalReshapeWidget(xObject* params, bool withUndo)
    : xWidget(withUndo),
      mode(std::clamp(reshapeMode, 0, 4)),
      outline(vtkSmartPointer<vtkPolyData>::New()),
      outlineActor(vtkSmartPointer<vtkActor>::New()),
      colors(vtkSmartPointer<vtkColorTransferFunction>::New()),
      title(QObject::tr(ModeName(mode))),
      meshLocalReshapeParams(std::make_unique<xMeshLocalReshapeParams>()),
      restriction(std::make_unique<xReshapeRestriction>(params)) {
  xBoundRangeParam& size = meshLocalReshapeParams->ToolSize;
  xBoundRangeParam& strength = meshLocalReshapeParams->ToolStrength;
  if (xDocument* document = GetDocument()) {
    // The stored values go in before the handlers below are attached, so restoring them does not
    // run those handlers while the colour table is still empty.
    size.Set(document->ReadToolSetting(SettingsGroup(mode), QStringLiteral("ToolSize"), size.GetValue()));
    strength.Set(document->ReadToolSetting(SettingsGroup(mode), QStringLiteral("ToolStrength"), strength.GetValue()));
  }
  size.OnChanged = [this](float, float) {
    // A vertex of -1 means the brush is on no surface, so there is no circle to resize.
    if (currentVertex != -1) UpdateOutline(currentVertex, Radius());
    Render();
  };
  strength.OnChanged = [this](float, float) {
    UpdateOutlineColor();
    Render();
  };

  vtkNew<vtkPolyDataMapper> mapper;
  // The mapper keeps this one polydata for the life of the tool; UpdateOutline refills it in place
  // instead of swapping it.
  mapper->SetInputData(outline);
  mapper->ScalarVisibilityOff();
  outlineActor->SetMapper(mapper);
  // The outline lies under the cursor, so it must stay out of picking or it could be hit instead
  // of the mesh.
  outlineActor->PickableOff();
  outlineActor->VisibilityOff();
  outlineActor->GetProperty()->SetLineWidth(2);
  outlineActor->GetProperty()->SetOpacity(1);
  // Spreads blue, cyan, green, yellow and red evenly over the strength range: with limits 0 and
  // 100 they would sit at 0, 25, 50, 75 and 100.
  const double low = strength.GetMin(), high = strength.GetMax(), d = high - low;
  colors->AddRGBPoint(low, 0, 0, 1);
  colors->AddRGBPoint(low + 0.25 * d, 0, 1, 1);
  colors->AddRGBPoint(low + 0.5 * d, 0, 1, 0);
  colors->AddRGBPoint(low + 0.75 * d, 1, 1, 0);
  colors->AddRGBPoint(high, 1, 0, 0);
  UpdateOutlineColor();
  SetOutlinePattern(mode == 4 ? kDashed : kSolid);
}

// The settings go to the group of this brush's own mode, the one they were read from. The handlers
// are cleared because they capture this, and the actor is taken out of the views that OnViewEvent
// put it in.
xMeshLocalReshapeWidget::~xMeshLocalReshapeWidget() {
  if (xDocument* document = GetDocument()) {
    document->WriteToolSetting(SettingsGroup(mode), QStringLiteral("ToolSize"), meshLocalReshapeParams->ToolSize.GetValue());
    document->WriteToolSetting(SettingsGroup(mode), QStringLiteral("ToolStrength"),
                               meshLocalReshapeParams->ToolStrength.GetValue());
  }
  // A stroke cut short by the tool switch still gives its labels their locators back.
  for (xMeshLabel* label : touched)
    if (xReshapeRestriction::InDocument(label)) label->SetInteractiveEditing(false);
  meshLocalReshapeParams->ToolSize.OnChanged = nullptr;
  meshLocalReshapeParams->ToolStrength.OnChanged = nullptr;
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(outlineActor);
}

// Returns early when already hidden, so moving over empty space does not redraw the scene on each
// event.
void xMeshLocalReshapeWidget::HideOutline() {
  if (!outlineActor->GetVisibility()) return;
  outlineActor->VisibilityOff();
  Render();
}

// Rebuilds the circle from scratch. With no label or a negative vertex the polydata stays empty,
// so nothing is drawn.
void xMeshLocalReshapeWidget::UpdateOutline(vtkIdType vertex, double radius) {
  outline->Initialize();
  if (currentLabel && vertex >= 0) {
    BuildBrushCircle(*currentLabel, vertex, radius, outline);
    if (vtkPoints* points = outline->GetPoints()) {
      // Centred on the exact surface point under the cursor, not on the vertex.
      double at[3];
      currentLabel->GetMesh()->GetPoint(vertex, at);
      // Takes the vertex through the label's placement so that it can be compared with picked. If
      // it lands at x = 1.0 and the pick is at x = 1.2, every circle point moves by 0.2 in x.
      if (vtkTransform* transform = currentLabel->GetTransform()) transform->TransformPoint(at, at);
      for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
        double p[3];
        points->GetPoint(i, p);
        for (int k = 0; k < 3; ++k) p[k] += picked[k] - at[k];
        points->SetPoint(i, p);
      }
      SetLineStippleTexCoords(outline);
    }
  }
  // SetPoint does not mark the data as changed, so without this call the mapper could keep drawing
  // the old circle.
  outline->Modified();
}

void xMeshLocalReshapeWidget::UpdateOutlineColor() {
  double rgb[3];
  colors->GetColor(meshLocalReshapeParams->ToolStrength.GetValue(), rgb);
  outlineActor->GetProperty()->SetColor(rgb);
}

void xMeshLocalReshapeWidget::SetOutlinePattern(int pattern) {
  outlinePattern = pattern;
  SetActorLineStipple(outlineActor, pattern, 1);
}

// Shared entry for moves, presses and hold ticks. Pick refreshes picked, which both branches read,
// so it has to run first. Without a restriction, an empty selection stops the brush here.
bool xMeshLocalReshapeWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  xInputMode* input = GetInputMode();
  if (!input || !input->GetPickWidget()) return false;
  vtkActor* actor = nullptr;
  if (!restriction->Pick(x, y, view, picked, &actor)) return false;
  if (!restriction->IsRestricted() && xReshapeRestriction::SelectionEmpty()) return false;
  if (!actor) {
    HideOutline();
    return false;
  }
  xMeshLabel* label = restriction->PickedLabel(actor);
  return leftPressed ? StrokeStep(label, modifiers) : Hover(label);
}

// Stores its label even when no vertex is found; StrokeStep relies on that label to begin.
bool xMeshLocalReshapeWidget::Hover(xMeshLabel* label) {
  currentLabel = label;
  currentVertex = label ? label->FindClosestPoint(picked, true) : -1;
  if (currentVertex < 0) {
    HideOutline();
    return false;
  }
  UpdateOutline(currentVertex, Radius());
  outlineActor->VisibilityOn();
  Render();
  return true;
}

bool xMeshLocalReshapeWidget::StrokeStep(xMeshLabel* label, int modifiers) {
  // The label may have gone since the last event, so it is checked before anything dereferences
  // it.
  if (currentLabel && !restriction->IsLive(currentLabel)) currentLabel = nullptr;
  if (!currentLabel) return false;
  // The brush crosses to another label only once the stroke has started, and only to one it may
  // edit. Until then it stays with the label it began on.
  if (strokeStarted && label && label != currentLabel && (restriction->IsRestricted() || xReshapeRestriction::IsSelected(label))) {
    currentLabel = label;
    BeginLabelStroke(label);
  }
  if (!restriction->IsRestricted() && !xReshapeRestriction::IsSelected(currentLabel)) return false;
  vtkIdType vertex = currentLabel->FindClosestPoint(picked, true);
  if (vertex < 0) return false;
  const double r = Radius();
  currentVertex = vertex;
  UpdateOutline(vertex, r);
  // Measures a length of 0.005 in the label's own coordinates, so a scaled label moves by the same
  // visible amount. At scale 2, h is 0.0025; a displacement of 2.5 then gives 0.00625 in the mesh,
  // which shows as 0.0125.
  double unit[3] = {0.005, 0, 0};
  if (vtkTransform* inverse = currentLabel->GetTransformInv()) inverse->TransformVector(unit, unit);
  const double h = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2]);
  const Step step = Operation(mode, modifiers, meshLocalReshapeParams->ToolStrength.GetValue(), stepCount);
  // The undo step opens only for an operation that can change the mesh: a protected centre or a
  // code without operation leaves no group behind.
  if (step.kind != Step::None && IsUsableRegionSeed(*currentLabel, &vertex)) {
    if (!strokeStarted) {
      strokeStarted = true;
      BeginLabelStroke(currentLabel);
    }
    if (step.kind == Step::Smooth)
      RelaxRegion(*currentLabel, &vertex, r, 1.0, step.iterations, step.fill, step.simplify, step.resample);
    else
      PushPullRegion(*currentLabel, &vertex, r, step.displacement * h, step.resample);
    // The operation received the vertex by address and may have changed it, so the index is read
    // back and checked for a negative value before the outline is redrawn.
    currentVertex = vertex;
    if (currentVertex >= 0) UpdateOutline(currentVertex, r);
  }
  // Steps that ran no operation count too, so the re-meshing rhythm follows events, not edits.
  ++stepCount;
  outlineActor->VisibilityOn();
  Render();
  return true;
}

// Must run before the label's mesh is changed, since the undo record is made here. Each label is
// recorded once per stroke: crossing A, B and A again opens a group for A, adds B to it and skips
// the second A. If the last group cannot be reopened, B gets a group of its own.
void xMeshLocalReshapeWidget::BeginLabelStroke(xMeshLabel* label) {
  if (!label || std::find(touched.begin(), touched.end(), label) != touched.end()) return;
  if (xUndoManager* undo = GetUndoManager()) {
    auto* record = new xMeshLabelReshapeUndo(label);
    if (touched.empty()) {
      undo->AddUndoGroup(label, record, "Smooth", 1);
    } else if (undo->ReopenLastGroup()) {
      undo->AddUndo(label, record);
      undo->EndGroup();
    } else {
      undo->AddUndoGroup(label, record, "Smooth", 1);
    }
  }
  label->SetInteractiveEditing(true);
  touched.push_back(label);
}

bool xMeshLocalReshapeWidget::OnMouseHold(int x, int y, int modifiers, xViewWidget* view) {
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

// Resets the step count before forwarding, so the press itself is step 0.
bool xMeshLocalReshapeWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  stepCount = 0;
  touched.clear();
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

// Ends the stroke. The labels are released before the list is cleared, and those no longer in the
// document are skipped. A restricted brush keeps its label for the next press; otherwise a new
// hover must supply one.
bool xMeshLocalReshapeWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (strokeStarted && !touched.empty()) {
    for (xMeshLabel* label : touched)
      if (xReshapeRestriction::InDocument(label)) label->SetInteractiveEditing(false);
    Render();
  }
  touched.clear();
  if (!restriction->IsRestricted()) currentLabel = nullptr;
  strokeStarted = false;
  currentVertex = -1;
  return false;
}

// Moves the size by two steps per unit of delta and the strength by three, within the limits: size
// 10 with step 1 and delta 1 becomes 12. The wheel counts as handled even at a limit, where the
// value does not change.
bool xMeshLocalReshapeWidget::OnMouseWheel(double delta, int modifiers, xViewWidget*) {
  xMeshLocalReshapeParams& p = *meshLocalReshapeParams;
  xBoundRangeParam* param = modifiers == 1 ? &p.ToolSize : modifiers == 3 ? &p.ToolStrength : nullptr;
  if (!param) return false;
  const float factor = modifiers == 1 ? 2.0f : 3.0f;
  const float value = std::clamp(param->GetValue() + factor * float(delta) * param->GetStep(), param->GetMin(), param->GetMax());
  if (param->Set(value)) {
    if (param == &p.ToolSize)
      emit p.NotifyToolSizeChanged();
    else
      emit p.NotifyToolStrengthChanged();
  }
  return true;
}

// Dashes follow the modifier: Add Material shows them under code 1, where Operation reverses its
// displacement. Returns false, so the key is not claimed.
bool xMeshLocalReshapeWidget::OnKeyPress(const char*, int modifiers, xViewWidget*) {
  if (mode == 4) SetOutlinePattern(modifiers == 0 ? kDashed : kSolid);
  if (mode == 3) SetOutlinePattern(modifiers == 1 ? kDashed : kSolid);
  if (mode == 3 || mode == 4) Render();
  return false;
}

bool xMeshLocalReshapeWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return OnKeyPress(keySymbol, modifiers, view);
}

void xMeshLocalReshapeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) view->AddPropPlain(outlineActor, 1);
}
