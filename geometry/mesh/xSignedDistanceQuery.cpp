/*
 * Forwards to one xSurfaceClosestPointQuery, built with the object and owned by it.
 */
#include "xSignedDistanceQuery.h"

#include "xSurfaceClosestPointQuery.h"

xSignedDistanceQuery::xSignedDistanceQuery(vtkPolyData* mesh)
    : query(std::make_unique<xSurfaceClosestPointQuery>(mesh)) {}

// Defined here because unique_ptr needs the complete type to delete it.
xSignedDistanceQuery::~xSignedDistanceQuery() = default;

int xSignedDistanceQuery::GetSlotCount() const { return query->GetSlotCount(); }

double xSignedDistanceQuery::SignedDistance(const double point[3], double closest[3], int slot) const {
  return query->FindClosestPoint(point, closest, slot);
}
