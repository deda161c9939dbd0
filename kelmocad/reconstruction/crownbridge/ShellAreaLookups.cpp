/*
 * Both lookups search the record afresh by object kind on each call and keep nothing in between.
 */
#include "ShellAreaLookups.h"

#include "xMeshLabel.h"
#include "xReconstructionRecord.h"

#include <QString>

namespace vl::cad {

namespace {

constexpr int kAntagonist = 1;
constexpr int kGingiva = 15;
constexpr int kBlockoutModel = 57;

}  // namespace

xMeshLabel* ShellAreaObject(const xReconstructionRecord& record, const QString& area) {
  if (area == QLatin1String("OcclusalArea")) return record.FindObjectByType(kAntagonist, -1);
  if (area == QLatin1String("PonticArea")) {
    // The gingiva wins even when a blockout model exists too; with neither, the second search's
    // null is the answer.
    if (xMeshLabel* gingiva = record.FindObjectByType(kGingiva, -1)) return gingiva;
    return record.FindObjectByType(kBlockoutModel, -1);
  }
  if (area == QLatin1String("ApproximalArea")) return record.FindObjectByType(kBlockoutModel, -1);
  return nullptr;
}

bool ShellInsertDirection(const xReconstructionRecord& record, float out[3]) {
  const xMeshLabel* blockout = record.FindObjectByType(kBlockoutModel, -1);
  // Returning before the write leaves out as the caller had it.
  if (!blockout) return false;
  blockout->GetUndercutDirF(out);
  return true;
}

}  // namespace vl::cad
