#include "xSceneProjectRecords.h"

#include "xDocumentProject.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

void RegisterSceneProjectRecords() {
  RegisterVisualObjectMaker(QStringLiteral("MeshLabel"), [] { return std::make_shared<xMeshLabel>(); });
  RegisterVisualObjectMaker(QStringLiteral("VolumeLabel"), [] { return std::make_shared<xVolumeLabel>(); });
}
