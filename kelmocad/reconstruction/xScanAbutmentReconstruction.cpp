#include "xScanAbutmentReconstruction.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"

#include <QCoreApplication>

namespace {

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("ScanAbutmentReconstruction: " + text).toStdString());
}

}  // namespace

xScanAbutmentReconstruction::~xScanAbutmentReconstruction() = default;

xSupportBottom* xScanAbutmentReconstruction::GetSupportBottom(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = SupportBottoms.find(tooth->GetId());
  return found == SupportBottoms.end() ? nullptr : found->second.get();
}

std::vector<xSupportBottom*> xScanAbutmentReconstruction::GetSupportBottoms() const {
  std::vector<xSupportBottom*> bottoms;
  for (const auto& entry : SupportBottoms)
    if (entry.second) bottoms.push_back(entry.second.get());
  return bottoms;
}

void xScanAbutmentReconstruction::ApplySupportBottomParameters(const std::vector<xToothInfo*>& teeth,
                                                               const xSupportBottomParameters& record) {
  for (const xToothInfo* tooth : teeth)
    if (xSupportBottom* bottom = GetSupportBottom(tooth)) bottom->Apply(record);
}

bool xScanAbutmentReconstruction::AreMarkersRegistered() const {
  if (GetTeeth().empty()) return false;
  for (const auto& tooth : GetTeeth())
    if (!tooth->IsPontic() && !tooth->IsMarkerRegistered()) return false;
  return true;
}

void xScanAbutmentReconstruction::ClearSupportBottoms() { SupportBottoms.clear(); }

bool xScanAbutmentReconstruction::CreateSupportBottomMeshes(bool withMinimalThickness) {
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    auto labels = entry.second->CreateBottomLabels(withMinimalThickness);
    if (!labels.first) continue;
    entry.second->CreatedId = labels.first->GetId();
    made.push_back(labels.first);
    if (withMinimalThickness && labels.second) {
      entry.second->MinimalThicknessId = labels.second->GetId();
      made.push_back(labels.second);
    }
  }
  if (made.empty()) {
    Log(QStringLiteral("no support bottom made its object"));
    return false;
  }
  AddObjectsAndSelect(made);
  return true;
}

void xScanAbutmentReconstruction::DeleteSupportBottomMeshes() {
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    DeleteObject(entry.second->CreatedId);
    DeleteObject(entry.second->MinimalThicknessId);
    entry.second->CreatedId = -1;
    entry.second->MinimalThicknessId = -1;
  }
}

void xScanAbutmentReconstruction::ResetBottoms() {
  ClearEmergencyProfiles();
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->CreateEmergencyProfile();
}

void xScanAbutmentReconstruction::ClearEmergencyProfiles() {
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->ResetEmergencyProfile();
}

void xScanAbutmentReconstruction::DeleteEmergencyProfileObjects() {
  for (const auto& entry : SupportBottoms) {
    if (!entry.second || !entry.second->EmergencyProfile) continue;
    DeleteObject(entry.second->EmergencyProfile->GetCreatedId());
    entry.second->EmergencyProfile->SetCreatedId(-1);
  }
}

bool xScanAbutmentReconstruction::CreateEmergencyProfiles() {
  std::vector<std::pair<xSupportBottom*, std::shared_ptr<xMeshLabel>>> items;
  for (const auto& entry : SupportBottoms)
    if (entry.second && entry.second->EmergencyProfile) items.emplace_back(entry.second.get(), nullptr);
  if (items.empty()) {
    Log(QStringLiteral("no emergency profile to make an object of"));
    return false;
  }
  bool failed = false;
  RunTaskWithProgressDialog(
      [&items] {
        for (auto& item : items) item.second = item.first->CreateEmergencyProfileLabel();
      },
      QCoreApplication::translate("xScanAbutmentReconstruction", "Create Emergency Profiles"), &failed);
  if (failed) {
    Log(QStringLiteral("\"Create Emergency Profiles\" failed; nothing was changed"));
    return false;
  }
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (auto& item : items) {
    if (!item.second) continue;
    item.first->EmergencyProfile->SetCreatedId(item.second->GetId());
    made.push_back(item.second);
  }
  if (made.empty()) return false;
  AddObjectsAndSelect(made);
  return true;
}

std::vector<xEmergencyProfile*> xScanAbutmentReconstruction::GetEmergencyProfiles() const {
  std::vector<xEmergencyProfile*> profiles;
  for (const auto& entry : SupportBottoms)
    if (entry.second && entry.second->EmergencyProfile) profiles.push_back(entry.second->EmergencyProfile.get());
  return profiles;
}

void xScanAbutmentReconstruction::CreateSupportPillars() {
  for (const auto& entry : SupportBottoms)
    if (entry.second)
      if (std::shared_ptr<xPillar> pillar = entry.second->CreatePillar()) Pillars[entry.first] = std::move(pillar);
}

void xScanAbutmentReconstruction::ClearSupportBottomMergeMeshes() {
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->ClearMergeMeshes();
}

std::map<int, xReconstructionBottom*> xScanAbutmentReconstruction::GetBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& entry : SupportBottoms)
    if (entry.second) bottoms[entry.first] = entry.second.get();
  return bottoms;
}
