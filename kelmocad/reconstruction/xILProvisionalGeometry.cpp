// The provisional's geometry: the bar and the provisional bar built from it, the blocked-out
// model and its milling path, the waxup volume and the hollowed waxup reconstruction, and the
// hand-over to the crown-and-bridge follow-up of workflow 3.
//
// Every boolean is checked: a failed one is shown and logged, and the operation stops before it
// changes anything, so the operands' objects and the record's ids stay as they were.
#include "xILProvisionalReconstruction.h"

#include "xBooleanOperandNames.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xLambdaProgress.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMarginLine.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshSubdivision.h"
#include "xToothInfo.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"
#include "xRunWithProgress.h"
#include "xStepTransitions.h"
#include "xILProvisionalSupport.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "xClosestPoints.h"
#include "xCrestPoints.h"
#include "xPointSequences.h"

#include <QCoreApplication>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace il_provisional;

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// The log keeps a failed boolean's own text; the user reads it without the job's prefix.
void Refuse(const QString& text) {
  Log("xILProvisionalReconstruction: " + text.toStdString());
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Immediate load provisional error")),
                    QString::fromStdString(UserTextOfBooleanMessage(text.toStdString())));
}

// What the user knows a boolean's two operands as (xBooleanOperandNames.h).
struct OperandNames {
  QString first, second;
};

// result := a op b, in a dialog titled title; false, told to the user, when the boolean failed.
// With operand, the message names the object that took part with the bar.
bool Boolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation, const char* title, vtkPolyData* edges = nullptr,
             const QString& operand = QString(), const OperandNames& names = {}) {
  vtkNew<vtkPolyData> out;
  const BooleanResult r = RunCarveBoolean(a, b, out, edges, operation, true, title, false, false, nullptr, true);
  if (!r.ok) {
    const QString text = WithOperandsNamed(r.message, names.first, names.second);
    Refuse(operand.isEmpty()
               ? Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "%1 failed: %2")).arg(Tr(title), text)
               : Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "%1 failed with %2: %3")).arg(Tr(title), operand, text));
    return false;
  }
  result->DeepCopy(out);
  return true;
}

void Clean(vtkPolyData* mesh) { CleanMesh(mesh, mesh, false, false, false, "Mesh Clean"); }

// The longest open rim of the model laid flat across up, at its point furthest against up, and
// closed there by a triangulation of its outline.  A fan about the centroid would fold over
// itself where the outline is not convex, as a jaw scan's horseshoe rim is.
void CapLongestRimFlat(vtkPolyData* model, const float up[3]) {
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(model, rims);
  vtkNew<vtkIdList> longest, ids;
  for (vtkIdType k = 0; k < rims->GetNumberOfLines(); ++k) {
    rims->GetLines()->GetCellAtId(k, ids);
    if (ids->GetNumberOfIds() > longest->GetNumberOfIds()) longest->DeepCopy(ids);
  }
  vtkIdType n = longest->GetNumberOfIds();
  if (n > 1 && longest->GetId(0) == longest->GetId(n - 1)) --n;
  if (n < 3) return;
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  loop->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) loop->SetPoint(i, rims->GetPoint(longest->GetId(i)));
  std::vector<vtkIdType> at;
  FindClosestPointIdsToVector(model, loop, at);
  double level = -std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    level = std::max(level, -(p[0] * up[0] + p[1] * up[1] + p[2] * up[2]));
  }
  vtkPoints* points = model->GetPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    const double lower = level + (p[0] * up[0] + p[1] * up[1] + p[2] * up[2]);
    for (int k = 0; k < 3; ++k) p[k] -= lower * up[k];
    loop->SetPoint(i, p);
    points->SetPoint(at[size_t(i)], p);
  }
  points->Modified();
  vtkNew<vtkPolyData> outline;
  outline->SetPoints(loop);
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(n + 1);
  for (vtkIdType i = 0; i <= n; ++i) line->InsertCellPoint(i % n);
  outline->SetLines(line);
  vtkNew<vtkPolyData> cap;
  TriangulateLoopsInBestPlane(outline, cap);
  // A new cell array: the model's cell links are rebuilt for it.
  vtkNew<vtkCellArray> polys;
  polys->DeepCopy(model->GetPolys());
  vtkNew<vtkIdList> triangle;
  for (vtkIdType c = 0; c < cap->GetNumberOfCells(); ++c) {
    cap->GetCellPoints(c, triangle);
    if (triangle->GetNumberOfIds() != 3) continue;
    const vtkIdType corners[3] = {at[size_t(triangle->GetId(0))], at[size_t(triangle->GetId(1))],
                                  at[size_t(triangle->GetId(2))]};
    polys->InsertNextCell(3, corners);
  }
  model->SetPolys(polys);
}

// A scanned model is a sheet open at its base (and wherever the scanner saw nothing), but the
// boolean takes closed bodies only.  Its longest rim is first drawn away from the bar, so the cap
// that closes it lies clear of the pillars reaching into the model; smaller holes get fans; a
// closed model is left as it is.
void CloseScannedModel(vtkPolyData* model, const std::array<float, 3>& barAxis) {
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(model, rims);
  if (rims->GetNumberOfLines() == 0) return;
  float up[3] = {barAxis[0], barAxis[1], barAxis[2]};
  if (vtkMath::Normalize(up) == 0) up[2] = 1;
  double bounds[6];
  model->GetBounds(bounds);
  const float depth = float(std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]})) * 0.25f;
  ExtrudeBoundary(model, depth, up, true, false, 2);
  CapLongestRimFlat(model, up);
  const float down[3] = {-up[0], -up[1], -up[2]};
  CapBoundaryLoops(model, down, model);
  Clean(model);
  MakeOrientationConsistent(model, model, true);
}

// Each attachment is cut out of the bar (Subtract) or joined to it; false, told to the user, when
// a boolean failed.
bool MergeAttachmentsInto(const xBar<xPillar>& bar, vtkPolyData* b) {
  std::string failure;
  if (bar.MergeAttachments(b, true, &failure)) return true;
  Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "%1 failed: %2"))
             .arg(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Attachment")), QString::fromStdString(failure)));
  return false;
}

// Adds the label without undo and appends it to the selection.
void AddAndSelect(const std::shared_ptr<xMeshLabel>& label) {
  xReconstruction::AddObjectAndSelect(label);
  UpdateViews();
}

// A tube wall grown where a channel crosses the blockout hollow holds on to the crown only where
// the hollow ends inside it; where the hollow runs out of the crown (a spacer standing above the
// waxup) the wall is a loose tube standing in the spacer's room, which no mill or printer can
// make part of the provisional.  Every piece whose points all lie within `band` of a channel
// goes; the largest piece and any other piece of the crown stay.  Returns how many went.
int DropLooseTubes(vtkPolyData* mesh, const std::vector<vtkSmartPointer<vtkPolyData>>& channels, double band) {
  if (channels.empty()) return 0;
  std::vector<std::int64_t> labels;
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  if (regions.size() < 2) return 0;
  std::vector<vtkSmartPointer<vtkStaticCellLocator>> locators;
  for (const auto& channel : channels) {
    auto locator = vtkSmartPointer<vtkStaticCellLocator>::New();
    locator->SetDataSet(channel);
    locator->BuildLocator();
    locators.push_back(locator);
  }
  const auto nearChannel = [&](const double p[3]) {
    for (const auto& locator : locators) {
      double closest[3], dist2 = 0;
      vtkIdType cell = -1;
      int sub = 0;
      if (locator->FindClosestPointWithinRadius(const_cast<double*>(p), band, closest, cell, sub, dist2) == 1) return true;
    }
    return false;
  };
  std::vector<char> loose(regions.size() + 1, 1);
  loose[static_cast<size_t>(regions.front().label)] = 0;
  vtkIdType t = 0;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids); ++t) {
    const std::int64_t label = labels[static_cast<size_t>(t)];
    char& flag = loose[static_cast<size_t>(label)];
    if (!flag) continue;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds() && flag; ++k)
      if (!nearChannel(mesh->GetPoint(ids->GetId(k)))) flag = 0;
  }
  int dropped = 0;
  for (const auto& region : regions) dropped += loose[static_cast<size_t>(region.label)];
  if (dropped == 0) return 0;
  for (auto& label : labels) label = loose[static_cast<size_t>(label)] ? 1 : 0;
  ExtractLabelledCells(mesh, labels, 0, mesh);
  return dropped;
}

}  // namespace

// ---- Bar ----

void xILProvisionalReconstruction::EnsureBar(bool create) {
  bool created = false;
  if (!Bar) {
    if (!create) return;
    Bar = std::make_unique<xBar<xPillar>>();
    Bar->Maxilla = GetJaw() == 1;
    created = true;
  }
  Bar->SetPillarProvider([this] { return GetPillars(); });
  if (created) Bar->InitializeFromSupports();
}

bool xILProvisionalReconstruction::CreateBarObject() {
  xMeshLabel* waxup = FindObjectByType(12, -1);
  if (!waxup || !Bar || !GetDocument()) return false;
  std::shared_ptr<xMeshLabel> label = Bar->CreateBarMeshLabel();
  if (!label) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The bar needs at least two pillars.")));
    return false;
  }
  label->SetMaxilla(waxup->IsMaxilla());
  label->SetLocalFrame(waxup->GetTransform(), nullptr);
  if (waxup->GetExportTransform()) label->SetExportTransform(waxup->GetExportTransform());
  Bar->BarId = label->GetId();
  AddObjectsAndSelect({label});
  UpdateViews();
  return true;
}

bool xILProvisionalReconstruction::ConstructProvisionalBar() {
  // The step stays at "Bar Attachments" when this refuses, so the user is told why.
  xMeshLabel* barLabel = Bar ? Bar->GetBarMesh() : nullptr;
  if (!barLabel) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction",
                                "The provisional bar needs the bar object, which is made from the waxup scan.")));
    return false;
  }
  xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The provisional bar needs the scanned model.")));
    return false;
  }
  vtkNew<vtkPolyData> m;
  model->GetWorldMesh(m);
  vtkNew<vtkPolyData> b;
  barLabel->GetWorldMesh(b);
  if (b->GetNumberOfCells() == 0) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The bar has no mesh.")));
    return false;
  }
  if (!MergeAttachmentsInto(*Bar, b)) return false;
  CloseScannedModel(m, Bar->Axis);
  const char* title = QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Provisional Bar");
  const QString modelName = Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "the model scan"));
  if (!CutPillars && !Boolean(b, m, b, 2, title, nullptr, modelName)) return false;
  for (const auto& entry : Pillars) {
    const xToothInfo* tooth = FindToothById(entry.first);
    const QString number = tooth ? tooth->GetFDIName() : QString::number(entry.first);
    vtkNew<vtkPolyData> c;
    entry.second->GetOuterCylinderMesh(c);
    Clean(c);
    Move(c, entry.second->GetTransform());
    if (!Boolean(b, c, b, 0, title, nullptr,
                 Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "the pillar at %1")).arg(number)))
      return false;
    ExtractLargestRegion(b, b);
    vtkNew<vtkPolyData> h;
    entry.second->GetMesh(h);  // the slot where the user put it
    Clean(h);
    if (!Boolean(b, h, b, 2, title, nullptr,
                 Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "the screw channel at %1")).arg(number)))
      return false;
  }
  if (CutPillars && !Boolean(b, m, b, 2, title, nullptr, modelName)) return false;
  // The step's tool, which ran through the booleans, ends before the bar it shows changes.
  SwitchCADToolOff();
  barLabel->StoreRestorePoint();
  barLabel->SetMesh(b, true);
  return true;
}

// ---- Blockout ----

xMeshLabel* xILProvisionalReconstruction::GetModel() { return dynamic_cast<xMeshLabel*>(Find(BlockoutModelId)); }

xVolumeLabel* xILProvisionalReconstruction::GetBlockoutSurface() { return dynamic_cast<xVolumeLabel*>(Find(BlockoutSurfaceId)); }

void xILProvisionalReconstruction::RemoveBlockoutSurface() {
  if (Find(BlockoutSurfaceId)) DeleteObject(BlockoutSurfaceId);
  BlockoutSurfaceId = -1;
}

bool xILProvisionalReconstruction::CreateBlockoutModel(bool withSpacers) {
  // Only the pillar path fuses the bar onto the model: the spacer path (workflow 2) has no bar.
  xMeshLabel* barLabel = Bar ? Bar->GetBarMesh() : nullptr;
  xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The blockout model needs the scanned model.")));
    return false;
  }
  if (!withSpacers && !barLabel) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The blockout model needs the bar.")));
    return false;
  }
  const char* title = QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Blockout Model");
  vtkNew<vtkPolyData> w;
  model->GetWorldMesh(w);
  CloseScannedModel(w, Bar ? Bar->Axis : std::array<float, 3>{{0.f, 0.f, GetJaw() == 1 ? -1.f : 1.f}});
  double d[3] = {0, 0, 0};
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  std::vector<vtkPolyData*> parts;
  if (withSpacers) {
    for (const auto& entry : Spacers) {
      const double z[3] = {0, 0, 1};
      double a[3];
      entry.second->GetPlacementTransform()->TransformVector(z, a);
      vtkMath::Add(d, a, d);
    }
    for (const auto& entry : Spacers) {
      copies.push_back(vtkSmartPointer<vtkPolyData>::New());
      entry.second->GetExtrudedMesh(copies.back());
      Move(copies.back(), entry.second->GetPlacementTransform());
      parts.push_back(copies.back());
    }
  } else {
    for (int k = 0; k < 3; ++k) d[k] = Bar->Axis[static_cast<size_t>(k)];
    for (const auto& entry : Pillars) {
      copies.push_back(vtkSmartPointer<vtkPolyData>::New());
      entry.second->GetSolidMesh(copies.back());
      Move(copies.back(), entry.second->GetTransform());
      parts.push_back(copies.back());
    }
  }
  if (vtkMath::Norm(d) > 0) vtkMath::Normalize(d);
  if (!parts.empty()) {
    vtkNew<vtkPolyData> joined;
    AppendMeshes(parts, joined, false, false, false);
    const OperandNames names{Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The model scan")),
                             withSpacers ? Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The spacers"))
                                         : Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The pillars"))};
    if (!Boolean(w, joined, w, 0, title, nullptr, QString(), names)) return false;
  }
  if (!withSpacers) {
    vtkNew<vtkPolyData> b;
    barLabel->GetRestoreMesh(b, true);
    if (b->GetNumberOfCells() == 0) barLabel->GetWorldMesh(b);
    if (!MergeAttachmentsInto(*Bar, b)) return false;
    const char* modelName = parts.empty()
                                ? QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The model scan")
                                : QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The model scan with the pillars");
    const OperandNames names{Tr(modelName), Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The bar"))};
    if (!Boolean(w, b, w, 0, title, nullptr, QString(), names)) return false;
  }
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 57, GetDocument()->NextObjectId(), w, false);
  label->SetMaxilla(model->IsMaxilla());
  label->SetLocalFrame(model->GetTransform(), nullptr);
  label->SetUndercutDir(d);
  if (model->GetExportTransform()) label->SetExportTransform(model->GetExportTransform());
  BlockoutModelId = label->GetId();
  AddObjectAndSelect(label);
  return true;
}

void BuildMillingRing(const double centre[3], double radius, const double axis[3], vtkTransform* transform, vtkPolyData* out) {
  const int count = 200;
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  normals->SetName("Normals");
  double c[3], a[3];
  transform->TransformPoint(centre, c);
  transform->TransformNormal(axis, a);
  for (int i = 0; i < count; ++i) {
    const double t = 2 * vtkMath::Pi() * i / count;
    double p[3] = {centre[0] + radius * std::cos(t), centre[1] + radius * std::sin(t), centre[2]};
    transform->TransformPoint(p, p);
    points->InsertNextPoint(p);
    double n[3];
    vtkMath::Subtract(p, c, n);
    if (vtkMath::Norm(n) > 0) vtkMath::Normalize(n);
    vtkMath::Add(n, a, n);
    if (vtkMath::Norm(n) > 0) vtkMath::Normalize(n);
    normals->InsertNextTuple(n);
  }
  out->Initialize();
  out->SetPoints(points);
  out->GetPointData()->SetNormals(normals);
}

void xILProvisionalReconstruction::BuildMillingPath(std::vector<vtkSmartPointer<vtkPolyData>>& out) const {
  const double z[3] = {0, 0, 1};
  if (Workflow == 2) {
    for (bool top : {false, true})
      for (const auto& entry : Spacers) {
        const xSpacerParameters& s = entry.second->GetParams();
        const double e = s.TopRoundness * (1 - std::sqrt(2.0) / 2);
        const double centre[3] = {0, 0, top ? s.Height + s.BottomOffset - e : s.BottomOffset};
        auto ring = vtkSmartPointer<vtkPolyData>::New();
        BuildMillingRing(centre, top ? s.TopRadii - e : s.BottomExtRadii, z, entry.second->GetPlacementTransform(), ring);
        out.push_back(ring);
      }
    return;
  }
  for (const auto& entry : Pillars) {
    const xPillarParameters& p = entry.second->GetParams();
    const double r = std::min(p.PillarTopRoundness, p.PillarOuterRadii - p.PillarInnerRadii);
    const double e = r * (1 - std::sin(vtkMath::Pi() / 4));
    const double centre[3] = {0, 0, p.PillarOffset + p.PillarHeight - e};
    vtkNew<vtkTransform> placement;
    placement->DeepCopy(entry.second->GetTransform());
    auto ring = vtkSmartPointer<vtkPolyData>::New();
    BuildMillingRing(centre, p.PillarOuterRadii - e, z, placement, ring);
    out.push_back(ring);
  }
  xMeshLabel* barLabel = Bar ? Bar->GetBarMesh() : nullptr;
  if (!barLabel) return;
  vtkNew<vtkPolyData> b;
  barLabel->GetRestoreMesh(b, true);
  if (b->GetNumberOfCells() == 0) return;
  // The crests are found on the bar as it is milled; an attachment whose boolean failed is left
  // out of them, which the log tells.
  std::string failure;
  if (!Bar->MergeAttachments(b, false, &failure))
    if (xCADLog* log = GetCADLog()) log->Write("ILProvisionalReconstruction: milling path: " + failure);
  ComputeMeshNormals(b);
  std::vector<float> positions, normals;
  SelectStrongCrestPoints(b, positions, normals, 1, 2.0f, 10, 20);
  if (positions.empty()) return;
  auto crest = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> n;
  n->SetNumberOfComponents(3);
  for (size_t i = 0; i + 2 < positions.size(); i += 3) {
    points->InsertNextPoint(positions[i], positions[i + 1], positions[i + 2]);
    if (i + 2 < normals.size()) n->InsertNextTuple3(normals[i], normals[i + 1], normals[i + 2]);
  }
  crest->SetPoints(points);
  if (n->GetNumberOfTuples() == points->GetNumberOfPoints()) crest->GetPointData()->SetNormals(n);
  out.push_back(crest);
}

void xILProvisionalReconstruction::AddBlockoutSurface(const xBlockoutParameters& params) {
  xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The blockout surface needs the scanned model.")));
    return;
  }
  if (!GetModel()) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Blockout model has to be created first.")));
    return;
  }
  vtkNew<vtkPolyData> path;
  bool withPath = false;
  if (params.ApplyTool) {
    std::vector<vtkSmartPointer<vtkPolyData>> sets;
    std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>([&] { BuildMillingPath(sets); });
    RunWithProgressDialog(job, Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Milling Path")), false, true, nullptr);
    vtkNew<vtkAppendPolyData> append;
    for (const auto& set : sets) append->AddInputData(set);
    if (!sets.empty()) {
      append->Update();
      path->DeepCopy(append->GetOutput());
      withPath = true;
    }
  }
  // A second surface replaces the first instead of leaving it in the document unowned; a
  // cancelled one leaves the first as it was.
  const std::int32_t before = BlockoutSurfaceId;
  const long long millingBefore = LastMillingPointCount;
  LastMillingPointCount = params.ApplyTool && withPath ? path->GetNumberOfPoints() : 0;
  std::shared_ptr<xVisualObject> surface = CreateBlockoutSurface(params, withPath ? path.GetPointer() : nullptr, nullptr);
  if (!surface && WasSurfaceCancelled()) {
    LastMillingPointCount = millingBefore;
    return;
  }
  const std::int32_t made = BlockoutSurfaceId;
  BlockoutSurfaceId = before;
  RemoveBlockoutSurface();
  if (surface) {
    BlockoutSurfaceId = made;
    AddObjectAndSelect(surface);
  }
  UpdateViews();
}

// ---- Waxup ----

xMeshLabel* xILProvisionalReconstruction::GetWaxupVolume() const { return dynamic_cast<xMeshLabel*>(Find(WaxupVolumeId)); }

bool xILProvisionalReconstruction::CreateWaxupVolume() {
  xMeshLabel* scan = FindObjectByType(12, -1);
  if (!scan || !GetDocument()) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The waxup volume needs an imported waxup scan.")));
    return false;
  }
  auto volume = std::make_shared<xMeshLabel>(*scan, GetDocument()->NextObjectId());
  volume->SetKind(59);
  volume->ResetColor(false);
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(scan->GetMesh());
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  if (edges->GetOutput()->GetNumberOfCells() > 0) {
    bool ok = false;
    vtkNew<vtkPolyData> r;
    std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>([&] {
      Log("xMeshLabel::PoissonReconstruct::Start");  // the log stamps the time
      xPoissonParams params;
      params.Depth = 12;
      params.KernelDepth = 6;
      params.KernelDepthSet = true;
      params.Scale = 1.3f;
      vtkNew<vtkPolyData> input;
      input->DeepCopy(scan->GetMesh());
      ComputeMeshNormals(input);
      ok = PoissonReconstruct(input, params, r);
      Log("xMeshLabel::PoissonReconstruct::End");
      if (!ok) return;
      ExtractLargestRegion(r, r);
      DecimateMesh(r, r, 0.75f, nullptr, false, "Mesh Simplify", 5.0f);
    });
    RunWithProgressDialog(job, Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Create Waxup Volume")), false, true, nullptr);
    if (!ok || r->GetNumberOfCells() == 0) {
      Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The waxup scan could not be closed.")));
      return false;
    }
    volume->SetMesh(r, false);
  }
  volume->SetLocalFrame(scan->GetTransform(), nullptr);
  WaxupVolumeId = volume->GetId();
  AddAndSelect(volume);
  return true;
}

void xILProvisionalReconstruction::DeleteWaxupVolume() {
  if (Find(WaxupVolumeId)) DeleteObject(WaxupVolumeId);
  WaxupVolumeId = -1;
  UpdateViews();
}

bool xILProvisionalReconstruction::CreateWaxupReconstruction() {
  xMeshLabel* volume = GetWaxupVolume();
  xVolumeLabel* surface = GetBlockoutSurface();
  xMeshLabel* scan = FindObjectByType(12, -1);
  if (!scan) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "The waxup reconstruction needs an imported waxup scan.")));
    return false;
  }
  if (!GetDocument()) return false;
  // The step's own check asks for the volume; the surface may have been deleted since step 4.
  if (!volume) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Waxup volume has to be created first.")));
    return false;
  }
  if (!surface) {
    Refuse(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Blockout surface has to be created first.")));
    return false;
  }
  auto result = std::make_shared<xMeshLabel>(*volume, GetDocument()->NextObjectId());
  result->SetKind(60);
  result->ResetColor(false);
  vtkNew<vtkPolyData> g;
  surface->GetWorldMesh(g);
  Clean(g);
  DecimateMesh(g, g, 0.75f, nullptr, false, "Mesh Simplify", 5.0f);
  vtkNew<vtkTransform> toLocal;
  toLocal->DeepCopy(result->GetTransform());
  toLocal->Inverse();
  vtkNew<vtkPolyData> gLocal;
  gLocal->DeepCopy(g);
  Move(gLocal, toLocal);
  if (TubeThickness > 0) {
    // Each channel grown by the wall thickness is taken out of the blockout solid first, so the
    // hollowing leaves a wall of that thickness where a channel crosses the hollow, and nothing
    // of it stands outside the waxup.  (Fusing the grown channel into the hollowed waxup instead
    // leaves faces on its surface that the cut below refuses.)
    for (const auto& entry : Pillars) {
      xPillar& pillar = *entry.second;
      vtkNew<vtkPolyData> grown;
      pillar.ApplyOffset(TubeThickness);
      pillar.GetMesh(grown);
      pillar.ApplyOffset(0);
      Move(grown, toLocal);
      if (!Boolean(gLocal, grown, gLocal, 2, QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Screw Access (1/2)")))
        return false;
      Clean(gLocal);
    }
  }
  vtkNew<vtkPolyData> d;
  if (!Boolean(result->GetMesh(), gLocal, d, 2, QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Blockout Model"))) return false;
  std::vector<vtkSmartPointer<vtkPolyData>> channels;
  for (const auto& entry : Pillars) {
    xPillar& pillar = *entry.second;
    auto p = vtkSmartPointer<vtkPolyData>::New();
    pillar.GetMesh(p);
    Move(p, toLocal);
    if (!Boolean(d, p, d, 2, QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Screw Access (2/2)"))) return false;
    channels.push_back(p);
  }
  if (TubeThickness > 0) {
    if (const int dropped = DropLooseTubes(d, channels, TubeThickness + 0.01))
      Log("xILProvisionalReconstruction: Screw Access: " + std::to_string(dropped) +
          " tube wall(s) without hold on the crown left out");
  }
  result->SetMesh(d, false);
  result->SetLocalFrame(scan->GetTransform(), nullptr);
  std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>([&] {
    result->InitProtectionMask(false);
    result->ProtectNearMesh(g, false, 1e-4);
    for (const auto& entry : Pillars) {
      vtkNew<vtkPolyData> slot;
      entry.second->GetMesh(slot);
      result->ProtectNearMesh(slot, true, TubeThickness + 0.01);
    }
  });
  RunWithProgressDialog(job, Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Protection Mask")), false, true, nullptr);
  WaxupReconstructionId = result->GetId();
  AddAndSelect(result);
  return true;
}

// ---- Follow-up ----

bool xILProvisionalReconstruction::CreateWaxupBridge() {
  Teeth copies = CopyTeeth();
  std::map<int, std::shared_ptr<xCrownBottom>> bottoms;
  for (auto& tooth : copies) {
    const int id = tooth->GetId();
    const auto spacer = Spacers.find(id);
    const auto pillar = Pillars.find(id);
    if (spacer == Spacers.end() || pillar == Pillars.end() || !spacer->second || !pillar->second) continue;
    vtkNew<vtkPolyData> m;
    spacer->second->GetMesh(m);
    Move(m, spacer->second->GetPlacementTransform());
    const double z[3] = {0, 0, 1};
    double a[3];
    pillar->second->GetTotalTransform()->TransformVector(z, a);
    vtkMath::Normalize(a);
    vtkNew<vtkPolyData> loops;
    ExtractBoundaryLoops(m, loops);
    xMarginLine* margin = tooth->GetMarginLine(0);
    float c[3] = {0, 0, 0};
    if (margin) {
      // The spacer's rim marks the margin as finished.
      std::vector<Vec3f> rim;
      for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
        const double* p = loops->GetPoint(i);
        rim.push_back({float(p[0]), float(p[1]), float(p[2])});
      }
      margin->SetMarginMeshPoints(rim);
      ComputePointsCentroid(loops->GetPoints(), c);
    }
    auto bottom = std::make_shared<xCrownBottom>(m.GetPointer(), tooth.get(), GetStitchingOffset());
    if (xMeshLabel* label = bottom->GetBottomLabel()) {
      const float af[3] = {float(a[0]), float(a[1]), float(a[2])};
      label->SetUndercutDirF(af);
      label->SetUndercutOriginF(c);
    }
    bottom->DecimateBeforeMilling = false;
    bottoms[id] = bottom;
  }
  auto bridge = std::make_unique<xWaxupBridgeILWithoutBarReconstruction>(GetName(), GetTeethLibraryGuid(), 10);
  bridge->AddTeeth(std::move(copies));
  bridge->CrownBottoms = std::move(bottoms);
  bridge->SetScrewAccessIds(ScrewAccessIds);
  bridge->SetSpacersIds(SpacersIds);
  for (int id : GetObjectIds()) bridge->AddObjectId(id);
  bridge->SetPillarProvider([this] { return GetPillarsByTooth(); });
  WaxupBridge = std::move(bridge);
  return true;
}
