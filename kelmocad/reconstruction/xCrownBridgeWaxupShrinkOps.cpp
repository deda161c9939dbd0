// The crown-and-bridge waxup's "Waxup Merge", the copy of the imported waxup it keeps, and the
// shrink path: the waxup shrink made on entering the "Shrink" page, its stitched result made on
// leaving it, and the link-up that hands a loaded shrink its bottoms again.
#include "xCrownBridgeWaxupReconstruction.h"

#include "MessageSink.h"
#include "xCADLog.h"
#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xReconstructionBottom.h"
#include "xTeethLibrary.h"
#include "xToothInfo.h"
#include "xToothLibrary.h"
#include "xRunWithProgress.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"

#include <QCoreApplication>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

constexpr int kImportedWaxupKind = 12;
constexpr int kMergedWaxupKind = 67;

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeWaxupReconstruction", text); }

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeWaxupReconstruction: " + text).toStdString());
}

xComputeContact* Contacts() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

}  // namespace

xMeshLabel* xCrownBridgeWaxupReconstruction::GetWaxupObject() const {
  return FindObjectByType(kImportedWaxupKind, -1);
}

void xCrownBridgeWaxupReconstruction::SaveInitialWaxup() {
  if (xMeshLabel* waxup = GetWaxupObject()) InitialWaxupMesh->DeepCopy(waxup->GetMesh());
}

void xCrownBridgeWaxupReconstruction::RestoreInitialWaxup() {
  xMeshLabel* waxup = GetWaxupObject();
  if (!waxup) return;
  waxup->SetMesh(InitialWaxupMesh, false);
  InitialWaxupMesh = vtkSmartPointer<vtkPolyData>::New();
}

bool xCrownBridgeWaxupReconstruction::MergeCrowns(float preservationIndex) {
  xDocument* document = GetDocument();
  xMeshLabel* waxup = GetWaxupObject();
  if (!document || !waxup) {
    Log(QStringLiteral("no imported waxup: nothing to merge"));
    return false;
  }
  const std::map<int, xReconstructionBottom*> bottoms = GetBottoms();
  // The waxup goes on along the bottoms' summed insertion direction; a sum of 0 stays 0.
  double direction[3] = {0, 0, 0};
  for (const auto& entry : bottoms) {
    double d[3];
    if (entry.second && entry.second->GetCreatedInsertDirection(d))
      for (int k = 0; k < 3; ++k) direction[k] += d[k];
  }
  vtkMath::Normalize(direction);
  // What the merge changes before it runs, given back when it makes nothing.
  double previousDirection[3];
  waxup->GetUndercutDir(previousDirection);
  const float previousIndex = PreservationIndex;
  xComputeContact* contacts = Contacts();
  const std::shared_ptr<xContactPairs> previousSource = contacts ? contacts->GetContactSource() : nullptr;
  waxup->SetUndercutDir(direction);
  if (contacts) contacts->SetContactSource(std::make_shared<xContactPairs>(), false);
  PreservationIndex = preservationIndex;
  auto merged = vtkSmartPointer<vtkPolyData>::New();
  // The merger pairs the waxup's pieces with the teeth from the first to the last one (gaps as
  // pontics) and with where the fitted library puts each of them.
  const Teeth run = GetTeethSpan(true);
  std::vector<const xToothInfo*> teeth;
  for (const auto& tooth : run) teeth.push_back(tooth.get());
  std::vector<xWaxupStitcher::Point> centres;
  if (FindReconstructionLibrary(*this)) {
    vtkNew<vtkTransform> fit;
    FitLibraryTeethTransform(fit, 0);
    for (const xToothInfo* tooth : teeth)
      if (const xToothLibrary* entry = FindLibraryTooth(*this, tooth)) {
        double c[3];
        entry->GetToothWorldCenter(c);
        fit->TransformPoint(c, c);
        centres.push_back({float(c[0]), float(c[1]), float(c[2])});
      }
  }
  bool failed = false;
  std::map<int, std::string> leftOut;
  int droppedPieces = 0;
  RunTaskWithProgressDialog(
      [&] {
        xWaxupStitcher merger(waxup, bottoms);
        merger.TeethCallback = [&teeth] { return teeth; };
        merger.ToothCentresCallback = [&centres] { return centres; };
        merger.Merge(merged, PreservationIndex, GetStitchingOffset(), false);
        leftOut = merger.LeftOutBottoms;
        droppedPieces = merger.DroppedPieces;
      },
      Tr("Waxup Merge"), &failed);
  if (failed || merged->GetNumberOfPolys() == 0) {
    Log(QStringLiteral("\"Waxup Merge\" made nothing; the merged waxup stays as it was"));
    waxup->SetUndercutDir(previousDirection);
    PreservationIndex = previousIndex;
    if (contacts) contacts->SetContactSource(previousSource, contacts->IsEnabled());
    // The step needs the merged waxup to go on, so the user has to learn why there is none.
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Crown and bridge waxup error"),
                      failed ? Tr("The waxup could not be merged onto the crown bottoms: the merge failed.")
                             : Tr("The waxup could not be merged onto the crown bottoms: the merge gave no surface."));
    return false;
  }
  if (xMeshLabel* existing = GetWaxupMerged()) {
    // Merging again refreshes the one merged waxup rather than adding a second.
    existing->SetMesh(merged, true);
    existing->ProtectBoundary(false);
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  } else {
    auto label = std::make_shared<xMeshLabel>(*waxup, document->NextObjectId());
    label->SetUndercutDir(direction);
    label->SetMesh(merged, true);
    label->ProtectBoundary(false);
    label->SetName(GetName());
    label->SetKind(kMergedWaxupKind);
    label->ResetColor(false);
    label->SetOpacity(1.0);
    label->SetVisible(true);
    WaxupMergedId = label->GetId();
    AddObjectAndSelect(label);
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  }
  if (contacts) contacts->SetContactSource(GetContactPairs(), contacts->IsEnabled());
  ReportLeftOutTeeth(leftOut, droppedPieces);
  return true;
}

void xCrownBridgeWaxupReconstruction::ProtectMergedBoundaries() {
  if (xMeshLabel* merged = GetWaxupMerged()) merged->ProtectBoundary(true);
}

void xCrownBridgeWaxupReconstruction::CreateWaxupShrink() {
  WaxupShrink = std::make_unique<xWaxupShrink>(GetBottoms(), WaxupMergedId, GetStitchingOffset());
  WaxupShrink->SetPillars(GetPillarsByTooth());
}

void xCrownBridgeWaxupReconstruction::DeleteWaxupShrink() { WaxupShrink.reset(); }

bool xCrownBridgeWaxupReconstruction::AreCrownShrinksDefined() const {
  return WaxupShrink != nullptr && WaxupShrink->HasWorkMesh();
}

bool xCrownBridgeWaxupReconstruction::CreateWaxupShrinkResult(QString& message) {
  message.clear();
  std::shared_ptr<xMeshLabel> label = WaxupShrink ? WaxupShrink->CreateWaxupStitch() : nullptr;
  if (!label || !label->GetMesh() || label->GetMesh()->GetNumberOfPolys() == 0) {
    message = Tr("The shrunk waxup could not be stitched onto the crown bottoms.");
    Log(QStringLiteral("\"Waxup Stitch\" of the shrunk waxup made nothing; the step is not taken"));
    return false;
  }
  // A result kept from an earlier pass would be left without owner: it goes first.
  DeleteWaxupShrinked();
  if (WaxupShrink->ShrinkedId != -1) DeleteObject(WaxupShrink->ShrinkedId);
  label->SetName(GetName());
  WaxupShrink->ShrinkedId = label->GetId();
  WaxupShrinkedId = label->GetId();
  AddObjectAndSelect(label);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  ReportCrossingCrowns(WaxupShrink->CrossingTeeth);
  return true;
}

void xCrownBridgeWaxupReconstruction::DeleteWaxupShrinkResult() {
  if (WaxupShrink) {
    if (FindDocumentMesh(WaxupShrink->ShrinkedId)) DeleteObject(WaxupShrink->ShrinkedId);
    WaxupShrink->ShrinkedId = -1;
  }
  DeleteWaxupShrinked();
}

void xCrownBridgeWaxupReconstruction::AfterRead(xLoadProject* project) {
  if (WaxupShrink) {
    WaxupShrink->SetBottoms(GetBottoms());
    WaxupShrink->SetPillars(GetPillarsByTooth());
  }
  xCrownBridgeReconstruction::AfterRead(project);
}
