/*
 * Runs an interactive tool that turns the selected mesh into a blocked-out volume object. The
 * constructor wires the parameter actions, picks the model and builds the arrow; if it leaves
 * early, there is no arrow and the later calls have to cope with that. Input events update the
 * button flags where needed and are then passed to the arrow. GenerateUndercut reads the arrow's
 * preview and the parameters, computes into a fresh object and hands that to the document only
 * after the result has passed its checks.
 */
#include "xVolumeUndercutWidget.h"

#include "MessageSink.h"
#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xUndercutPreview.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"

#include <vtkMath.h>

#include <QObject>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Serves both as a length and as an angle in radians, about 2.2e-16, so the comparisons below
// catch practically exact matches and not merely similar directions.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Without a log the text is dropped, so callers need no check of their own.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString(), true);
}

// Six significant digits: 0.5 stays "0.5", while 1234567 becomes "1.23457e+06".
QString Number(double value) { return QString::number(value, 'g', 6); }

}  // namespace

// Any jaw value other than 1 gets plus z. The result has unit length.
void xVolumeUndercutWidget::DefaultDirection(int jaw, double out[3]) {
  out[0] = 0.0;
  out[1] = 0.0;
  out[2] = jaw == 1 ? -1.0 : 1.0;
}

// Works in place. With the fallback (0, 0, -1), a stored (0, 0, 2) is opposite to it and becomes
// (0, 0, -1), while (0, 1, -1) stands at 45 degrees and is kept with its length unchanged.
bool xVolumeUndercutWidget::NormaliseStartDirection(double direction[3], const double fallback[3]) {
  bool replace = vtkMath::Norm(direction) < kEpsilon;
  if (!replace) {
    const double angle = vtkMath::AngleBetweenVectors(direction, fallback);
    // Both ends of the axis count as parallel. Doubles just below pi are about 4.4e-16 apart, so
    // the second test needs an angle that equals pi as a double.
    replace = angle < kEpsilon || vtkMath::Pi() - angle < kEpsilon;
  }
  if (replace)
    for (int k = 0; k < 3; ++k) direction[k] = fallback[k];
  return replace;
}

// The sign change per jaw makes both default directions lean the same way: at 30 degrees (0, 0,
// -1) on the upper jaw gives about (0, 0.5, -0.866), and (0, 0, 1) on the other gives about (0,
// 0.5, 0.866). The length is kept.
void xVolumeUndercutWidget::TiltAboutX(const double in[3], double degrees, bool upperJaw, double out[3]) {
  const double a = vtkMath::RadiansFromDegrees(degrees) * (upperJaw ? 1.0 : -1.0);
  // Both results go into locals before anything is written, so `in` and `out` may be the same
  // array.
  const double y = in[1] * std::cos(a) - in[2] * std::sin(a);
  const double z = in[1] * std::sin(a) + in[2] * std::cos(a);
  out[0] = in[0];
  out[1] = y;
  out[2] = z;
}

// `kind` is copied from the class-wide value here, so a later change of undercutKind does not
// affect a tool that already exists.
xVolumeUndercutWidget::xVolumeUndercutWidget()
    : xWidget(true), kind(undercutKind), params(std::make_unique<xVolumeUndercutParams>()) {
  // The hooks are set before the early returns below and test `arrow` when they run, so the
  // actions do nothing in a tool without a model. They capture `this`, so the parameters must not
  // outlive the tool, which owns them.
  params->SetInsertDirectionFromView.OnInvoke = [this] {
    if (arrow) arrow->SetDirectionFromView(true);
  };
  params->ResetInsertDirection.OnInvoke = [this] {
    if (arrow) arrow->ResetDirection(true);
  };
  params->Undercut.OnInvoke = [this] { GenerateUndercut(); };

  xDocument* document = GetDocument();
  if (!document || document->GetSelection().empty()) return;
  // The front entry of the selection decides; a null entry or an object of another class leaves
  // `model` null.
  model = dynamic_cast<xMeshLabel*>(document->GetSelection().front());
  if (!model) return;

  double fallback[3], stored[3];
  DefaultDirection(document->GetActiveJaw(), fallback);
  model->GetUndercutDir(stored);
  // A replaced direction is written back to the model before the arrow is built on it; a direction
  // that was kept causes no write.
  if (NormaliseStartDirection(stored, fallback)) model->SetUndercutDir(stored);

  arrow = std::make_unique<xInsertDirectionWidget>(model, true, false, false, false, kHeadScale, kArrowSize);
  if (xUndercutPreview* preview = arrow->GetUndercutPreview()) preview->SetSampleCount(kSampling);
}

xVolumeUndercutWidget::~xVolumeUndercutWidget() {
  // The arrow (with its preview, which gives the model its display back) before the base
  // withdraws the tool's undo records.
  arrow.reset();
}

// GetParameterObjects uses the same text as the name of the parameter group.
QString xVolumeUndercutWidget::GetTitle() const { return QObject::tr("Undercut Generation"); }

xVolumeLabel* xVolumeUndercutWidget::GenerateUndercut() {
  xDocument* document = GetDocument();
  xUndercutPreview* shown = arrow ? arrow->GetUndercutPreview() : nullptr;
  // A non-null `shown` implies a non-null `arrow`, which is why the arrow is used below without
  // another test.
  if (!document || !model || !shown) return nullptr;

  Log("Undercut Start");
  const float o = params->BlockoutOffset.GetValue();
  const float a = params->BlockoutAngle.GetValue();
  const float r = params->Retention.GetValue();
  const float s = params->SmoothDiameter.GetValue();
  // The filter value is a floating-point parameter but is used as a whole number: 2.6 becomes 3,
  // and halves round away from zero.
  const int k = static_cast<int>(std::lround(params->RepairMeshFilter.GetValue()));
  const bool upper = document->GetActiveJaw() == 1;

  // The volume follows the tilted direction; the shown preview keeps the arrow's, so that a
  // failed try followed by another does not tilt twice.
  double tilted[3];
  TiltAboutX(shown->GetDirection(), a, upper, tilted);
  xUndercutPreview computing(model, tilted, false, false);
  // Takes over the sampling value that the constructor gave the shown preview.
  computing.SetSampleCount(shown->GetSampleCount());

  auto result = std::make_shared<xVolumeLabel>(model->GetName() + QStringLiteral(" - Undercut"), kind,
                                               document->NextObjectId());
  // The object records the arrow's untilted direction; the tilted one goes into the computation
  // and the log.
  result->SetUndercutDir(arrow->GetDirection());
  result->SetRetention(r);
  result->SetFlipIntensities(true);
  result->SetMaxilla(upper);
  // Ties the volume to its source model by id, not by pointer.
  result->SetProperty("ModelId", model->GetId());

  const xCADDefaults* defaults = GetCADDefaults();
  const float margin = defaults ? defaults->GetUndercutVolumeMargin() : 5.0f;
  // With a margin of 5 the six values are 5, 0, 5, 5, 5, 5: the second entry gets no margin.
  const float bounds[6] = {margin, 0.0f, margin, margin, margin, margin};
  const bool computed = computing.ComputeUndercutVolume(model, result.get(), o, r, s, k, bounds, true);
  // Must be tested before the general failure below, or a cancelled run would end in the warning
  // message.
  if (!computed && computing.WasCancelled()) {
    // The user's own choice: nothing is made, nothing is wrong, and the tool stays.
    Log("Undercut Cancelled");
    return nullptr;
  }
  // The order matters: the mesh is tested for null before its polygons are counted. The new object
  // has not joined the document yet, so returning here leaves the document without it.
  if (!computed || !result->GetMesh() || result->GetMesh()->GetNumberOfPolys() == 0) {
    // Nothing to block out (no triangles, or a volume without a surface, as an open scan with no
    // offset gives): no empty object joins the document and the tool stays for another try.
    Log("Undercut Failed");
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"),
                      QObject::tr("The undercut could not be created: the model gives no blocked-out surface."));
    return nullptr;
  }

  Log(" - Offset: " + Number(o));
  Log(" - Retention: " + Number(r));
  Log(" - Smooth Diameter: " + Number(s));
  Log(" - Repair Mesh Filter: " + Number(k));
  Log(QStringLiteral(" - Maxilla: %1").arg(upper ? 1 : 0));
  Log(" - Blockout Angle: " + Number(a));
  Log(" - Insert Direction: " + Number(tilted[0]) + " " + Number(tilted[1]) + " " + Number(tilted[2]));

  // A plain pointer for the selection and the caller. It owns nothing, so it is valid for as long
  // as the document holds the object.
  xVolumeLabel* made = result.get();
  document->AddObject(result, false);
  document->SetSelection({made}, nullptr, true);
  Log("Undercut End");
  // This runs inside the action's own hook: the switch that deletes the tool and its
  // parameters waits until the hook has returned.
  if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
  return made;
}

// Works on the caller's hit record, or on the tool's own when none is passed.
bool xVolumeUndercutWidget::OnMouseMove(int x, int y, int px, int py, int modifiers, xViewWidget* view,
                                        xWidgetHit* hit) {
  if (!arrow) return false;
  xWidgetHit& record = hit ? *hit : GetHitRecord();
  // With a button held the hover test is skipped, so this method leaves the record as it was
  // before a drag. The tool's own record is cleared before each new test; a caller's record is
  // not.
  if (!leftPressed && !rightPressed && !middleDown) {
    if (!hit) record.Reset();
    arrow->HoverTest(x, y, modifiers, view, &record);
  }
  return arrow->OnMouseMove(x, y, px, py, modifiers, view, &record);
}

// The flag is set before the arrow is asked and also without an arrow, so OnMouseMove knows the
// button state whatever the arrow answers.
bool xVolumeUndercutWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return arrow && arrow->OnLeftButtonDown(x, y, modifiers, view);
}

// The flag is cleared even if the arrow does not take the release; if it stayed set, OnMouseMove
// would stop doing hover tests.
bool xVolumeUndercutWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return arrow && arrow->OnLeftButtonUp(x, y, modifiers, view);
}

bool xVolumeUndercutWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return arrow && arrow->OnRightButtonDown(x, y, modifiers, view);
}

bool xVolumeUndercutWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return arrow && arrow->OnRightButtonUp(x, y, modifiers, view);
}

// Same pattern as the left and right buttons, with the flag that this class declares itself.
bool xVolumeUndercutWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = true;
  return arrow && arrow->OnMiddleButtonDown(x, y, modifiers, view);
}

bool xVolumeUndercutWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return arrow && arrow->OnMiddleButtonUp(x, y, modifiers, view);
}

// Here and in the key and camera handlers below, a tool without an arrow answers false.
bool xVolumeUndercutWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  return arrow && arrow->OnMouseWheel(delta, modifiers, view);
}

bool xVolumeUndercutWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return arrow && arrow->OnKeyPress(keySymbol, modifiers, view);
}

bool xVolumeUndercutWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return arrow && arrow->OnKeyRelease(keySymbol, modifiers, view);
}

bool xVolumeUndercutWidget::OnCameraInteraction(xViewWidget* view) {
  return arrow && arrow->OnCameraInteraction(view);
}

void xVolumeUndercutWidget::OnReserved1(void* argument) {
  if (arrow) arrow->OnReserved1(argument);
}

void xVolumeUndercutWidget::OnReserved2(void* argument) {
  if (arrow) arrow->OnReserved2(argument);
}

// Unlike OnMouseMove, this neither clears the record nor looks at the button flags.
bool xVolumeUndercutWidget::HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) {
  return arrow && arrow->HoverTest(x, y, modifiers, view, record);
}

// Disables the arrow instead of deleting it, so Show brings back the same object.
void xVolumeUndercutWidget::Hide() {
  if (arrow) arrow->SetEnabled(false);
}

void xVolumeUndercutWidget::Show() {
  if (arrow) arrow->SetEnabled(true);
}

void xVolumeUndercutWidget::OnViewEvent(xViewWidget* view, int code) {
  if (arrow) arrow->OnViewEvent(view, code);
}
