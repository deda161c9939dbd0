#pragma once
// The mesh edit panel's one-shot operations on a whole mesh label.  Each computes the new mesh
// behind a progress dialog, then replaces the label's mesh in one undoable step (an
// xMeshLabelUpdateUndo filed as its own undo group), so a poor result is undone with one undo.
// Without a document, and for a label without triangles, they do nothing; a failed computation
// leaves the label as it was and says so.
//
// @warning GUI thread only.

class vtkPolyData;
class xMeshLabel;

// Removes the fraction `ratio` (0..1) of the triangles ("Mesh Simplify", then "Mesh Clean";
// undo entry "Simplify Mesh").  Cancel in "Mesh Clean" leaves the label as it was, without a
// message.
void SimplifyMeshLabel(xMeshLabel* label, float ratio);
// Simplify's new mesh, in world coordinates, without touching the label: the decimation (as a
// busy job "Mesh Simplify" when asJobs), the merge of coincident points ("Mesh Clean", which
// the user may cancel when asJobs: then false, and world is not to be used) and the label's
// placement.
bool SimplifiedWorldMesh(xMeshLabel* label, float ratio, vtkPolyData* world, bool asJobs);
// Remeshes to the mesh's own average edge length (progress and undo entry "Isotropic Remesh").
void IsotropicRemeshLabel(xMeshLabel* label);
// Rebuilds the surface by Poisson reconstruction cut back to the label's outline, keeps about
// 1.2 times the label's point count and only the largest part (progress "Repair Model", undo
// entry "Repair Label").
void RepairMeshLabel(xMeshLabel* label);

// The reduction that brings a reconstruction of resultPoints points back to about 1.2 times the
// label's labelPoints: 1 - min(1.2 labelPoints / resultPoints, 1); 1 when the label is empty or
// nothing was reconstructed.
double RepairReductionRatio(long long labelPoints, long long resultPoints);
