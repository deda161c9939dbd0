#pragma once
// The two process-wide meshes of the tray handle tool: 0 the tray model, 1 the tray retention.
// xDocument::SetTrayMesh fills them from the STL files the program ships; they stay empty
// (never null) when a file is missing.
//
// @warning GUI thread only.

class vtkPolyData;

// The mesh of `which` (0 or 1); null for any other value.
vtkPolyData* GetTrayMesh(int which);
