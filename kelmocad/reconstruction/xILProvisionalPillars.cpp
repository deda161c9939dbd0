// The provisional's pillars and spacers: one per tooth, the coupling that stands each slot pillar
// on its spacer, and the document objects that show them.
#include "xILProvisionalReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xILProvisionalSupport.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"

#include <QCoreApplication>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

using namespace il_provisional;

namespace {

// The id comes from the document without a null check, so callers test GetDocument() first. The
// label joins the document only when the caller passes it to AddObjectsAndSelect.
std::shared_ptr<xMeshLabel> MakeLabel(const QString& name, int kind, vtkPolyData* mesh) {
  return std::make_shared<xMeshLabel>(name, kind, GetDocument()->NextObjectId(), mesh, false);
}

}  // namespace

// Reads the pillar's whole parameter set, replaces only the offset and writes it back, so its
// other settings survive. A tooth without a pillar is skipped, as in workflow 1, where only
// spacers are made.
void xILProvisionalReconstruction::CouplePillar(int toothId, const xSpacerParameters& spacer) {
  const auto found = Pillars.find(toothId);
  if (found == Pillars.end() || !found->second) return;
  xPillarParameters params = found->second->GetParams();
  // The pillar starts where its spacer ends: a Height of 2.0 with a BottomOffset of 0.5 gives an
  // offset of 2.5.
  params.PillarOffset = spacer.Height + spacer.BottomOffset;
  found->second->SetParams(params);
}

// PillarOffset is stored as given in params. The coupling runs only from the spacer setters and
// CreatePillars, not from here.
void xILProvisionalReconstruction::SetPillarsParams(const std::vector<xToothInfo*>& teeth, const xPillarParameters& params) {
  for (const xToothInfo* tooth : teeth)
    if (xPillar* pillar = GetPillar(tooth)) pillar->SetParams(params);
}

void xILProvisionalReconstruction::SetPillarParams(xPillar* pillar, const xPillarParameters& params) {
  if (pillar) pillar->SetParams(params);
}

// Follows the order of GetTeeth() and leaves out teeth without a pillar. The pointers are borrowed
// from Pillars and dangle once that map drops its entries.
std::vector<xPillar*> xILProvisionalReconstruction::GetPillars() const {
  std::vector<xPillar*> out;
  for (const auto& tooth : GetTeeth())
    if (xPillar* pillar = GetPillar(tooth.get())) out.push_back(pillar);
  return out;
}

xPillar* xILProvisionalReconstruction::GetPillar(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  // A find, not operator[], so that asking about a tooth never adds an empty entry.
  const auto found = Pillars.find(tooth->GetId());
  return found == Pillars.end() ? nullptr : found->second.get();
}

void xILProvisionalReconstruction::SetSpacersParams(const std::vector<xToothInfo*>& teeth, const xSpacerParameters& params) {
  for (const xToothInfo* tooth : teeth) {
    if (xSpacer* spacer = GetSpacer(tooth)) spacer->SetParams(params);
    // GetSpacer accepts a null tooth but GetId() needs a real one, hence the second test. Workflow
    // 0 has no spacers to stand on, so its pillar offsets are left alone.
    if (tooth && Workflow != 0) CouplePillar(tooth->GetId(), params);
  }
}

void xILProvisionalReconstruction::SetSpacerParams(xSpacer* spacer, const xSpacerParameters& params) {
  if (!spacer) return;
  spacer->SetParams(params);
  if (Workflow == 0) return;
  // The spacer does not come with its tooth id, so the map is searched by address for the key that
  // its pillar shares.
  for (const auto& entry : Spacers)
    if (entry.second.get() == spacer) {
      CouplePillar(entry.first, params);
      return;
    }
}

std::vector<xSpacer*> xILProvisionalReconstruction::GetSpacers() const {
  std::vector<xSpacer*> out;
  for (const auto& tooth : GetTeeth())
    if (xSpacer* spacer = GetSpacer(tooth.get())) out.push_back(spacer);
  return out;
}

xSpacer* xILProvisionalReconstruction::GetSpacer(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = Spacers.find(tooth->GetId());
  return found == Spacers.end() ? nullptr : found->second.get();
}

// Workflow must be set and CreateSpacers run beforehand, as NextStep does for options 2 and 3, or
// the new pillars miss their coupling. Replacing the pillars invalidates plain pointers to the old
// ones, such as those the bar holds.
void xILProvisionalReconstruction::CreatePillars(bool fullHeight) {
  Pillars.clear();
  for (const auto& tooth : GetTeeth()) {
    Pillars[tooth->GetId()] = std::make_shared<xPillar>(tooth.get(), fullHeight);
    if (Workflow == 0) continue;
    if (const xSpacer* spacer = GetSpacer(tooth.get())) CouplePillar(tooth->GetId(), spacer->GetParams());
  }
}

void xILProvisionalReconstruction::CreateSpacers() {
  Spacers.clear();
  for (const auto& tooth : GetTeeth()) Spacers[tooth->GetId()] = std::make_shared<xSpacer>(tooth.get());
}

// Unlike GetPillars, this keeps an entry for every tooth, with null where there is no pillar, so
// users of the map must test the values.
std::map<int, xPillar*> xILProvisionalReconstruction::GetPillarsByTooth() const {
  std::map<int, xPillar*> out;
  for (const auto& tooth : GetTeeth()) out[tooth->GetId()] = GetPillar(tooth.get());
  return out;
}

void xILProvisionalReconstruction::CreatePillarsObject() {
  xMeshLabel* waxup = FindObjectByType(12, -1);
  if (!waxup || Pillars.empty() || !GetDocument()) return;
  // The copies own the moved meshes while parts holds plain pointers to them for AppendMeshes, so
  // copies must outlive that call.
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  std::vector<vtkPolyData*> parts;
  for (const auto& entry : Pillars) {
    vtkNew<vtkPolyData> body;
    entry.second->GetBodyMesh(body);
    // One joined mesh can carry only one transform, so each pillar's own placement is applied to
    // its points before joining.
    copies.push_back(Moved(body, entry.second->GetTransform()));
    parts.push_back(copies.back());
  }
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  auto label = MakeLabel(QStringLiteral("Pillars"), 77, joined);
  label->SetMaxilla(waxup->IsMaxilla());
  label->SetLocalFrame(waxup->GetTransform(), nullptr);
  if (waxup->GetExportTransform()) label->SetExportTransform(waxup->GetExportTransform());
  PillarsId = label->GetId();
  AddObjectsAndSelect({label});
}

void xILProvisionalReconstruction::CreateScrewAccessObjects() {
  if (Pillars.empty() || !GetDocument()) return;
  std::vector<std::shared_ptr<xVisualObject>> labels;
  for (const auto& entry : Pillars) {
    vtkNew<vtkPolyData> slot;
    entry.second->GetSlotMesh(slot);
    const xToothInfo* tooth = FindToothById(entry.first);
    // An entry whose tooth is not found is still shown, named by its key: key 14 becomes "14".
    auto label = MakeLabel(tooth ? tooth->GetFDIName() : QString::number(entry.first), 63, slot);
    // Each slot is an object of its own, so its points stay local and the label carries the
    // placement.
    label->SetTransform(entry.second->GetTotalTransform()->GetMatrix());
    ScrewAccessIds[entry.first] = label->GetId();
    labels.push_back(label);
  }
  AddObjectsAndSelect(labels);
  UpdateViews();
}

// Separate objects serve the workflow 3 follow-up; the joined one is made when the wizard finishes
// at step 7.
void xILProvisionalReconstruction::CreateSpacerObjects(bool joined) {
  if (Spacers.empty() || !GetDocument()) return;
  if (!joined) {
    std::vector<std::shared_ptr<xVisualObject>> labels;
    for (const auto& entry : Spacers) {
      vtkNew<vtkPolyData> mesh;
      entry.second->GetMesh(mesh);
      const xToothInfo* tooth = FindToothById(entry.first);
      auto label = MakeLabel(tooth ? tooth->GetFDIName() : QString::number(entry.first), 61, mesh);
      label->SetTransform(entry.second->GetPlacementTransform()->GetMatrix());
      SpacersIds[entry.first] = label->GetId();
      labels.push_back(label);
    }
    AddObjectsAndSelect(labels);
    UpdateViews();
    return;
  }
  xMeshLabel* model = FindObjectByType(0, -1);
  // Without a model there is no frame to store the joined mesh in, so nothing is created and
  // SpacersId keeps its value.
  if (!model) return;
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  std::vector<vtkPolyData*> parts;
  for (const auto& entry : Spacers) {
    vtkNew<vtkPolyData> mesh;
    entry.second->GetMesh(mesh);
    copies.push_back(Moved(mesh, entry.second->GetPlacementTransform()));
    parts.push_back(copies.back());
  }
  vtkNew<vtkPolyData> all;
  AppendMeshes(parts, all, false, false, false);
  // The mesh lies in the model's export frame; the object's transform takes it back in place.
  vtkNew<vtkTransform> toExport;
  if (model->GetExportTransform())
    toExport->DeepCopy(model->GetExportTransform());
  else {
    // Without an export transform, the inverse of the model's placement serves. If the model is
    // shifted by +5 in x, a spacer point at 7 is stored at 2, and the label's transform shows it
    // at 7 again.
    toExport->DeepCopy(model->GetTransform());
    toExport->Inverse();
  }
  auto label = std::make_shared<xMeshLabel>(QCoreApplication::translate("xILProvisionalReconstruction", "Spacers"), 84,
                                            GetDocument()->NextObjectId(), Moved(all, toExport), false);
  vtkNew<vtkMatrix4x4> back;
  vtkMatrix4x4::Invert(toExport->GetMatrix(), back);
  label->SetTransform(back);
  SpacersId = label->GetId();
  AddObjectsAndSelect({label});
  UpdateViews();
}

// Covers both forms, separate and joined, so callers need not know which was built. The id returns
// to -1, the mark for no object.
void xILProvisionalReconstruction::DeleteSpacerObjects() {
  DeleteObjectsOfMap(SpacersIds);
  if (SpacersId >= 0) DeleteObject(SpacersId);
  SpacersId = -1;
}

xMeshLabel* xILProvisionalReconstruction::GetImplantPartMesh(const xToothInfo* tooth) const {
  xDocument* document = GetDocument();
  if (!tooth || !document) return nullptr;
  for (const std::map<int, int>* ids : {&IPSecondaryAbutmentId, &IPAbutmentId, &IPImplantId}) {
    const auto found = ids->find(tooth->GetId());
    // The first map with an entry decides: the lookup's result is returned as it is, without
    // trying the next part.
    if (found != ids->end()) return document->FindMeshLabelById(found->second);
  }
  return nullptr;
}
