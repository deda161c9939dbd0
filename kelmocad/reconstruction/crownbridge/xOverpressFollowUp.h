#pragma once
// xOverpressFollowUp: what the two overpress follow-ups share, the one on a framework's closed
// crowns (kind 21, on xCrownBridgeReconstruction) and the one on a stitched waxup (kind 22, on
// xCrownBridgeWaxupReconstruction).  Each is a record of its own kind living inside its owner's
// record, with the blockout record mixed in; its imported objects are the overpress surface (a
// copy of the model, first, kind 0) and the antagonist (kind 1).
//
// The three steps: 0 "Blockout" (going on needs the blockout surface, and whatever
// CanLeaveBlockout asks), 1 "Modelation" (the modelled meshes over the blockout model, which
// leaving step 0 makes from the surface, the antagonist shown for the contacts) and 2
// "Freeform", the final one, which FinishModelation reaches and UndoFinishModelation leaves.
// Going back to step 0 removes the blockout model and puts the modelled meshes back as they were
// when step 1 began.  The blockout keys stand in the follow-up's own element, after its base
// record's keys; its "Type" must be its own kind.
//
// @warning GUI thread only.

#include "xBlockoutReconstruction.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class Record>
class xOverpressFollowUp : public Record, public virtual xBlockoutReconstruction {
 public:
  bool CanGoNext(QString& message, int) override {
    message.clear();
    if (this->wizardStep == 0) {
      if (!GetBlockoutSurface()) {
        message = Translate("Blockout surface has to be created first.");
        return false;
      }
      return CanLeaveBlockout(message);
    }
    return this->wizardStep == 1;
  }

  void NextStep(int option) override {
    QString message;
    if (!CanGoNext(message, option)) return;
    SwitchToNoTool();
    if (this->wizardStep == 0) {
      this->wizardStep = 1;
      if (xMeshLabel* model = GetModel())
        if (std::shared_ptr<xMeshLabel> blockoutModel = CreateBlockoutModel(model)) this->AddObjectAndSelect(blockoutModel);
      RemoveBlockoutSurface();
      // Going back to the blockout puts the modelled meshes back as they are now.
      for (xMeshLabel* mesh : GetModelledMeshes()) mesh->StoreRestorePoint();
      this->ResetAreaMasks();
    } else {
      this->wizardStep = 2;
      FinishModelation();
      for (xMeshLabel* finished : GetFinishedMeshes())
        finished->SetColor({168 / 255.0f, 205 / 255.0f, 62 / 255.0f, 1.0f}, false);
    }
    this->UpdateDisplay(0, -1);
    UpdateViews();
  }

  void PreviousStep() override {
    if (!CanGoBack()) return;
    SwitchToNoTool();
    if (this->wizardStep == 1) {
      this->wizardStep = 0;
      RemoveBlockoutSurface();
      RemoveBlockoutModel();
      for (xMeshLabel* mesh : GetModelledMeshes()) mesh->RevertToRestorePoint();
      this->ClearAreaScalars();
    } else {
      this->wizardStep = 1;
      UndoFinishModelation();
    }
    this->UpdateDisplay(0, -1);
    UpdateViews();
  }

  bool IsFinalStep() override { return this->wizardStep == 2; }
  bool CanGoBack() override { return this->wizardStep != 0; }
  bool CanFinishWork() override { return IsFinalStep(); }

  void ApplyStepVisibility(int) override {
    // The owner hands its own step in; the follow-up shows by the step it stands at.
    if (this->wizardStep < 0 || this->wizardStep > 2) return;
    const int step = this->wizardStep;
    this->SetObjectOpacityVisibility(this->FindObjectByType(1, -1), 1, step == 1);
    if (xVisualObject* gingiva = this->FindObjectByType(15, -1))
      this->SetObjectOpacityVisibility(gingiva, step == 0 ? 1 : 0.5, step == 1);
    this->SetObjectOpacityVisibility(this->FindObjectByType(0, -1), 1, step == 0);
    this->SetObjectOpacityVisibility(GetBlockoutSurface(), 1, step == 0);
    if (step != 0) this->SetObjectOpacityVisibility(GetBaseMesh(), 1, step == 1);
    for (xMeshLabel* mesh : GetModelledMeshes()) this->SetObjectOpacityVisibility(mesh, 1, step == 1);
    if (step == 2)
      for (xMeshLabel* finished : GetFinishedMeshes()) this->SetObjectOpacityVisibility(finished, 1, true);
  }

  xReconstruction::ObjectList GetFreeformObjects() override {
    const std::vector<xMeshLabel*> meshes = GetStepMeshes();
    return xReconstruction::ObjectList(meshes.begin(), meshes.end());
  }

  std::shared_ptr<xContactPairs> GetContactPairs() override {
    auto pairs = std::make_shared<xContactPairs>();
    xVisualObject* antagonist = this->FindObjectByType(1, -1);
    for (xMeshLabel* mesh : GetStepMeshes()) pairs->AddPair(mesh, antagonist);
    return pairs;
  }

  void UpdateContacts() override {
    xDocument* document = GetDocument();
    auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
    if (!contact) return;
    contact->SetContactSource(GetContactPairs(), false);
    contact->SetEnabled(nullptr, this->wizardStep == 1);
  }

  // The meshes the step works on.
  virtual std::vector<xMeshLabel*> GetStepMeshes() const = 0;
  // What the modelled meshes lie on: the blockout model (meshed from a kind 58 volume), null
  // before step 1.
  xMeshLabel* GetBaseMesh() const { return FindDocumentMesh(BlockoutModelId); }
  static constexpr int GetBaseMeshKind() { return 58; }

  // The model is the overpress surface; a new blockout surface replaces the one before it
  // (removed first, so that none is left behind unowned) and is added and selected.
  xMeshLabel* GetModel() override { return this->FindObjectByType(0, -1); }
  xVolumeLabel* GetBlockoutSurface() override {
    xDocument* document = GetDocument();
    return document ? document->FindVolumeLabelById(BlockoutSurfaceId) : nullptr;
  }
  // A cancelled surface leaves the one before in place.
  void AddBlockoutSurface(const xBlockoutParameters& params) override {
    const std::int32_t before = BlockoutSurfaceId;
    std::shared_ptr<xVolumeLabel> surface = CreateBlockoutSurface(params, nullptr, nullptr);
    if (!surface && WasSurfaceCancelled()) return;
    const std::int32_t made = BlockoutSurfaceId;
    BlockoutSurfaceId = before;
    RemoveBlockoutSurface();
    if (!surface) return;
    BlockoutSurfaceId = made;
    this->AddObjectAndSelect(surface);
  }
  void RemoveBlockoutSurface() override {
    if (GetBlockoutSurface()) this->DeleteObject(BlockoutSurfaceId);
    BlockoutSurfaceId = -1;
  }

  // "OcclusalArea": the antagonist; "PonticArea": the gingiva, else the blockout model;
  // "ApproximalArea": the blockout model; other names none.
  xMeshLabel* GetAreaObject(const QString& area) const override {
    xMeshLabel* blockoutModel = GetBaseMesh();
    if (area == QLatin1String("OcclusalArea")) return this->FindObjectByType(1, -1);
    if (area == QLatin1String("PonticArea")) {
      if (xMeshLabel* gingiva = this->FindObjectByType(15, -1)) return gingiva;
      return blockoutModel;
    }
    if (area == QLatin1String("ApproximalArea")) return blockoutModel;
    return nullptr;
  }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override {
    QDomElement element = Record::WriteData(doc, parent, project);
    WriteBlockoutData(doc, element);
    return element;
  }

  bool ReadData(const QDomElement& element, xLoadProject* project) override {
    bool ok = true;
    if (ReadBlockoutKey(element, ok)) return ok;
    if (element.tagName() != QLatin1String("Type")) return Record::ReadData(element, project);
    std::int32_t value = 0;
    if (!Record::ReadValues(element, &value, 1, 4) || value != kind) {
      if (xCADLog* log = GetCADLog())
        log->Write(elementName.toStdString() + ": unknown reconstruction Type " + std::to_string(value));
      return false;
    }
    this->SetKind(value);
    return true;
  }

  // Deletes the follow-up's own document objects and forgets their ids: the blockout surface and
  // model, the overpress surface, then those ClearModelledObjects names.
  void ClearObjects() {
    RemoveBlockoutSurface();
    RemoveBlockoutModel();
    // Only ids this record was given for itself: the surface is a copy of the model, never the
    // owner's model, which is not among its imported objects.
    if (xMeshLabel* surface = this->FindObjectByType(0, -1)) {
      const int id = surface->GetId();
      this->DeleteObject(id);
      this->objectIds.erase(std::remove(this->objectIds.begin(), this->objectIds.end(), id), this->objectIds.end());
    }
    ClearModelledObjects();
  }

 protected:
  // The element is named `element` (as the class without its "x"), the kind its "Type".
  xOverpressFollowUp(QString element, int ownKind) : Record(element, ownKind), elementName(element), kind(ownKind) {}

  QString Translate(const char* text) const {
    return QCoreApplication::translate(("x" + elementName.toStdString()).c_str(), text);
  }

 private:
  // The meshes modelled in step 1 (their restore points taken when it begins) and those leaving
  // it makes (shown green in step 2).
  virtual std::vector<xMeshLabel*> GetModelledMeshes() const = 0;
  virtual std::vector<xMeshLabel*> GetFinishedMeshes() const = 0;
  // What else leaving the blockout step needs; nothing by default.
  virtual bool CanLeaveBlockout(QString& message) {
    (void)message;
    return true;
  }
  virtual void FinishModelation() = 0;
  virtual void UndoFinishModelation() = 0;
  virtual void ClearModelledObjects() = 0;

  void RemoveBlockoutModel() {
    if (GetBaseMesh()) this->DeleteObject(BlockoutModelId);
    BlockoutModelId = -1;
  }
  static void SwitchToNoTool() {
    if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
  }
  static void UpdateViews() {
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
  }

  const QString elementName;
  const int kind;
};
