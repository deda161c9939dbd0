#pragma once
// xTeethChainWidget: the tool that edits the two chains of library teeth of a reconstruction's
// "TeethChain" (tool id 7, "Chain Mode").  Each chain is drawn as a tube along a Kochanek spline
// through the tooth centres with one spherical handle beside every tooth; a plain click on a
// handle locks or unlocks its tooth (red locked, green unlocked, the hovered handle in the tube's
// colour).  Opening the tool closes every chain up: each tooth after the first is moved along
// Bullet's GJK/EPA contact vector until it touches its predecessor; that compaction is one
// "Teeth Chain Transform" group of its own, so undo takes it back.  A Shift or Ctrl drag on an
// unlocked tooth of a chain with a lock moves it while the teeth up to the nearest locks re-lay
// behind it (Ctrl keeps its orientation); each drag is one "Teeth Chain Transform" group, its
// release commits new references and, with "Keep opposing arch in occlusion", first moves the
// opposing chain one step clear of this one.  An Alt drag on an unlocked tooth opens the rotation
// handle on it (or closes it there); turning a ring of the handle turns the tooth in place while
// its chain re-lays up to the nearest locks, and every release commits for that tooth.
//
// Per chain the tool keeps the tooth centres (current), the reference centres and transforms
// (the baseline of every reshaping, renewed by CommitChains), the handle anchors (handle
// positions in the tooth frames) and one contact shape per tooth; the contact world holds the
// teeth's GImpact objects with the chain index as user index.  Ids that resolve to no mesh label
// are skipped, so every per-tooth array holds the existing teeth only.
//
// @warning GUI thread only.

#include "xTeethChainParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class btVector3;
class vtkActor;
class vtkGlyph3D;
class vtkParametricFunctionSource;
class vtkPoints;
class vtkPolyData;
class vtkPropCollection;
class vtkSphereSource;
class vtkTransform;
class vtkTubeFilter;
class vtkUnsignedCharArray;
class xContactShape;
class xMeshCollisionWorld;
class xMeshLabel;
class xObject;
class xParametricSpline;
class xTeethChain;
class xTeethChainToothRotateWidget;
class xTeethChainWidgetUndo;

class xTeethChainWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // The compaction of one tooth stops after this many contact steps (each closes a gap or a
  // penetration; a convex pair settles in a handful).
  static constexpr int kMaxCompactionSteps = 200;
  // The occlusion search gives up after this many steps of 0.01 either way (50 units).
  static constexpr int kMaxOcclusionSteps = 5000;

  // params carries "TeethChain" (the factory checks it).
  explicit xTeethChainWidget(xObject* params);
  ~xTeethChainWidget() override;
  xTeethChainWidget(const xTeethChainWidget&) = delete;
  xTeethChainWidget& operator=(const xTeethChainWidget&) = delete;

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), teethChainParams.get()}}; }
  xTeethChainParams* GetParams() const { return teethChainParams.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  // With "KeepOcclusion" on and overlapping footprints the occlusion search first, then new
  // references from the current teeth.  Nothing without an active chain and a picked tooth.
  void CommitChains();
  // One undo group "Teeth Chain Transform": the tool's record, then every tooth's transform.
  void PushTransformUndo();
  // Move the picked tooth of the active chain to target (world) and re-lay the teeth up to the
  // locked tooth a (a after it, resp. before it), from the reference state; openEnd: the teeth
  // on the other side follow the picked tooth rigidly; rotation (a pure turn, may be null): the
  // picked tooth's turn instead of its segment's.  Returns the distance left to the target; 0
  // when nothing was done (no active chain or picked tooth, a outside the chain or on the wrong
  // side).
  double ReshapeTowardNextLock(int a, const double target[3], bool openEnd, vtkTransform* rotation);
  double ReshapeTowardPreviousLock(int a, const double target[3], bool openEnd, vtkTransform* rotation);
  // True when the two chains' teeth, flattened onto the chain frame's xy plane, overlap.
  bool ChainsOverlap() const;
  // Moves the chain that is not active along the chain frame's z axis until the chains just do
  // not touch (a progress job "Teeth In Occlusion" on the contact shapes, then the teeth).
  void BringIntoOcclusion();
  // The rotation handle's increment: the tooth carrying the handle turns in place by it and its
  // chain re-lays up to the nearest locks (nothing without a lock in its chain).
  void RotateTooth(vtkTransform* increment);

  // State, for the panel and the tests.
  int GetToothCount(int chain) const { return int(chains[Index(chain)].teeth.size()); }
  xMeshLabel* GetToothLabel(int chain, int tooth) const;
  bool IsLocked(int chain, int tooth) const;
  std::array<unsigned char, 3> GetHandleColor(int chain, int tooth) const;
  std::array<double, 3> GetHandlePosition(int chain, int tooth) const;
  std::array<double, 3> GetCentre(int chain, int tooth) const;
  std::array<double, 3> GetReferenceCentre(int chain, int tooth) const;
  int GetHoveredHandle() const { return hoveredHandle; }
  // Makes (chain, tooth) the active chain and picked tooth, as hovering it would (for the
  // reshaping calls without a view).
  void SetActiveTooth(int chain, int tooth) {
    activeChain = chain;
    pickedTooth = tooth;
  }
  // GJK/EPA contact queries made so far (each a penetration and, without one, a distance query).
  long GetContactQueryCount() const { return contactQueries; }
  // The seconds spent inside those queries (the part of a drag step no caller can avoid).
  double GetContactQuerySeconds() const { return contactSeconds; }
  int GetActiveChain() const { return activeChain; }
  // The open rotation handle (null when none) and the tooth that carries it.
  xTeethChainToothRotateWidget* GetRotationHandle() const { return rotateHandle.get(); }
  int GetHandleChain() const { return handleChain; }
  int GetHandleTooth() const { return handleTooth; }
  int GetPickedTooth() const { return pickedTooth; }
  vtkActor* GetTubeActor(int chain) const;
  vtkActor* GetGlyphActor(int chain) const;
  // The contact vector of the pair (kept, moved) of one chain (see ContactVector); empty when
  // neither query succeeds or an index is outside the chain.
  std::optional<std::array<double, 3>> GetContactVector(int chain, int kept, int moved);

 private:
  friend class xTeethChainWidgetUndo;

  struct Chain {
    std::vector<xMeshLabel*> teeth;
    vtkNew<vtkPoints> centres;
    vtkNew<vtkPoints> referenceCentres;
    vtkNew<vtkPoints> anchors;
    vtkNew<vtkPolyData> handles;
    vtkNew<vtkUnsignedCharArray> colors;
    std::vector<bool> locks;
    std::vector<vtkSmartPointer<vtkTransform>> referenceTransforms;
    std::vector<std::unique_ptr<xContactShape>> shapes;
    vtkNew<xParametricSpline> spline;
    vtkNew<vtkParametricFunctionSource> source;
    vtkNew<vtkTubeFilter> tube;
    vtkNew<vtkActor> tubeActor;
    vtkNew<vtkSphereSource> sphere;
    vtkNew<vtkGlyph3D> glyph;
    vtkNew<vtkActor> glyphActor;
  };

  static int Index(int chain) { return chain == 1 ? 1 : 0; }
  bool Valid(int chain, int tooth) const;
  void BuildPipeline(Chain& chain);
  void CollectTeeth(int c);
  void CompactChain(int c);
  void PlaceHandles(int c);
  void UpdateVisibility();
  void BindParams();
  void BuildContactWorld();
  // Bullet's GJK/EPA on the convex parts: penetration first (w0 - w1 pushes `moved` out of
  // `kept`), else the distance query (w0 - w1 closes the gap); guess is the initial direction.
  std::optional<btVector3> ContactVector(int c, int kept, int moved, const btVector3& guess);
  // Every contact shape to its tooth's current transform (after undo and redo of a group).
  void SyncContactShapes();
  void ColorHandle(int c, int tooth, bool hovered);
  // With "Move opposing tooth" on: tooth t of the other chain follows tooth t of chain c, keeping
  // the reference offset between them, re-laid from the lock `anchor` (after it when forward).
  // openEnd: the offset turns with the tooth by `turn` (null: the tooth's turn since its
  // reference) and the open end follows rigidly; otherwise no turn.
  void FollowOnOpposingChain(int c, int t, int anchor, bool forward, bool openEnd, vtkTransform* turn);
  // A tooth of each chain touches in the contact world.
  bool ChainsTouch();
  // The opposing chain's contact shapes at their teeth's poses moved by offset.
  void ShiftOpposingShapes(const double offset[3]);
  // The signed number of steps that leaves the chains one step clear (0 when the search found
  // no change of contact within its bound).
  double FindOcclusionOffset(float step);
  void MarkModified();
  void RenderViews() const;
  bool Hover(int x, int y, xViewWidget* view);
  bool Drag(int x, int y, int modifiers, xViewWidget* view);
  // The Alt press on the picked tooth: opens the rotation handle there, or closes it when the
  // tooth already carries it.
  void ToggleRotationHandle();
  void CloseRotationHandle();
  // Runs f with the handle's tooth as the active chain and picked tooth, then puts them back.
  template <class F>
  void WithHandleTooth(F&& f);
  // The reshaping of both directions: dir +1 toward the next lock, -1 toward the previous one.
  double Reshape(int a, const double target[3], bool openEnd, vtkTransform* rotation, int dir);
  // The tooth label and its contact shape get the pose.
  void SetToothPose(int c, int k, vtkTransform* pose);
  // The handle follows its tooth: its anchor through the tooth's transform.
  void PlaceHandle(int c, int k);
  // The reference pose turned about the reference centre and moved to centre.
  vtkSmartPointer<vtkTransform> PoseFromCentre(int c, int k, const double centre[3], vtkTransform* turn) const;

  xTeethChain* teethChain = nullptr;
  std::array<Chain, 2> chains;
  vtkNew<vtkPropCollection> toothActors;
  std::unique_ptr<xMeshCollisionWorld> contactWorld;
  std::unique_ptr<xTeethChainParams> teethChainParams;
  std::unique_ptr<xTeethChainToothRotateWidget> rotateHandle;
  int hoveredHandle = -1;
  int activeChain = -1;
  int pickedTooth = -1;
  int handleChain = -1;
  int handleTooth = -1;
  bool dragging = false;
  bool middlePressed = false;
  long contactQueries = 0;
  double contactSeconds = 0;
  std::array<double, 3> dragAnchor{0, 0, 0};
};
