#include "xReconstructionBottom.h"

#include "xBoundaryStitcher.h"
#include "xCADRuntime.h"
#include "xCrownBottomClearance.h"
#include "xCrownMarginStitcher.h"
#include "xMinimalThickness.h"
#include "xReconstructionBottomClip.h"
#include "xDocument.h"
#include "xEmergenceLine.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xProjectElements.h"

#include <QString>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <vector>

namespace {

xMeshLabel* FindLabel(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindMeshLabelById(id) : nullptr;
}

// A new label copied from source under a new id (kind, default colour, mesh in world coordinates).
std::shared_ptr<xMeshLabel> CopyWithMesh(const xMeshLabel& source, int kind, vtkPolyData* worldMesh) {
  xDocument* document = GetDocument();
  auto label = std::make_shared<xMeshLabel>(source, document ? document->NextObjectId() : -1);
  label->SetKind(kind);
  label->ResetColor();
  label->SetMesh(worldMesh, true);
  return label;
}

// How deep a placed crown may dip into its bottom and still be put back out onto it: a crown
// fitted by its margin alone lies up to about a millimetre inside.  Deeper than that it is not a
// dip but a crown too small for its stump, which the merge refuses.
constexpr double kLiftableDepth = 1.5;

}  // namespace

xReconstructionBottom::xReconstructionBottom()
    : CrownMergeMesh(vtkSmartPointer<vtkPolyData>::New()), CrownMergedMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xReconstructionBottom::~xReconstructionBottom() = default;

xMeshLabel* xReconstructionBottom::GetCreatedMesh() const { return FindLabel(CreatedId); }
xMeshLabel* xReconstructionBottom::GetMergedMesh() const { return FindLabel(MergedId); }
xMeshLabel* xReconstructionBottom::GetMinimalThicknessMesh() const { return FindLabel(MinimalThicknessId); }
xMeshLabel* xReconstructionBottom::GetCrownMesh() const { return FindLabel(CrownId); }

xMeshLabel* xReconstructionBottom::GetCreatedInsertDirection(double dir[3]) const {
  xMeshLabel* created = GetCreatedMesh();
  if (!created) return nullptr;
  created->GetUndercutDir(dir);
  if (vtkMath::Normalize(dir) == 0.0) {
    dir[0] = dir[1] = 0.0;
    dir[2] = 1.0;
  }
  return created;
}

void xReconstructionBottom::ClearMergeMeshes() {
  ClearMesh(CrownMergeMesh);
  ClearMesh(CrownMergedMesh);
}

void xReconstructionBottom::ReleaseBottomData() { ClearMergeMeshes(); }

void xReconstructionBottom::BuildSurface(vtkPolyData* out) const {
  const xMeshLabel* created = GetCreatedMesh();
  if (!created || !out) return;
  vtkNew<vtkPolyData> surface;
  created->GetWorldMesh(surface);
  FlipTriangles(surface);
  std::vector<vtkPolyData*> parts{surface};
  vtkNew<vtkPolyData> profile;
  if (EmergencyProfile)
    if (const xMeshLabel* label = EmergencyProfile->GetMeshLabel()) {
      label->GetWorldMesh(profile);
      parts.push_back(profile);
    }
  if (parts.size() == 1) {
    out->DeepCopy(surface);
    return;
  }
  ::AppendMeshes(parts, out, false, false, false);
}

void xReconstructionBottom::MarginLoopOf(vtkPolyData* surface, vtkPoints* out) const {
  const xMeshLabel* created = GetCreatedMesh();
  const xMeshLabel* profile = EmergencyProfile ? EmergencyProfile->GetMeshLabel() : nullptr;
  if (!created || !profile) {
    xBoundaryStitcher::LongestRim(surface, out);
    return;
  }
  vtkNew<vtkPolyData> bottom;
  created->GetWorldMesh(bottom);
  RimFarthestFromBottom(surface, bottom, out);
}

void xReconstructionBottom::BuildMesh(vtkPolyData* out) const {
  if (!out || !GetCreatedMesh()) return;
  vtkNew<vtkPolyData> surface;
  BuildSurface(surface);
  vtkNew<vtkPoints> loop;
  MarginLoopOf(surface, loop);
  if (loop->GetNumberOfPoints() < 3) return;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(loop->GetNumberOfPoints() + 1);
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) line->InsertCellPoint(i);
  line->InsertCellPoint(0);
  out->Initialize();
  out->SetPoints(loop);
  out->SetLines(line);
}

bool xReconstructionBottom::BuildCrownMerge(float index, float stitchingOffset, bool stitch) {
  double d[3];
  const xMeshLabel* created = GetCreatedInsertDirection(d);
  if (!created) return false;
  const float dir[3] = {float(d[0]), float(d[1]), float(d[2])};
  preservationIndex = index;
  StitchingOffset = stitchingOffset;
  ClearMesh(CrownMergeMesh);
  const xMeshLabel* crown = GetCrownMesh();
  if (!crown) return true;
  const xMeshLabel* profile = EmergencyProfile ? EmergencyProfile->GetMeshLabel() : nullptr;
  xCrownMarginStitcher stitcher(crown, profile ? profile : created, dir, created->IsMaxilla());
  // On a profile the crown comes down to the emergence line, whichever of the profile's two
  // borders is longer: ended at the bottom's edge, the shrink would later stitch a band from
  // there back down over the profile, and that band crosses the profile.
  vtkNew<vtkPoints> margin;
  if (profile) {
    vtkNew<vtkPolyData> surface;
    profile->GetWorldMesh(surface);
    MarginLoopOf(surface, margin);
    stitcher.SetMargin(margin);
  }
  stitcher.Build(CrownMergeMesh, index, 0.0f, stitch);
  return true;
}

std::shared_ptr<xMeshLabel> xReconstructionBottom::BuildMergedCrown() {
  double dir[3];
  xMeshLabel* created = GetCreatedInsertDirection(dir);
  if (!created) return nullptr;
  vtkNew<vtkPolyData> surface;
  BuildSurface(surface);
  vtkNew<vtkPoints> bottomRim;
  MarginLoopOf(surface, bottomRim);
  // The crown merge runs down onto the margin: it is cut back along the insertion direction to a
  // band that follows the rim the stitching offset above it, so that the joining band has the
  // same room all round, however the margin rises and falls.
  const float direction[3] = {float(dir[0]), float(dir[1]), float(dir[2])};
  // The crown is to enclose its bottom and the minimal thickness over it: points that lie inside
  // are put back out first, on a copy, so that the prepared crown part stays as it was made.
  vtkNew<vtkPolyData> lifted;
  lifted->DeepCopy(CrownMergeMesh);
  vtkNew<vtkPolyData> cover;
  if (const xMeshLabel* thickness = GetMinimalThicknessMesh()) thickness->GetWorldMesh(cover);
  LiftCrownOutOfBottom(lifted, surface, cover, dir, kLiftableDepth);
  vtkNew<vtkPolyData> crownPart;
  crownPart->DeepCopy(lifted);
  if (bottomRim->GetNumberOfPoints() > 0 && crownPart->GetNumberOfPolys() > 0) {
    vtkNew<vtkPolyData> band;
    BuildRimOffsetBand(surface, bottomRim, StitchingOffset, 0.25f, direction, band);
    ClipMeshBySurfaceAlongDirection(lifted, band, direction, false, 0.0f, true, crownPart);
  }
  // The merged crown stays open along its margin until the bottoms are merged on leaving the
  // modelation: the shrinks are built from that rim, and its points are protected meanwhile.
  ClearMesh(CrownMergedMesh);
  if (crownPart->GetNumberOfPolys() > 0) MakeOrientationConsistent(crownPart, CrownMergedMesh, true);

  if (xMeshLabel* merged = GetMergedMesh()) {
    merged->SetMesh(CrownMergedMesh, true);
    merged->ProtectBoundary(false);
    return nullptr;
  }
  auto label = CopyWithMesh(*created, 5, CrownMergedMesh);
  label->SetVisible(true);
  label->SetOpacity(1.0);
  label->ResetPivot();
  label->ProtectBoundary(false);
  return label;
}

std::shared_ptr<xMeshLabel> xReconstructionBottom::CreateMinimalThicknessMesh(float thickness) const {
  const xMeshLabel* created = GetCreatedMesh();
  if (!created) return nullptr;
  vtkNew<vtkPolyData> world;
  created->GetWorldMesh(world);
  float direction[3];
  created->GetUndercutDirF(direction);
  xMinimalThickness shell(world, created->IsMaxilla(), direction);
  shell.Compute(thickness);
  return MinimalThicknessLabel(*created, shell.GetResult());
}

std::shared_ptr<xMeshLabel> xReconstructionBottom::MinimalThicknessLabel(const xMeshLabel& created,
                                                                         vtkPolyData* shell) {
  if (!shell || shell->GetNumberOfPolys() == 0) return nullptr;
  auto label = CopyWithMesh(created, 4, shell);
  label->SetOpacity(0.5);
  return label;
}

void xReconstructionBottom::AlignToCrown() {
  xMeshLabel* crown = GetCrownMesh();
  xMeshLabel* created = GetCreatedMesh();
  xMeshLabel* minimal = GetMinimalThicknessMesh();
  if (!crown || !created || !minimal) return;
  created->SetLocalFrame(crown->GetTransform(), nullptr);
  minimal->SetLocalFrame(crown->GetTransform(), nullptr);
  if (EmergencyProfile)
    if (xMeshLabel* profile = EmergencyProfile->GetMeshLabel()) profile->SetLocalFrame(crown->GetTransform(), nullptr);
}

void xReconstructionBottom::RefreshMergedLabel() {
  xMeshLabel* merged = GetMergedMesh();
  if (!merged || CrownMergedMesh->GetNumberOfPolys() == 0) return;
  merged->SetMesh(CrownMergedMesh, true);
  merged->ProtectBoundary(false);
}

void xReconstructionBottom::CopyInsertDirectionToMinimalThickness() {
  const xMeshLabel* created = GetCreatedMesh();
  xMeshLabel* minimal = GetMinimalThicknessMesh();
  if (!created || !minimal) return;
  double dir[3];
  created->GetUndercutDir(dir);
  minimal->SetUndercutDir(dir);
  // An object may have no origin of its own.
  if (const double* origin = created->GetUndercutOrigin()) minimal->SetUndercutOrigin(origin);
}

void xReconstructionBottom::AppendMeshes(xObjectsGroup::Objects& list) const {
  for (xMeshLabel* label : {GetCreatedMesh(), GetMinimalThicknessMesh()})
    if (label) list.emplace_back(label, 0);
  if (EmergencyProfile)
    if (xMeshLabel* profile = EmergencyProfile->GetMeshLabel()) list.emplace_back(profile, 0);
}

void xReconstructionBottom::WriteBaseKeys(QDomDocument& doc, QDomElement& element, xSaveProject* project) const {
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &CreatedId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownId"), &CrownId, 1);
  WriteArray32(doc, element, QStringLiteral("MergedId"), &MergedId, 1);
  WriteArray32(doc, element, QStringLiteral("MinimalThicknessId"), &MinimalThicknessId, 1);
  WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &StitchingOffset, 1);
  const std::uint8_t decimate = DecimateBeforeMilling ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("DecimateBeforeMilling"), &decimate, 1);
  // A missing mesh goes out as an empty record, so that every bottom reopens with both.
  WritePolyDataElement(doc, element, QStringLiteral("CrownMergeMesh"), CrownMergeMesh, project);
  WritePolyDataElement(doc, element, QStringLiteral("CrownMergedMesh"), CrownMergedMesh, project);
  if (EmergencyProfile) EmergencyProfile->WriteData(doc, element, project);
}

bool xReconstructionBottom::ReadBaseKey(const QDomElement& element, xLoadProject* project, bool& known) {
  const QString tag = element.tagName();
  known = true;
  if (tag == QLatin1String("StitchingOffset")) return ReadValues(element, &StitchingOffset, 1, 4);
  if (tag == QLatin1String("DecimateBeforeMilling")) {
    std::uint8_t value = 1;
    if (!ReadValues(element, &value, 1, 1)) return false;
    DecimateBeforeMilling = value != 0;
    return true;
  }
  const bool merge = tag == QLatin1String("CrownMergeMesh");
  if (merge || tag == QLatin1String("CrownMergedMesh")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    vtkSmartPointer<vtkPolyData>& mesh = merge ? CrownMergeMesh : CrownMergedMesh;
    // The mesh object is kept: whatever holds it sees the read mesh.
    if (!mesh) mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(read);
    ComputeMeshNormals(mesh);
    return true;
  }
  if (tag == QLatin1String("EmergencyProfile")) {
    auto profile = std::make_shared<xEmergencyProfile>();
    if (!ReadChildren(profile.get(), element, project, false)) return false;
    EmergencyProfile = std::move(profile);
    return true;
  }
  std::int32_t* target = tag == QLatin1String("CreatedId")            ? &CreatedId
                         : tag == QLatin1String("CrownId")            ? &CrownId
                         : tag == QLatin1String("MergedId")           ? &MergedId
                         : tag == QLatin1String("MinimalThicknessId") ? &MinimalThicknessId
                                                                      : nullptr;
  known = target != nullptr;
  return !target || ReadValues(element, target, 1, 4);
}
