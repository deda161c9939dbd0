#pragma once
// Registers every record class a CAD project holds (the scene objects and the reconstructions)
// with the document's reader, so that xDocument::LoadProject can make them.  Called where the CAD
// module starts and before a project is opened; calling it again does no harm.

void RegisterCADProjectRecords();
