#include "xSupportBottom.h"

#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshAppend.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xMarginLine.h"
#include "xMarginLineBorder.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMinimalThickness.h"
#include "xPillar.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xToothInfo.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The points of a closed polyline's first line, the repeated closing point dropped.
std::vector<std::array<double, 3>> LoopPoints(vtkPolyData* loop) {
  std::vector<std::array<double, 3>> points;
  if (!loop || !loop->GetLines() || loop->GetLines()->GetNumberOfCells() == 0) return points;
  vtkNew<vtkIdList> ids;
  loop->GetLines()->InitTraversal();
  loop->GetLines()->GetNextCell(ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
  for (vtkIdType i = 0; i < n; ++i) {
    std::array<double, 3> p{};
    loop->GetPoint(ids->GetId(i), p.data());
    points.push_back(p);
  }
  return points;
}

vtkSmartPointer<vtkPoints> FloatPoints(const std::vector<std::array<double, 3>>& points) {
  auto out = vtkSmartPointer<vtkPoints>::New();
  out->SetDataTypeToFloat();
  for (const auto& p : points) out->InsertNextPoint(p.data());
  return out;
}

// A fan from the centroid of the loop's points over each pair of consecutive points, closed.
void FanFill(vtkPoints* loop, vtkPolyData* cap) {
  const vtkIdType n = loop->GetNumberOfPoints();
  float centre[3];
  ComputePointsCentroid(loop, centre);
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(centre[0], centre[1], centre[2]);
  for (vtkIdType i = 0; i < n; ++i) points->InsertNextPoint(loop->GetPoint(i));
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType triangle[3] = {0, i + 1, (i + 1) % n + 1};
    triangles->InsertNextCell(3, triangle);
  }
  cap->SetPoints(points);
  cap->SetPolys(triangles);
}

constexpr int kBottomKind = 3;
constexpr int kMinimalThicknessKind = 4;
constexpr int kProfileKind = 62;
// How far above its top rim a support point may lie and the rim still count as the top (mm).
constexpr double kRimTolerance = 1e-3;

// The support's only open rim is its top (a base closed below, open at its screw hole): no point
// of the mesh stands above the rim along the support's axis (local z).
bool IsOpenOnlyAtItsTop(vtkPolyData* mesh, const std::vector<std::array<double, 3>>& rim) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() != 1 || rim.empty()) return false;
  double top = rim.front()[2];
  for (const auto& p : rim) top = std::max(top, p[2]);
  double bounds[6];
  mesh->GetBounds(bounds);
  return bounds[5] <= top + kRimTolerance;
}

}  // namespace

xSupportBottom::xSupportBottom(xToothInfo* tooth_)
    : tooth(tooth_), curve(vtkSmartPointer<vtkPolyData>::New()), borderMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xSupportBottom::xSupportBottom(const xMeshLabel* support, xToothInfo* tooth_, bool enableBorder)
    : xSupportBottom(tooth_) {
  parameters.EnableSupportBorder = enableBorder;
  if (!support) return;
  supportId = support->GetId();
  vtkNew<vtkPolyData> rim;
  if (support->GetMesh()) {
    ExtractBoundaryLoops(support->GetMesh(), rim);
    CollectLineSegments(rim, nullptr, false);
  }
  ring = LoopPoints(rim);
  if (!ring.empty()) {
    for (const auto& p : ring)
      for (int a = 0; a < 3; ++a) origin[a] += p[size_t(a)];
    for (double& v : origin) v /= double(ring.size());
  }
  ResetBorder();
  Rebuild();
}

xSupportBottom::xSupportBottom(xToothInfo* tooth_, int supportId_, const double origin_[3],
                               std::vector<std::array<double, 3>> ring_)
    : xSupportBottom(tooth_) {
  supportId = supportId_;
  for (int a = 0; a < 3; ++a) origin[a] = origin_[a];
  ring = std::move(ring_);
  ResetBorder();
  Rebuild();
}

xSupportBottom::~xSupportBottom() = default;

xMeshLabel* xSupportBottom::GetSupport() const { return FindDocumentMesh(supportId); }

vtkTransform* xSupportBottom::GetSupportTransform() const {
  const xMeshLabel* support = GetSupport();
  return support ? support->GetTransform() : nullptr;
}

bool xSupportBottom::IsUpperJaw() const { return tooth && tooth->IsMaxilla(); }

void xSupportBottom::Apply(const xSupportBottomParameters& record) {
  parameters = record;
  Rebuild();
}

void xSupportBottom::ResetBorder() {
  border.reset();
  // The band is built from the support's axis, not along its surface: the rim is the support's
  // own edge, with nothing of the support beyond it to follow.
  if (!ring.empty()) border = std::make_unique<xMarginLineBorder>(FloatPoints(ring), IsUpperJaw(), false);
}

void xSupportBottom::Rebuild() {
  const vtkIdType n = static_cast<vtkIdType>(ring.size());
  vtkNew<vtkPoints> curvePoints;
  for (const auto& p : ring) curvePoints->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> line;
  if (n > 1) {
    line->InsertNextCell(n + 1);
    for (vtkIdType i = 0; i < n; ++i) line->InsertCellPoint(i);
    line->InsertCellPoint(0);
  }
  curve->Initialize();
  curve->SetPoints(curvePoints);
  curve->SetLines(line);
  curve->Modified();
  UpdateBorder();
}

void xSupportBottom::UpdateBorder() {
  ClearMesh(borderMesh);
  // A bottom read from a record without a border gets one on its stored rim, so that new
  // parameters still reach the band.
  if (!border && ring.size() >= 3) ResetBorder();
  if (border) {
    border->SetAngle(float(vtkMath::RadiansFromDegrees(double(parameters.Angle))));
    border->SetAngledLength(parameters.AngledLength);
    border->SetHorizontalOffset(parameters.HorizontalOffset);
    border->SetVerticalOffset(parameters.VerticalOffset);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    if (parameters.EnableSupportBorder) border->Build(borderMesh, up);
  }
  ComputeMeshNormals(borderMesh);
  borderMesh->Modified();
}

bool xSupportBottom::SupportLoop(bool upper, vtkPolyData* loop) const {
  const xMeshLabel* support = GetSupport();
  if (!support || !support->GetMesh() || support->GetMesh()->GetNumberOfCells() == 0) return false;
  ExtractBoundaryLoops(support->GetMesh(), loop);
  CollectLineSegments(loop, nullptr, upper);
  return loop->GetNumberOfPoints() > 0;
}

void xSupportBottom::CreateEmergencyProfile() {
  const xMarginLine* line = tooth ? tooth->FindMarginLine(0) : nullptr;
  const xMeshLabel* support = GetSupport();
  if (!line || line->GetLine()->GetNumberOfPoints() < 3 || !support) return;
  vtkSmartPointer<vtkPoints> start;
  if (parameters.EnableSupportBorder && borderMesh->GetNumberOfPolys() > 0) {
    // The band's upper rim: its boundary loop that holds the band's highest point.
    vtkNew<vtkPolyData> loops;
    ExtractBoundaryLoops(borderMesh, loops);
    CollectLineSegments(loops, nullptr, true);
    start = FloatPoints(LoopPoints(loops));
  } else {
    start = FloatPoints(ring);
  }
  if (start->GetNumberOfPoints() < 3) return;
  TransformPoints(start, support->GetTransform(), false);
  vtkNew<vtkPoints> end;
  end->SetDataTypeToFloat();
  for (const Vec3f& p : line->GetLinePoints()) end->InsertNextPoint(p[0], p[1], p[2]);
  float direction[3];
  support->GetUndercutDirF(direction);
  SetEmergencyProfile(std::make_shared<xEmergencyProfile>(start, end, direction));
}

std::pair<std::shared_ptr<xMeshLabel>, std::shared_ptr<xMeshLabel>> xSupportBottom::CreateBottomLabels(
    bool minimalThickness) const {
  xDocument* document = GetDocument();
  const xMeshLabel* support = GetSupport();
  xMeshLabel* crown = GetCrownMesh();
  if (!document || !support || !crown) return {};
  vtkNew<vtkPolyData> opening;
  if (!SupportLoop(true, opening)) return {};
  vtkSmartPointer<vtkPoints> rim = FloatPoints(LoopPoints(opening));
  if (rim->GetNumberOfPoints() < 3) return {};
  const float up[3] = {0, 0, 1};
  std::vector<vtkPoints*> loops{rim};
  OrientLoopsInPlane(loops, nullptr, up, nullptr, false, true);
  vtkNew<vtkPolyData> cap;
  FanFill(rim, cap);
  vtkNew<vtkPolyData> bottom;
  std::vector<vtkPolyData*> parts{cap};
  // A support open only at its top (the screw hole of a base closed below) has its margin rim
  // there too: its wall and foot lie under the rim, inside the body the crown makes, and would
  // hang in it from the rim, the rim's edges then shared by the wall, the cap and the band.  The
  // crown then sits on the cap alone; a support rising above its rim keeps its surface.
  if (!IsOpenOnlyAtItsTop(support->GetMesh(), LoopPoints(opening))) parts.insert(parts.begin(), support->GetMesh());
  ::AppendMeshes(parts, bottom, false, true, false);
  vtkTransform* frame = support->GetTransform();
  float direction[3];
  support->GetUndercutDirF(direction);
  // The minimal-thickness body is built on the whole support and its cap (the wall as well where
  // the bottom leaves it out), in the world, like a crown bottom's: the thickness outside the
  // surface, fading to it at the rim.
  vtkNew<vtkPolyData> shell;
  if (minimalThickness) {
    vtkNew<vtkPolyData> world;
    std::vector<vtkPolyData*> body{support->GetMesh(), cap};
    ::AppendMeshes(body, world, false, true, false);
    TransformMesh(world, frame, false);
    xMinimalThickness builder(world, IsUpperJaw(), direction);
    builder.Compute(parameters.MinimalThickness);
    shell->DeepCopy(builder.GetResult());
  }
  if (parameters.EnableSupportBorder && borderMesh->GetNumberOfPoints() > 0) {
    std::vector<vtkPolyData*> withBand{bottom, borderMesh};
    ::AppendMeshes(withBand, bottom, false, true, false);
  }
  TransformMesh(bottom, frame, false);

  auto Make = [&](int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(tooth ? tooth->GetFDIName() : QString(), kind, document->NextObjectId(),
                                              mesh, false);
    label->SetMaxilla(IsUpperJaw());
    label->SetUndercutDirF(direction);
    return label;
  };
  auto bottomLabel = Make(kBottomKind, bottom);
  bottomLabel->SetLocalFrame(crown->GetTransform(), nullptr);
  std::shared_ptr<xMeshLabel> thicknessLabel;
  if (minimalThickness) {
    thicknessLabel = Make(kMinimalThicknessKind, shell);
    thicknessLabel->SetOpacity(0.5);
    thicknessLabel->SetLocalFrame(crown->GetTransform(), nullptr);
  }
  return {bottomLabel, thicknessLabel};
}

std::shared_ptr<xMeshLabel> xSupportBottom::CreateEmergencyProfileLabel() const {
  xDocument* document = GetDocument();
  if (!document || !EmergencyProfile || EmergencyProfile->GetProfileMesh()->GetNumberOfCells() == 0) return nullptr;
  auto label = std::make_shared<xMeshLabel>(tooth ? tooth->GetFDIName() : QString(), kProfileKind,
                                            document->NextObjectId(), EmergencyProfile->GetProfileMesh(), false);
  label->SetMaxilla(IsUpperJaw());
  if (const xMeshLabel* support = GetSupport()) {
    float direction[3];
    support->GetUndercutDirF(direction);
    label->SetUndercutDirF(direction);
  }
  label->ProtectBoundary(false);
  return label;
}

std::shared_ptr<xPillar> xSupportBottom::CreatePillar() const {
  const xMeshLabel* support = GetSupport();
  if (!support || !support->GetMesh()) return nullptr;
  vtkNew<vtkPolyData> opening;
  SupportLoop(true, opening);
  vtkSmartPointer<vtkPoints> points = FloatPoints(LoopPoints(opening));
  const float r = MeanDistanceToCentroid(points);
  double bounds[6];
  support->GetMesh()->GetBounds(bounds);
  const double top = support->GetMesh()->GetNumberOfPoints() > 0 ? bounds[5] : 0.0;
  // The support's frame, moved first by the top height along its own z.
  vtkNew<vtkTransform> frame;
  frame->SetMatrix(support->GetTransform()->GetMatrix());
  frame->Translate(0, 0, top);
  xPillarParameters block;
  block.PillarOffset = 0.0f;
  block.PillarHeight = 0.0f;
  block.SlotRadii = r;
  block.InclinedTopRadii = r;
  block.InclinedBottomRadii = r + 0.2f;
  auto pillar = std::make_shared<xPillar>(nullptr, false);
  pillar->SetParams(block);
  pillar->GetTransform()->SetMatrix(frame->GetMatrix());
  return pillar;
}

QDomElement xSupportBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("SupportBottom"));
  parent.appendChild(element);
  WriteBaseKeys(doc, element, project);
  const std::uint8_t enabled = parameters.EnableSupportBorder ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("EnableSupportBorder"), &enabled, 1);
  WriteArray32(doc, element, QStringLiteral("HorizontalOffset"), &parameters.HorizontalOffset, 1);
  WriteArray32(doc, element, QStringLiteral("Angle"), &parameters.Angle, 1);
  WriteArray32(doc, element, QStringLiteral("AngledLength"), &parameters.AngledLength, 1);
  WriteArray32(doc, element, QStringLiteral("VerticalOffset"), &parameters.VerticalOffset, 1);
  WriteArray32(doc, element, QStringLiteral("MinimalThickness"), &parameters.MinimalThickness, 1);
  const float origin32[3] = {float(origin[0]), float(origin[1]), float(origin[2])};
  WriteArray32(doc, element, QStringLiteral("SupportBottomOrigin"), origin32, 3);
  // A support missing from the document is written as no object.
  const std::int32_t written = GetSupport() ? supportId : -1;
  WriteArray32(doc, element, QStringLiteral("SupportId"), &written, 1);
  if (project) {
    WriteLinesElement(doc, element, QStringLiteral("SupportBottomCurve"), curve, project);
    WritePolyDataElement(doc, element, QStringLiteral("SupportBottomBorderMesh"), borderMesh, project);
  }
  if (border) border->WriteData(doc, element, project);
  return element;
}

bool xSupportBottom::ReadData(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  if (!ReadBaseKey(element, project, known)) return false;
  if (known) return true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("EnableSupportBorder")) {
    std::uint8_t value = 0;
    if (!ReadValues(element, &value, 1, 1)) return false;
    parameters.EnableSupportBorder = value != 0;
    return true;
  }
  if (tag == QLatin1String("HorizontalOffset")) return ReadValues(element, &parameters.HorizontalOffset, 1, 4);
  if (tag == QLatin1String("Angle")) return ReadValues(element, &parameters.Angle, 1, 4);
  if (tag == QLatin1String("AngledLength")) return ReadValues(element, &parameters.AngledLength, 1, 4);
  if (tag == QLatin1String("VerticalOffset")) return ReadValues(element, &parameters.VerticalOffset, 1, 4);
  if (tag == QLatin1String("MinimalThickness")) return ReadValues(element, &parameters.MinimalThickness, 1, 4);
  if (tag == QLatin1String("SupportBottomOrigin")) {
    float value[3];
    if (!ReadValues(element, value, 3, 4)) return false;
    for (int a = 0; a < 3; ++a) origin[a] = value[a];
    return true;
  }
  if (tag == QLatin1String("SupportId")) {
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    // Resolved once, now: an id naming no object leaves the bottom without support.
    supportId = FindDocumentMesh(id) ? id : -1;
    return true;
  }
  if (tag == QLatin1String("SupportBottomCurve")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadLinesAt(element, read)) return false;
    curve->DeepCopy(read);
    ring = LoopPoints(curve);
    return true;
  }
  if (tag == QLatin1String("MarginLineBorder")) {
    auto read = std::make_unique<xMarginLineBorder>();
    if (!ReadChildren(read.get(), element, project, false)) return false;
    border = std::move(read);
    return true;
  }
  if (tag == QLatin1String("SupportBottomBorderMesh")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    borderMesh->DeepCopy(read);
    ComputeMeshNormals(borderMesh);
    return true;
  }
  // A wrapper element is read through: its children land in this record.
  return ReadChildren(this, element, project, false);
}
