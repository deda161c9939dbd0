#pragma once
// The union of mesh labels' bounding boxes, each grown by a margin on all sides and placed by its
// label's transform, as one triangle mesh (the region a cut or search keeps to).

#include <vector>

class vtkPolyData;
class xMeshLabel;

void AppendLabelBoxes(const std::vector<xMeshLabel*>& labels, vtkPolyData* out, double margin);
