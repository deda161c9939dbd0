#include "xSceneProjectRecords.h"

#include "xComputeContact.h"
#include "xDocument.h"
#include "xDocumentProject.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

void RegisterSceneProjectRecords() {
  RegisterVisualObjectMaker(QStringLiteral("MeshLabel"), [] { return std::make_shared<xMeshLabel>(); });
  RegisterVisualObjectMaker(QStringLiteral("VolumeLabel"), [] { return std::make_shared<xVolumeLabel>(); });
  // The runtime the document builds holds the scene's contact computation, listening from the start.
  xDocument::SetContactComputationMaker([] { return std::make_unique<xComputeContact>(true); });
}
