// Touching crowns merged into bridges, the connectors between neighbouring crowns, the unit
// bridges fused along the enabled connectors, and the milling subtraction from the results.
//
// Each operation either makes all of its change or none: the booleans run first, on copies,
// and only when every one succeeded are objects added, ids recorded or meshes replaced.  A
// refusal or failure is shown to the user (titled "Crown & bridge error") and logged, and the
// operation answers false.
#include "xCrownBridgeReconstruction.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "xBooleanOperandNames.h"
#include "xUnitBridgePlan.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xConnectorContacts.h"
#include "xDocument.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshCollisionWorld.h"
#include "xMeshLabel.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshLabelUpdateUndo.h"
#include "xMeshRepair.h"
#include "xMeshSubdivision.h"
#include "xRunWithProgress.h"
#include "xSignedVolume.h"
#include "xToothInfo.h"
#include "xSplitLongEdges.h"
#include "xUndoManager.h"

#include <QObject>

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

void ShowError(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"), text);
}

// A failed boolean: the log keeps the job's own text, the user reads it without its prefix.
// format holds %1 for the boolean's text (any other argument already filled in).
void ShowBooleanError(const QString& format, const std::string& message) {
  if (xCADLog* log = GetCADLog())
    log->Write(("CrownBridgeReconstruction: " + format.arg(QString::fromStdString(message))).toStdString());
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"),
                    format.arg(QString::fromStdString(UserTextOfBooleanMessage(message))));
}

xMeshLabel* FindLabel(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

int NextId() {
  xDocument* document = GetDocument();
  return document ? document->NextObjectId() : -1;
}

// The bottom's surface in world coordinates: its created object, with its emergency profile's
// object when it has one.  False (out empty) when neither exists.
bool BottomSurface(const xReconstructionBottom* bottom, vtkPolyData* out) {
  out->Initialize();
  if (!bottom) return false;
  vtkNew<vtkAppendPolyData> append;
  int parts = 0;
  const xMeshLabel* profile = bottom->EmergencyProfile ? bottom->EmergencyProfile->GetMeshLabel() : nullptr;
  for (const xMeshLabel* label : {static_cast<const xMeshLabel*>(FindLabel(bottom->CreatedId)), profile}) {
    if (!label) continue;
    auto world = vtkSmartPointer<vtkPolyData>::New();
    label->GetWorldMesh(world);
    append->AddInputData(world);
    ++parts;
  }
  if (parts == 0) return false;
  append->Update();
  out->DeepCopy(append->GetOutput());
  return true;
}

void ProtectNearBottom(xMeshLabel& object, const xReconstructionBottom* bottom) {
  vtkNew<vtkPolyData> surface;
  if (BottomSurface(bottom, surface)) object.ProtectNearMesh(surface, true, 1e-4);
}

// A new label holding the world mesh re-expressed in the frame, its origin the mesh's centre:
// what SetLocalFrame gives, with the label's locators built once instead of twice.  The mesh is
// moved in place.
std::shared_ptr<xMeshLabel> MakeLabelInFrame(const QString& name, int kind, vtkPolyData* world, vtkTransform* frame) {
  TransformMesh(world, frame, true);
  auto label = std::make_shared<xMeshLabel>(name, kind, NextId(), world, false);
  label->SetTransform(frame->GetMatrix());
  return label;
}

// Groups of touching crowns: every crown in exactly one group, each group its crowns in
// ascending order (the first one names it), the groups by their first crown.
std::vector<std::vector<int>> GroupTouching(int count, const std::vector<std::pair<int, int>>& pairs) {
  std::vector<int> parent(static_cast<size_t>(count));
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&parent](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  for (const auto& pair : pairs) {
    if (pair.first < 0 || pair.second < 0 || pair.first >= count || pair.second >= count) continue;
    const int a = root(pair.first), b = root(pair.second);
    if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
  }
  std::vector<std::vector<int>> groups;
  std::vector<int> groupOfRoot(static_cast<size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    const int r = root(i);
    if (groupOfRoot[size_t(r)] < 0) {
      groupOfRoot[size_t(r)] = int(groups.size());
      groups.emplace_back();
    }
    groups[size_t(groupOfRoot[size_t(r)])].push_back(i);
  }
  return groups;
}

// The sides of a group whose crowns touch only across: no two crowns of one side touch or share
// box space, so each side is one valid operand of two or more bodies.  False when the touching
// crowns cannot be split so (a crown touching two that touch each other).
bool SplitInTwo(const std::vector<int>& group, const std::vector<std::pair<int, int>>& pairs,
                const std::vector<vtkSmartPointer<vtkPolyData>>& worlds, std::vector<int>& side) {
  const size_t n = group.size();
  const auto position = [&group](int index) { return size_t(std::find(group.begin(), group.end(), index) - group.begin()); };
  std::vector<std::vector<size_t>> touching(n);
  for (const auto& pair : pairs) {
    const size_t a = position(pair.first), b = position(pair.second);
    if (a < n && b < n) {
      touching[a].push_back(b);
      touching[b].push_back(a);
    }
  }
  side.assign(n, -1);
  side[0] = 0;
  std::vector<size_t> queue{0};
  for (size_t next = 0; next < queue.size(); ++next)
    for (size_t other : touching[queue[next]]) {
      if (side[other] == side[queue[next]]) return false;
      if (side[other] < 0) {
        side[other] = 1 - side[queue[next]];
        queue.push_back(other);
      }
    }
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) {
      if (side[a] != side[b]) continue;
      double ba[6], bb[6];
      worlds[a]->GetBounds(ba);
      worlds[b]->GetBounds(bb);
      bool apart = false;
      for (int axis = 0; axis < 3; ++axis)
        apart = apart || ba[2 * axis] > bb[2 * axis + 1] + 0.01 || bb[2 * axis] > ba[2 * axis + 1] + 0.01;
      if (!apart) return false;
    }
  return true;
}

// The crowns of the named teeth as one operand of a bridge's union: "The crown 46", "The group of
// the crowns 44 and 45", "The group of the crowns 44, 45 and 46" (one subject: the boolean's
// texts go on in the singular).
QString CrownsOperandName(const QStringList& teeth) {
  if (teeth.size() == 1) return QObject::tr("The crown %1").arg(teeth.front());
  return QObject::tr("The group of the crowns %1 and %2")
      .arg(teeth.mid(0, teeth.size() - 1).join(QStringLiteral(", ")), teeth.back());
}

// out := the union of the group's world meshes (worlds and teeth in group order).  Where the group
// splits in two sides, one union of the sides does it; otherwise each member is united in turn
// into the growing mesh.  A failed union's text names its two operands by their teeth.
BooleanResult UniteGroup(const std::vector<int>& group, const std::vector<std::pair<int, int>>& pairs,
                         const std::vector<vtkSmartPointer<vtkPolyData>>& worlds, const QStringList& teeth,
                         bool option, vtkPolyData* out) {
  const std::string title = QObject::tr("Merge Crowns").toStdString();
  out->DeepCopy(worlds.front());
  if (worlds.size() == 1) return {true, {}};
  const auto named = [](BooleanResult outcome, const QStringList& first, const QStringList& second) {
    if (!outcome.ok)
      outcome.message = WithOperandsNamed(outcome.message, CrownsOperandName(first), CrownsOperandName(second)).toStdString();
    return outcome;
  };
  std::vector<int> side;
  if (SplitInTwo(group, pairs, worlds, side)) {
    vtkNew<vtkAppendPolyData> sides[2];
    QStringList sideTeeth[2];
    for (size_t k = 0; k < worlds.size(); ++k) {
      sides[side[k]]->AddInputData(worlds[k]);
      sideTeeth[side[k]] << teeth[int(k)];
    }
    for (auto& append : sides) append->Update();
    // Only the first operand's part near the second is corefined: the larger side goes first.
    const int first = sides[0]->GetOutput()->GetNumberOfPolys() >= sides[1]->GetOutput()->GetNumberOfPolys() ? 0 : 1;
    return named(RunCarveBoolean(sides[first]->GetOutput(), sides[1 - first]->GetOutput(), out, nullptr, 0, true, title,
                                 false, option, nullptr, true),
                 sideTeeth[first], sideTeeth[1 - first]);
  }
  for (size_t k = 1; k < worlds.size(); ++k) {
    const BooleanResult outcome = RunCarveBoolean(out, worlds[k], out, nullptr, 0, true, title, false, option, nullptr, true);
    if (!outcome.ok) return named(outcome, teeth.mid(0, int(k)), {teeth[int(k)]});
  }
  return {true, {}};
}

QString ToothName(const xReconstructionRecord& record, int toothId, const xMeshLabel* fallback) {
  if (const xToothInfo* tooth = record.FindToothById(toothId)) return tooth->GetFDIName();
  return fallback ? fallback->GetName() : QString::number(toothId);
}

// Neighbouring teeth (next to each other in key order), one of them a pontic, whose crowns ended
// in different groups, as "45 and 46": the bridge comes apart there, and a pontic is held only by
// the crowns it touches.
QStringList LoosePontics(const xReconstructionRecord& record, const std::vector<int>& keys,
                         const std::vector<xMeshLabel*>& crowns, const std::vector<std::vector<int>>& groups) {
  std::vector<int> groupOf(crowns.size(), -1);
  for (size_t g = 0; g < groups.size(); ++g)
    for (int index : groups[g]) groupOf[size_t(index)] = int(g);
  QStringList loose;
  for (size_t i = 0; i + 1 < crowns.size(); ++i) {
    if (!crowns[i] || !crowns[i + 1] || groupOf[i] == groupOf[i + 1]) continue;
    const xToothInfo* a = record.FindToothById(keys[i]);
    const xToothInfo* b = record.FindToothById(keys[i + 1]);
    if (!a || !b || (!a->IsPontic() && !b->IsPontic())) continue;
    loose << QObject::tr("%1 and %2").arg(a->GetFDIName(), b->GetFDIName());
  }
  return loose;
}

// Empty when the crown may be handed on as it is, a finished result on its own; otherwise the
// message that refuses it.  A crown whose close onto its bottom failed at the merge is left open,
// and passed on unchecked it would end the design as a result with a hole and no word said.
QString LoneCrownRefusal(const xMeshLabel& crown) {
  vtkNew<vtkPolyData> world;
  crown.GetWorldMesh(world);
  if (world->GetNumberOfPolys() > 0 && !HasBoundaryEdges(world)) return {};
  return QObject::tr("The crown %1 could not be created:\n%2")
      .arg(crown.GetName(), QObject::tr("The crown could not be closed onto its bottom; it was left as it was."));
}

// A unit bridge is its crowns opened at the connectors and joined to them by bands, not a
// boolean union: where neighbouring crowns reach into each other, or a band runs through the next
// crown's wall, the walls stay inside the bridge and cross it.  Such a bridge is replaced by the
// surface of the volume it encloses, one solid.  True when the bridge is sound (as it came, or
// replaced: resolved); false when its crossings could not be resolved, the bridge left as it came.
bool MakeOneSolid(vtkPolyData* bridge, bool& resolved) {
  bool sound = true;
  resolved = false;
  RunTaskWithProgressDialog(
      [&] {
        vtkNew<vtkPolyData> solid;
        const xSelfIntersectionOutcome outcome = RemoveSelfIntersections(bridge, solid);
        if (outcome != xSelfIntersectionOutcome::kRemoved) {
          sound = outcome == xSelfIntersectionOutcome::kNone;
          return;
        }
        // The label keeps single-precision points, and the slivers along the refined crossing
        // curves, rounded so, can cross again: those are cut out and refilled.
        vtkNew<vtkPoints> rounded;
        rounded->SetDataTypeToFloat();
        rounded->DeepCopy(solid->GetPoints());
        solid->SetPoints(rounded);
        vtkNew<vtkPoints> corners;
        sound = SelfCrossingCorners(solid, corners);
        if (sound && corners->GetNumberOfPoints() > 0) {
          RepairMesh(solid, 0, solid, true, true);
          sound = SelfCrossingCorners(solid, corners) && corners->GetNumberOfPoints() == 0 && !HasBoundaryEdges(solid);
        }
        if (!sound) return;
        // Walls that met closely can seal a void inside the solid, a shell of its own facing
        // inwards.  The bridge is milled from its outer surface, so that alone is kept, and only
        // when what goes was such a void: the enclosed volume must not shrink.
        const double volume = SignedVolume(solid);
        vtkNew<vtkPolyData> outer;
        RepairMesh(solid, 0, outer, true, false);
        if (outer->GetNumberOfPolys() != solid->GetNumberOfPolys()) {
          sound = SignedVolume(outer) >= volume - 1e-6 * std::abs(volume) && !HasBoundaryEdges(outer);
          if (!sound) return;
          solid->DeepCopy(outer);
        }
        bridge->DeepCopy(solid);
        resolved = true;
      },
      QObject::tr("Resolving Self-Intersections"));
  return sound;
}

}  // namespace

bool xCrownBridgeReconstruction::MergeTouchingCrowns(bool option, const std::set<int>& toldRefused) {
  return MergeTouchingCrownsOf(CrownMergedId, option, toldRefused);
}

bool xCrownBridgeReconstruction::MergeTouchingCrownsOf(const std::map<int, int>& crownIds, bool option,
                                                       const std::set<int>& toldRefused) {
  xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    ShowError(QObject::tr("The reconstruction has no imported model: the crowns cannot be merged into bridges."));
    return false;
  }
  if (crownIds.empty()) return false;

  std::vector<int> keys;
  std::vector<xMeshLabel*> crowns;
  for (const auto& entry : crownIds) {
    keys.push_back(entry.first);
    crowns.push_back(FindLabel(entry.second));
  }
  const std::vector<std::pair<int, int>> pairs =
      xMeshCollisionWorld(std::vector<xVisualObject*>(crowns.begin(), crowns.end())).GetCollidingPairs();

  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  std::vector<std::shared_ptr<xVisualObject>> created;
  QStringList apart;
  const std::vector<std::vector<int>> groups = GroupTouching(int(crowns.size()), pairs);
  for (const std::vector<int>& group : groups) {
    xMeshLabel* first = crowns[size_t(group.front())];
    if (!first) continue;  // a deleted crown touches nothing and gets no bridge
    if (group.size() == 1) {
      // A lone crown is copied into its bridge as it is.
      const QString refusal = LoneCrownRefusal(*first);
      if (!refusal.isEmpty()) {
        // The merge just before has named this crown and the cause: a second reason for the same
        // crown would only confuse.
        if (!toldRefused.count(keys[size_t(group.front())])) ShowError(refusal);
        return false;
      }
    }
    QString name = ToothName(*this, keys[size_t(group.front())], first);
    std::vector<vtkSmartPointer<vtkPolyData>> worlds;
    QStringList teeth;
    for (int index : group) {
      worlds.push_back(vtkSmartPointer<vtkPolyData>::New());
      crowns[size_t(index)]->GetWorldMesh(worlds.back());
      teeth << ToothName(*this, keys[size_t(index)], crowns[size_t(index)]);
    }
    vtkNew<vtkPolyData> united;
    const BooleanResult outcome = UniteGroup(group, pairs, worlds, teeth, option, united);
    if (!outcome.ok) {
      // A crown of the bridge that is still open is the likely cause, and the boolean's own text
      // names no tooth: the open crown is named instead, or, when the merge just before has named
      // it and why, the failure is only logged.
      for (int index : group) {
        const xMeshLabel* crown = crowns[size_t(index)];
        const QString refusal = crown ? LoneCrownRefusal(*crown) : QString();
        if (refusal.isEmpty()) continue;
        const QString text =
            QObject::tr("The crowns of the bridge %1 could not be merged:\nThe crown %2 is not closed onto its bottom; "
                        "mend it at Modelation.")
                .arg(name + "-" + ToothName(*this, keys[size_t(group.back())], crowns[size_t(group.back())]),
                     ToothName(*this, keys[size_t(index)], crown));
        if (!toldRefused.count(keys[size_t(index)]))
          ShowError(text);
        else if (xCADLog* log = GetCADLog())
          log->Write(("CrownBridgeReconstruction: " + text).toStdString());
        return false;
      }
      // Named by its whole run, first to last tooth: the first tooth alone reads as a lone crown
      // called a bridge.
      const QString run = name + "-" + ToothName(*this, keys[size_t(group.back())], crowns[size_t(group.back())]);
      ShowBooleanError(QObject::tr("The crowns of the bridge %1 could not be merged:\n%2").arg(run, QStringLiteral("%1")),
                       outcome.message);
      return false;
    }
    const xMeshLabel* last = group.size() > 1 ? crowns[size_t(group.back())] : nullptr;
    if (last) name += "-" + last->GetName();
    if (group.back() - group.front() + 1 != int(group.size())) apart << name;

    auto bridge = MakeLabelInFrame(name, 8, united, model->GetTransform());
    bridge->SetRenderMask(xVisualObject::kRender3D | xVisualObject::kRender2D);
    bridge->SetMaxilla(first->IsMaxilla());
    for (int index : group) {
      const auto bottom = bottoms.find(keys[size_t(index)]);
      if (bottom != bottoms.end()) ProtectNearBottom(*bridge, bottom->second);
    }
    created.push_back(bridge);
  }
  for (const auto& object : created) BridgeMergedIds.push_back(object->GetId());
  AddObjectsAndSelect(created);
  if (!apart.isEmpty())
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Crown & bridge"),
                      QObject::tr("Crowns that are not neighbours touch each other; each such group is one bridge: %1.")
                          .arg(apart.join(", ")));
  const QStringList loose = LoosePontics(*this, keys, crowns, groups);
  if (!loose.isEmpty()) {
    const QString text = QObject::tr("A pontic does not touch the crown beside it, so the two were not joined into one "
                                     "bridge: %1. Move them together at Teeth Placement to join them.")
                             .arg(loose.join(", "));
    if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Crown & bridge"), text);
  }
  return true;
}

bool xCrownBridgeReconstruction::InitializeConnectors(bool shrunk) {
  const Teeth& teeth = GetTeeth();
  if (teeth.size() < 2) return true;

  // Every tooth needs its crown; a missing one refuses before anything changes.
  std::vector<xMeshLabel*> crowns;
  for (const auto& tooth : teeth) {
    xMeshLabel* crown = nullptr;
    if (shrunk) {
      const auto shrink = CrownShrinks.find(tooth->GetId());
      if (shrink != CrownShrinks.end() && shrink->second) crown = FindLabel(shrink->second->ShrinkedId);
    } else {
      const auto merged = CrownMergedId.find(tooth->GetId());
      if (merged != CrownMergedId.end()) crown = FindLabel(merged->second);
    }
    if (!crown) {
      ShowError(QObject::tr("The crown of tooth %1 is missing: the connectors cannot be set up.").arg(tooth->GetFDIName()));
      return false;
    }
    crowns.push_back(crown);
  }

  // Pontics get finer triangles for the connector search, here on the GUI thread, before the job.
  if (!shrunk)
    for (size_t k = 0; k < teeth.size(); ++k) {
      if (!teeth[k]->IsPontic()) continue;
      vtkNew<vtkPolyData> refined;
      CopyMesh(crowns[k]->GetMesh(), refined, false, false);
      std::vector<std::uint8_t> noProtection;
      SplitLongEdges(refined, noProtection, nullptr, 0.2f, 5);
      crowns[k]->SetMesh(refined, false);
    }

  // The job works on world copies only.
  std::vector<xConnectorCrown> measured(crowns.size());
  for (size_t k = 0; k < crowns.size(); ++k) {
    measured[k].worldMesh = vtkSmartPointer<vtkPolyData>::New();
    crowns[k]->GetWorldMesh(measured[k].worldMesh);
    crowns[k]->GetUndercutDir(measured[k].undercutDir);
    measured[k].maxilla = crowns[k]->IsMaxilla();
  }
  xConnectorContacts contacts;
  RunTaskWithProgressDialog([&contacts, &measured] { contacts = ComputeConnectorContacts(measured); },
                            QObject::tr("Initialize Connectors"));

  for (size_t j = 1; j < teeth.size(); ++j) {
    auto connector = std::make_unique<xCrownConnector>(crowns[j - 1], crowns[j]);
    connector->SetEnabled(std::abs(teeth[j]->GetNumber() - teeth[j - 1]->GetNumber()) <= 1);
    Connectors.push_back(std::move(connector));
  }
  for (size_t i = 0; i < Connectors.size(); ++i)
    Connectors[i]->InitializeConnectionPoints(int(i), contacts.surfacePoints, contacts.curvePoints);
  return true;
}

bool xCrownBridgeReconstruction::CreateUnitBridges(bool afterShrink) {
  xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    ShowError(QObject::tr("The reconstruction has no imported model: the unit bridges cannot be created."));
    return false;
  }
  const xUnitBridgePlan plan(GetConnectors());
  // Connectors nobody has shaped yet take their stored cross-section.
  for (const auto& unit : plan.GetUnits())
    for (xCrownConnector* connector : unit.second)
      if (!connector->ReducedConnectionMesh || connector->ReducedConnectionMesh->GetNumberOfPolys() == 0)
        if (!connector->Build(connector->MajorAxis, connector->MinorAxis)) {
          ShowError(QObject::tr("The connector %1 could not be shaped: the unit bridges cannot be created.")
                        .arg(connector->GetName()));
          return false;
        }
  // A crown that stands alone is handed on as it is, so it must be sound by itself.
  for (const xMeshLabel* crown : plan.GetSingleCrowns()) {
    const QString refusal = LoneCrownRefusal(*crown);
    if (refusal.isEmpty()) continue;
    ShowError(refusal);
    return false;
  }
  std::vector<std::shared_ptr<xVisualObject>> created;
  QStringList crossing;
  for (const auto& unit : plan.GetUnits()) {
    vtkNew<vtkPolyData> fused;
    QString error;
    const QString name = xUnitBridgePlan::CreateUnitBridge(unit.second, fused, error);
    if (!error.isEmpty()) {
      ShowError(QObject::tr("The unit bridge %1 could not be created:\n%2").arg(name, error));
      return false;
    }
    auto object = MakeLabelInFrame(name, 11, fused, model->GetTransform());
    object->ResetColor();
    bool upper = false;
    // The crowns' bottoms (or shrunk crowns) stay exactly where they are: kept by the
    // simplification and by what later steps do to the bridge.
    const auto protect = [&] {
      if (afterShrink) {
        for (const xCrownShrink* shrink : GetCrownShrinkList())
          if (xMeshLabel* shrunkCrown = FindLabel(shrink->ShrinkedId)) {
            upper |= shrunkCrown->IsMaxilla();
            object->ProtectFromLabel(shrunkCrown, false, true);
          }
      } else {
        for (const auto& entry : GetCrownBottoms())
          if (const xMeshLabel* merged = FindLabel(entry.second->MergedId)) {
            upper |= merged->IsMaxilla();
            ProtectNearBottom(*object, entry.second);
          }
      }
    };
    protect();
    object->SetMaxilla(upper);
    object->Simplify(0.1f, true, true);
    // Resolved after the simplification, which would undo it on the refined crossing curves; the
    // frame moves the mesh rigidly, so its own copy is resolved.
    vtkNew<vtkPolyData> solid;
    solid->DeepCopy(object->GetMesh());
    bool resolved = false;
    if (!MakeOneSolid(solid, resolved)) {
      crossing << name;
    } else if (resolved) {
      object->SetMesh(solid, false);
      protect();
    }
    created.push_back(object);
  }
  for (const xMeshLabel* crown : plan.GetSingleCrowns()) {
    auto single = std::make_shared<xMeshLabel>(*crown, NextId());
    single->SetKind(11);
    single->ResetColor();
    created.push_back(single);
  }
  for (const auto& object : created) UnitBridgeIds.push_back(object->GetId());
  AddObjectsAndSelect(created);

  // The sources give way to the bridges.
  const auto hide = [](int id) {
    if (xMeshLabel* source = FindLabel(id)) source->SetVisible(false, false, nullptr);
  };
  if (afterShrink) {
    for (const xCrownShrink* shrink : GetCrownShrinkList()) hide(shrink->ShrinkedId);
  } else {
    for (const auto& entry : CrownMergedId) hide(entry.second);
  }
  // Kept, so that the design can go on, but not handed on silently as the solid it is not.
  if (!crossing.isEmpty())
    ShowError(QObject::tr("The unit bridge %1 crosses itself where its crowns and connectors meet, and it could not "
                          "be made one solid; check the crowns there before milling.")
                  .arg(crossing.join(", ")));
  return true;
}

namespace {

// True when mesh crossed itself and sound now holds the closed surface of its volume.
bool ResolvedSelfIntersections(vtkPolyData* mesh, vtkPolyData* sound) {
  xSelfIntersectionOutcome resolved = xSelfIntersectionOutcome::kNone;
  RunTaskWithProgressDialog([&] { resolved = RemoveSelfIntersections(mesh, sound); },
                            QObject::tr("Resolving Self-Intersections"));
  return resolved == xSelfIntersectionOutcome::kRemoved;
}

// A unit bridge whose crossings could not be resolved when it was made (or one saved before they
// were) crosses itself where neighbouring crowns overlap, and the boolean refuses it.  Such a
// bridge is cut as the volume it encloses:
// its self-intersection-free copy.  The first failure stands for any other mesh (and when the
// crossings cannot be resolved); mesh is replaced only by a successful cut.
BooleanResult SubtractFromSelfIntersectionFreeCopy(vtkPolyData* mesh, vtkPolyData* tool, const BooleanResult& refused) {
  vtkNew<vtkPolyData> sound;
  if (!ResolvedSelfIntersections(mesh, sound)) return refused;
  vtkNew<vtkPolyData> result;
  const BooleanResult outcome = RunCarveBoolean(sound, tool, result, nullptr, 2, true,
                                                QObject::tr("Milling Subtract").toStdString(), false, true, nullptr, true);
  if (outcome.ok) mesh->DeepCopy(result);
  return outcome;
}

// A minimal-thickness zone extruded from a margin that folds back under its undercut direction
// crosses itself, and the boolean refuses it.  Such a zone is spared as the volume it encloses:
// its self-intersection-free copy.  The first failure stands when the crossings cannot be
// resolved; tool is changed only by a successful cut.
BooleanResult SpareFromSelfIntersectionFreeZone(vtkPolyData* tool, vtkPolyData* zone, const BooleanResult& refused) {
  vtkNew<vtkPolyData> sound;
  if (!ResolvedSelfIntersections(zone, sound)) return refused;
  return RunCarveBoolean(tool, sound, tool, nullptr, 2, true, QObject::tr("Minimal Thickness").toStdString(), false,
                         false, nullptr, true);
}

}  // namespace

bool xCrownBridgeReconstruction::SubtractMillingMesh(vtkPolyData* millingMesh) {
  const std::vector<xMeshLabel*> results = GetResultMeshes();
  if (results.empty() || !millingMesh || millingMesh->GetNumberOfPoints() == 0) return false;

  vtkNew<vtkPolyData> tool;
  CopyMesh(millingMesh, tool, false, false);
  CleanMesh(tool, tool, false, false, true, QObject::tr("Mesh Clean").toStdString());
  SubdivideMesh(tool, tool, 0.4f);

  // Where a crown must keep its minimal thickness the tool does not cut.
  for (const xCrownBottom* bottom : GetCrownBottomList()) {
    const xMeshLabel* thickness = FindLabel(bottom->MinimalThicknessId);
    if (!thickness) continue;
    vtkNew<vtkPolyData> zone;
    thickness->GetWorldMesh(zone);
    float direction[3];
    thickness->GetUndercutDirF(direction);
    // A minimal-thickness object is open at its margin and the boolean refuses an open zone: a
    // 5 mm wall past the margin closes it.  The undercut direction may point from the margin
    // into the object (as the bottoms give it for lower crowns), so the wall is led away from
    // the object rather than along the direction, which would run it up through the object.
    CloseRimAwayFromBody(zone, 5.0f, direction, 5);
    BooleanResult outcome = RunCarveBoolean(tool, zone, tool, nullptr, 2, true,
                                            QObject::tr("Minimal Thickness").toStdString(), false, false, nullptr, true);
    if (!outcome.ok) outcome = SpareFromSelfIntersectionFreeZone(tool, zone, outcome);
    if (!outcome.ok) {
      // Milling without sparing the zone would cut through the crown's minimal thickness: the
      // subtraction stops here, and the message says that nothing was milled.
      ShowBooleanError(QObject::tr("Nothing was milled: the minimal-thickness zone could not be spared from the "
                                   "milling mesh:\n%1"),
                       WithOperandsNamed(outcome.message, QObject::tr("The milling mesh"),
                                         QObject::tr("The minimal-thickness zone of tooth %1").arg(thickness->GetName()))
                           .toStdString());
      return false;
    }
  }

  // Every result is cut before any is replaced, so a failure leaves them all as they were.
  struct Cut {
    xMeshLabel* result;
    vtkSmartPointer<vtkPolyData> mesh;
    vtkSmartPointer<vtkPolyData> marked;
  };
  std::vector<Cut> cuts;
  for (xMeshLabel* result : results) {
    Cut cut{result, vtkSmartPointer<vtkPolyData>::New(), vtkSmartPointer<vtkPolyData>::New()};
    result->GetWorldMesh(cut.mesh);
    result->ExtractMarkedRegion(cut.marked, false, true, false);
    BooleanResult outcome = RunCarveBoolean(cut.mesh, tool, cut.mesh, nullptr, 2, true,
                                            QObject::tr("Milling Subtract").toStdString(), false, true, nullptr, true);
    if (!outcome.ok) outcome = SubtractFromSelfIntersectionFreeCopy(cut.mesh, tool, outcome);
    if (!outcome.ok) {
      ShowBooleanError(QObject::tr("Nothing was milled: the milling mesh could not be subtracted from %1:\n%2")
                           .arg(result->GetName(), QStringLiteral("%1")),
                       WithOperandsNamed(outcome.message, result->GetName(), QObject::tr("The milling mesh")).toStdString());
      return false;
    }
    cuts.push_back(cut);
  }

  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup(QObject::tr("Milling Subtraction").toStdString(), 1);
  for (const Cut& cut : cuts) {
    auto* record = new xMeshLabelUpdateUndo(cut.result, cut.mesh);
    if (undo)
      undo->AddUndo(cut.result, record);
    else
      delete record;
    cut.result->ProtectNearMesh(cut.marked, false, 1e-4);
    cut.result->ProtectNearMesh(tool, true, 1e-4);
  }
  if (undo) undo->EndGroup();
  return true;
}
