#pragma once
// TPolyObjectVTK: base of the planner's mesh objects that VTK draws in the 3D view and that are
// cut into the 2D views (implant meshes and their parts, tubes, safety zones).
//
// It holds one actor with its mapper, the object's placement (the actor's position, orientation
// and origin), colour and material, two reference directions in object space (its axis), the
// lazily built search structures (OBB tree, closed-surface state) and a small cache of the
// object's sections with 2D slice planes.
//
// The mesh is whatever is connected to the mapper's input; GetPolyData brings it up to date and
// returns it in object space (the actor's matrix places it in the world).  Subclasses give the
// mapper its input through SetMesh (a finished mesh) or SetMeshConnection (a pipeline end).
// BinaryOperation, CutByLoop and FinishSculpting edit the mesh itself and show their result
// through SetMesh.
//
// Sources by purpose: TPolyObjectVTK.cpp (construction, mesh, appearance), ...Material (display
// state, vertex colours, turn about an axis), ...Placement (axis, position, rotation), ...Search
// (OBB tree, closedness, collision), ...SculptLocators, ...Editing (boolean, polygon cut),
// ...CutCache (plane cuts for workers and the overlay fill), ...SliceContour (sections with plane,
// slab and panoramic views and their seven-entry cache), ...Sections (drawing them into a 2D view,
// the slice mask), ...Undo (the shell volume's undo ring), ...Picking (model transforms, the
// 3D view's pick locator).
//
// Threads: everything runs on the object's own (GUI) thread except ComputeSliceCut, GetSliceCut
// and FillCut, which may run on a worker thread (one thread per object at a time).  They never
// touch the actor, the mapper, the renderer or a widget on a worker: a worker cuts a private copy
// of the object-space mesh and of the actor's matrix, which PrepareSliceCut, ComputeSliceCut and
// FillCut bring up to date on the GUI thread.  The GUI thread calls PrepareSliceCut before it
// hands the object to a worker; edits after that do not reach the worker until the next one.
// Edits themselves copy nothing (a brush step or a voxel-tool preview changes the mesh on every
// step), and DrawCut and GetSliceContour, which draw at once on the GUI thread, cut the mesh
// itself.
//
// TPolyObjectVTK, TImplantCollisionZoneVTK, TGuideVTK: actor and mesh, placement, display state,
// contact tests on the objects' own box trees, plane and panoramic sections, the boolean and the
// polygon cut, the shell volume's undo ring; the guide part and the safety zone are built from
// their parametric sources (every part mode; the sleeve shape through the mesh boolean), and the
// implant builds its parts with them (the one-argument constructor stays for callers that fill a
// tube themselves); the guide part answers where its support stands and keeps its end point in
// the shell's space; the main window installs the CAD module's display sync, which forwards
// nothing while the module never runs.

#include "TUndoObject.h"

#include <QColor>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>
#include <vtkWeakPointer.h>

#include <QPointF>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QImage;
class TCurveSource;
class TWidget2D;
class vtkImageData;
class vtkActor;
class vtkAlgorithmOutput;
class vtkCellLocator;
class vtkGenericCell;
class vtkOBBTree;
class vtkPolyData;
class vtkPoints;
class vtkPolyDataMapper;
class vtkRenderer;
class vtkTransform;
class vtkMatrix4x4;
class vtkCellPicker;
class vtkDataArray;
class vtkDoubleArray;

// What FillCut needs of a 2D view, taken on the GUI thread so that the filling itself can run on
// a worker: the view's slice plane (world/model coordinates) and the affine map from world points
// to the provider's image pixels (pixel (u, v) has its centre at (u, v)).
struct TCutImageFrame {
  bool valid = false;      // false without an image or in a panoramic view (nothing is filled)
  double planeOrigin[3] = {0, 0, 0};
  double planeNormal[3] = {0, 0, 1};
  double image0[2] = {0, 0};           // image position of the world origin
  double imagePerWorld[3][2] = {};     // image change per world unit along x, y and z

  void WorldToImage(const double world[3], double image[2]) const;
};

class TPolyObjectVTK : public TUndoObject {
  Q_OBJECT

 public:
  ~TPolyObjectVTK() override;  // removes its actor from its renderer

  // Called (on the GUI thread) whenever a cut cache is dropped because the object moved or its
  // mesh changed, so that the main window can schedule a render of its 3D view.  The planner
  // installs it; without one nothing is notified.  Returns the handler it replaces.
  using RenderRequestHandler = std::function<void()>;
  static RenderRequestHandler SetRenderRequestHandler(RenderRequestHandler handler);

  vtkActor* GetActor() const;
  vtkPolyDataMapper* GetMapper() const;
  vtkRenderer* GetRenderer() const;  // may be null (objects made without a 3D view)

  // The object-space mesh: the mapper's input, brought up to date.  Never null (an object
  // without a mesh gives an empty one).  GUI thread only.
  virtual vtkPolyData* GetPolyData();
  vtkIdType GetNumberOfCells();
  // The algorithm whose output the mapper shows, brought up to date; null when the mapper shows a
  // finished mesh (SetMesh) rather than a pipeline end.
  virtual class vtkPolyDataAlgorithm* GetPolyDataAlgorithm();

  // ---- placement -------------------------------------------------------------------------------
  // The object-space axis directions mapped through the linear part of the actor's matrix.
  virtual void GetAxis(double primary[3], double secondary[3]);
  // Turns the actor about its position so that its axis points along the given world directions:
  // first the primary onto the target primary (180 degrees about the secondary when they are
  // opposite), then about the new primary until the secondary matches the target secondary as
  // far as it can (its component across the primary).
  virtual void AlignAxis(const double primary[3], const double secondary[3]);
  // The object-space reference directions (defaults (0, 0, 1) and (1, 0, 0)).
  void SetAxis(const double primary[3], const double secondary[3]);
  void GetPosition(double out[3]) const;
  void SetPosition(const double position[3]);
  // Rotates by angle degrees about the world direction (x, y, z) through the world point centre
  // (about the actor's position when centre is null).  The object never jumps: only the rotation
  // is applied, whatever the actor's origin.
  void RotateWXYZ(double angle, double x, double y, double z, const double* centre);
  // Rotates by angle degrees about the world direction through the world point centre (the
  // actor turns, its position swings about centre).  A position at the centre stays put.
  void RotateAboutAxis(double angle, const double axis[3], const double centre[3]);

  // ---- slab clipping (TPolyObjectVTKSlabClipping.cpp) ------------------------------------------
  // On: the mapper keeps the part with far.n <= x.n <= near.n (world points, normal of any
  // length); off: the mesh shows whole.  Other clipping planes of the mapper stay as they are.
  void SetSlabClipping(bool on, const double normal[3], const double nearPoint[3], const double farPoint[3]);
  bool HasSlabClipping() const;

  // ---- appearance ------------------------------------------------------------------------------
  virtual void SetColor(double r, double g, double b);
  void SetColor(const QColor& colour);
  // Each component times 255, truncated; alpha 255.
  QColor GetColor() const;
  void GetColor(double& r, double& g, double& b) const;
  int IsVisible() const;
  // Sets the actor's visibility and, while the CAD module exists and has installed its display
  // sync, passes the new state on with the sender, so that the module can ignore a change that
  // it made itself.
  void SetVisible(int visible, QObject* sender = nullptr);
  // The opacity times 100, truncated: SetOpacityPercent(29) reads back as 28 (0.29 * 100 lies
  // just below 29).  Callers rely on this value for their section alpha.
  int GetOpacityPercent() const;
  // Sets the opacity to percent / 100 (VTK clamps it to 0..1) and passes the opacity on like
  // SetVisible.
  void SetOpacityPercent(int percent, QObject* sender = nullptr);
  // What the CAD module installs to follow the planner objects' visibility and opacity.  Called
  // on the GUI thread only while ViewServices().IsCadModuleCreated(); empty members are skipped.
  // Returns the sync it replaces.
  struct DisplaySync {
    std::function<void(TPolyObjectVTK* object, int visible, QObject* sender)> visibility;
    std::function<void(TPolyObjectVTK* object, double opacity, QObject* sender)> opacity;
  };
  static DisplaySync SetDisplaySync(DisplaySync sync);
  void SetMaterial(double ambient, double diffuse, double specular, double specularPower);
  // Material and colour for the owning item's display state (its selected flag and its second
  // display flag): plain (0, 0, 1, 1) when neither is set; with a flag set (0.3, 0.3, 1, 1), or
  // in layout 31 (0, 0, 1, 1) with the colour turned to (255, 192, 1), written back into colour.
  void ApplyStateColor(QColor& colour, int stateA, int stateB);
  // Per-vertex colours (the point array "Colors") on or off.  Off restores the plain material
  // unless keepMaterial is set or scalars were not shown.
  void ShowVertexColors(int on, int keepMaterial);

  // ---- search structures -----------------------------------------------------------------------
  // Built on first use on the object-space mesh (automatic level, tolerance 0); dropped when the
  // mesh changes.
  vtkOBBTree* GetOBBTree();
  void ReleaseOBBTree();
  // 1 when the mesh is a closed surface (no boundary and no non-manifold edges), else 0.
  // Computed once per mesh and kept until the mesh changes.
  int IsClosed();
  // 1 when the two meshes, each in its current placement, touch or cross (faces lying on each
  // other within rounding touch); 0 otherwise and for invalid input (reported through
  // CatchException).  A mesh wholly inside the other without crossing its surface does not
  // touch.  A vtkCollisionDetectionFilter2 in first-contact mode walks the two objects' own OBB
  // trees (GetOBBTree; they stay built for the next test) with both actors' matrices, and stops
  // at the first touching cells.  Each cell is tested as the triangles it covers (polygons and
  // quads triangulated, strips as their triangles).
  int Collides(TPolyObjectVTK* other);
  // True when a feature-edge pass finds no boundary edge (edges shared by more than two faces
  // do not count, unlike IsClosed).  Computed afresh on every call.  A mesh without polygons is
  // not closed.
  bool IsSurfaceClosed();

  // ---- model transforms and picking -----------------------------------------------------------
  // Builds, once, modelToWorld as a copy of the actor's current matrix and worldToModel as its
  // inverse.  They are not refreshed when the actor moves later (the shell volume's object stays
  // put while its shell is edited).  False, and nothing built, while the matrix is not
  // invertible; a later call tries again.
  bool BuildModelTransforms();
  vtkTransform* GetWorldToModel() const;  // null before the build
  vtkTransform* GetModelToWorld() const;
  // The cell locator (cached cell bounds, at most four levels) on the object-space mesh that the
  // 3D view's cell picker uses for this object: built and handed to the picker of the main
  // window's render window on the first call, rebuilt on the current mesh on later calls.  The
  // destructor takes it back out of that picker.
  void BuildPickLocator();
  vtkCellLocator* GetPickLocator() const;

  // ---- segment search for worker threads -------------------------------------------------------
  // One cell locator per worker thread (indices 0 .. threadCount - 1) on a copy of the placed
  // mesh (its polygons and strips, in world/model coordinates), taken now: later moves or mesh
  // edits do not reach the locators until they are built again.  GUI thread, while no worker
  // intersects.  False (and no locators) for threadCount outside 1 .. kMaxSculptThreads or a
  // mesh without polygons.
  static constexpr int kMaxSculptThreads = 1024;
  bool BuildSculptLocators(int threadCount);
  // Frees the locators.  GUI thread, while no worker intersects.
  void ReleaseSculptLocators();
  int GetSculptLocatorCount() const { return static_cast<int>(sculptLocators.size()); }
  // Intersects the segment from a to b (world/model coordinates) with the placed mesh through
  // the locator of the thread index (tolerance 0.001).  Nonzero on a hit, *t the hit nearest to
  // a as a parameter along the segment (0 at a, 1 at b); 0 and *t 0 without a hit (also for a
  // segment of zero length or with non-finite points).  Without a locator for the index it
  // reports "Locators not nitialised" through CatchException, once until the locators are built
  // or released again (a cut asks for every ray), from a worker thread on the object's thread.
  // Safe from several threads at once as long as each passes its own index.
  int IntersectSegment(const double a[3], const double b[3], double* t, int thread) const;

  // ---- mesh editing ----------------------------------------------------------------------------
  // The edits of the mesh itself (boolean subtraction, loop cut, sculpt removal, base extrusion)
  // are in the scan edits below.

  // ---- shell volume and its undo ring -----------------------------------------------------------
  // The distance volume of a guide or tray shell (doubles, object space) carried by this object;
  // null for every other object.  Setting one keeps a copy of its values as generated.
  void SetShellVolume(vtkImageData* volume);
  vtkImageData* GetShellVolume() const { return shellVolume; }
  const std::vector<double>& GetGeneratedDistances() const { return generatedDistances; }
  // Advances the ring and keeps the mesh's shape, the actor's opacity and the shell volume's
  // values (nothing of the volume without one) in the new slot; returns the slot.
  int SaveUndoState(int objectCreated) override;
  // Gives back the slot's shape and opacity, then copies its values back into the shell volume
  // and calls the shell restore handler.  1 when restored; 0 (nothing
  // touched) for a slot out of range or never saved, or when the object has a shell volume and
  // the slot holds none or one of other dimensions.
  int RestoreUndoState(int index) override;
  // Called after a restore so that the main window rebuilds the shell surface and renders.
  using ShellRestoreHandler = std::function<void(TPolyObjectVTK*)>;
  static ShellRestoreHandler SetShellRestoreHandler(ShellRestoreHandler handler);

  // ---- the mesh's shape for undo ------------------------------------------------------------------
  // A copy of the mesh (points, cells and their data) as it is now, never changed afterwards.
  // While the mesh is unchanged the previous copy is handed out again, so steps that only move or
  // colour the object cost no copy.  Null for a mesh a pipeline makes (it follows its sources).
  vtkSmartPointer<vtkPolyData> KeepShape();
  // Shows a copy of a kept shape; nothing when the mesh still is that shape or shape is null.
  void ShowShape(vtkPolyData* shape);

  // ---- sections with the 2D views ----------------------------------------------------------------
  // The section of the placed mesh with a view, in world/model coordinates, kept in a cache of
  // seven entries (valid until the entry is overwritten or the cache dropped; draw it at once).
  // Plane view: origin and normal of the view plane, curve null.  thickness -1 (no slab) cuts
  // the outline as lines; a slab thickness > 0 gives the polygons between the two slab faces.
  // Panoramic view: origin and normal null, curve the view's sampled curve; a slab gives the
  // whole placed mesh, no slab the cut with the curved surface.  Null when empty, for a curve
  // of fewer than three samples, or on failure.  GUI thread.
  vtkPolyData* GetSliceContour(const double* origin, const double* normal, double thickness,
                               const TCurveSource* curve);
  static constexpr int kContourCacheSize = 7;
  // The entry that matches the keys, or -1.  first null and signature not 0: the panoramic entry.
  int FindContourCacheEntry(const double* first, const double* second, double halfThickness,
                            double signature) const;
  // Stores a copy of the section (null: an empty cut) with its keys; returns the slot.  At most
  // one panoramic entry is kept and plane entries never evict it.
  int StoreContourCacheEntry(vtkPolyData* section, const double* first, const double* second,
                             double halfThickness, double signature);
  // Sum of |x| + 2|y| + 10|z| over the curve's samples.
  static double CurveSignature(const TCurveSource& curve);

  // The section with the widget's view (GetSliceContour with the view's plane or panoramic
  // curve and its slab thickness); null without an image.
  vtkPolyData* GetViewSection(TWidget2D* widget);
  // Draws the section in colour; colour's alpha becomes the opacity percent (255 with opaque).
  // 1 when there was a section.
  int DrawSection(TWidget2D* widget, QColor& colour, int width, int opaque);
  // Rasterises the section's polygon outlines into the slice mask (widget pixels inside the
  // presenter's target rectangle).  1 when there was a section.
  int BuildSliceMask(TWidget2D* widget, int value);
  // Stamps the marked pixels opaquely in colour into the widget's overlay image.  Returns 1.
  int ApplySliceMask(TWidget2D* widget, const QColor& colour);
  // One line of the mask between two widget positions (16.16 fixed-point steps).
  void MaskLine(const double a[2], const double b[2], int value);
  void ReleaseCPRSegments();
  void ReleaseSliceMask();
  // The panoramic image points of the section (see TWidget2D::DrawSegments).
  const std::vector<QPointF>& GetCPRSegments() const { return cprSegments; }
  int GetCPRSegmentCount() const { return static_cast<int>(cprSegments.size()); }
  bool AreCPRSegmentsPolylines() const { return cprSegmentsArePolylines; }
  int GetSliceMaskColumns() const { return static_cast<int>(sliceMask.size()); }
  int GetSliceMaskRows() const { return sliceMaskRows; }
  // The mask entry at widget pixel (x, y); 0 outside the mask.
  int GetSliceMaskValue(int x, int y) const;

  // ==== scan edits, sculpt labels, guide region, guide and tray shells ============================
  // The shell volume's voxel geometry: cell size per axis = extent / dimension, voxel (i, j, k)
  // centred at the minimum bound + (index + 0.5) x cell size, linear index i + nx j + nx ny k.
  // After generation its values are distances from the scan folded about the middle m of the
  // inner and outer offsets: a value at most outerOffset is material, a larger one empty space.

  // ---- mesh edits of a scan (TPolyObjectVTKEditing.cpp)
  // This mesh minus the tool's, each in its placement (mesh boolean operation 2, A minus B,
  // RunCarveBoolean): the result, cleaned and with point and cell normals, becomes this object's
  // mesh in its own object space (the actor keeps its matrix).  Logs "BinaryOperation START" and
  // "BinaryOperation END".  Both meshes must be closed and free of self-intersections.  Every
  // failure (also a null tool or a non-invertible placement) leaves the mesh as it was, logs the
  // reason and reports "Some guide extrusions were not created." through CatchException; false:
  // the caller then records no undo step for the cut.
  bool BinaryOperation(TPolyObjectVTK* tool);
  // Cuts away the part of the mesh inside the prism that the loop (three or more points in this
  // object's coordinates) sweeps along its own normal.  Untextured: cells on the loop are split,
  // so the cut follows the loop exactly (within the cells at its corners the interpolated
  // distance rounds it a little).  Textured (the actor has a texture): only whole cells wholly
  // outside the loop remain, so texture coordinates survive.  False, mesh untouched, for fewer
  // than three points, a loop without area or with non-finite points, or a mesh without
  // polygons.  The result may be empty.
  bool CutByLoop(vtkPoints* loop);
  // Removes the cells whose points are all painted for removal (sculpt label 255; the points
  // stay, so the labels keep fitting); returns how many cells went.  0, mesh untouched, without
  // labels that fit the mesh.
  int FinishSculpting();
  // Closes an open scan onto the base plane (both in world coordinates): every rim edge gets a
  // side-wall quad down to its projection on the plane, and the open base is filled.  Adds the
  // solid as the planning object "model_object" (white, placed like this object) through
  // ViewServices().AddPolyDataObject and reports "Surface not closed!" when the object of that
  // name is not closed.  The new object's mesh; null (nothing added) for an empty mesh, a zero or
  // non-finite direction, or when the services could not add it.
  TPolyObjectVTK* ExtrudeToBasePlane(const double direction[3], const double basePoint[3]);
  // The normalised sum of the mesh's cell normals; a zero sum (or no cell normals) shows
  // "Normalize: zero vector!" and gives (0, 0, 0).
  static void AverageCellNormal(double out[3], vtkPolyData* mesh);

  // ---- sculpt labels, cut locators, size, material (TPolyObjectVTKSculptLabels.cpp,
  // TPolyObjectVTKSculptLocators.cpp)
  // Label types: 1 selected (255, 192, 1), 2 second selection (254, 0, 0), other none (0, 0, 0).
  // The labels are the point array "Colors" (one tuple per mesh point; only the first component
  // is read back).  Labels made for another point count are replaced by fresh, empty ones on the
  // next marking or reset.
  // Labels every point closer than the radius to the centre (object space) with the type's
  // colour, shows the labels as vertex colours and turns the object gray (160, 160, 164).
  void MarkSculptSphere(const double centre[3], double radius, int type);
  // Every label (0, 0, 0); the colour is kept.
  void ResetSculptLabels();
  // Unlabelled points become type 1, every other point unlabelled; nothing without labels that
  // fit the mesh.
  void InvertSculptLabels();
  // Points of type 1 (first component 255) or 2 (254); 0 for other types or without labels.
  int CountSculptLabels(int type) const;
  vtkDataArray* GetSculptLabels() const;  // null before the first marking or reset
  // One cell locator per VTK default thread on the placed mesh, built once (BuildSculptLocators
  // with that count; nothing when locators exist).  GUI thread, before the workers start.
  void BuildCutLocators();
  // IntersectSegment through the locator of the thread index.
  int IntersectWithLocator(const double p1[3], const double p2[3], double* t, int index) const;
  // The mesh's bounding-box extents (0 for an empty mesh).
  void GetSize(double extents[3]);
  void GetMaterial(double& ambient, double& diffuse, double& specular, double& specularPower) const;

  // ---- the guide region cut from selected points (TPolyObjectVTKRegionCut.cpp)
  // Lays a geodesic loop through the mesh points (click order), keeps the enclosed part grown by
  // the margin band as the guide footprint and adds the hidden planning objects "border" and
  // "insertion_border".  Lengths in model units.  False, nothing changed, when no loop or border
  // could be made (also for a point id off the mesh, or a loop shorter than max(21, points)).
  // flipNormals flips the normals computed for the mesh (the border walls rise along them).
  bool CutSelectedRegion(const std::vector<vtkIdType>& selectedPointIds, double borderSize,
                         double borderOffset, bool flipNormals);
  vtkPolyData* GetGuideFootprint() const;
  void SetNarrowMargin(int on);
  int GetNarrowMargin() const;

  // ---- guide and tray shell generation (TPolyObjectVTKShellGeneration.cpp,
  // TPolyObjectVTKBorderShape.cpp)
  // Lengths in model units.  False (message shown, nothing changed) when the volume cannot be
  // made.
  bool GenerateOffsetSurface(double offset, double occlusion, double perimeter);
  // Where the border-shape flood fill starts; an index of (-1, -1, -1) is "not set" and is
  // replaced by the computed seed.
  struct TBorderSeed {
    double position[3] = {0, 0, 0};
    int index[3] = {-1, -1, -1};
  };
  // False, volume unchanged and a message shown, when no seed exists.
  bool ApplyBorderShape(TPolyObjectVTK* border, int keepNormals, TBorderSeed& seed);
  void ReimposeModelClearance();

  // ---- sleeve supports and openings (TPolyObjectVTKSleeves.cpp)
  void AddSleeveSupport(const double P[3], double d[3], double length, double radius, int isPin);
  void CutCylinder(const double P[3], double d[3], double radius);

  // ---- a tray handle fused into the shell (TPolyObjectVTKShellTools.cpp)
  void MergeHandleIntoShell(TPolyObjectVTK* handle, int invert);

  // ---- shell surface rebuild and undercut colouring
  // (TPolyObjectVTKShellSurface.cpp)
  void RebuildShellSurface(TPolyObjectVTK* shell);
  void UpdateShellDisplay(TPolyObjectVTK* shell);
  vtkDoubleArray* GetOffsetValues() const;

  // The shell's state, shared by the shell operations above (public: the main window and the 3D
  // view's tools read and set it).
  double innerOffset = 0;
  double outerOffset = 0;
  double capDistance = 0;
  bool normalsFlipped = false;
  // Applied to the iso-surface in the undercut layout; null there means identity.
  vtkSmartPointer<vtkTransform> undercutTransform;
  // Per-voxel offsets sampled by the undercut colouring (same geometry as the shell volume).
  vtkSmartPointer<vtkImageData> offsetImage;
  // Set by the 3D view while a cylinder or slot step is being recorded.
  int volumeToolStep = 0;

  // ---- 2D sections -----------------------------------------------------------------------------
  void InvalidateCutCache();  // drops cached 2D cuts (the object moved or changed)
  void ResetCutCache();       // same, the name the tube owners use
  void DropSliceCache();      // same, without asking for a render
  // After a move or turn: the cached cuts belong to the actor's matrix, so they are dropped only
  // when the matrix really changed (re-placing a part where it already stands keeps them).
  void PlacementChanged();
  // GUI thread: brings the worker copy of the mesh and of the actor's matrix up to date (copies
  // the mesh only when it changed since the last copy; drops the cut cache when the mesh or the
  // placement changed).  Call it before handing the object to a worker.
  void PrepareSliceCut();
  // Cuts the placed mesh with the world plane (origin, normal) into polylines in world
  // coordinates; a plane equal to a cached one (same normal, origin on the same plane) reuses its
  // cut.  Up to seven planes are cached per object.  May run on a worker thread.
  void ComputeSliceCut(const double origin[3], const double normal[3]);
  // The world-coordinate polylines of the last ComputeSliceCut; null when that cut was empty or
  // before the first.  Valid until the next ComputeSliceCut or cache drop on this object.
  vtkPolyData* GetSliceCut() const;
  // Draws the cut with the widget's slice plane (computed when not cached) as outlines, in the
  // widget's overlay pass.  GUI thread.  Draws nothing in a panoramic view or without an image.
  void DrawCut(TWidget2D* widget, const QColor& colour, int penWidth);
  // The frame FillCut needs of a widget (GUI thread; invalid without an image or in a panoramic
  // view).
  static TCutImageFrame GetCutImageFrame(TWidget2D* widget);
  // Fills the closed loops of the cut with the widget's slice plane (computed when not cached)
  // into the ARGB32 overlay image (image pixels, the widget's GetOverlayImage), even-odd, so a
  // hollow part shows as a ring.  With its own QPainter; thread-safe (painting into one overlay
  // from several threads is serialised).  The widget overload reads the widget's frame (const
  // calls of an up-to-date provider); the frame overload touches no widget at all.
  void FillCut(TWidget2D* widget, QImage* overlay, const QColor& colour);
  void FillCut(const TCutImageFrame& frame, QImage* overlay, const QColor& colour);
  // Whether the widget shows more than one plane: the panorama (the curved surface) or a slab.
  // The plane cutter cannot say what such a view shows; the view sections (DrawSection) can.
  static bool NeedsViewSection(const TWidget2D* widget);
  // The mesh as the widget shows it, as outlines: its view section (curve cut, slab polygons)
  // in a panoramic or slab view, else the plane cut (DrawCut).  GUI thread.
  void DrawViewCut(TWidget2D* widget, const QColor& colour, int penWidth);

 protected:
  explicit TPolyObjectVTK(vtkRenderer* renderer);  // adds the actor when renderer is not null

  // The mapper shows this mesh (not copied; the object keeps a reference).  Null shows an empty
  // mesh.  Drops the OBB tree, the closed state and the cut cache.
  void SetMesh(vtkPolyData* mesh);
  // The mapper shows the output of this pipeline end; same effects as SetMesh.
  void SetMeshConnection(vtkAlgorithmOutput* output);
  // Tell the base that the mesh changed in place (same pipeline, new content).
  void MeshChanged();
  // Adds the actor to the renderer (when there is one and it lacks it) / removes it.
  void AttachActor();
  void DetachActor();

 private:
  struct ContourEntry {
    bool used = false;  // false until stored and after every drop: never matches
    double first[3] = {-1, -1, -1};
    double second[3] = {-1, -1, -1};
    double halfThickness = -1;
    double signature = -1;
    vtkSmartPointer<vtkPolyData> section;  // null for an empty cut
  };
  struct CutEntry {
    double origin[3];
    double normal[3];
    vtkSmartPointer<vtkPolyData> cut;  // null when the plane misses the mesh
  };
  // What a worker cuts: an object-space copy of the mesh and the actor's matrix.
  struct CutSource {
    vtkSmartPointer<vtkPolyData> mesh;
    std::array<double, 16> matrix;
  };

  // The search state of one worker thread.
  struct SculptLocator {
    vtkSmartPointer<vtkCellLocator> locator;
    vtkSmartPointer<vtkGenericCell> cell;
  };

  bool OnOwnerThread() const;
  void ReportMissingLocators() const;
  void DropDerivedState();  // OBB tree, closed state, cut cache
  // GUI thread: notices a changed mesh or placement (drops the caches), copies nothing.
  void SyncCutState();
  // GUI thread: SyncCutState, then makes the worker copy current (a deep copy only when the mesh
  // changed since the last one).
  void RefreshCutSource();
  // GUI thread, after SyncCutState: the worker copy when it is current, else the mesh itself
  // with the current matrix (cut at once, never handed to a worker).
  std::shared_ptr<const CutSource> CurrentCutSource();
  void ClearCutCache(bool requestRender);
  // The cut with that plane, from the cache or computed (and cached).  Null when empty.
  vtkSmartPointer<vtkPolyData> FindOrComputeCut(const double origin[3], const double normal[3]);
  // Rotates the actor by the angle about the world direction through the world point.
  void RotateAboutWorldPoint(double angle, const double axis[3], const double centre[3]);
  void ClearContourCache();  // under cutMutex
  vtkSmartPointer<vtkPolyData> ComputePlaneContour(const CutSource& source, const double origin[3],
                                                   const double normal[3], double halfThickness);
  vtkSmartPointer<vtkPolyData> ComputeCurveContour(const CutSource& source, const TCurveSource& curve,
                                                   double halfThickness);
  void ProjectSectionToPanorama(vtkPolyData* section, TWidget2D* widget);

  vtkSmartPointer<vtkActor> actor;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkWeakPointer<vtkRenderer> renderer;
  vtkSmartPointer<vtkPolyData> emptyMesh;
  vtkSmartPointer<vtkOBBTree> obbTree;
  double axisPrimary[3] = {0, 0, 1};
  double axisSecondary[3] = {1, 0, 0};
  int closedState = -1;
  vtkSmartPointer<vtkTransform> worldToModel;
  vtkSmartPointer<vtkTransform> modelToWorld;
  vtkSmartPointer<vtkCellLocator> pickLocator;
  vtkWeakPointer<vtkCellPicker> pickLocatorPicker;  // the picker that holds pickLocator

  // The mesh the derived state (OBB tree, closed state, cut caches) was made for.
  vtkPolyData* stateMesh = nullptr;
  vtkMTimeType stateMeshTime = 0;

  // The worker copy is older than the mesh (GUI thread only).
  bool workerCopyStale = true;

  mutable std::mutex cutMutex;  // guards everything below
  std::shared_ptr<const CutSource> cutSource;
  // The actor's matrix the cached cuts were made with, and whether cutSource holds the mesh and
  // that matrix (a worker caches its cuts only then).
  std::array<double, 16> cutMatrix{};
  bool cutSourceCurrent = false;
  std::vector<CutEntry> cutCache;  // at most kCutCacheSize, oldest first
  vtkSmartPointer<vtkPolyData> lastCut;
  static constexpr size_t kCutCacheSize = 7;

  std::array<ContourEntry, kContourCacheSize> contourCache;
  int contourNext = 0;
  bool emptyCutReported = false;  // "cutterFilter input empty" shown for this mesh

  std::vector<QPointF> cprSegments;
  bool cprSegmentsArePolylines = false;
  // The section and panoramic provider the segments were projected from, and the section's
  // modification time then: a new cut or another view projects again.
  const vtkPolyData* cprSection = nullptr;
  vtkMTimeType cprSectionTime = 0;
  const void* cprProvider = nullptr;
  std::vector<std::vector<std::uint8_t>> sliceMask;  // columns of sliceMaskRows entries
  int sliceMaskRows = 0;

  vtkSmartPointer<vtkImageData> shellVolume;
  std::vector<double> generatedDistances;
  struct UndoVolume {
    std::array<int, 3> dimensions{{0, 0, 0}};
    std::vector<double> values;
    bool saved = false;
  };
  std::array<UndoVolume, kUndoRingSize> undoVolumes;
  // The mesh's shape and the actor's opacity per ring slot (a shape is null for a pipeline mesh).
  struct UndoLook {
    vtkSmartPointer<vtkPolyData> shape;
    double opacity = 1.0;
    bool saved = false;
  };
  std::array<UndoLook, kUndoRingSize> undoLooks;
  // The last kept shape, the mesh it was copied from and that mesh's modification time then.
  vtkSmartPointer<vtkPolyData> keptShape;
  const vtkPolyData* keptShapeOf = nullptr;
  vtkMTimeType keptShapeTime = 0;

  // Built and released on the GUI thread only; read by the workers in between.
  vtkSmartPointer<vtkPolyData> sculptMesh;  // the placed copy the locators search
  std::vector<SculptLocator> sculptLocators;
  mutable std::atomic<bool> locatorsReported{false};
  // Per-point sculpt labels ("Colors", three components); null before the first marking.
  vtkSmartPointer<class vtkUnsignedCharArray> sculptLabels;
  // The guide footprint of the last region cut (null before the first).
  vtkSmartPointer<vtkPolyData> guideFootprint;
  // Set: the footprint's margin band is 1 mm instead of 10 mm.
  int narrowMargin = 0;
  // The last generation's distance-field filter and shell smoothing, kept until the next one.
  vtkSmartPointer<class xImplicitModeller> implicitModeller;
  vtkSmartPointer<class vtkImageGaussianSmooth> shellSmoothing;
  // The shell surface's filters (TPolyObjectVTKShellSurface.cpp), replaced on every rebuild.
  vtkSmartPointer<class vtkMarchingCubes> surfaceContour;
  vtkSmartPointer<class vtkTransformPolyDataFilter> surfacePlacement;
  vtkSmartPointer<class vtkPolyDataNormals> surfaceNormals;
  vtkSmartPointer<class vtkImageInterpolator> offsetInterpolator;
  vtkSmartPointer<vtkDoubleArray> offsetValues;
  // The offsets sampled when the shell has no offset image of its own (its generated distances).
  vtkSmartPointer<vtkImageData> distanceOffsetImage;
  // Undercut colouring of the iso-surface (on or off by the main window's option).
  void ColourByOffset(TPolyObjectVTK* shell, vtkPolyData* isoSurface);
  void RemoveOffsetColouring();
  vtkImageData* OffsetImageOf(TPolyObjectVTK* shell);
};

