/*
 * Finds the cells of two surface meshes that touch once each mesh is placed by its own transform.
 * RequestData passes the meshes through, builds a box tree for each and walks the two trees
 * together; for each pair of leaves whose boxes meet, the walk calls ContactCallback, which tests
 * the leaves' triangles against each other in the first mesh's space. The callback is static and
 * reaches its data through the Run members, which RequestData sets just before the walk and clears
 * after it. Contacts are written as two parallel lists of cell ids plus points in world space, and
 * the lists then drive the colouring.
 */
#include "vlCollisionDetectionFilter.h"

#include "xCellTriangles.h"

#include <vtkBox.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCommand.h>
#include <vtkFieldData.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkLine.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMatrixToLinearTransform.h>
#include <vtkOBBTree.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolygon.h>
#include <vtkTriangle.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace vl {

vtkStandardNewMacro(vtkCollisionDetectionFilter);

namespace {

// Whether two bounds meet once each is widened by `margin` and a millionth of its coordinates
// (the exact test's own tolerance and rounding): pairs apart by more cannot touch.
bool BoundsMeet(const double a[6], const double b[6], double margin) {
  for (int d = 0; d < 3; ++d) {
    // The slack grows with the coordinates because their rounding error does: with all four bounds
    // near 100 it is 0.0004 plus the margin. The last term keeps it above zero for boxes at the
    // origin.
    const double slack = margin + 1e-6 * (std::fabs(a[2 * d]) + std::fabs(a[2 * d + 1]) + std::fabs(b[2 * d]) +
                                          std::fabs(b[2 * d + 1])) + 1e-12;
    if (a[2 * d + 1] + slack < b[2 * d] || b[2 * d + 1] + slack < a[2 * d]) return false;
  }
  return true;
}

void Bounds(const double* points, int n, double b[6]) {
  // Starts inside out, so the first point sets both ends; with n = 0 the box stays inverted.
  b[0] = b[2] = b[4] = VTK_DOUBLE_MAX;
  b[1] = b[3] = b[5] = -VTK_DOUBLE_MAX;
  for (int i = 0; i < n; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      b[2 * axis] = std::min(b[2 * axis], points[3 * i + axis]);
      b[2 * axis + 1] = std::max(b[2 * axis + 1], points[3 * i + axis]);
    }
  }
}

// Point x in polygon q (m points)?
bool InPolygon(double x[3], int m, double* q, double bq[6], double nq[3], double tolerance) {
  // Triangles use the test that honours the tolerance. The general polygon test takes none, and it
  // can also answer -1 for a degenerate polygon, which the comparison with 1 counts as outside.
  if (m == 3) return vtkTriangle::PointInTriangle(x, q, q + 3, q + 6, tolerance) != 0;
  return vtkPolygon::PointInPolygon(x, m, q, bq, nq) == 1;
}

// Stores x as the next contact point; true when the polygons count as meeting.
bool Store(const double x[3], int& stored, double x1[3], double x2[3], int mode) {
  // The first point goes to x1 and the next to x2. Mode 0 wants both ends of a contact segment and
  // is satisfied at the second point; the other modes stop at the first.
  std::copy(x, x + 3, stored == 0 ? x1 : x2);
  ++stored;
  return mode == 0 ? stored >= 2 : stored >= 1;
}

// Whether the parallel edges (pa, pb) and (qa, qb) lie on one line and share a part; u is then
// the start of the shared part as a parameter along (pa, pb).  Parallel edges apart from each
// other do not touch.
bool SharedPartStart(const double pa[3], const double pb[3], const double qa[3],
                     const double qb[3], double& u) {
  const double e[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
  const double length2 = vtkMath::Dot(e, e);
  // Written as a negation so that a NaN length is refused along with a zero one, before it is used
  // as a divisor.
  if (!(length2 > 0.0)) return false;
  // Position along p's edge as a fraction: 0 at pa, 1 at pb, outside that range beyond the ends.
  auto along = [&](const double x[3]) {
    const double d[3] = {x[0] - pa[0], x[1] - pa[1], x[2] - pa[2]};
    return vtkMath::Dot(d, e) / length2;
  };
  const double s = along(qa), t = along(qb);
  // Squared distances of q's ends from p's line, against a relative rounding allowance.
  if (vtkLine::DistanceToLine(qa, pa, pb) > 1e-12 * length2 ||
      vtkLine::DistanceToLine(qb, pa, pb) > 1e-12 * length2) {
    return false;
  }
  // The overlap of q's range with 0..1, whichever way q runs. For p from 0 to 4 and q from 6 to 2,
  // s is 1.5 and t is 0.5, so the shared part runs from 0.5 to 1 and u becomes 0.5.
  const double low = std::max(0.0, std::min(s, t));
  const double high = std::min(1.0, std::max(s, t));
  // Edges that meet in one end point have low equal to high and still count as sharing a part.
  if (low > high) return false;
  u = low;
  return true;
}

}  // namespace

vtkCollisionDetectionFilter::vtkCollisionDetectionFilter()
    : Tree0(vtkSmartPointer<vtkOBBTree>::New()), Tree1(vtkSmartPointer<vtkOBBTree>::New()) {
  SetNumberOfInputPorts(2);
  SetNumberOfOutputPorts(3);
}

vtkCollisionDetectionFilter::~vtkCollisionDetectionFilter() = default;

int vtkCollisionDetectionFilter::FillInputPortInformation(int, vtkInformation* info) {
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
  // Both inputs are optional to the pipeline, so RequestData runs without them too and can warn by
  // itself while still giving its outputs empty contact lists.
  info->Set(vtkAlgorithm::INPUT_IS_OPTIONAL(), 1);
  return 1;
}

double vtkCollisionDetectionFilter::SetCellTolerance(double tolerance) {
  // Narrowed before the comparison: 0.1 as a double differs from the stored float, so comparing
  // the argument directly would mark the filter modified on every repeated call. The caller gets
  // back the value really kept.
  const auto value = static_cast<float>(tolerance);
  if (value != CellTolerance) {
    CellTolerance = value;
    Modified();
  }
  return CellTolerance;
}

void vtkCollisionDetectionFilter::SetInput(int index, vtkPolyData* mesh) {
  if (index != 0 && index != 1) {
    vtkErrorMacro(<< "Index " << index
                  << " is out of range in SetInput. Only two inputs allowed!");
    return;
  }
  SetInputData(index, mesh);
}

void vtkCollisionDetectionFilter::SetMatrix(int index, vtkMatrix4x4* matrix) {
  if (index != 0 && index != 1) {
    vtkErrorMacro(<< "Index " << index
                  << " is out of range in SetMatrix. Only two matrices allowed!");
    return;
  }
  // Setting the same matrix again changes nothing. Edits made inside that matrix are noticed
  // through GetMTime instead.
  if (matrix == Matrix[index]) return;
  // Cleared first, so a null matrix also removes the transform, and RequestData then warns and
  // finds no contacts.
  Transform[index] = nullptr;
  Matrix[index] = matrix;
  if (matrix) {
    auto transform = vtkSmartPointer<vtkMatrixToLinearTransform>::New();
    transform->SetInput(matrix);
    Transform[index] = transform;
  }
  Modified();
}

vtkMatrix4x4* vtkCollisionDetectionFilter::GetMatrix(int index) const {
  return index == 0 || index == 1 ? Matrix[index].Get() : nullptr;
}

// Reads the list from the output's field data, so it reflects the last run. Gives null for a bad
// index or when the output has no such array.
vtkIdTypeArray* vtkCollisionDetectionFilter::GetContactCells(int index) {
  if (index != 0 && index != 1) {
    vtkErrorMacro(<< "Index " << index
                  << " is out of range in GetContactCells. There are only two contact cells "
                     "arrays!");
    return nullptr;
  }
  auto* output = vtkPolyData::SafeDownCast(GetOutputDataObject(index));
  return output ? vtkIdTypeArray::SafeDownCast(output->GetFieldData()->GetArray("ContactCells"))
                : nullptr;
}

vtkIdType vtkCollisionDetectionFilter::GetNumberOfContacts() {
  // Either list would do: the callback appends to both for each contact, so their lengths agree.
  vtkIdTypeArray* cells = GetContactCells(0);
  return cells ? cells->GetNumberOfTuples() : 0;
}

// Moving a mesh usually means editing its matrix in place, which does not touch the filter.
// Including the matrices and transforms here makes the next update run the collision test again.
vtkMTimeType vtkCollisionDetectionFilter::GetMTime() {
  vtkMTimeType time = Superclass::GetMTime();
  for (int i = 0; i < 2; ++i) {
    if (Transform[i]) time = std::max(time, Transform[i]->GetMTime());
    if (Matrix[i]) time = std::max(time, Matrix[i]->GetMTime());
  }
  return time;
}

// Corners are packed as x, y, z triples, and bp and bq must enclose p and q. Each edge of one
// polygon is tested against the other polygon's plane and interior, then the roles are swapped.
// True comes as soon as Store has enough points; mode 0 therefore returns false after a single
// point, and x1 may have been written even then.
bool vtkCollisionDetectionFilter::IntersectPolygonWithPolygon(int n, double* p, double bp[6],
                                                              int m, double* q, double bq[6],
                                                              double tolerance, double x1[3],
                                                              double x2[3], int mode,
                                                              bool collinearEdgesTouch) {
  double np[3], nq[3];
  vtkPolygon::ComputeNormal(n, p, np);
  vtkPolygon::ComputeNormal(m, q, nq);
  int stored = 0;
  int parallel = 0;
  double coord[3], x[3], t = 0;
  for (int i = 0; i < n; ++i) {
    double* a = p + 3 * i;
    double* b = p + 3 * ((i + 1) % n);
    const double ray[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // Cheap rejection: an edge that misses Q's bounds cannot touch Q.
    if (!vtkBox::IntersectBox(bq, a, ray, coord, t)) continue;
    if (vtkPlane::IntersectWithLine(a, b, nq, q, t, x) == 1) {
      if (InPolygon(x, m, q, bq, nq, tolerance) && Store(x, stored, x1, x2, mode)) return true;
      continue;
    }
    // An edge along Q's plane: from the second one on, a polygon Q lying in P's plane is
    // tested edge against edge.
    if (++parallel < 2) continue;
    const double d[3] = {a[0] - q[0], a[1] - q[1], a[2] - q[2]};
    // Q's first corner must lie exactly in P's plane, as the offset from a is compared with zero
    // without any tolerance.
    if (vtkMath::Dot(d, np) != 0.0) continue;
    for (int k = 0; k < n; ++k) {
      double* pa = p + 3 * k;
      double* pb = p + 3 * ((k + 1) % n);
      for (int l = 0; l < m; ++l) {
        double* qa = q + 3 * l;
        double* qb = q + 3 * ((l + 1) % m);
        double u = 0, v = 0;
        const int crossing = vtkLine::Intersection(pa, pb, qa, qb, u, v);
        // OnLine says that the edges are parallel, not that they touch, and u is no crossing point
        // then. SharedPartStart settles whether they overlap and supplies u.
        if (crossing == vtkLine::OnLine) {
          if (!collinearEdgesTouch || !SharedPartStart(pa, pb, qa, qb, u)) continue;
        } else if (crossing != vtkLine::Intersect) {
          continue;
        }
        const double hit[3] = {pa[0] + u * (pb[0] - pa[0]), pa[1] + u * (pb[1] - pa[1]),
                               pa[2] + u * (pb[2] - pa[2])};
        if (Store(hit, stored, x1, x2, mode)) return true;
      }
    }
  }
  // The second pass is needed because a small Q can pierce the inside of P without any edge of P
  // reaching Q. `stored` carries over, so in mode 0 one point from each pass can form the pair.
  for (int i = 0; i < m; ++i) {
    double* a = q + 3 * i;
    double* b = q + 3 * ((i + 1) % m);
    const double ray[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    if (!vtkBox::IntersectBox(bp, a, ray, coord, t)) continue;
    if (vtkPlane::IntersectWithLine(a, b, np, p, t, x) == 1 &&
        InPolygon(x, n, p, bp, np, tolerance) && Store(x, stored, x1, x2, mode)) {
      return true;
    }
  }
  return false;
}

// Called by the tree walk for a pair of leaves; `filter` is the filter that started the walk. A
// negative result stops the walk, a positive one lets it go on.
int vtkCollisionDetectionFilter::ContactCallback(vtkOBBNode* nodeA, vtkOBBNode* nodeB,
                                                 vtkMatrix4x4* bToA, void* filter) {
  auto* self = static_cast<vtkCollisionDetectionFilter*>(filter);
  const bool debug = self->GetDebug();
  // Debug messages are switched off for the duration of the callback, so each way out has to
  // switch them on again if they were on.
  if (debug) self->DebugOff();
  vtkPoints* contacts = self->RunContactOutput->GetPoints();
  // Must match the cell array that RequestData installed for the mode: two-point lines for all
  // contacts, single vertices otherwise.
  vtkCellArray* cells = self->CollisionMode == VTK_ALL_CONTACTS
                            ? self->RunContactOutput->GetLines()
                            : self->RunContactOutput->GetVerts();
  // Contacts are found in A's space, so A's transform alone brings them to the world; B's is
  // already contained in bToA.
  vtkMatrix4x4* toWorld = self->Transform[0]->GetMatrix();
  auto world = [toWorld](const double x[3], double out[3]) {
    const double in[4] = {x[0], x[1], x[2], 1.0};
    double h[4];
    toWorld->MultiplyPoint(in, h);
    std::copy(h, h + 3, out);
  };
  // The triangles of one cell of A (in A's space) with their bounds, read once per cell.
  std::vector<double>& trianglesA = self->RunCellA;
  // Whether some triangle of cell b (moved into A's space) meets one of trianglesA; the contact
  // points of the first meeting pair go to x1 and x2.
  // Most triangle pairs of two overlapping leaves lie apart: their bounds rule them out first.
  // The cell tolerance is the point-in-triangle test's squared distance: a contact may lie its
  // square root outside the triangle.
  const double tolerance = std::fabs(double(self->CellTolerance));
  // The bounds must not reject a pair the exact test would accept. A tolerance of 0.01 allows a
  // contact 0.1 outside the triangle, giving a margin of 0.11.
  const double margin = std::sqrt(tolerance) + tolerance;
  auto meet = [&](vtkIdType b, double x1[3], double x2[3]) {
    int countB = 0;
    const double* trianglesB = self->RunTriangles[1]->Get(b, countB);
    for (int tb = 0; tb < countB; ++tb) {
      double q[9], bq[6];
      for (int k = 0; k < 3; ++k) {
        const double* corner = trianglesB + 9 * tb + 3 * k;
        const double in[4] = {corner[0], corner[1], corner[2], 1.0};
        double h[4];
        bToA->MultiplyPoint(in, h);
        // Divides out the homogeneous coordinate; a zero one is replaced by 1 to avoid dividing by
        // zero.
        const double w = h[3] != 0.0 ? h[3] : 1.0;
        for (int c = 0; c < 3; ++c) q[3 * k + c] = h[c] / w;
      }
      Bounds(q, 3, bq);
      for (size_t ta = 0; ta < trianglesA.size(); ta += 15) {
        double* p = trianglesA.data() + ta;
        if (!BoundsMeet(p + 9, bq, margin)) continue;
        if (IntersectPolygonWithPolygon(3, p, p + 9, 3, q, bq, self->CellTolerance, x1, x2,
                                        self->CollisionMode, self->CollinearEdgesTouch)) {
          // Stops at the first meeting pair of triangles, so a pair of cells is recorded once per
          // call however many of their triangles meet.
          return true;
        }
      }
    }
    return false;
  };
  vtkIdList* cellsA = nodeA->Cells;
  vtkIdList* cellsB = nodeB->Cells;
  for (vtkIdType i = 0; i < cellsA->GetNumberOfIds(); ++i) {
    const vtkIdType a = cellsA->GetId(i);
    int countA = 0;
    const double* corners = self->RunTriangles[0]->Get(a, countA);
    // A cell without triangles cannot touch anything here.
    if (countA == 0) continue;
    // Per triangle: its 9 coordinates, then its 6 bounds.
    trianglesA.resize(static_cast<size_t>(15 * countA));
    for (int ta = 0; ta < countA; ++ta) {
      double* p = trianglesA.data() + 15 * ta;
      std::copy(corners + 9 * ta, corners + 9 * ta + 9, p);
      Bounds(p, 3, p + 9);
    }
    for (vtkIdType j = 0; j < cellsB->GetNumberOfIds(); ++j) {
      const vtkIdType b = cellsB->GetId(j);
      double x1[3], x2[3];
      if (!meet(b, x1, x2)) continue;
      // The two lists grow together: entry k of one and entry k of the other name the cells of
      // contact k.
      self->RunContacts[0]->InsertNextValue(a);
      self->RunContacts[1]->InsertNextValue(b);
      double w1[3];
      world(x1, w1);
      const vtkIdType first = contacts->InsertNextPoint(w1);
      if (self->CollisionMode == VTK_ALL_CONTACTS) {
        double w2[3];
        world(x2, w2);
        const vtkIdType line[2] = {first, contacts->InsertNextPoint(w2)};
        cells->InsertNextCell(2, line);
      } else {
        cells->InsertNextCell(1, &first);
      }
      if (self->CollisionMode == VTK_FIRST_CONTACT) {
        if (debug) self->DebugOn();
        // The extra -1 keeps the result negative even when NumberOfBoxTests is 0; a plain 0 would
        // not stop the walk.
        return -1 - self->NumberOfBoxTests;
      }
    }
  }
  if (debug) self->DebugOn();
  return 1;
}

int vtkCollisionDetectionFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                             vtkInformationVector* outputVector) {
  vtkPolyData* input[2] = {vtkPolyData::GetData(inputVector[0], 0),
                           vtkPolyData::GetData(inputVector[1], 0)};
  vtkPolyData* output[2] = {vtkPolyData::GetData(outputVector, 0),
                            vtkPolyData::GetData(outputVector, 1)};
  vtkPolyData* contactOutput = vtkPolyData::GetData(outputVector, 2);
  vtkSmartPointer<vtkIdTypeArray> contacts[2];
  for (int i = 0; i < 2; ++i) {
    if (input[i]) {
      output[i]->CopyStructure(input[i]);
      output[i]->GetPointData()->PassData(input[i]->GetPointData());
      output[i]->GetCellData()->PassData(input[i]->GetCellData());
      output[i]->GetFieldData()->PassData(input[i]->GetFieldData());
    }
    contacts[i] = vtkSmartPointer<vtkIdTypeArray>::New();
    contacts[i]->SetName("ContactCells");
    // The input may bring its own array of this name, for instance from an earlier collision
    // filter. It is replaced before any early return, so a run that cannot go on leaves empty
    // lists and not old contacts.
    output[i]->GetFieldData()->RemoveArray("ContactCells");
    output[i]->GetFieldData()->AddArray(contacts[i]);
  }
  vtkNew<vtkPoints> contactPoints;
  vtkNew<vtkCellArray> contactCells;
  contactOutput->SetPoints(contactPoints);
  if (CollisionMode == VTK_ALL_CONTACTS) {
    contactOutput->SetLines(contactCells);
  } else {
    contactOutput->SetVerts(contactCells);
  }
  if (!input[0]) {
    vtkWarningMacro(<< "Input 1 hasn't been added... can't execute!");
    return 1;
  }
  if (!input[1]) {
    vtkWarningMacro(<< "Input 2 hasn't been added... can't execute!");
    return 1;
  }
  if (!Transform[0] || !Transform[1]) {
    vtkWarningMacro(<< "Set two transforms or two matrices");
    return 1;
  }
  // Brings the transforms up to date, since a matrix may have been edited since the last run.
  Transform[0]->Update();
  Transform[1]->Update();
  vtkNew<vtkMatrix4x4> worldToA, bToA;
  vtkMatrix4x4::Invert(Transform[0]->GetMatrix(), worldToA);
  // Takes a point of B to the world and from there into A's space, so the trees can stay in their
  // own coordinates. With A moved by 5 along x and B by 3, B appears shifted by -2.
  vtkMatrix4x4::Multiply4x4(worldToA, Transform[1]->GetMatrix(), bToA);

  InvokeEvent(vtkCommand::StartEvent, nullptr);
  vtkOBBTree* tree0 = nullptr;
  vtkOBBTree* tree1 = nullptr;
  if (!PrepareTrees(input[0], input[1], tree0, tree1) || !tree0 || !tree1) {
    // StartEvent has been sent by now, so leaving early has to send the matching EndEvent.
    InvokeEvent(vtkCommand::EndEvent, nullptr);
    return 1;
  }

  xCellTriangles triangles0(input[0]), triangles1(input[1]);
  // These point to local objects and are valid only during the walk, which is why they are cleared
  // right after it.
  RunTriangles[0] = &triangles0;
  RunTriangles[1] = &triangles1;
  RunContacts[0] = contacts[0];
  RunContacts[1] = contacts[1];
  RunContactOutput = contactOutput;
  const int result = tree0->IntersectWithOBBTree(tree1, bToA, ContactCallback, this);
  // Stopping at the first contact gives a negative result, so the sign is dropped.
  NumberOfBoxTests = std::abs(result);
  RunTriangles[0] = RunTriangles[1] = nullptr;
  RunContacts[0] = RunContacts[1] = nullptr;
  RunContactOutput = nullptr;

  if (GenerateScalars) {
    for (int i = 0; i < 2; ++i) ColourCells(input[i], output[i], contacts[i]);
  }
  InvokeEvent(vtkCommand::EndEvent, nullptr);
  return 1;
}

bool vtkCollisionDetectionFilter::PrepareTrees(vtkPolyData* input0, vtkPolyData* input1,
                                               vtkOBBTree*& tree0, vtkOBBTree*& tree1) {
  vtkPolyData* input[2] = {input0, input1};
  vtkOBBTree* trees[2] = {Tree0, Tree1};
  for (int i = 0; i < 2; ++i) {
    trees[i]->SetDataSet(input[i]);
    trees[i]->AutomaticOn();
    trees[i]->SetNumberOfCellsPerNode(NumberOfCellsPerNode);
    // A tree is rebuilt only when its settings or its mesh have changed. When just a matrix moves,
    // the trees from the last run serve again, which keeps repeated tests of moving meshes quick.
    trees[i]->BuildLocator();
  }
  for (vtkOBBTree* tree : trees) tree->SetTolerance(BoxTolerance);
  // The caller borrows the trees; the filter keeps owning them.
  tree0 = Tree0;
  tree1 = Tree1;
  return true;
}

void vtkCollisionDetectionFilter::ColourCells(vtkPolyData* input, vtkPolyData* output,
                                              vtkIdTypeArray* cells) {
  vtkNew<vtkUnsignedCharArray> colours;
  colours->SetNumberOfComponents(4);
  colours->SetNumberOfTuples(input->GetNumberOfCells());
  // Makes the colours the active cell scalars of the output; the input's own cell data is left
  // alone.
  output->GetCellData()->SetScalars(colours);
  // Both arrays hold one entry per contact.
  const vtkIdType contacts = cells->GetNumberOfTuples();
  // The opacity applies only when something touches: 0.5 gives alpha 127 for the white cells, so
  // the opaque contact cells stand out. Without contacts the whole mesh is opaque.
  const auto alpha = static_cast<unsigned char>(contacts > 0 ? Opacity * 255 : 255);
  for (vtkIdType c = 0; c < input->GetNumberOfCells(); ++c) {
    const unsigned char white[4] = {255, 255, 255, alpha};
    colours->SetTypedTuple(c, white);
  }
  if (contacts == 0) return;
  vtkNew<vtkLookupTable> table;
  // The size depends only on the mode and the number of contacts, which is the same for both
  // meshes, so the two cells of contact k get the same colour in both outputs.
  table->SetNumberOfTableValues(CollisionMode == VTK_ALL_CONTACTS ? contacts : contacts + 1);
  table->Build();
  for (vtkIdType k = 0; k < contacts; ++k) {
    double rgba[4];
    table->GetTableValue(k, rgba);
    const unsigned char colour[4] = {static_cast<unsigned char>(rgba[0] * 255),
                                     static_cast<unsigned char>(rgba[1] * 255),
                                     static_cast<unsigned char>(rgba[2] * 255), 255};
    const vtkIdType cell = cells->GetValue(k);
    // A cell found in several contacts keeps the colour of the last one. Ids outside the mesh are
    // skipped.
    if (cell >= 0 && cell < input->GetNumberOfCells()) colours->SetTypedTuple(cell, colour);
  }
}

void vtkCollisionDetectionFilter::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Box Tolerance: " << BoxTolerance << "\n";
  os << indent << "Cell Tolerance: " << CellTolerance << "\n";
  os << indent << "Number of cells per Node: " << NumberOfCellsPerNode << "\n";
}

}  // namespace vl
