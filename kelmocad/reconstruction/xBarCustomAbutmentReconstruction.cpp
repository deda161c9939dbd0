#include "xBarCustomAbutmentReconstruction.h"

#include "x3DMeshRepresentation.h"
#include "xAbutmentParametric.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xLambdaProgress.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xPillar.h"
#include "xReconstructionBottom.h"
#include "xRunWithProgress.h"
#include "xSoundOperandsBoolean.h"
#include "xTubeImprint.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

QString BarTr(const char* text) { return QCoreApplication::translate("xBarCustomAbutmentReconstruction", text); }

std::array<float, 4> DefaultColour(int kind) {
  const xColor c = GetDefaultObjectColor(kind);
  return {c.r, c.g, c.b, 1.0f};
}

// w := w op b in the modal dialog `title`; a failure keeps w and is noted in `failures`.  An
// abutment or minimal-thickness body joined from overlapping parts crosses itself, which the
// boolean refuses: the operands are then taken again as the volumes they enclose.
void MergeStep(vtkPolyData* w, vtkPolyData* b, int operation, const char* title, bool option2, QStringList& failures) {
  vtkNew<vtkPolyData> out;
  const BooleanResult r = RunBooleanOnSoundOperands(
      w, b, out, nullptr, operation, title, option2,
      BarTr(QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Resolving Self-Intersections")));
  if (!r.ok) {
    failures << BarTr("%1: %2").arg(BarTr(title), QString::fromStdString(r.message));
    return;
  }
  w->DeepCopy(out);
}

// The pieces of the mesh that hold material: its edge-connected regions whose enclosed volume
// reaches both floors below.  A cut leaves slivers along a channel wall that hold next to none;
// a channel that passes through the bar where no abutment carries it cuts the bar apart, and the
// pieces beside it hold as much as the rest.
int PiecesWithMaterial(vtkPolyData* mesh) {
  constexpr double kMinimalVolume = 0.1;  // mm3
  constexpr double kMinimalShare = 1e-3;  // of the largest piece
  const vtkIdType count = mesh->GetNumberOfPolys();
  if (count == 0) return 0;
  std::vector<std::int64_t> labels(static_cast<size_t>(count), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  if (regions.size() < 2) return int(regions.size());
  std::int32_t top = 0;
  for (const RegionInfo& region : regions) top = std::max(top, region.label);
  std::vector<double> volume(static_cast<size_t>(top) + 1, 0.0);
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkIdType cell = 0;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids); ++cell) {
    const std::int64_t label = labels[static_cast<size_t>(cell)];
    if (n != 3 || label < 0) continue;
    double a[3], b[3], c[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    volume[static_cast<size_t>(label)] += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                                           a[2] * (b[0] * c[1] - b[1] * c[0])) /
                                          6.0;
  }
  double largest = 0.0;
  for (double& v : volume) largest = std::max(largest, v = std::fabs(v));
  return int(std::count_if(volume.begin(), volume.end(), [largest](double v) {
    return v >= kMinimalVolume && v >= kMinimalShare * largest;
  }));
}

void RunJob(const std::function<void()>& task, const char* title) {
  std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>(task);
  RunWithProgressDialog(job, BarTr(title), false, true, nullptr);
}

}  // namespace

xBarCustomAbutmentReconstruction::xBarCustomAbutmentReconstruction()
    : xCustomAbutmentReconstruction(QStringLiteral("BarCustomAbutmentReconstruction")) {}

xBarCustomAbutmentReconstruction::xBarCustomAbutmentReconstruction(QString name, QString teethLibraryGuid, int kind)
    : xCustomAbutmentReconstruction(QStringLiteral("BarCustomAbutmentReconstruction")) {
  SetIdentity(std::move(name), std::move(teethLibraryGuid), kind);
}

xBarCustomAbutmentReconstruction::xBarCustomAbutmentReconstruction(QString elementName)
    : xCustomAbutmentReconstruction(std::move(elementName)) {}

// The bar (and its undo records) goes before the abutments it stands on.
xBarCustomAbutmentReconstruction::~xBarCustomAbutmentReconstruction() { bar.reset(); }

std::vector<xAbutmentParametric*> xBarCustomAbutmentReconstruction::GetAbutmentSupports() const {
  std::vector<xAbutmentParametric*> out;
  for (const auto& entry : Abutments)
    if (entry.second) out.push_back(entry.second.get());
  return out;
}

bool xBarCustomAbutmentReconstruction::HasResult() {
  xDocument* document = GetDocument();
  if (document && BarMergedId >= 0 && document->FindMeshLabelById(BarMergedId)) return true;
  return xCustomAbutmentReconstruction::HasResult();
}

std::vector<xMeshLabel*> xBarCustomAbutmentReconstruction::GetResultMeshes() {
  xDocument* document = GetDocument();
  if (xMeshLabel* merged = document && BarMergedId >= 0 ? document->FindMeshLabelById(BarMergedId) : nullptr)
    return {merged};
  // The bar's workflow has no other result; the kinds built on this one may.
  if (HasBarWorkflow()) return {};
  return xCustomAbutmentReconstruction::GetResultMeshes();
}

void xBarCustomAbutmentReconstruction::EnsureBar(bool create) {
  bool created = false;
  if (!bar) {
    if (!create) return;
    bar = std::make_unique<xBar<xAbutmentParametric>>();
    bar->Maxilla = GetJaw() == 1;
    created = true;
  }
  bar->SetPillarProvider([this] { return GetAbutmentSupports(); });
  if (created) bar->InitializeFromSupports();
}

void xBarCustomAbutmentReconstruction::MergeAbutments() {
  const std::vector<xAbutmentParametric*> abutments = GetAbutmentSupports();
  RunJob(
      [&abutments] {
        for (xAbutmentParametric* abutment : abutments) abutment->UpdateFromShrinked();
      },
      QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Abutment Merge"));
  const AbutmentWarningScope warnings(*this);
  for (xAbutmentParametric* abutment : abutments) abutment->TellIfTopMostlyCut();
}

bool xBarCustomAbutmentReconstruction::CreateBarMesh() {
  std::shared_ptr<xMeshLabel> label = bar ? bar->CreateBarMeshLabel() : nullptr;
  if (!label) return false;
  bar->BarId = label->GetId();
  AddObjectAndSelect(label);
  return true;
}

void xBarCustomAbutmentReconstruction::DeleteBar() { bar.reset(); }

void xBarCustomAbutmentReconstruction::DeleteBarMesh() {
  if (!bar) return;
  if (bar->BarId >= 0) DeleteObject(bar->BarId);
  bar->BarId = -1;
}

void xBarCustomAbutmentReconstruction::DeleteMergedBar() {
  if (BarMergedId >= 0) DeleteObject(BarMergedId);
  BarMergedId = -1;
}

void xBarCustomAbutmentReconstruction::ClearBarAttachments() {
  if (bar) bar->ClearAttachments();
}

bool xBarCustomAbutmentReconstruction::MergeBar() {
  xMeshLabel* barLabel = bar ? bar->GetBarMesh() : nullptr;
  xDocument* document = GetDocument();
  if (!barLabel || !document) return true;
  auto merged = std::make_shared<xMeshLabel>(*barLabel, document->NextObjectId());
  merged->SetKind(kMergedBarKind);
  merged->SetName(QStringLiteral("Bar Merged"));
  merged->SetColor(DefaultColour(kMergedBarKind));
  merged->SetRepresentation(kRepresentationSmooth, false);
  vtkNew<vtkPolyData> w;
  merged->GetWorldMesh(w);

  QStringList failures;
  std::string attachmentFailure;
  if (!bar->MergeAttachments(w, true, &attachmentFailure))
    failures << BarTr("Attachment: %1").arg(QString::fromStdString(attachmentFailure));

  for (const auto& entry : GetBottoms()) {
    xMeshLabel* minimal = entry.second ? entry.second->GetMinimalThicknessMesh() : nullptr;
    if (!minimal) continue;
    vtkNew<vtkPolyData> e;
    minimal->GetWorldMesh(e);
    float up[3];
    minimal->GetUndercutDirF(up);
    ExtrudeBoundary(e, 5.f, up, true, false, 5);
    // The minimal-thickness object is open at its margin, and so is its extrusion: the boolean
    // takes closed bodies only, so the far rim is closed by a fan and the solid faces outward.
    const float down[3] = {-up[0], -up[1], -up[2]};
    CapBoundaryLoops(e, down, e);
    MakeOrientationConsistent(e, e, true);
    MergeStep(w, e, 2, QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Minimal Thickness"), false, failures);
  }
  for (xAbutmentParametric* abutment : GetAbutmentSupports()) {
    xMeshLabel* shown = abutment->GetAbutmentMesh();
    if (!shown) continue;
    vtkNew<vtkPolyData> a;
    shown->GetWorldMesh(a);
    MergeStep(w, a, 0, QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Bar Merge"), true, failures);
  }
  const std::map<int, xPillar*> pillars = GetPillarsByTooth();
  for (const auto& entry : pillars) {
    if (!entry.second) continue;
    entry.second->ApplyOffset(0.f, 0.f);
    vtkNew<vtkPolyData> g;
    entry.second->GetMesh(g);
    const char* title = QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Screw Access");
    vtkNew<vtkPolyData> uncut;
    uncut->DeepCopy(w);
    MergeStep(w, g, 2, title, false, failures);
    // Only the largest piece goes on, so a channel that cuts the bar apart would drop the rest of
    // it unseen: the bar then stays whole there, without that channel, and the user is told.
    if (PiecesWithMaterial(w) > PiecesWithMaterial(uncut)) {
      w->DeepCopy(uncut);
      failures << BarTr("%1: %2")
                      .arg(BarTr(title), BarTr("the channel of tooth %1 would cut the bar apart; it was not cut.")
                                             .arg(entry.first));
    }
    ExtractLargestRegion(w, w);
  }
  for (const auto& entry : Abutments) {
    const auto pillar = pillars.find(entry.first);
    if (!entry.second || pillar == pillars.end() || !pillar->second) continue;
    const float tube = entry.second->GetTubeThickness();
    if (tube == 0.f) continue;
    pillar->second->ApplyOffset(tube, 2.f * xPillar::GetTolerance());
    vtkNew<vtkPolyData> g;
    pillar->second->GetMesh(g);
    pillar->second->ApplyOffset(0.f, 0.f);
    // The tube is laid onto the bar, which keeps its shape: every piece of both would leave the
    // tube standing out of the bar and inside it, four faces on each crossing edge, which the
    // next tube's boolean refuses and no mill can take.  The protection marks find the wall.
    const char* title = QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Screw Access Protection");
    std::string message;
    if (!ImprintTube(w, g, w, nullptr, title, message))
      failures << BarTr("%1: %2").arg(BarTr(title), QString::fromStdString(message));
    ExtractLargestRegion(w, w);
  }
  merged->SetMesh(w, true);
  xMeshLabel* raw = merged.get();
  RunJob([this, raw, &pillars] { ProtectMergedBar(raw, pillars); },
         QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Protection"));
  BarMergedId = merged->GetId();
  AddObjectAndSelect(merged);
  if (failures.isEmpty()) return true;
  // The merged bar stands, but without what failed: the user must know which step that was.
  const QString text = BarTr("The merged bar misses what these steps would have changed:\n%1").arg(failures.join('\n'));
  if (xCADLog* log = GetCADLog()) log->Write("xBarCustomAbutmentReconstruction: " + text.toStdString());
  vl::ShowOkMessage(vl::MessageKind::Warning, BarTr("Bar error"),
                    QString::fromStdString(UserTextOfBooleanMessage(text.toStdString())));
  return false;
}

void xBarCustomAbutmentReconstruction::ProtectMergedBar(xMeshLabel* merged, const std::map<int, xPillar*>& pillars) const {
  if (!merged) return;
  for (const auto& entry : GetBottoms()) {
    if (!entry.second) continue;
    vtkNew<vtkPolyData> surface;
    entry.second->BuildSurface(surface);
    if (surface->GetNumberOfPoints() > 0) merged->ProtectNearMesh(surface, true, 1e-4);
  }
  for (const auto& entry : Abutments) {
    const auto pillar = pillars.find(entry.first);
    if (!entry.second || pillar == pillars.end() || !pillar->second) continue;
    const float tube = entry.second->GetTubeThickness();
    if (tube == 0.f) continue;
    pillar->second->ApplyOffset(0.f, 0.f);
    vtkNew<vtkPolyData> channel;
    pillar->second->GetMesh(channel);
    merged->ProtectNearMesh(channel, true, double(tube) + 0.01);
  }
}

void xBarCustomAbutmentReconstruction::GetAbutmentRepresentations(
    std::vector<std::unique_ptr<x3DMeshRepresentation>>& list) const {
  for (xAbutmentParametric* abutment : GetAbutmentSupports()) {
    vtkPolyData* work = abutment->GetWorkMesh();
    xMeshLabel* label = abutment->GetWorkLabel();
    if (!work || !label) continue;
    const std::array<float, 4> c = label->GetColor();
    list.push_back(std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(work), c.data(), 0.5f, nullptr,
                                                           false, 0.0f));
  }
}

void xBarCustomAbutmentReconstruction::GetBarRepresentation(std::vector<std::unique_ptr<x3DMeshRepresentation>>& list) const {
  if (!bar) return;
  const std::array<float, 4> c = DefaultColour(kBarKind);
  list.push_back(std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(bar->GetBarPolyData()), c.data(),
                                                         0.5f, nullptr, false, 0.0f));
}

void xBarCustomAbutmentReconstruction::AfterRead(xLoadProject* project) {
  xCustomAbutmentReconstruction::AfterRead(project);
  EnsureBar(false);
}

QDomElement xBarCustomAbutmentReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCustomAbutmentReconstruction::WriteData(doc, parent, project);
  WriteArray32(doc, element, QStringLiteral("BarMergedId"), &BarMergedId, 1);
  if (bar) bar->WriteData(doc, element, project);
  return element;
}

bool xBarCustomAbutmentReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("BarMergedId")) {
    // A value of the wrong width leaves the id as it was.
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    BarMergedId = id;
    return element.firstChildElement().isNull() || ReadChildren(this, element, project, false);
  }
  if (tag == QLatin1String("Bar")) {
    auto read = std::make_unique<xBar<xAbutmentParametric>>();
    if (!ReadChildren(read.get(), element, project, true)) return false;
    bar = std::move(read);
    return true;
  }
  return xCustomAbutmentReconstruction::ReadData(element, project);
}
