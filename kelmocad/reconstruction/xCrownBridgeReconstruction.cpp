#include "xCrownBridgeReconstruction.h"

#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xMarginPathTracer.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xKeyedIds.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xToothLibrary.h"

#include <QCoreApplication>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cstring>

namespace {

const char* kElement = "CrownBridgeReconstruction";

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
}

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindObject(id) : nullptr;
}

void Set(int id, double opacity, bool visible) { xReconstruction::SetObjectOpacityVisibilityById(id, opacity, visible); }
void Hide(int id) {
  if (xVisualObject* object = Find(id)) object->SetVisible(false, false, nullptr);
}
void SetObject(xVisualObject* object, double opacity, bool visible) {
  xReconstruction::SetObjectOpacityVisibility(object, opacity, visible);
}
void HideObject(xVisualObject* object) {
  if (object) object->SetVisible(false, false, nullptr);
}

void WriteIdMap(QDomDocument& doc, QDomElement& parent, const QString& name, const std::map<int, int>& map) {
  if (map.empty()) return;
  QDomElement list = WriteCountElement(doc, parent, name + "s", static_cast<int>(map.size()));
  for (const auto& entry : map) {
    const std::int32_t id = entry.second;
    xSerialize::WriteArray32(doc, list, name, &id, 1).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
}

void WriteIdList(QDomDocument& doc, QDomElement& parent, const QString& name, const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return;
  xSerialize::WriteArray32(doc, parent, name, ids.data(), static_cast<int>(ids.size()))
      .setAttribute(QStringLiteral("Count"), QString::number(ids.size()));
}

// Masks hold one byte per point of a scanned model; a count beyond this is damage, not a model.
constexpr qlonglong kMaxAreaValues = qlonglong(1) << 28;

}  // namespace

xCrownBridgeReconstruction::xCrownBridgeReconstruction() : xReconstructionRecord(QString::fromLatin1(kElement)) {}

xCrownBridgeReconstruction::xCrownBridgeReconstruction(QString name_, QString guid, int type_)
    : xReconstructionRecord(QString::fromLatin1(kElement), std::move(name_), std::move(guid), type_) {}

xCrownBridgeReconstruction::xCrownBridgeReconstruction(QString elementName, int type_)
    : xReconstructionRecord(std::move(elementName), QString(), QString(), type_) {}

xCrownBridgeReconstruction::~xCrownBridgeReconstruction() = default;

void xCrownBridgeReconstruction::SetCrownIds(const std::map<int, int>& ids) {
  for (const auto& entry : ids) CrownId[entry.first] = entry.second;
}

void xCrownBridgeReconstruction::SetCrownMergedIds(const std::map<int, int>& ids) {
  for (const auto& entry : ids) CrownMergedId[entry.first] = entry.second;
}

xCrownBottom* xCrownBridgeReconstruction::GetCrownBottom(int toothId) const {
  const auto found = CrownBottoms.find(toothId);
  return found == CrownBottoms.end() ? nullptr : found->second.get();
}

bool xCrownBridgeReconstruction::CanProceedWithOverpress() { return wizardStep == 20 && HasNestedCrownShrink(); }

std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetResultMeshes() {
  std::vector<xMeshLabel*> meshes;
  for (const auto* list : {&UnitBridgeIds, &BridgeMergedIds})
    for (std::int32_t id : *list)
      if (auto* label = dynamic_cast<xMeshLabel*>(Find(id))) meshes.push_back(label);
  return meshes;
}

void xCrownBridgeReconstruction::UpdateDisplay(int mode, int step) {
  // Refresh asks for step -1: the step the workflow stands at (else it would show no step).
  if (step < 0) step = wizardStep;
  PrepareStepDisplay(mode, true);
  if (Overpress) {
    Overpress->ApplyStepVisibility(step);
    if (Overpress->IsFinalStep()) {
      SetObject(FindObjectByType(0, -1), 1, true);
      SetIdListOpacityVisibility(UnitBridgeIds, 1, true);
      SetIdListOpacityVisibility(BridgeMergedIds, 1, true);
    }
  } else {
    ApplyStepVisibility(step);
  }
  NotifyStepDisplay(mode);
}

void xCrownBridgeReconstruction::ShowBottoms(bool shown) const {
  for (const auto& entry : CrownBottoms) {
    if (!entry.second) continue;
    Set(entry.second->CreatedId, 1, shown);
    Set(entry.second->MinimalThicknessId, 0.5, shown);
  }
}

void xCrownBridgeReconstruction::ApplyStepVisibility(int step) {
  if (step > 20) return;
  xVisualObject* model = FindObjectByType(0, -1);
  xVisualObject* antagonist = FindObjectByType(1, -1);
  xVisualObject* gingiva = FindObjectByType(15, -1);
  auto HideCrowns = [this] {
    for (const auto& entry : CrownId) Hide(entry.second);
  };
  auto Shrinks = [this](bool shrinkShown, bool shrunkShown) {
    for (const auto& entry : CrownShrinks) {
      if (!entry.second) continue;
      Set(entry.second->CrownShrinkId, 1, shrinkShown);
      Set(entry.second->ShrinkedId, 1, shrunkShown);
    }
  };
  switch (step) {
    case 0: case 1: case 2:
      SetObject(model, 1, true);
      SetObject(antagonist, 1, false);
      SetObject(gingiva, 1, false);
      break;
    case 3:
      SetObject(model, 0.5, true);
      SetObject(antagonist, 1, true);
      SetObject(gingiva, 0.5, true);
      ShowBottoms(true);
      SetObjectsOpacityVisibility(CrownId, 1, true);
      break;
    case 4:
      SetObject(model, 1, true);
      SetObject(antagonist, 1, true);
      SetObject(gingiva, 0.5, true);
      HideCrowns();
      ShowBottoms(true);
      SetObjectsOpacityVisibility(CrownMergedId, 1, true);
      break;
    case 6:
      SetObject(model, 1, true);
      HideObject(antagonist);
      HideObject(gingiva);
      HideCrowns();
      ShowBottoms(false);
      SetObjectsOpacityVisibility(CrownMergedId, 1, true);
      break;
    case 8:
      SetObject(model, 1, true);
      HideObject(antagonist);
      HideObject(gingiva);
      HideCrowns();
      ShowBottoms(true);
      for (const auto& entry : CrownMergedId) Hide(entry.second);
      for (const auto& entry : CrownShrinks)
        if (entry.second) Set(entry.second->CrownShrinkId, 1, true);
      break;
    case 9: case 11:
      SetObject(model, 1, true);
      HideObject(antagonist);
      HideObject(gingiva);
      HideCrowns();
      ShowBottoms(false);
      for (const auto& entry : CrownMergedId) Hide(entry.second);
      Shrinks(false, true);
      break;
    case 12:
      SetObject(model, 1, true);
      HideObject(antagonist);
      SetObject(gingiva, 1, true);
      ShowBottoms(true);
      HideCrowns();
      break;
    case 13:
      // The gingiva stands in for the model where it exists.
      SetObject(model, gingiva ? 1 : 0.5, gingiva == nullptr);
      HideObject(antagonist);
      SetObject(gingiva, 0.5, true);
      ShowBottoms(true);
      HideCrowns();
      break;
    case 14: case 15:
      HideObject(model);
      HideObject(antagonist);
      HideObject(gingiva);
      for (const auto& entry : CrownBottoms)
        if (entry.second) {
          Set(entry.second->CreatedId, 1, true);
          Hide(entry.second->MinimalThicknessId);
          if (entry.second->EmergencyProfile) Set(entry.second->EmergencyProfile->GetCreatedId(), 0.5, true);
        }
      HideCrowns();
      break;
    case 16:
      SetObject(model, 1, true);
      HideObject(antagonist);
      HideObject(gingiva);
      for (const auto& entry : CrownBottoms)
        if (entry.second) {
          Hide(entry.second->CreatedId);
          Hide(entry.second->MinimalThicknessId);
          if (entry.second->EmergencyProfile) Hide(entry.second->EmergencyProfile->GetCreatedId());
        }
      HideCrowns();
      for (const auto& entry : Abutments)
        if (entry.second) Set(entry.second->GetObjectId(), 1, true);
      break;
    default:  // 5, 7, 10, 17-20: the result
      SetObject(model, 1, step != 17);
      HideObject(antagonist);
      HideObject(gingiva);
      HideCrowns();
      ShowBottoms(false);
      for (const auto& entry : CrownMergedId) Hide(entry.second);
      Shrinks(false, false);
      SetIdListOpacityVisibility(UnitBridgeIds, 1, true);
      SetIdListOpacityVisibility(BridgeMergedIds, 1, true);
      break;
  }
}

void xCrownBridgeReconstruction::AppendBottomObjects(xObjectsGroup::Objects& objects, int toothId) const {
  if (const xCrownBottom* bottom = GetCrownBottom(toothId)) {
    AppendObjectById(objects, bottom->CreatedId, 0);
    AppendObjectById(objects, bottom->MinimalThicknessId, 0);
    if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
  }
}

void xCrownBridgeReconstruction::AppendToothAndCreatedGroups(xObjectsGroup::Entries& groups, bool withAbutments) const {
  for (const auto& tooth : GetTeeth()) {
    xObjectsGroup::Objects objects;
    const int id = tooth->GetId();
    AppendBottomObjects(objects, id);
    for (const auto* map : {&CrownId, &CrownMergedId}) {
      const auto found = map->find(id);
      if (found != map->end()) AppendObjectById(objects, found->second, 0);
    }
    const auto shrink = CrownShrinks.find(id);
    if (shrink != CrownShrinks.end() && shrink->second) {
      AppendObjectById(objects, shrink->second->CrownShrinkId, 0);
      AppendObjectById(objects, shrink->second->ShrinkedId, 0);
    }
    if (withAbutments) {
      const auto abutment = Abutments.find(id);
      if (abutment != Abutments.end() && abutment->second) AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    }
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  for (std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  for (std::int32_t id : UnitBridgeIds) AppendObjectById(created, id, 1);
  if (!created.empty()) groups.push_back({QCoreApplication::translate("xReconstruction", "Created"), std::move(created)});
}

xObjectsGroup::Entries xCrownBridgeReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothAndCreatedGroups(groups, true);
  if (Overpress)
    for (xObjectsGroup::Entry& group : Overpress->GetObjectGroups()) groups.push_back(std::move(group));
  return groups;
}

std::shared_ptr<xContactPairs> xCrownBridgeReconstruction::GetContactPairs() {
  if (Overpress) return Overpress->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(1, -1);
  std::vector<int> ids;
  auto FromMap = [&ids](const std::map<int, int>& map) {
    for (const auto& entry : map) ids.push_back(entry.second);
  };
  switch (wizardStep) {
    case 3: FromMap(CrownId); break;
    case 4: case 6: FromMap(CrownMergedId); break;
    case 5: ids.assign(BridgeMergedIds.begin(), BridgeMergedIds.end()); break;
    case 7: case 10: case 20: ids.assign(UnitBridgeIds.begin(), UnitBridgeIds.end()); break;
    case 8:
      for (const auto& entry : CrownShrinks)
        if (entry.second) ids.push_back(entry.second->CrownShrinkId);
      break;
    case 9: case 11:
      for (const auto& entry : CrownShrinks)
        if (entry.second) ids.push_back(entry.second->ShrinkedId);
      break;
    default: break;
  }
  for (int id : ids) pairs->AddPair(Find(id), antagonist);
  return pairs;
}

void xCrownBridgeReconstruction::UpdateContacts() {
  if (Overpress) {
    Overpress->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 3 || wizardStep == 4);
}

QDomElement xCrownBridgeReconstruction::WriteTeethDescription(QDomDocument& doc, QDomElement& parent) {
  QDomElement teeth = doc.createElement(QStringLiteral("Teeth"));
  parent.appendChild(teeth);
  for (const auto& tooth : GetTeeth()) {
    QDomElement element = doc.createElement(QStringLiteral("Tooth"));
    teeth.appendChild(element);
    WriteChildElement(doc, element, QStringLiteral("Number"), tooth->GetFDIName());
    const xToothLibrary* library = FindLibraryTooth(*this, tooth.get());
    if (!library) continue;
    if (const xCrownBottom* bottom = GetCrownBottom(tooth->GetId())) bottom->WriteToothDescription(doc, element);
    QDomElement matrix = doc.createElement(QStringLiteral("ToothModelMatrix"));
    element.appendChild(matrix);
    vtkMatrix4x4* m = library->GetTransformation()->GetMatrix();
    // "_ij" holds row j, column i; QDom writes attributes as set, so they are set in name order.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        matrix.setAttribute(QStringLiteral("_%1%2").arg(i).arg(j), QString::number(m->GetElement(j, i), 'g', 6));
  }
  return teeth;
}

QDomElement xCrownBridgeReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = WriteBase(doc, parent, project);
  WriteArray32(doc, element, QStringLiteral("ShrinkStitchingOffset"), &ShrinkStitchingOffset, 1);
  WriteArray32(doc, element, QStringLiteral("MinimalThickness"), &MinimalThickness, 1);
  WriteArray32(doc, element, QStringLiteral("PreservationIndex"), &PreservationIndex, 1);
  const char modified = ConnectorsModify ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("ConnectorsModify"), &modified, 1);
  WriteIdList(doc, element, QStringLiteral("UnitBridgeIds"), UnitBridgeIds);
  WriteIdList(doc, element, QStringLiteral("BridgeMergedIds"), BridgeMergedIds);
  if (!AreaScalars.empty() && project) {
    QDomElement list = WriteCountElement(doc, element, QStringLiteral("AreaScalars"), static_cast<int>(AreaScalars.size()));
    for (const auto& entry : AreaScalars) {
      vtkUnsignedCharArray* mask = entry.second;
      const int n = mask ? static_cast<int>(mask->GetNumberOfValues()) : 0;
      const std::int64_t offset = project->AppendBytes(n ? mask->GetPointer(0) : nullptr, n);
      QDomElement scalar = WriteArray64(doc, list, QStringLiteral("AreaScalar"), &offset, 1);
      scalar.setAttribute(QStringLiteral("Key"), entry.first);
      scalar.setAttribute(QStringLiteral("NumberOfTuples"), QString::number(n));
    }
  }
  WriteIdMap(doc, element, QStringLiteral("CrownId"), CrownId);
  WriteIdMap(doc, element, QStringLiteral("CrownMergedId"), CrownMergedId);
  if (!CrownBottoms.empty()) {
    QDomElement list = WriteCountElement(doc, element, QStringLiteral("CrownBottoms"), static_cast<int>(CrownBottoms.size()));
    for (const auto& entry : CrownBottoms)
      if (entry.second)
        entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  if (!CrownShrinks.empty()) {
    QDomElement list = WriteCountElement(doc, element, QStringLiteral("CrownShrinks"), static_cast<int>(CrownShrinks.size()));
    for (const auto& entry : CrownShrinks)
      if (entry.second)
        entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  if (!Connectors.empty()) {
    QDomElement list = WriteCountElement(doc, element, QStringLiteral("Connectors"), static_cast<int>(Connectors.size()));
    for (const auto& connector : Connectors) connector->WriteData(doc, list, project);
  }
  if (!Abutments.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("Abutments"));
    element.appendChild(list);
    for (const auto& entry : Abutments)
      if (entry.second)
        entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  if (Overpress) Overpress->WriteData(doc, element, project);
  return element;
}

void xCrownBridgeReconstruction::AfterRead(xLoadProject*) {
  // Each abutment stands on its tooth's bottom again: a crown bottom here, a support bottom in the
  // kinds on scan bodies.
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    const auto bottom = bottoms.find(entry.first);
    entry.second->SetBottom(bottom == bottoms.end() ? nullptr : bottom->second);
  }
}

bool xCrownBridgeReconstruction::ReadIdList(const QDomElement& element, std::vector<std::int32_t>& ids) const {
  // "Count" says how many ids there are; it may not claim more than the array holds.
  bool number = true;
  const QString countText = element.attribute(QStringLiteral("Count"));
  const qlonglong count = countText.isEmpty() ? 0 : countText.toLongLong(&number);
  std::vector<std::int32_t> values;
  if (!number || count < 0 || !ReadIntArray(element, values) || count > static_cast<qlonglong>(values.size())) {
    Log(element.tagName() + ": \"Count\" " + countText + " or \"Size\" beyond the ids the element holds");
    return false;
  }
  values.resize(static_cast<size_t>(count));
  ids = std::move(values);
  return true;
}

bool xCrownBridgeReconstruction::ReadAreaScalar(const QDomElement& element, const xLoadProject* project) {
  // A damaged mask never fails the project: the painting is lost, the reconstruction is not.
  const QString key = element.attribute(QStringLiteral("Key"));
  if (key.isEmpty()) {
    Log(QStringLiteral("AreaScalar without \"Key\": the mask is left out"));
    return true;
  }
  bool number = true;
  const QString tuplesText = element.attribute(QStringLiteral("NumberOfTuples"));
  qlonglong tuples = tuplesText.isEmpty() ? 0 : tuplesText.toLongLong(&number);
  if (!number || tuples < 0 || tuples > kMaxAreaValues) {
    Log("AreaScalar " + key + ": \"NumberOfTuples\" " + tuplesText + " is no count; the mask is kept empty");
    tuples = 0;
  }
  std::int64_t offset = 0;
  const bool hasOffset = xLoadProject::ReadOffset(element, offset);
  auto mask = vtkSmartPointer<vtkUnsignedCharArray>::New();
  mask->SetName(key.toUtf8().constData());
  if (hasOffset && tuples > 0) {
    mask->SetNumberOfComponents(1);
    mask->SetNumberOfValues(static_cast<vtkIdType>(tuples));
    mask->Fill(0);
    // The record's own byte count decides how much is copied, at most the mask's size; what the
    // data file does not hold stays unpainted.
    const char* bytes = nullptr;
    std::int64_t length = 0;
    if (!project || !project->ViewBytesRecord(offset, bytes, length)) {
      Log(QStringLiteral("AreaScalar %1: %2 values at offset %3 lie outside the data file; the mask is kept unpainted")
              .arg(key)
              .arg(tuples)
              .arg(offset));
    } else {
      if (length < tuples)
        Log(QStringLiteral("AreaScalar %1: the data file holds %2 of its %3 values").arg(key).arg(length).arg(tuples));
      std::memcpy(mask->GetPointer(0), bytes, static_cast<size_t>(std::min<std::int64_t>(length, tuples)));
    }
  }
  AreaScalars[key] = mask;
  return true;
}

bool xCrownBridgeReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkStitchingOffset")) return ReadValues(element, &ShrinkStitchingOffset, 1, 4);
  if (tag == QLatin1String("MinimalThickness")) return ReadValues(element, &MinimalThickness, 1, 4);
  if (tag == QLatin1String("PreservationIndex")) return ReadValues(element, &PreservationIndex, 1, 4);
  if (tag == QLatin1String("ConnectorsModify")) {
    char on = 0;
    if (!ReadValues(element, &on, 1, 1)) return false;
    ConnectorsModify = on != 0;
    return true;
  }
  if (tag == QLatin1String("UnitBridgeIds")) return ReadIdList(element, UnitBridgeIds);
  if (tag == QLatin1String("BridgeMergedIds")) return ReadIdList(element, BridgeMergedIds);
  if (tag == QLatin1String("AreaScalar")) return ReadAreaScalar(element, project);
  int key = 0;
  if (tag == QLatin1String("CrownId") || tag == QLatin1String("CrownMergedId")) {
    std::int32_t id = 0;
    if (!ReadValues(element, &id, 1, 4)) return false;
    if (ReadToothKey(element, key)) (tag == QLatin1String("CrownId") ? CrownId : CrownMergedId)[key] = id;
    return true;
  }
  if (tag == QLatin1String("CrownBottom")) {
    if (!ReadToothKey(element, key)) return true;
    auto bottom = std::make_shared<xCrownBottom>(FindToothById(key), stitchingOffset);
    CrownBottoms[key] = bottom;
    return ReadChildren(bottom.get(), element, project, false);
  }
  if (tag == QLatin1String("CrownShrink")) {
    if (!ReadToothKey(element, key)) return true;
    auto shrink = std::make_shared<xCrownShrink>();
    CrownShrinks[key] = shrink;
    return ReadChildren(shrink.get(), element, project, false);
  }
  if (tag == QLatin1String("CrownConnector")) {
    Connectors.push_back(std::make_unique<xCrownConnector>());
    return ReadChildren(Connectors.back().get(), element, project, false);
  }
  if (tag == QLatin1String("AbutmentTelescopic") || tag == QLatin1String("AbutmentWaxup")) {
    if (!ReadToothKey(element, key)) return true;
    std::unique_ptr<xAbutmentParametric> abutment;
    if (tag == QLatin1String("AbutmentTelescopic"))
      abutment = std::make_unique<xAbutmentTelescopic>();
    else
      abutment = std::make_unique<xAbutmentWaxup>();
    xAbutmentParametric* read = abutment.get();
    Abutments[key] = std::move(abutment);
    return ReadChildren(read, element, project, false);
  }
  if (tag == QLatin1String("OverpressReconstruction")) {
    Overpress = std::make_unique<xOverpressReconstruction>();
    return ReadChildren(Overpress.get(), element, project, false);
  }
  return xReconstructionRecord::ReadData(element, project);
}
