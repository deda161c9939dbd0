#pragma once
// The surfaces of a crown bottom as the crown-and-bridge steps after the bottoms use them, with an
// answer whether there was one: the bottom's own BuildSurface (the created bottom object in the
// world, turned to face the crown's material, with its emergency profile) and BuildMesh (that
// surface's rim).  Document objects are resolved by id each time.
//
// @warning GUI thread only (they read document objects).

class vtkPolyData;
class xMeshLabel;
class xReconstructionBottom;

// The document mesh label of the id; null without a document or such a label.
xMeshLabel* FindDocumentMesh(int id);

// out = the bottom surface; false, out as it was, when the created object does not resolve.
bool BuildBottomSurface(const xReconstructionBottom& bottom, vtkPolyData* out);

// out = the longest rim of the bottom surface as one closed polyline in rim order; false, out as
// it was, without a created object or without a rim.
bool BuildBottomBorder(const xReconstructionBottom& bottom, vtkPolyData* out);
