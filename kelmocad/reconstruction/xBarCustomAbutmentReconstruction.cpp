#include "xBarCustomAbutmentReconstruction.h"

#include "x3DMeshRepresentation.h"
#include "xAbutmentParametric.h"
#include "xBarBodies.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xLambdaProgress.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshRepair.h"
#include "xPillar.h"
#include "xReconstructionBottom.h"
#include "xRunWithProgress.h"
#include "xSoundOperandsBoolean.h"
#include "xToothInfo.h"
#include "xTubeImprint.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

QString BarTr(const char* text) { return QCoreApplication::translate("xBarCustomAbutmentReconstruction", text); }

std::array<float, 4> DefaultColour(int kind) {
  const xColor c = GetDefaultObjectColor(kind);
  return {c.r, c.g, c.b, 1.0f};
}

// A boolean's refusal in the merge's own words: its first operand is the bar, the other is
// `operand` ("its abutment"); a message that names neither is kept as it is.
QString WhyRefused(const std::string& message, const QString& operand) {
  const QString why = QString::fromStdString(UserTextOfBooleanMessage(message)).trimmed();
  const QString first = QStringLiteral("The first mesh "), second = QStringLiteral("The second mesh ");
  if (why.startsWith(first)) return BarTr("the bar %1").arg(why.mid(first.size()));
  if (why.startsWith(second)) return BarTr("%1 %2").arg(operand, why.mid(second.size()));
  return why;
}

// The line of `failures` for a step `title` that left `lost` out of the merged bar ("tooth 44 has
// no abutment in the merged bar"), and why.
QString FailureLine(const char* title, const QString& lost, const std::string& message, const QString& operand) {
  return BarTr("%1: %2: %3").arg(BarTr(title), lost, WhyRefused(message, operand));
}

// w := w op b in the modal dialog `title`; a failure keeps w and is noted in `failures`, saying
// what of which tooth is `lost` and why.  An abutment or minimal-thickness body joined from
// overlapping parts crosses itself, which the boolean refuses: the operands are then taken again
// as the volumes they enclose.
void MergeStep(vtkPolyData* w, vtkPolyData* b, int operation, const char* title, bool option2, QStringList& failures,
               const QString& lost, const QString& operand) {
  vtkNew<vtkPolyData> out;
  const BooleanResult r = RunBooleanOnSoundOperands(
      w, b, out, nullptr, operation, title, option2,
      BarTr(QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Resolving Self-Intersections")));
  if (!r.ok) {
    failures << FailureLine(title, lost, r.message, operand);
    return;
  }
  w->DeepCopy(out);
}

const char* const kBarMergeTitle = QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Bar Merge");

QString NoAbutmentThere(const QString& tooth) {
  return BarTr("tooth %1 has no abutment in the merged bar").arg(tooth);
}

// A site of the merge, in world coordinates: its bottom's minimal-thickness body, closed, and its
// displayed abutment; either may be missing.
struct BarMergeSite {
  vtkSmartPointer<vtkPolyData> minimal;
  vtkSmartPointer<vtkPolyData> abutment;
};

// The minimal-thickness object drawn 5 mm down from its margin against its insertion direction.
// It is open at its margin, and so is its extrusion: the boolean takes closed bodies only, so the
// far rim is closed by a fan and the solid faces outward.
vtkSmartPointer<vtkPolyData> ClosedMinimalThickness(const xMeshLabel& minimal) {
  auto e = vtkSmartPointer<vtkPolyData>::New();
  minimal.GetWorldMesh(e);
  float up[3];
  minimal.GetUndercutDirF(up);
  ExtrudeBoundary(e, 5.f, up, true, false, 5);
  const float down[3] = {-up[0], -up[1], -up[2]};
  CapBoundaryLoops(e, down, e);
  MakeOrientationConsistent(e, e, true);
  return e;
}

// w := (w minus the site's body, when cut) united with the site's abutment; what fails is told
// by the site's tooth.
void JoinSite(vtkPolyData* w, const BarMergeSite& site, const QString& tooth, bool cut, QStringList& failures) {
  if (cut && site.minimal)
    MergeStep(w, site.minimal, 2, QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Minimal Thickness"), false,
              failures, BarTr("the minimal thickness of tooth %1 was not cut out of the bar").arg(tooth),
              BarTr("its minimal-thickness body"));
  if (site.abutment)
    MergeStep(w, site.abutment, 0, kBarMergeTitle, true, failures, NoAbutmentThere(tooth), BarTr("its abutment"));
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

  MergeSites(w, failures);
  const std::map<int, xPillar*> pillars = GetPillarsByTooth();
  for (const auto& entry : pillars) {
    if (!entry.second) continue;
    entry.second->ApplyOffset(0.f, 0.f);
    vtkNew<vtkPolyData> g;
    entry.second->GetMesh(g);
    const char* title = QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Screw Access");
    vtkNew<vtkPolyData> uncut;
    uncut->DeepCopy(w);
    MergeStep(w, g, 2, title, false, failures,
              BarTr("the screw channel of tooth %1 was not cut").arg(SiteToothName(entry.first)), BarTr("the channel"));
    // A channel that cuts the bar apart where no abutment carries it round would leave it in
    // pieces: the bar then stays whole there, without that channel, and the user is told.
    if (CountBarPieces(w) > CountBarPieces(uncut)) {
      w->DeepCopy(uncut);
      failures << BarTr("%1: %2")
                      .arg(BarTr(title), BarTr("the channel of tooth %1 would cut the bar apart; it was not cut.")
                                             .arg(SiteToothName(entry.first)));
    }
    // The slivers the cut leaves along the channel's wall go; every piece with material stays.
    KeepBarPieces(w);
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
    if (!ImprintTube(w, g, w, nullptr, title, message)) {
      const QString lost =
          BarTr("the screw channel of tooth %1 has no protecting tube").arg(SiteToothName(entry.first));
      failures << FailureLine(title, lost, message, BarTr("the tube"));
    }
    KeepBarPieces(w);
  }
  const int pieces = CountBarPieces(w);
  const QStringList crossing = CrossingTeeth(w);
  merged->SetMesh(w, true);
  xMeshLabel* raw = merged.get();
  RunJob([this, raw, &pillars] { ProtectMergedBar(raw, pillars); },
         QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Protection"));
  BarMergedId = merged->GetId();
  AddObjectAndSelect(merged);
  if (failures.isEmpty() && pieces <= 1 && crossing.isEmpty()) return true;
  // The merged bar stands, but without what failed, or in pieces: the user must know which step
  // that was, and that nothing of it was dropped.
  QStringList paragraphs;
  if (!failures.isEmpty())
    paragraphs << BarTr("The merged bar misses what these steps would have changed:\n%1").arg(failures.join('\n'));
  if (pieces > 1)
    paragraphs << BarTr("The merged bar is in %1 separate pieces; none of them was dropped.").arg(pieces);
  // Where unions meet near-coincident faces the result can cross itself although it is closed;
  // such a bar passes for sound on screen but is no solid a mill can take.
  if (!crossing.isEmpty())
    paragraphs << BarTr("The merged bar crosses itself near tooth %1.").arg(crossing.join(QStringLiteral(", ")));
  const QString text = paragraphs.join(QStringLiteral("\n\n"));
  if (xCADLog* log = GetCADLog()) log->Write("xBarCustomAbutmentReconstruction: " + text.toStdString());
  vl::ShowOkMessage(vl::MessageKind::Warning, BarTr("Bar error"),
                    QString::fromStdString(UserTextOfBooleanMessage(text.toStdString())));
  return false;
}

// A minimal-thickness body wider than the bar cuts it through; the abutment united there fills
// the site again, but only where it reaches as far as the cut.  All cuts first would leave the bar
// in pieces before any abutment could join them, and the clean-ups after the channels keep pieces
// only where they hold material: so each site is cut and filled before the next, and a site that
// its abutment cannot fill keeps the bar whole instead of its minimal thickness, told by tooth.
void xBarCustomAbutmentReconstruction::MergeSites(vtkPolyData* w, QStringList& failures) const {
  std::map<int, BarMergeSite> sites;
  for (const auto& entry : GetBottoms()) {
    const xMeshLabel* minimal = entry.second ? entry.second->GetMinimalThicknessMesh() : nullptr;
    if (minimal) sites[entry.first].minimal = ClosedMinimalThickness(*minimal);
  }
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    const xMeshLabel* shown = entry.second->GetAbutmentMesh();
    if (!shown) {
      // A tooth missing from the merged bar without a word would pass for one that was joined.
      failures << BarTr("%1: %2: %3")
                      .arg(BarTr(kBarMergeTitle), NoAbutmentThere(SiteToothName(entry.first)),
                           BarTr("its abutment has no mesh."));
      continue;
    }
    auto a = vtkSmartPointer<vtkPolyData>::New();
    shown->GetWorldMesh(a);
    sites[entry.first].abutment = a;
  }
  int pieces = -1;  // of w, counted only where a cut asks for it
  for (const auto& entry : sites) {
    const BarMergeSite& site = entry.second;
    const QString tooth = SiteToothName(entry.first);
    if (!site.minimal) {
      JoinSite(w, site, tooth, true, failures);
      pieces = -1;
      continue;
    }
    if (pieces < 0) pieces = CountBarPieces(w);
    vtkNew<vtkPolyData> before;
    before->DeepCopy(w);
    QStringList told;
    JoinSite(w, site, tooth, true, told);
    int after = CountBarPieces(w);
    if (after > pieces) {
      // Redone without the cut: when that leaves fewer pieces, the cut was what parted the bar.
      QStringList uncutTold;
      JoinSite(before, site, tooth, false, uncutTold);
      const int uncutPieces = CountBarPieces(before);
      if (uncutPieces < after) {
        w->DeepCopy(before);
        after = uncutPieces;
        told = uncutTold;
        told << BarTr("%1: %2").arg(BarTr("Minimal Thickness"),
                                    BarTr("the minimal thickness of tooth %1 was not cut out of the bar, as its "
                                          "abutment could not be joined in its place.")
                                        .arg(tooth));
      }
    }
    failures << told;
    pieces = after;
  }
}

QStringList xBarCustomAbutmentReconstruction::CrossingTeeth(vtkPolyData* w) const {
  vtkNew<vtkPoints> corners;
  if (!SelfCrossingCorners(w, corners) || corners->GetNumberOfPoints() == 0) return {};
  std::vector<std::pair<int, std::array<double, 3>>> sites;
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    std::array<double, 3> mid{};
    entry.second->GetMidHeightPoint(mid.data());
    sites.emplace_back(entry.first, mid);
  }
  if (sites.empty()) return {BarTr("(no abutment)")};
  std::set<int> near;
  for (vtkIdType i = 0; i < corners->GetNumberOfPoints(); ++i) {
    double c[3];
    corners->GetPoint(i, c);
    double best = std::numeric_limits<double>::max();
    int tooth = sites.front().first;
    for (const auto& site : sites) {
      const double d = vtkMath::Distance2BetweenPoints(c, site.second.data());
      if (d < best) {
        best = d;
        tooth = site.first;
      }
    }
    near.insert(tooth);
  }
  QStringList names;
  for (const int tooth : near) names << SiteToothName(tooth);
  return names;
}

QString xBarCustomAbutmentReconstruction::SiteToothName(int toothId) const {
  const xToothInfo* tooth = FindToothById(toothId);
  return tooth ? tooth->GetFDIName() : QString::number(toothId);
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
