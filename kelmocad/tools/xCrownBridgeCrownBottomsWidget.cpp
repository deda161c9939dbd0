/*
 * Feeds the panel's values into the reconstruction's bottom builds and shows the resulting meshes.
 * The constructor hooks the parameters and creates one view per surface and per border band. The
 * create button and the border sliders both end in Rebuild, which takes a snapshot through
 * GetSettings, disconnects the views, builds, reconnects and redraws. The views, the meshes and
 * their frames are matched by index, so the reconstruction has to list them in the same order.
 */
#include "xCrownBridgeCrownBottomsWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocumentState.h"
#include "xCrownBottomParameters.h"
#include "xCrownBridgeReconstruction.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"

#include <vtkLinearTransform.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

void LogLine(const std::string& text) {
  // Without a log the text is dropped, so a rebuild does not depend on logging.
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// Writes up to six significant digits without trailing zeros: 0.05 gives "0.05", where
// std::to_string would give "0.050000". Large values turn to exponent form, as 1234567 to
// "1.23457e+06".
std::string Shortest(double v) {
  std::ostringstream out;
  out.precision(6);
  out << v;
  return out.str();
}

}  // namespace

xCrownBridgeCrownBottomsWidget::xCrownBridgeCrownBottomsWidget(xObject* params)
    : xWidget(false),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(
          params ? vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction") : nullptr)) {
  // All three switches run the same method, which works out every dependent visibility again, so
  // it does not matter which one changed.
  crownBridgeCrownBottomsUndercutParams->AllowUndercuts.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
  crownBridgeCrownBottomsMillingParams->AnticipateMilling.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
  crownBridgeCrownBottomsMillingParams->FlatTool.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
  // The hooks run only on a change, so the starting visibility has to be set once by hand, even
  // when there is no reconstruction.
  ShowDependentParameters();
  if (!reconstruction) return;
  xCrownBridgeCrownBottomMinimalThicknessParams& thickness = *crownBridgeCrownBottomMinimalThicknessParams;
  reconstruction->SetMinimalThickness(thickness.MinimalThickness.GetValue());
  thickness.MinimalThickness.OnChanged = [this](float value, float) { reconstruction->SetMinimalThickness(value); };
  thickness.CreateCrownBottoms.OnInvoke = [this] { Rebuild(0); };
  // The border band follows its sliders live, once there are bottoms to carry it.
  const auto border = [this](float, float) {
    // Before the bottoms exist a slider move builds nothing; its value is still used later,
    // because the first full build reads the panel again.
    if (AreCrownBottomsBuilt()) Rebuild(2);
  };
  xCrownBridgeCrownBottomsBorderParams& b = *crownBridgeCrownBottomsBorderParams;
  b.Horizontal.OnChanged = border;
  b.Angled.OnChanged = border;
  b.Angle.OnChanged = border;
  b.Vertical.OnChanged = border;
  const xColor bottomColour = GetDefaultObjectColor(3);
  const float bottom[4] = {bottomColour.r, bottomColour.g, bottomColour.b, 1.0f};
  const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  // The reconstruction names the meshes its bottoms build into (crown or cavity bottoms alike) and
  // the frame each bottom keeps them in: a crown bottom's lie in the model's frame, so drawn as
  // world coordinates they would stand off their margin lines by the model's placement.
  const std::vector<vtkLinearTransform*> frames = reconstruction->GetBottomMeshFrames();
  // A bottom without a matching frame gets null instead of an access past the end of the list.
  const auto FrameOf = [&frames](size_t i) { return i < frames.size() ? frames[i] : nullptr; };
  for (vtkPolyData* mesh : reconstruction->GetBottomMeshes()) {
    bottomViews.push_back(std::make_unique<x3DMeshRepresentation>(mesh, bottom, 0.5f, nullptr, false, 0.0f));
    // After push_back, size() - 1 is the index of the mesh just added: the third view takes frame
    // 2. The border loop counts from 0 again, so band i shares the frame of surface i.
    bottomViews.back()->SetPlacement(FrameOf(bottomViews.size() - 1));
  }
  for (vtkPolyData* mesh : reconstruction->GetMarginBorderMeshes()) {
    borderViews.push_back(std::make_unique<x3DMeshRepresentation>(mesh, green, 0.5f, nullptr, false, 0.0f));
    borderViews.back()->SetPlacement(FrameOf(borderViews.size() - 1));
  }
}

// Defined here because destroying the view pointers needs the complete x3DMeshRepresentation type,
// which the header only declares.
xCrownBridgeCrownBottomsWidget::~xCrownBridgeCrownBottomsWidget() = default;

bool xCrownBridgeCrownBottomsWidget::AreCrownBottomsBuilt() const {
  if (!reconstruction) return false;
  // Every bottom the builds walk, with its surface and its band.
  const std::vector<vtkPolyData*> surfaces = reconstruction->GetBottomMeshes();
  const std::vector<vtkPolyData*> bands = reconstruction->GetMarginBorderMeshes();
  // The empty case is tested explicitly, since all_of on an empty list is true and would report
  // bottoms that do not exist.
  if (surfaces.empty() || surfaces.size() != bands.size()) return false;
  // A mesh object can exist before its first build, so a null mesh and one without polygons both
  // count as not built.
  const auto built = [](vtkPolyData* mesh) { return mesh && mesh->GetNumberOfPolys() > 0; };
  return std::all_of(surfaces.begin(), surfaces.end(), built) && std::all_of(bands.begin(), bands.end(), built);
}

void xCrownBridgeCrownBottomsWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& v : bottomViews) v->OnViewEvent(view, code);
  for (const auto& v : borderViews) v->OnViewEvent(view, code);
}

xCrownBottomParameters xCrownBridgeCrownBottomsWidget::GetSettings() const {
  const auto& gap = *crownBridgeCrownBottomsGapParams;
  const auto& undercut = *crownBridgeCrownBottomsUndercutParams;
  const auto& milling = *crownBridgeCrownBottomsMillingParams;
  const auto& border = *crownBridgeCrownBottomsBorderParams;
  xCrownBottomParameters s;
  s.TightHeight = gap.NoCementGap.GetValue();
  s.Offset = gap.Gap.GetValue();
  s.ApplyTool = milling.AnticipateMilling.GetValue();
  s.FlatTool = milling.FlatTool.GetValue();
  s.ToolDiameter = milling.Diameter.GetValue();
  // Turns the flat share in percent into a roundness fraction: 25 gives 0.75, 100 gives 0. It is
  // filled in even when FlatTool is off.
  s.ToolRoundness = 1.0f - milling.FlatPercentage.GetValue() * 0.01f;
  s.AllowUndercuts = undercut.AllowUndercuts.GetValue();
  s.UndercutsUpTo = undercut.UndercutsUpTo.GetValue();
  s.HorizontalOffset = border.Horizontal.GetValue();
  // Degrees to radians: 45 becomes about 0.785.
  s.Angle = border.Angle.GetValue() * 0.017453292f;
  s.AngledLength = border.Angled.GetValue();
  s.VerticalOffset = border.Vertical.GetValue();
  s.Smooth = milling.Smooth.GetValue();
  return s;
}

void xCrownBridgeCrownBottomsWidget::Rebuild(int mode) {
  if (!reconstruction) return;
  // One snapshot serves the log and both build steps, so the logged values are the ones built
  // with.
  const xCrownBottomParameters s = GetSettings();
  // No view draws a mesh while it is rebuilt.
  for (const auto& v : bottomViews) v->Disconnect();
  for (const auto& v : borderViews) v->Disconnect();
  LogLine("Reconstruct Start");
  LogLine(" - mTightHeight = " + Shortest(s.TightHeight) + ";");
  LogLine(" - mOffset = " + Shortest(s.Offset) + ";");
  LogLine(" - mApplyTool = " + std::to_string(s.ApplyTool ? 1 : 0) + ";");
  LogLine(" - mFlatTool = " + std::to_string(s.FlatTool ? 1 : 0) + ";");
  LogLine(" - mToolDiameter = " + Shortest(s.ToolDiameter) + ";");
  LogLine(" - mToolRoundness = " + Shortest(s.ToolRoundness) + ";");
  LogLine(" - mAllowUndercuts = " + std::to_string(s.AllowUndercuts ? 1 : 0) + ";");
  LogLine(" - mHorizontalOffset = " + Shortest(s.HorizontalOffset) + ";");
  LogLine(" - mAngle = " + Shortest(s.Angle) + ";");
  LogLine(" - mAngledLength = " + Shortest(s.AngledLength) + ";");
  LogLine(" - mVerticalOffset = " + Shortest(s.VerticalOffset) + ";");
  // Modes 1, 3 and 4 of the step build as the full mode does.
  if (mode == 0 || mode == 1 || mode == 3 || mode == 4) reconstruction->PreprocessMeshes(s);
  // A mode outside 0 to 4 builds nothing, yet still writes the log lines and redraws.
  if (mode >= 0 && mode <= 4) reconstruction->ApplyBottomParameters(s);
  LogLine("Reconstruct End");
  for (const auto& v : bottomViews) v->Reconnect();
  for (const auto& v : borderViews) v->Reconnect();
  // Comes after the reconnects, so that the redraw shows the rebuilt meshes.
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(nullptr);
}
