/*
 * Answers whether the landmark step can go ahead, from the teeth and jaw models the derived
 * reconstruction supplies through GetLandmarkTeeth and GetJawMeshes. PickLandmarkTeeth and
 * JawModelsOf are static helpers that work only on their arguments. Both checks ask for the teeth
 * afresh on each call and treat an empty list as a failure.
 */
#include "xITeethLandmarkReconstruction.h"

#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>

bool xITeethLandmarkReconstruction::AreLandmarksDefined() const {
  const std::vector<xToothInfo*> teeth = GetLandmarkTeeth();
  if (teeth.empty()) return false;
  for (const xToothInfo* tooth : teeth)
    if (!tooth || !tooth->IsMarginLineDefined(0)) return false;
  return true;
}

bool xITeethLandmarkReconstruction::HasJawMeshesOfLandmarkTeeth() const {
  const std::vector<xToothInfo*> teeth = GetLandmarkTeeth();
  if (teeth.empty()) return false;
  const std::map<int, xMeshLabel*> meshes = GetJawMeshes();
  for (const xToothInfo* tooth : teeth) {
    // A null tooth is mapped to end() so that it fails the same test as a jaw without a model.
    const auto found = tooth ? meshes.find(tooth->IsMaxilla() ? 1 : 0) : meshes.end();
    if (found == meshes.end() || !found->second) return false;
  }
  return true;
}

std::map<int, xMeshLabel*> xITeethLandmarkReconstruction::JawModelsOf(const xReconstructionRecord& record,
                                                                       const std::vector<xToothInfo*>& teeth) {
  std::map<int, xMeshLabel*> meshes;
  for (const xToothInfo* tooth : teeth) {
    if (!tooth) continue;
    const int jaw = tooth->IsMaxilla() ? 1 : 0;
    // The first tooth that yields a model settles its jaw; with 36 and 37, the second lookup is
    // skipped.
    if (meshes.count(jaw)) continue;
    if (xMeshLabel* model = record.FindObjectByType(0, jaw)) meshes[jaw] = model;
  }
  return meshes;
}

bool xITeethLandmarkReconstruction::CheckLandmarkStep(QString& message) const {
  const bool defined = AreLandmarksDefined();
  message = defined ? QString() : UndefinedLandmarksMessage();
  return defined;
}

std::vector<xToothInfo*> xITeethLandmarkReconstruction::PickLandmarkTeeth(const std::vector<xToothInfo*>& teeth) {
  const size_t n = teeth.size();
  if (n <= 1) return teeth;
  // Lists of one returned above, so front and back are different entries here.
  if (n <= 4) return {teeth.front(), teeth.back()};
  // Five teeth give indices 0, 2 and 4; six give 0, 3 and 5.
  return {teeth.front(), teeth[n / 2], teeth.back()};
}

QString xITeethLandmarkReconstruction::UndefinedLandmarksMessage() {
  return QCoreApplication::translate("xITeethLandmarkReconstruction", "Teeth's landmarks have to be defined first.");
}
