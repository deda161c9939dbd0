/*
 * Keeps the convex and the triangle form of one mesh at the same placement: both are built from
 * one transform, and a new one goes to both.
 */
#include "xContactShape.h"

#include <vtkPolyData.h>

xContactShape::xContactShape(vtkPolyData* mesh, vtkLinearTransform* transform)
    : convexPart(std::make_shared<xbtConvexShape>(mesh, transform)),
      meshPart(std::make_unique<xbtGImpactShape>(mesh, transform)) {}

xContactShape::~xContactShape() {
  // The mesh part goes first, then the convex part.
  meshPart.reset();
  convexPart.reset();
}

void xContactShape::SetTransform(vtkLinearTransform* transform) {
  convexPart->SetTransform(transform);
  meshPart->SetTransform(transform);
}
