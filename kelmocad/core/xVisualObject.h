#pragma once
// xVisualObject: the base of the CAD document's scene objects.  It holds what all of them share:
// kind, id, name, colour (RGBA in 0..1), opacity, the display flags, the surface representation,
// the render mask (1 drawn in the main 3D view, 2 drawn in every slice view), the placement
// (Transform local to world, TransformInv its inverse, an optional export transform and a copy a
// tool may keep), the undercut direction with its optional origin, the mesh in local coordinates
// with its mapper and actor, and the drawings it keeps in the slice views.  It is the owner under
// which undo records about it are kept, receives the views' events and is told of selection
// changes (OnSelect, which most objects ignore).
//
// The setters take a render-now flag.  Visibility and opacity changes are announced on the
// document's notifier (property codes 2 and 3, with the sender), a change of the contact flag of
// an object in the document to the object listeners and the notifier (code 5); colour, lock,
// pickability, name, representation and placement changes announce nothing here (their undo
// records do).
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xObject.h"
#include "xRenderProperty.h"
#include "xSerialize.h"
#include "xUndo.h"
#include "xVisualObjectProperty.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkType.h>

#include <array>
#include <map>
#include <memory>

class Ix2DRepresentation;
class vtkMatrix4x4;
class vtkProp;
class xLoadProject;
class xSaveProject;
class xViewWidget;

class xVisualObject : public xObject, public xSerialize, public xUndo, public xRenderProperty, public IxSelectEvent {
  Q_OBJECT

 public:
  enum RenderMask { kRender3D = 1, kRender2D = 2 };

  // A new object: the kind's default colour, opacity 1, visible, pickable, unlocked, identity
  // placement, undercut direction (0, 0, 1).  A borrowed mesh is handed in by the subclass
  // (AdoptMesh); otherwise the object makes its own empty one.
  xVisualObject(QString name, int kind, int id, bool meshBorrowed = false, int renderMask = kRender3D | kRender2D);
  // A copy of the other's looks, flags, undercut and placement under a new id (contacts and the
  // overlay off, not in the document); the mesh is the subclass's to copy or share.
  xVisualObject(const xVisualObject& other, int newId, bool meshBorrowed);
  // For objects read back from a project: a random colour, and otherwise the defaults above, so
  // that a key missing from the file leaves a sound value.  The actor is brought up to the
  // members after reading (UpdateActor).
  xVisualObject();
  ~xVisualObject() override;
  xVisualObject(const xVisualObject&) = delete;
  xVisualObject& operator=(const xVisualObject&) = delete;

  int GetKind() const { return kind; }
  // For records read back from a project (made empty, then filled).
  void SetKind(int value) { kind = value; }
  int GetRenderMask() const { return renderMask; }
  void SetRenderMask(int mask) { renderMask = mask; }
  int GetId() const { return id; }
  void SetId(int value) { id = value; }
  const QString& GetName() const { return name; }
  void SetName(const QString& value) { name = value; }
  std::array<float, 4> GetColor() const { return color; }
  double GetOpacity() const { return opacity; }
  bool IsVisible() const { return visible; }
  bool IsPickable() const { return pickable; }
  bool IsPontic() const { return pontic; }
  void SetPontic(bool on) { pontic = on; }
  bool IsLocked() const { return locked; }
  // Whether contacts with this object are computed; only objects that CanComputeContacts use it.
  bool GetComputeContacts() const { return computeContacts; }
  bool IsRenderOverlay() const { return renderOverlay; }
  bool IsMaxilla() const { return maxilla; }
  void SetMaxilla(bool on) { maxilla = on; }
  double GetRetention() const { return retention; }
  void SetRetention(double value) { retention = value; }
  TRepresentation GetRepresentation() const { return representation; }

  // --- setters with their notifications ------------------------------------------------------
  // Actor and slice drawings follow; code 2 on the notifier.
  virtual void SetVisible(bool on, bool renderNow = false, QObject* sender = nullptr);
  void ToggleVisible(bool renderNow = false) { SetVisible(!visible, renderNow, nullptr); }
  virtual void SetPickable(bool on, bool renderNow = false);
  // All four components; the actor shows red, green and blue.  No notification.
  virtual void SetColor(const std::array<float, 4>& value, bool renderNow = false);
  void ResetColor(bool renderNow = false);
  // Code 3 on the notifier.
  virtual void SetOpacity(double value, bool renderNow = false, QObject* sender = nullptr);
  virtual void SetLocked(bool on, bool renderNow = false);
  // Code 5 to the object listeners and the notifier, while the object is in the document.
  virtual void SetComputeContacts(bool on, bool renderNow = false);
  virtual bool CanComputeContacts() const { return false; }
  // Stored and applied to the actor; a code outside 0..2 is kept but changes nothing on screen.
  void SetRepresentation(TRepresentation code, bool renderNow = false);
  // Takes the object out of every view; the views add it back, in the renderer RenderOverlay
  // selects, on their next event.
  virtual void UpdateRenderLayer() { LeaveViews(); }
  virtual void SetRenderOverlay(bool on);

  // --- placement -----------------------------------------------------------------------------
  vtkTransform* GetTransform() const { return transform; }
  vtkTransform* GetTransformInv() const { return transformInv; }
  // Transform := M, TransformInv := M^-1; the slice drawings update fully.
  virtual void SetTransform(const vtkMatrix4x4* matrix);
  // Mode 0: Transform := M; 1: T x M (M acts first, in the object's own frame); any other mode
  // (callers pass 2): M x T (M acts after, in world coordinates).
  void ConcatenateTransform(const vtkMatrix4x4* matrix, int mode);
  // Nothing for null; otherwise the export transform (made on first use) takes its matrix.
  void SetExportTransform(vtkTransform* value);
  vtkTransform* GetExportTransform() const { return exportTransform; }
  void StoreTransformCopy();
  void ReleaseTransformCopy() { transformCopy = nullptr; }
  vtkTransform* GetTransformCopy() const { return transformCopy; }
  // Centre of the mesh's bounding box mapped through Transform.
  void GetWorldCenter(float out[3]) const;
  void GetWorldCenterD(double out[3]) const;

  // --- undercut ------------------------------------------------------------------------------
  void GetUndercutDir(double out[3]) const;
  void SetUndercutDir(const double value[3]);
  void GetUndercutDirF(float out[3]) const;
  void SetUndercutDirF(const float value[3]);
  void SetUndercutOrigin(const double value[3]);
  void SetUndercutOriginF(const float value[3]);
  // The stored origin, null when none is stored.
  const double* GetUndercutOrigin() const;
  // UndercutDir := the local axis (0, 0, 1) mapped through Transform as a normal.
  void UpdateUndercutDirFromTransform();

  // --- mesh and actor ------------------------------------------------------------------------
  vtkPolyData* GetMesh() const { return mesh; }
  bool IsMeshBorrowed() const { return borrowed; }
  vtkIdType GetNumberOfPoints() const;
  // The mesh in local coordinates, points and triangles only.
  void CopyMeshTo(vtkPolyData* target) const;
  // The mesh emptied with the mesh reaction off, then marked modified once.
  void ClearMeshQuietly();
  // Subclasses react to changes of the mesh only while this is set.
  void SetMeshReactionEnabled(bool on) { meshReaction = on; }
  bool GetMeshReactionEnabled() const { return meshReaction; }
  // The mesh handed to the mapper again, scalar colouring off.
  void UpdateMeshInput();
  vtkActor* GetActor() const { return actor; }
  bool IsOwnActor(const vtkActor* candidate) const;
  // Whether the prop is one of the object's own actors (what a pick in a view found).
  virtual bool HoldsProp(const vtkProp* prop) const;
  // Brings the actor's colour, opacity, pickability, visibility, placement and representation
  // up to the members.
  virtual void UpdateActor();

  // An independent copy of the object (id -1, to be given by the caller); null for the kinds of
  // object that cannot be duplicated.
  virtual std::shared_ptr<xVisualObject> Duplicate() const { return nullptr; }
  int GetListPosition() const { return listPosition; }
  void SetListPosition(int position) { listPosition = position; }

  // Takes the object's actors out of every CAD view; called when it leaves the document's list.
  virtual void LeaveViews();
  void OnSelect(bool) override {}

  // --- project -------------------------------------------------------------------------------
  // Appends the object's element (named by ProjectElementName) under the parent with the shared
  // keys: "Type", "Id", "Name", "Render", "Color" (no alpha), "Opacity", the seven flags,
  // "Transform", "TransformInv", "ExportTransform" and "UndercutOrigin" when present,
  // "UndercutDir", "Retention", "Mesh" and "Representation".  Subclasses append their own keys to
  // the element returned.  An object without an element name is not saved: nothing is written
  // and the element returned is null.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  // One child element of the object's element: a shared key is read into its member (false when
  // it can not be decoded); elements written before these keys ("Kind", a Base64 "Name", a
  // four-byte "Visible") are read as well.  An element that is no key is a container: its child
  // elements are read in turn through the subclass's ReadData.  Subclasses read their own keys
  // and pass the rest here.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Brings the actor up to the members read (UpdateActor).
  void AfterRead(xLoadProject* project) override;

 protected:
  // A borrowed mesh, handed in by the subclass's constructor.
  void AdoptMesh(vtkPolyData* borrowedMesh);
  // The subclass's slice drawings, one per slice view; the base passes colour, opacity,
  // visibility and full updates on to them.
  std::map<const xViewWidget*, std::shared_ptr<Ix2DRepresentation>>& Representations() { return representations; }
  const std::map<const xViewWidget*, std::shared_ptr<Ix2DRepresentation>>& Representations() const {
    return representations;
  }
  bool InDocument() const { return listPosition != -1; }
  // The tag of the object's element in a project ("MeshLabel", ...); empty for objects that are
  // never saved.
  virtual QString ProjectElementName() const { return {}; }
  static void RenderNow();
  // The two halves of SetComputeContacts, for subclasses that recolour in between.
  void StoreComputeContacts(bool on) { computeContacts = on; }
  // Code 5 to the object listeners and the notifier, while the object is in the document.
  void AnnounceComputeContacts();

  vtkSmartPointer<vtkPolyData> mesh;
  bool borrowed = false;
  bool meshReaction = true;
  vtkSmartPointer<vtkTransform> transform;
  vtkSmartPointer<vtkTransform> transformInv;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;

 private:
  void CreatePipeline();
  void ApplyRepresentation();

  int kind = 0;
  int renderMask = kRender3D | kRender2D;
  int id = -1;
  int listPosition = -1;
  QString name;
  std::array<float, 4> color{{1.0f, 1.0f, 1.0f, 1.0f}};
  double opacity = 1.0;
  bool visible = true;
  bool pickable = true;
  bool pontic = false;
  bool locked = false;
  bool computeContacts = false;
  bool renderOverlay = false;
  bool maxilla = false;
  TRepresentation representation = kRepresentationSmooth;
  vtkSmartPointer<vtkTransform> exportTransform;
  vtkSmartPointer<vtkTransform> transformCopy;
  std::array<double, 3> undercutDir{{0.0, 0.0, 1.0}};
  vtkSmartPointer<vtkDoubleArray> undercutOrigin;
  double retention = 0.0;
  // Set once "Type" was read: names are plain text from then on (older files hold them as Base64).
  bool readingTypedKeys = false;
  std::map<const xViewWidget*, std::shared_ptr<Ix2DRepresentation>> representations;
};
