#pragma once
// Registers the eighteen reconstruction classes a CAD project holds with the document's reader,
// each under its element name.  Called where the CAD module starts; calling it again does no harm.

void RegisterReconstructionProjectRecords();
