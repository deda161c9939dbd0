#pragma once
// GW_Vertex: a vertex of the geodesic mesh: position, the carried (unused here) normal and
// curvature, one incident reference face (uncounted) and its index in the mesh.

#include "GW_SmartCounter.h"
#include "GW_Vector3D.h"

namespace GW {

class GW_Face;
class GW_VertexIterator;
class GW_FaceIterator;

class GW_Vertex : public GW_SmartCounter {
 public:
  GW_Vertex() = default;
  ~GW_Vertex() override = default;
  // Copies position, normal, curvature and ID; the reference face becomes null.
  virtual GW_Vertex& operator=(const GW_Vertex& other);

  GW_Vector3D& GetPosition() { return Position_; }
  const GW_Vector3D& GetPosition() const { return Position_; }
  void SetPosition(const GW_Vector3D& p) { Position_ = p; }
  GW_Vector3D& GetNormal() { return Normal_; }
  GW_Face* GetFace() const { return Face_; }
  void SetFace(GW_Face* face) { Face_ = face; }
  int GetID() const { return ID_; }
  void SetID(int id) { ID_ = id; }

  GW_VertexIterator BeginVertexIterator();
  GW_VertexIterator EndVertexIterator();
  GW_FaceIterator BeginFaceIterator();
  GW_FaceIterator EndFaceIterator();

 private:
  GW_Vector3D Position_;
  GW_Vector3D Normal_{0, 0, 1};
  GW_Vector3D CurvDirMax_{1, 0, 0};
  GW_Vector3D CurvDirMin_{0, 1, 0};
  double CurvMax_ = 0.0, CurvMin_ = 0.0, MeanCurv_ = 0.0, GaussianCurv_ = 0.0;
  GW_Face* Face_ = nullptr;
  int ID_ = 0;
};

}  // namespace GW
