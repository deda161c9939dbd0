#pragma once
// The blockout of the landmark workflows (the mock-up, the digital waxup and each jaw of the
// denture): at "Blockout" the blockout tool builds a blockout surface on the jaw's model; leaving
// the step turns that surface into the blockout model, the mesh the teeth landmarks are placed
// on, so the library teeth stand on the blocked-out jaw rather than in its undercuts.
//
// The blockout record keeps its surface and model by id; these helpers give it its operations on
// the active document and add or delete the objects it makes.
//
// @warning GUI thread only.

#include <QString>

#include <functional>

class xBlockoutReconstruction;
class xMeshLabel;

// The blockout's four operations on the active document: the model found by `model` at each
// call, the surface by its id, a built surface added and selected, the surface deleted (id -1).
void BindBlockoutToDocument(xBlockoutReconstruction& blockout, std::function<xMeshLabel*()> model);

// The blockout model from the current surface, on the blockout's model, added to the document
// and selected; false when there is no model, no surface or no mesh results.
bool AddBlockoutModel(xBlockoutReconstruction& blockout);
// The blockout model leaves the document and its id becomes -1.
void DeleteBlockoutModel(xBlockoutReconstruction& blockout);
// The blockout model's mesh in the active document, null without one.
xMeshLabel* FindBlockoutModel(const xBlockoutReconstruction& blockout);

// The "Blockout" step's refusals (translated): one surface, or one per jaw.
QString MissingBlockoutSurfaceMessage();
QString MissingBlockoutSurfacesMessage();
