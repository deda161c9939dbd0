#pragma once
// TImplantVTK: the mesh of an implant or of any other placed object that comes from a surface
// file (abutments, pins, imported scans, library teeth), or the parametric implant shown when no
// file is given.
//
// Object space (what the implant object relies on when it places the mesh with SetPosition,
// AlignAxis and GetAxis); units are model units (millimetres / the volume's smallest voxel
// spacing; millimetres when no volume is loaded):
//  - a file mesh is centred on the centre of its bounding box (unless keepPosition keeps the
//    file's coordinates); its axis is object z, from the apex towards the platform, so the
//    platform is the middle of the bounds' top (GetAxis: (0, 0, 1) and (1, 0, 0));
//  - the parametric implant is a frustum centred on the origin along object y with its platform
//    at -y (GetAxis: (0, -1, 0) and (0, 0, -1));
//  - so SetPosition(p) puts the centre of the body at the world point p, and AlignAxis(d, s)
//    turns the mesh about that point until its axis runs along d (apex -> platform).
//
// The shown mesh is made from the mesh read from the file (in file millimetres, turned by the
// orientation code) as  inverse frame . scale . frame . (p - centre) / divisor,  where the
// divisor is the smallest voxel spacing (1 with resetSTLScale) and the frame is the scale frame
// (identity unless scaleAxisX is set); then normals for shading and, with colorRegions and
// exactly two connected regions, a two-colour lookup.  Edits of the base (booleans, cuts,
// sculpting) replace the shown mesh; a later SetScale starts from the edited mesh.
//
// Sources by purpose: TImplantVTK.cpp (construction, loading, the file-mesh API),
// TImplantVTKTransform.cpp (PrepareSTLTransform, scaling, baking, clipping, colouring),
// TImplantVTKAxis.cpp (axes, rotation, centre line), TImplantVTKTexture.cpp (texture beside the
// file), TImplantVTKParametric.cpp (the parametric implant), TImplantVTKShape.cpp (undo shape).

#include "TPolyObjectVTK.h"

#include <QString>

#include <vtkSmartPointer.h>

class vtkCleanPolyData;
class vtkClipPolyData;
class vtkLookupTable;
class vtkMatrix4x4;
class vtkPlane;
class vtkPolyDataAlgorithm;
class xImplantSource;

// The mesh of an implant object with its file name and how it is measured, as an undo snapshot
// keeps it.
struct TImplantShape {
  vtkSmartPointer<vtkPolyData> mesh;
  QString fileName;
  bool generic = false;
  double genericRadius = 0;
  double genericBottomRadius = 0;
  double genericLength = 0;
  bool reshaped = false;
};

class TImplantVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  // An object without a mesh (an empty mesh until one is loaded or built).
  explicit TImplantVTK(vtkRenderer* renderer);
  // Loads the file (the parametric implant when the name is empty).  centreOut (3 doubles, may be
  // null) receives the centre of the raw file mesh in file millimetres; obbOut (6 doubles, may be
  // null) the longest oriented-box axis (model units) and the longest, middle and shortest
  // extents in millimetres when lockPosition and isImplant.  polygonReduction and objectKind are
  // accepted and not used.  A file that cannot be read is reported and leaves an empty mesh.
  TImplantVTK(vtkRenderer* renderer, const QString& fileName, bool lockPosition,
              int polygonReduction, double* centreOut, double* obbOut, int orientationCode,
              int isImplant, int keepPosition, int objectKind, const QString& objectName,
              int colorRegions);
  ~TImplantVTK() override;

  // ---- loading -------------------------------------------------------------------------------
  // Replaces the mesh by the file's.  False, reported through CatchException, for an empty name
  // (the parametric implant then), a missing file, a reader error or a file with no cells; on a
  // failure with a name the previous mesh, file name and texture stay.
  bool SetSTLFileName(const QString& fileName, double* centreOut = nullptr,
                      double* obbOut = nullptr);
  // The same without the report: the reason goes to *error.  keepFileCoordinates sets
  // keepPosition for this and later loads.
  bool LoadSTL(const QString& fileName, QString* error, bool keepFileCoordinates = false);
  // Loads STLFileName (the constructor's path): false with the reason in *error when it failed.
  bool CreateSTLObjects(double* centreOut, double* obbOut, QString* error = nullptr);
  // Rebuilds the shown mesh from the read mesh and the current members (scale, frame, centre).
  void PrepareSTLTransform();
  // Drops the read mesh, the baked mesh and the box tree.
  void ReleasePipeline();
  // Normals recomputed on the shown mesh (flipped with flip).
  void RebuildNormals(bool flip);
  // Shows a copy of the mesh (object space, model units, taken as it is).  Null empties it.
  void SetPolyData(vtkPolyData* mesh);

  // ---- the parametric implant ----------------------------------------------------------------
  // Bottom radius 10, top radius 20, height 40 model units, 128 segments.
  void CreateImplantSource();
  // The parametric implant of that diameter and length (model units), both radii equal.
  void BuildGeneric(double diameter, double length);
  bool IsGeneric() const { return parametric != nullptr; }
  // The parametric body's apical (bottom) and coronal (top) radius; 0 for a file mesh.
  void SetRadii(double topRadius, double bottomRadius);
  void SetLength(double length);

  // ---- measures ------------------------------------------------------------------------------
  QString GetFileName() const { return STLFileName; }
  // The parametric height, else the extent along z.
  double GetLength();
  // With the parametric implant its bottom (which = 1) or top (which = 0) radius; for a mesh half
  // of its x extent, whatever `which` is.
  double GetRadius(int which);
  // Absolute x, y and z extents of the shown mesh.
  void GetImplantBounds(double out[3]);
  // Two world points on the axis: the apex end and one implant length beyond it (the same point
  // twice for a fixation pin).
  void GetCenterlinePoints(double first[3], double second[3]);
  bool IsFixationPin() const { return STLFileName.contains("fixation_pin"); }
  double GetBaseOffset() const { return baseOffset; }
  QString GetTextureFileName() const { return textureFileName; }
  void GetFileCentre(double out[3]) const;
  int GetPolygonCount() const { return polygonCount; }

  // ---- placement (overrides) -----------------------------------------------------------------
  void GetAxis(double primary[3], double secondary[3]) override;
  void AlignAxis(const double primary[3], const double secondary[3]) override;
  void SetColor(double r, double g, double b) override;
  using TPolyObjectVTK::SetColor;
  double GetRotationAngle() const { return rotationAngle; }
  // Stores the angle; unless storeOnly the mesh turns by the difference about its first axis.
  void SetRotationAngle(double degrees, bool storeOnly);

  // ---- scaling -------------------------------------------------------------------------------
  // Scale factors along the scale frame (the file axes when no frame is set); finite positive
  // factors only.  The mesh is scaled about the object's origin.
  void SetScale(const double scale[3]);
  void GetScale(double scale[3]) const;
  // Sets the scale frame from world directions: x along `direction`, y along the view normal
  // made perpendicular to it.
  void SetScaleFrame(const double direction[3], const double viewNormal[3]);
  // The shown scaled mesh becomes the mesh in memory; the factors return to 1.
  void ApplyScale();
  // As ApplyScale, and the mesh is written to "Tooth" + objectName + ".stl" in the data folder's
  // "tmp/", which becomes the file name.  False (file name kept) when it cannot be written.
  bool BakeScaledMesh();
  // Writes the mesh as binary STL into the data folder's "tmp/"; the path, empty on failure.
  static QString WriteTempSTL(vtkPolyData* mesh, const QString& fileName);

  // ---- clipping ------------------------------------------------------------------------------
  // Keeps the part of the mesh with far.n <= x.n <= near.n (world points and normal); disabled
  // shows the whole mesh.
  void SetClipping(bool enabled, const double normal[3], const double nearPoint[3],
                   const double farPoint[3]);

  // ---- the shape a project keeps -------------------------------------------------------------
  // True while the shown mesh is what the file gives (read, then at most scaled or clipped): a
  // project then rebuilds it from the file.  False for the parametric implant, for a mesh given
  // in memory and for a mesh edited since it was read.
  bool ShowsFileMesh();
  // The whole mesh in object space: the shown one, or the unclipped one while clipping.
  vtkPolyData* GetWholeMesh();
  // Shows a mesh a project kept (object space, model units); the file name stays, so the file
  // still goes with the object.
  void ShowSavedShape(vtkPolyData* mesh);

  // ---- undo ----------------------------------------------------------------------------------
  TImplantShape KeepImplantShape();
  // Shows the kept shape again; a scaling being shown is dropped.
  void ShowImplantShape(const TImplantShape& shape);

  // Members the callers set directly before SetScale or PrepareSTLTransform.
  double scaleAxisX[3] = {0, 0, 0};
  double scaleAxisY[3] = {0, 1, 0};
  bool resetSTLScale = false;
  int keepPosition = 0;
  int colorRegions = 0;
  int orientationCode = 0;
  int isImplant = 0;
  bool lockPosition = false;
  QString objectName;

 private:
  // Millimetres per model unit: the volume's smallest spacing, 1 without a volume.
  static double Spacing();
  // Reads the file into a mesh in file millimetres (orientation applied); null and the reason.
  vtkSmartPointer<vtkPolyData> ReadMeshFile(const QString& path, QString* error) const;
  // The path the readers can open: a copy in the data folder's "tmp/" when the local 8-bit
  // encoding cannot carry the name.
  QString ReadablePath(const QString& path) const;
  void LoadTexture(const QString& meshFile);
  void DropTexture();
  void ComputeOrientedBox(double* obbOut);
  void ShowOutput(vtkPolyData* transformed);
  void ForgetScale();
  // The parametric body becomes a plain mesh along object z; the world placement stays.
  void BakeParametric();

  // The mesh as read (file millimetres, oriented), or the baked mesh (model units) after
  // ApplyScale / an edit (then resetSTLScale and a zero centre).
  vtkSmartPointer<vtkPolyData> sourceMesh;
  // The mesh as read from STLFileName; sourceMesh is another one once the mesh was baked.
  vtkSmartPointer<vtkPolyData> fileMesh;
  // The mesh PrepareSTLTransform showed last; a different shown mesh means an edit.
  vtkSmartPointer<vtkPolyData> preparedMesh;
  vtkSmartPointer<vtkLookupTable> regionLookup;
  vtkSmartPointer<vtkMatrix4x4> scaleFrameMatrix;
  vtkSmartPointer<vtkClipPolyData> clip1, clip2;
  vtkSmartPointer<vtkPlane> plane1, plane2;
  bool clipping = false;
  xImplantSource* parametric = nullptr;  // owned (reference counted)
  vtkSmartPointer<vtkCleanPolyData> parametricMerge;
  double scale[3] = {1, 1, 1};
  double rotationAngle = 0;
  double center[3] = {0, 0, 0};
  double extent[3] = {0, 0, 0};
  double baseOffset = 0;
  int polygonCount = 0;
  QString STLFileName;
  QString textureFileName;
  bool reshaped = false;
};
