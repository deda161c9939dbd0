#pragma once
// Registers the scene objects a CAD project holds ("MeshLabel", "VolumeLabel") with the
// document's reader, and the scene's contact computation with the document's runtime.  Called
// where the CAD module starts; calling it again does no harm.

void RegisterSceneProjectRecords();
