/*
 * Turns a model into a solid blockout volume, extracts a simplified mesh label from that volume,
 * and stores both ids with the parameter block in the project record. Building the surface
 * replaces the parameter block first, tilts the direction inside it, computes the undercut volume,
 * closes its border and then optionally mills it. Extraction does not use that result directly: it
 * asks the host for its current surface, so the host has to hold the new volume before a model can
 * be made from it. Writing and reading share the same key names and raw value sizes, so a change
 * to one side needs the same change on the other.
 */
#include "xBlockoutReconstruction.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDistanceMapAligned.h"
#include "xDocument.h"
#include "xLambdaProgress.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xRunWithProgress.h"
#include "xSerialize.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The distance-map margin of a blockout (its voxel size is one of the CAD defaults).
constexpr float kMargin = 1.0f;

// Float parameters arrive widened to double, and the six digits hide the widening: 0.1f is logged
// as 0.1, not 0.10000000149. Large values switch to exponent form, 1234567 becoming 1.23457e+06.
std::string Number(double value) {
  std::ostringstream out;
  out << value;  // shortest of fixed and exponent, 6 significant digits
  return out.str();
}

// The key's bytes into the value; data shorter than the value fails, longer is cut.
bool ReadExact(const QDomElement& element, void* value, std::int64_t size) {
  // Decoding goes through a buffer so that data which is too short leaves the caller's value as it
  // was, not half overwritten.
  std::vector<unsigned char> buffer(static_cast<size_t>(size));
  if (xSerialize::ReadBase64Bytes(element, buffer.data(), size) < size) return false;
  std::memcpy(value, buffer.data(), static_cast<size_t>(size));
  return true;
}

// A flag is stored as one byte, and any nonzero byte reads as true. The target keeps its value
// when the read fails.
bool ReadFlag(const QDomElement& element, bool& value) {
  unsigned char byte = 0;
  if (!ReadExact(element, &byte, 1)) return false;
  value = byte != 0;
  return true;
}

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

}  // namespace

// With the default 80 the result is 0.8, and a stored 0.8 stays 0.8. The clamp bounds the rest:
// 250 becomes 2.5 and then 1, and a negative value gives 0.
float xBlockoutParameters::ToolCorner() const {
  const float fraction = ToolRoundness > 1.0f ? ToolRoundness / 100.0f : ToolRoundness;
  return std::clamp(fraction, 0.0f, 1.0f);
}

xMeshLabel* xBlockoutReconstruction::GetModel() { return ModelCallback ? ModelCallback() : nullptr; }

xVolumeLabel* xBlockoutReconstruction::GetBlockoutSurface() { return SurfaceCallback ? SurfaceCallback() : nullptr; }

void xBlockoutReconstruction::AddBlockoutSurface(const xBlockoutParameters& params) {
  if (AddSurfaceCallback) AddSurfaceCallback(params);
}

void xBlockoutReconstruction::RemoveBlockoutSurface() {
  if (RemoveSurfaceCallback) RemoveSurfaceCallback();
}

std::shared_ptr<xVolumeLabel> xBlockoutReconstruction::CreateBlockoutSurface(const xBlockoutParameters& params,
                                                                             vtkPolyData* millingPath,
                                                                             vtkPolyData* /*extra*/) {
  // The flag is cleared before any early return, so a call that fails for another reason is not
  // taken for a cancelled one.
  surfaceCancelled = false;
  // A full copy is kept because the block is overwritten now and its direction is tilted in place
  // below; a cancel has to bring back both.
  const xBlockoutParameters before = parameters;
  parameters = params;
  Log("Undercut Start");
  xMeshLabel* model = GetModel();
  xDocument* document = GetDocument();
  if (!model || !document) return nullptr;

  // The tilt about the world x axis: towards -y on an upper jaw, +y on a lower one.
  const double angle = vtkMath::RadiansFromDegrees(static_cast<double>(parameters.BlockoutAngle)) *
                       (model->IsMaxilla() ? 1.0 : -1.0);
  // dir points into the member block, so the tilted direction is what the record keeps. The caller
  // therefore passes an untilted direction: handing back a block from GetParameters with its angle
  // still set would tilt it a second time.
  double* dir = parameters.UndercutDir;
  // Both components are computed before either is stored, as each needs the old pair. For
  // direction (0, 0, 1) and 10 degrees, an upper jaw gives y = -0.174 and z = 0.985, a lower jaw y
  // = +0.174 and the same z.
  const double y = dir[1] * std::cos(angle) - dir[2] * std::sin(angle);
  const double z = dir[1] * std::sin(angle) + dir[2] * std::cos(angle);
  dir[1] = y;
  dir[2] = z;

  vtkNew<vtkPolyData> world;
  model->GetWorldMesh(world);
  const int samples = SampleCountForSize(world, GetCADDefaults()->GetBlockoutVoxelSize());
  const float margins[6] = {kMargin, 0.0f, kMargin, kMargin, kMargin, kMargin};
  xUndercutPreview preview(model, dir, false, false);
  preview.SetSampleCount(samples);

  auto surface = std::make_shared<xVolumeLabel>(QStringLiteral("Blockout Surface"), 58, document->NextObjectId());
  surface->SetUndercutDir(dir);
  const float retention = parameters.AllowUndercuts ? -1.0f : parameters.Retention;
  surface->SetRetention(retention);
  surface->SetFlipIntensities(true);
  surface->SetMaxilla(model->IsMaxilla());
  if (model->GetExportTransform()) surface->SetExportTransform(model->GetExportTransform());

  // The pass count is stored as a float and rounded to the nearest whole number, so 2.6 runs 3
  // passes.
  const int repair = static_cast<int>(std::lround(parameters.RepairMesh));
  // A model without triangles gives no volume: no surface rather than an empty one.
  if (!preview.ComputeUndercutVolume(model, surface.get(), parameters.Offset, retention, parameters.Smooth, repair,
                                     margins, true)) {
    if (preview.WasCancelled()) {
      // The user stopped it: no new surface, and the record goes on describing the one it has.
      surfaceCancelled = true;
      parameters = before;
      Log("Undercut Cancelled");
    }
    return nullptr;
  }
  // The id is stored only once the volume exists, so a failed or cancelled run leaves the previous
  // surface's id in place.
  BlockoutSurfaceId = surface->GetId();
  // The shadow runs out of the grid on the far side; closed there the surface is a solid that
  // the later booleans (the waxup, the screw channels) accept.
  xUndercutPreview::CloseBorder(surface.get());

  if (parameters.ApplyTool && surface->GetVolumeValues()) {
    // No usable device does not skip the milling: ApplyMilling runs the processor kernels then.
    // The tool follows the model's crest lines and, when given, the path (the milling takes no
    // second mesh of its own, so the extra one is not used).
    const float corner = parameters.ToolCorner();
    // The job captures locals such as the world mesh and the corner by reference, so it has to
    // finish before this function returns.
    std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>([&] {
      surface->ApplyMilling(parameters.ToolDiameter, corner, parameters.FlatTool, world, millingPath,
                            parameters.FillIters);
    });
    RunWithProgressDialog(job, QCoreApplication::translate("xBlockoutReconstruction", "Apply Milling Tool"), false,
                          true, nullptr);
    // The milling works on the volume after its first closing, so the border is closed again to
    // keep the result a solid.
    xUndercutPreview::CloseBorder(surface.get());
  }
  surface->ResetVolumeMask(0.0);
  surface->UpdatePipeline();

  Log(" - VolumeSamples:" + std::to_string(samples));
  Log(" - Offset: " + Number(parameters.Offset));
  Log(" - Retention: " + Number(parameters.Retention));
  Log(" - Smooth Diameter: " + Number(parameters.Smooth));
  Log(" - Repair Mesh Filter: " + Number(parameters.RepairMesh));
  Log(std::string(" - Maxilla: ") + (model->IsMaxilla() ? "1" : "0"));
  Log(" - Blockout Angle: " + Number(parameters.BlockoutAngle));
  // This is the direction after the tilt, the one the volume was built with.
  Log(" - Insert Direction: " + Number(dir[0]) + " " + Number(dir[1]) + " " + Number(dir[2]));
  Log("Undercut End");
  return surface;
}

std::shared_ptr<xMeshLabel> xBlockoutReconstruction::CreateBlockoutModel(xMeshLabel* source) {
  xVolumeLabel* surface = GetBlockoutSurface();
  xDocument* document = GetDocument();
  if (!surface || !source || !document) return nullptr;
  vtkNew<vtkPolyData> mesh;
  surface->GetWorldMesh(mesh);
  // An empty extraction leaves before a label is made, so BlockoutModelId keeps its earlier value.
  if (mesh->GetNumberOfPolys() == 0) return nullptr;
  DecimateMesh(mesh, mesh, 0.5f, nullptr, true, "Mesh Simplify", 5.0f);
  // The label starts as a copy of the source, which carries over its other properties; kind,
  // colour, mesh and direction are then replaced.
  auto label = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  label->SetKind(57);
  label->ResetColor(false);
  label->SetMesh(mesh, true);
  double dir[3];
  // The direction comes from the surface itself, not from the parameter block, so the model
  // matches the volume it was cut from.
  surface->GetUndercutDir(dir);
  label->SetUndercutDir(dir);
  BlockoutModelId = label->GetId();
  return label;
}

QDomElement xBlockoutReconstruction::WriteBlockoutData(QDomDocument& doc, QDomElement& parent) const {
  // A QDomElement is a handle to a shared node, so without OwnElement the keys are appended
  // straight to the parent.
  QDomElement element = parent;
  if (OwnElement) {
    element = doc.createElement(QStringLiteral("BlockoutReconstruction"));
    parent.appendChild(element);
  }
  const xBlockoutParameters& p = parameters;
  const auto flag = [](bool on) { return static_cast<unsigned char>(on ? 1 : 0); };
  // The flags are copied into single bytes because the writer takes an address and ReadFlag
  // expects exactly one byte.
  const unsigned char undercuts = flag(p.AllowUndercuts), flat = flag(p.FlatTool), tool = flag(p.ApplyTool);
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutSurfaceId"), &BlockoutSurfaceId, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutModelId"), &BlockoutModelId, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Offset"), &p.Offset, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutAngle"), &p.BlockoutAngle, 1);
  xSerialize::WriteBytes(doc, element, QStringLiteral("AllowUndercuts"), &undercuts, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Retention"), &p.Retention, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Smooth"), &p.Smooth, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("RepairMesh"), &p.RepairMesh, 1);
  xSerialize::WriteArray64(doc, element, QStringLiteral("UndercutDir"), p.UndercutDir, 3);
  xSerialize::WriteBytes(doc, element, QStringLiteral("FlatTool"), &flat, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("ToolDiameter"), &p.ToolDiameter, 1);
  xSerialize::WriteBytes(doc, element, QStringLiteral("ApplyTool"), &tool, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("ToolRoundness"), &p.ToolRoundness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("FillIters"), &p.FillIters, 1);
  return element;
}

// ok is assigned only when a tag matches; for a foreign tag it stays untouched and false is
// returned, so the host can try its other readers. The sizes are in bytes: 4 for a float or int32,
// 24 for the three doubles of UndercutDir. Keys that are absent leave their fields at the values
// they already had.
bool xBlockoutReconstruction::ReadBlockoutKey(const QDomElement& element, bool& ok) {
  const QString tag = element.tagName();
  xBlockoutParameters& p = parameters;
  if (tag == QLatin1String("BlockoutSurfaceId")) ok = ReadExact(element, &BlockoutSurfaceId, 4);
  else if (tag == QLatin1String("BlockoutModelId")) ok = ReadExact(element, &BlockoutModelId, 4);
  else if (tag == QLatin1String("Offset") || tag == QLatin1String("BlockoutOffset")) ok = ReadExact(element, &p.Offset, 4);
  else if (tag == QLatin1String("BlockoutAngle")) ok = ReadExact(element, &p.BlockoutAngle, 4);
  else if (tag == QLatin1String("AllowUndercuts")) ok = ReadFlag(element, p.AllowUndercuts);
  else if (tag == QLatin1String("Retention")) ok = ReadExact(element, &p.Retention, 4);
  else if (tag == QLatin1String("Smooth")) ok = ReadExact(element, &p.Smooth, 4);
  else if (tag == QLatin1String("RepairMesh")) ok = ReadExact(element, &p.RepairMesh, 4);
  else if (tag == QLatin1String("UndercutDir")) ok = ReadExact(element, p.UndercutDir, 24);
  else if (tag == QLatin1String("FlatTool")) ok = ReadFlag(element, p.FlatTool);
  else if (tag == QLatin1String("ToolDiameter")) ok = ReadExact(element, &p.ToolDiameter, 4);
  else if (tag == QLatin1String("ApplyTool") || tag == QLatin1String("BlockoutApplyTool")) ok = ReadFlag(element, p.ApplyTool);
  else if (tag == QLatin1String("ToolRoundness")) ok = ReadExact(element, &p.ToolRoundness, 4);
  else if (tag == QLatin1String("FillIters")) ok = ReadExact(element, &p.FillIters, 4);
  else return false;
  return true;
}
