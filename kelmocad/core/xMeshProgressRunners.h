#pragma once
// The geometry library's long mesh filters and jobs shown behind the CAD module's progress
// dialog: InstallMeshProgressRunners sets the runners of xMeshFilterRunner.h (a filter with its
// title and Cancel, a job with a busy bar); RemoveMeshProgressRunners takes them out again, after
// which filters and jobs run directly.  Called where the CAD module starts and stops.
//
// @warning GUI thread only.

void InstallMeshProgressRunners();
void RemoveMeshProgressRunners();
