/*
 * Swaps a section's drawn pieces with a stored set, copying through CopyPieces. The slot is a
 * reference read at each call, so a swap acts on the section it points to at that moment.
 */
#include "xCrossSectionEditUndo.h"

#include "xArc2DLabel.h"
#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"

#include <vtkPoints.h>

#include <algorithm>

xCrossSectionEditUndo::Pieces xCrossSectionEditUndo::CopyPieces(const xParametricCrossSection& from) {
  Pieces pieces;
  for (const auto& object : from.GetObjects()) {
    if (const auto* arc = dynamic_cast<const xArc2DLabel*>(object.get()))
      pieces.push_back(std::make_unique<xArc2DLabel>(*arc));
    else if (const auto* line = dynamic_cast<const xPolyLine2DLabel*>(object.get()))
      pieces.push_back(std::make_unique<xPolyLine2DLabel>(*line));
  }
  return pieces;
}

xCrossSectionEditUndo::xCrossSectionEditUndo(xParametricCrossSection* const& slot, Callback after)
    : section(slot), callback(std::move(after)) {
  if (section) saved = CopyPieces(*section);
}

void xCrossSectionEditUndo::Undo() {
  if (!section) return;
  // Copied before ClearObjects empties the section. The loop below leaves moved-out pointers in
  // saved, until this copy replaces them.
  Pieces current = CopyPieces(*section);
  section->ClearObjects();
  for (auto& piece : saved) section->AddObject(std::move(piece));
  saved = std::move(current);
  section->Update();
  if (callback) callback();
}

int xCrossSectionEditUndo::GetCost() const {
  // Twelve bytes a point, rounded up to kilobytes; at least the history's usual minimum.
  long long points = 0;
  for (const auto& piece : saved)
    if (vtkPoints* p = piece->GetPoints()) points += p->GetNumberOfPoints();
  // 100 points are 1200 bytes, and (1200 + 1023) / 1024 gives 2; no points give 0, which is raised
  // to 1.
  return int(std::max(1LL, (points * 12 + 1023) / 1024));
}
