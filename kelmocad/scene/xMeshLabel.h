#pragma once
// xMeshLabel: the triangle-mesh scene object of the CAD document (scans, antagonists, crowns,
// abutments, guides...).  The mesh lies in local coordinates; Transform (local to world) and its
// inverse place it, Origin is its pivot in local coordinates.  The label keeps a point locator,
// a cell locator and the vertex-to-triangle topology over the mesh and rebuilds them, with the
// normals, whenever the mesh is marked modified, then tells the mesh-label listeners of the input
// mode (only while it is in the document).  The cell locator, the costliest of them, is built on
// first use (GetCellLocator, safe from several threads), over the mesh as it was marked: any
// change the label makes to its points without a rebuild (the world mapping pair, a new local
// frame, an edit, disabled mesh reactions) builds a due locator first.  During an interactive
// edit only the normals (and, with contacts, the cell locator and topology) follow each change.
//
// One byte per point of protection (ProtectionMask, empty = nothing protected) marks points the
// editing tools must leave alone; a restore point (RestoreMesh, RestoreProtection) lets
// reconstructions take back their own changes.
//
// @warning GUI thread only (the rebuild runs its own parallel tasks and waits for them).

#include "IxInputModeEvents.h"
#include "xSerialize.h"
#include "xVisualObject.h"

#include <vtkFloatArray.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class vtkCallbackCommand;
class vtkCellLocator2;
class vtkColorTransferFunction;
class vtkDoubleArray;

class vtkIdList;
class vtkMatrix4x4;
class vtkPoints;
class vtkPolyData;
class vtkStaticPointLocator2;
class vtkTransform;
class xMeshTopology;
class x2DRepresentation;
class x2DViewWidget;
class IxContactComputation;
class xPolyData;
class xViewProps;

// For each triangle of a label's mesh, the indices (in the caller's point list) of the points
// whose closest surface point lies on it.
using CellSampleMap = std::unordered_map<vtkIdType, std::unordered_set<std::int32_t>>;

class xMeshLabel : public xVisualObject, public IxMeshLabelEvent {
  Q_OBJECT

 public:
  // With `borrow` the label shares the given mesh (keeping a reference to it), otherwise it keeps
  // a copy of its points, triangles and "Colors"; a null mesh gives an empty one.  The render
  // mask: 1 drawn in the 3D views, 2 in the slice views.
  xMeshLabel(QString name, int kind, int id, vtkPolyData* mesh, bool borrow, int renderMask = kRender3D | kRender2D);
  // For a label about to be read from a project.
  xMeshLabel();
  // Removes only its own observer from the mesh: another label borrowing it stays connected.
  ~xMeshLabel() override;
  xMeshLabel(const xMeshLabel&) = delete;
  xMeshLabel& operator=(const xMeshLabel&) = delete;

  // A copy with the source's name, kind, looks, frame and protection under the new id; its own
  // copy of the mesh, or with `borrow` the source's mesh shared.
  xMeshLabel(const xMeshLabel& source, int newId, bool borrow = false);
  bool CanComputeContacts() const override { return true; }
  std::shared_ptr<xVisualObject> Duplicate() const override;

  // The element "MeshLabel": the visual object's keys (with "Mesh"), "Origin",
  // "Colors" (with "NumberOfTuples"), "ProtectionMask", "RestoreMesh" and "RestoreProtection"
  // (whose "Size" is its byte count).  Colours and masks are raw records of the data file; a
  // record whose stored length is not the member's size, or that runs past the data, fails the
  // label and attaches nothing.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Connects the mesh and rebuilds once after reading.
  void AfterRead(xLoadProject* project) override;

  // The label is a source of mesh-label events, not a listener.
  void OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel*) override {}
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel*) override {}

  // --- looks (the base's setters, with the contact colours following) ------------------------
  void SetColor(const std::array<float, 4>& value, bool renderNow = false) override;
  // Also calls the opacity listener.
  void SetOpacity(double value, bool renderNow = false, QObject* sender = nullptr) override;
  // Recolours; switched off without "Colors", the distances are zeroed.
  void SetComputeContacts(bool on, bool renderNow = false) override;
  // The label leaves its views; they add it back in the renderer the flag selects.
  void SetRenderOverlay(bool on) override;
  // The transform tools' handles follow the label's opacity through it (empty: none).
  void SetOpacityListener(std::function<void(double)> listener) { opacityListener = std::move(listener); }

  // --- frame -------------------------------------------------------------------------------
  // Transform := matrix, TransformInv its inverse; tells the listeners when in the document.
  // The slice drawings follow the transform by themselves.
  void SetTransform(const vtkMatrix4x4* matrix) override;
  // Re-expresses the mesh in the frame of `frame` (null: world) without moving it in the world;
  // Origin := origin, or the centre of the mesh when null.  No event.
  void SetLocalFrame(vtkTransform* frame, const double* origin);
  // Moves the local origin to the centre of the mesh, the mesh staying where it is in the world.
  void ResetPivot();
  // The frame of the data the mesh was read from (a scan file, a planner object): data
  // coordinates to the world, Transform x (local from data).  A move of the object carries it
  // along; a new local frame or pivot of the mesh (ResetPivot, SetLocalFrame, a new orientation)
  // leaves it where it is.  It is the Transform itself for meshes made here, for labels whose
  // source frame was never set and for projects saved before it was kept.
  void GetSourceFrame(vtkMatrix4x4* out) const;
  // The data the mesh came from lies in `sourceToWorld`; nothing moves.
  void SetSourceFrame(const vtkMatrix4x4* sourceToWorld);
  // For code that re-expressed the mesh itself: the mesh went from the Transform `previous` to the
  // current one without moving in the world, and the source frame stays where it was.
  void KeepSourceFrameAcross(const vtkMatrix4x4* previous);
  vtkDoubleArray* GetOriginArray() const;
  void GetOrigin(double out[3]) const;
  // Marks the array modified (observers follow).
  void SetOrigin(const double value[3]);
  // Centre of the mesh's bounding box, or (0, 0, 0) without points or triangles.
  void UpdateOrigin();
  // The ring radius and handle scale of the transform manipulator: from a, half the longest
  // placed bounding-box edge (at least 1.5), scale max(5.1007 - 33.1444 ln a / a^2, 0.5) and
  // radius max(a + 5.0269 - 69.5411 ln a / a^2.6, a).
  void GetHandleRadiusAndScale(double& radius, double& scale) const;

  // --- rebuild -----------------------------------------------------------------------------
  // The observer's reaction: locators, topology and normals, then the event.
  void OnMeshModified();
  void SetInteractiveEditing(bool on);
  bool GetInteractiveEditing() const { return interactiveEditing; }
  void SetBrushEditing(bool on);
  bool GetBuildCellLocator() const { return buildCellLocator; }
  void SetBuildCellLocator(bool on);
  // On: the cell locator is rebuilt and built at once, so that the closest-point queries of a
  // long job use it; the caller restores the previous value afterwards.
  void SetCellLocatorEnabled(bool on) { SetBuildCellLocator(on); }
  bool IsCellLocatorEnabled() const { return buildCellLocator; }
  void RebuildCellLocator();
  // Replaces both locators by new, unbuilt ones (before the mesh is replaced under them).
  void ResetLocators();
  // Brings a point locator whose mesh changed since its build up to date before parallel queries.
  void EnsurePointLocator();
  // How many full or partial rebuilds ran (each modification of a non-empty mesh is one).
  int GetRebuildCount() const { return rebuildCount; }
  vtkStaticPointLocator2* GetPointLocator() const;
  // Built here when due (once, whichever thread asks first).
  vtkCellLocator2* GetCellLocator() const;
  // The mesh reactions switched as the base does; switched off, a due cell locator is built
  // first, over the mesh it was due for.
  void SetMeshReactionEnabled(bool on);
  const std::unique_ptr<xMeshTopology>& GetTopology() const { return topology; }
  vtkIdType GetNumberOfCells() const;

  // --- replacing the mesh ------------------------------------------------------------------
  // The mesh becomes a copy of source (points and triangles), mapped with TransformInv when
  // toLocal; new unbuilt locators, the mask emptied, one rebuild.
  void SetMesh(vtkPolyData* source, bool toLocal);
  // As SetMesh (no mapping), also Transform := frame and Origin := origin (centre when null).
  void ReplaceMeshAndFrame(vtkPolyData* source, vtkTransform* frame, const double* originValues);
  // The points mapped in place to the world or back to local coordinates, the transforms kept
  // and nothing rebuilt: callers use them in pairs around work on world points and mark the mesh
  // modified themselves when it changed.
  void MapMeshToWorld();
  void MapMeshToLocal();
  // RestoreMesh := the mesh, RestoreProtection := a non-empty mask (an empty one keeps it).
  void StoreRestorePoint();
  // Puts a stored mesh back with its mask; without a stored mesh the current mesh and mask stay
  // (a mask is only meaningful with the mesh it was made for).  Empties the restore point.
  void RevertToRestorePoint();
  xPolyData* GetRestoreMeshData() const;
  const std::vector<std::uint8_t>& GetRestoreProtection() const { return restoreProtection; }

  // --- protection --------------------------------------------------------------------------
  std::vector<std::uint8_t>& GetProtectionMask() { return protectionMask; }
  const std::vector<std::uint8_t>& GetProtectionMask() const { return protectionMask; }
  // Without keep the mask is cleared first; an empty mask of a mesh with points becomes zeros.
  void InitProtectionMask(bool keep);
  void ProtectBoundary(bool keep);
  // The mesh point nearest to each world point.
  void ProtectPoints(vtkPoints* worldPoints, bool keep);
  // Points within distance of the other mesh's surface (given in world coordinates).
  void ProtectNearMesh(vtkPolyData* other, bool keep, double distance);
  // The protected area of another label, mapped through both frames.
  void ProtectFromLabel(xMeshLabel* other, bool skipBoundary, bool keep);
  void InvertProtectionMask();

  // --- cutting and resampling (xMeshLabelCuts.cpp; the label's mesh is left as it is) -------
  // Cuts the mesh along the world loop, made a closed spline of the kind (0 S-curve, 1
  // cardinal, 3 cubic, other Kochanek), resampled every `spacing` and snapped onto the surface:
  // the part inside goes into `inside`, the rest into `rest` (or is dropped when null);
  // `loopOut` gets the loop used and then the rim of the inside part (local coordinates).  With
  // `refine` the crossed triangles are split to edges of 0.05 first; a non-zero width (NaN too)
  // runs the cut's along-loop pass.  `reference` (world, kinds 1 and 8) is rewritten with its
  // value mapped into the label's frame and back.  Fewer than 3 loop points, a spacing that is
  // not positive or a resampled loop under 3 points write nothing.
  void CutInsideSplineLoop(vtkPoints* loop, double spacing, vtkPoints* loopOut, vtkPolyData* inside, float width,
                           int cutKind, float* reference, int splineKind, bool refine, vtkPolyData* rest);
  // The closed loop (world) resampled in place on its spline every `spacing`, each sample snapped
  // onto the surface (local coordinates unless toWorld); first and last sample coincide.
  void ResampleLoopOnSurface(vtkPoints* points, double spacing, CellSampleMap& map, int splineKind, bool toWorld);
  // Every world point moved onto the surface in place (world or local coordinates).
  void SnapPointsToSurface(vtkPoints* points, CellSampleMap& map, bool toWorld);
  // The cut tools' name for it: the world points onto the surface, `map` gets per cell the
  // indices of the points that landed on it.
  void ProjectPointsOnSurface(vtkPoints* points, CellSampleMap& map, bool toWorld) {
    SnapPointsToSurface(points, map, toWorld);
  }
  // A copy of the mesh in which only the triangles of the map (with their one-rings) are split
  // to edges of at most maxEdge; with keepBoundary the rim stays exact.
  void SubdivideAlongLoop(vtkPolyData* out, const CellSampleMap& map, bool keepBoundary, float maxEdge,
                          bool withNeighbours);
  // A copy of the mesh refined along a path: the cells of the map (and, with withNeighbours, the
  // one-rings of their corners, so that the path's neighbourhood stays conforming) split until no
  // edge there is longer than maxEdge.
  void RefineAlongPath(vtkPolyData* out, const CellSampleMap& map, int keepBoundary, float maxEdge,
                       int withNeighbours) {
    SubdivideAlongLoop(out, map, keepBoundary != 0, maxEdge, withNeighbours != 0);
  }
  // Removes about `ratio` of the triangles in place, keeping every protected point (which end up
  // as the first points, the mask rebuilt to match) when keepProtected; otherwise the mask is
  // emptied.  One rebuild at the end.
  void Simplify(float ratio, bool keepProtected, bool asJob);

  // --- queries (world positions where said) -------------------------------------------------
  // -1 without points.  During an interactive edit a brute-force search answers.
  vtkIdType FindClosestPoint(const double position[3], bool inWorld);
  vtkIdType FindClosestPointF(const float position[3], bool inWorld);
  // Closest surface point in local coordinates; the cell id, -1 without triangles.
  vtkIdType FindClosestSurfacePoint(const double world[3], double closest[3], int slot);
  vtkIdType FindClosestSurfacePointF(const float world[3], float closest[3], int slot);
  vtkIdType GetClosestWorldPoint(const double world[3], double out[3]);
  // The segment along the world direction through the point (or the box centre when null),
  // clipped to the local bounding box grown by margin: entry on the +direction side, exit (the
  // point itself when one was given).  In local coordinates unless toWorld.  False when the line
  // misses the box.
  bool ClipLineToBounds(const double direction[3], const double* point, double margin, double entry[3],
                        double exit[3], bool toWorld) const;
  // Raw access, valid until the mesh changes.
  float* GetPointsPointer() const;
  void GetPointNormal(vtkIdType i, float out[3]) const;
  void GetCellNormal(vtkIdType i, float out[3]) const;
  // The triangles around vertex i (count written to count).
  const std::int32_t* GetPointTriangles(vtkIdType i, int& count) const;
  void GetTriangleCentroid(vtkIdType i, float out[3]) const;
  // Appends the one-ring of the point (ids already in out stay once).
  void GetPointRing(vtkIdType point, std::vector<vtkIdType>& out) const;
  bool IsProtectedNear(const double position[3], bool inWorld);
  // Points and triangles mapped with Transform.
  void GetWorldMesh(vtkPolyData* out) const;
  void GetRestoreMesh(vtkPolyData* out, bool toWorld) const;
  // Half the longest edge of the local bounding box mapped into the world.
  double GetMaxWorldHalfExtent() const;
  void GetWorldHalfExtent(double& radius, double& margin) const;
  // A closed 100-point circle about vertex i, facing along its world normal; nothing for i < 0.
  void MakeCursorCircle(vtkIdType vertex, double radius, vtkPolyData* out) const;
  vtkIdType GetNearestIncidentTriangle(vtkIdType vertex) const;

  // --- display ------------------------------------------------------------------------------
  // The actor shows the mesh under Transform in the CAD 3D views: the uniform colour, the
  // per-point "Colors", or with contacts the signed distances of the active point scalars
  // through the contact colour map.  Representation 0 smooth, 1 faceted, 2 with edges.
  // Slice views get a drawing when bit 2 of the render mask is set, 3D views the actor when bit 1
  // is, in the overlay renderer with RenderOverlay.
  void OnViewEvent(xViewWidget* view, int code) override;
  void LeaveViews() override;
  // The drawing in a slice view, null while the view has none.
  x2DRepresentation* Get2DRepresentation(const xViewWidget* view) const;
  // The base's actor update, then the slice drawings and the scalar colouring.
  void UpdateActor() override;
  void UpdateScalarColouring();
  // Red below -threshold, through yellow, green and cyan to blue at 0, the label's colour from
  // 0.15 on (reduced: red up to -0.15, then the label's colour).
  void BuildContactColourMap();
  vtkColorTransferFunction* GetContactColourMap() const;
  // The contact settings the colouring follows (without: the document's contact computation, or
  // threshold 1 and the full ramp outside the runtime).
  void SetContactSettings(const IxContactComputation* settings) { contactSettings = settings; }

  // --- reshape drag state (filled and emptied by the reshape operations) ---------------------
  std::vector<vtkIdType>& GetSelectedPointIds() { return selectedPointIds; }
  // One weight per point of a running global reshape drag, null between drags.
  vtkFloatArray* GetPointWeights() const { return pointWeights; }
  void SetPointWeights(vtkFloatArray* weights);
  // How many corners per triangle the reshape neighbourhood walk visits.
  std::int64_t GetCornerCount() const { return cornerCount; }
  void SetCornerCount(std::int64_t count) { cornerCount = count; }

  static bool IsReshapableKind(int kind);
  static bool IsTransformableKind(int kind);

  // --- loop operations (world coordinates; xMeshLabelLoops.cpp) ------------------------------
  // Each loop point onto the closest surface point within 2 (a point with none stays), with
  // the surface normal there in `normals` (three floats per point; (0, 0, 0) for a point that
  // stayed).
  void SnapLoopToSurface(vtkPoints* loop, vtkFloatArray* normals);
  // A wall along the loop reaching `width` to either side of the surface (the ribbon's
  // half-width): the loop snapped onto the surface, a ribbon across the (smoothed) surface normals
  // through it, closed by two triangles from its last pair of points back to its first.
  void BuildStripAlongLoop(vtkPoints* loop, vtkPolyData* out, float width);
  // The marked (protected) part of the mesh, clipped half-way between marked and unmarked points;
  // insideOut keeps the unmarked part instead, toWorld places it, excludeBorder counts the rim
  // points as unmarked.  `out` stays as it was for a label without points or marks.
  void ExtractMarkedRegion(vtkPolyData* out, bool insideOut, bool toWorld, bool excludeBorder);
  // Per point of `points`, the id of the closest label point (-1 for an empty label); with
  // `world` the points are mapped into the label's frame first.
  void FindClosestPointIds(vtkPoints* points, std::vector<vtkIdType>& ids, bool world);
  void FindClosestPointIds(vtkPoints* points, vtkIdList* ids, bool world);
  // The points behind the surface (within radius of it) onto their closest surface point.
  void LiftPointsOntoSurface(vtkPoints* points, double radius);
  // Splits the edge (a, c) wherever the closed loop of point ids runs a, b, c around a single
  // triangle (an "ear": (a, b) and (b, c) on that triangle alone, (a, c) shared by two), at its
  // midpoint.  Works on `target`, which gets a copy of the label's mesh first unless inPlace.
  void SplitLoopEars(const std::vector<vtkIdType>& loop, vtkPolyData* target, bool inPlace) const;
  // Smooths `count` points of the closed loop from `first` on (wrapping past its end), `passes`
  // times: a Gaussian mean over the 2 halfWindow + 1 neighbours (weights exp(-(j - centre)^2 /
  // (2 sigma^2))), then the same mean of what that moved the neighbours by taken back, then onto
  // the surface.  Nothing for a loop of fewer than 2 halfWindow + 1 points.
  void SmoothLoopOnSurface(vtkPoints* loop, vtkIdType first, vtkIdType count, int passes, int halfWindow,
                           double centre, double sigma);
  // Smooths the sequence of world points (moving average over 2 window + 1, cyclic when closed,
  // else with fixed ends) and pulls it back onto the surface, passes times.  Float points only.
  void MapPointsWithTransform(vtkPoints* points, int window, int passes, bool closed);
  // Relaxes `target` in a band around the closed loop of point ids: each pass first straightens
  // loop points that sit on two different rim triangles, then moves every point nearer than
  // `limit` (along the edges) towards its neighbours, the more the nearer it is; the loop points
  // and points at the limit stay.  `target` gets a copy of the label's mesh first unless inPlace.
  void SmoothAlongLoop(const std::vector<vtkIdType>& loop, vtkPolyData* target, float limit, int passes,
                       bool inPlace) const;

 protected:
  QString ProjectElementName() const override { return QStringLiteral("MeshLabel"); }

 private:
  void SetUpMembers();
  // Transform := frame's matrix, TransformInv its inverse (no event).
  void SetFrameMatrices(vtkTransform* frame);
  // Origin := the values, or the centre of the mesh when null (the array not marked modified).
  void SetOriginOrCentre(const double* originValues);
  // The one full rebuild at the end of an interactive or brush edit.
  void RebuildAfterEdit();
  // A new cell locator over the mesh, built on first use (GetCellLocator) unless building is off.
  void DeferCellLocator();
  void ConnectMeshObserver();
  void AttachObserverTo(vtkPolyData* target);
  void CopyMeshFrom(vtkPolyData* source);
  void ReplaceMesh(vtkPolyData* source);
  // The raw record at the element's offset into exactly `size` bytes.
  static bool ReadRawElement(const QDomElement& element, xLoadProject* project, void* destination,
                             std::int64_t size);

  std::vector<vtkIdType> selectedPointIds;
  vtkSmartPointer<vtkFloatArray> pointWeights;
  std::function<void(double)> opacityListener;
  vtkSmartPointer<vtkDoubleArray> origin;
  // Data coordinates to local coordinates (see GetSourceFrame).
  vtkSmartPointer<vtkMatrix4x4> localFromSource;
  vtkSmartPointer<vtkCallbackCommand> meshObserver;
  vtkPolyData* observedMesh = nullptr;
  unsigned long observerTag = 0;
  vtkSmartPointer<vtkColorTransferFunction> contactColourMap;
  std::unique_ptr<xViewProps> viewProps;
  const IxContactComputation* contactSettings = nullptr;
  bool interactiveEditing = false;
  bool brushEditing = false;
  bool normalsValid = false;
  bool buildCellLocator = true;
  std::int64_t cornerCount = 3;
  int rebuildCount = 0;
  vtkSmartPointer<vtkStaticPointLocator2> pointLocator;
  std::unique_ptr<xMeshTopology> topology;
  vtkSmartPointer<vtkCellLocator2> cellLocator;
  // Whether cellLocator still has to be built; the mutex serialises that build and the swaps.
  mutable std::atomic<bool> cellLocatorDue{false};
  mutable std::mutex cellLocatorMutex;
  std::vector<std::uint8_t> protectionMask;
  vtkSmartPointer<xPolyData> restoreMesh;
  std::vector<std::uint8_t> restoreProtection;
};
