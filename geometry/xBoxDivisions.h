#pragma once
// Bucket grids over a bounding box: the box's corners, divisions that follow the box's
// proportions for a target bucket count, and the widening of flat sides.  The static point
// locator with a bucket limit sizes its grid with these.

#include <vtkBoundingBox.h>
#include <vtkType.h>

// Stores (xmin, ymin, zmin) and (xmax, ymax, zmax) as the box's corners, unchecked.
void SetBoxBounds(vtkBoundingBox& box, double xmin, double xmax, double ymin, double ymax, double zmin,
                  double zmax);

// Divisions for about `target` buckets (at least 1) in the proportions of the box's sides.  An
// axis shorter than a thousandth of the mean side gets one division and is widened on both sides
// by half the bucket width of the last axis of positive length; with no such axis every side is
// widened by 0.5.  Writes the grid's bounds and divisions; returns their product.
vtkIdType ComputeBoxDivisions(const vtkBoundingBox& box, vtkIdType target, double bounds[6], int divisions[3]);

// Widens the sides of no positive length by half a percent of the longest side at both ends, or
// every side by 0.5 when the box is a point.
void InflateBox(vtkBoundingBox& box);
