#pragma once
// xReshapeRestriction: what the reshape tools (sculpting, global deform) may pick, read from the
// tool's options bag.  The first of "ObjectType" (the actors of the document's objects of that
// kind), "Picker" (the creator's picker, borrowed), "FreeformVisualObjects" (the reconstruction's
// freeform objects) and "MeshLabel" (that label) that is present restricts the tool: it then picks
// through its own (or the borrowed) picker and edits whatever label that picker hits, selected or
// not.  Without any of them the tool picks through the input mode's standing pick widget and edits
// selected, unlocked crowns and abutments only (EditableLabelAt).
//
// @warning GUI thread only.

#include <vtkType.h>

#include <memory>

class vtkActor;
class xMeshLabel;
class xObject;
class xPicker;
class xViewWidget;

class xReshapeRestriction {
 public:
  explicit xReshapeRestriction(const xObject* params);
  ~xReshapeRestriction();
  xReshapeRestriction(const xReshapeRestriction&) = delete;
  xReshapeRestriction& operator=(const xReshapeRestriction&) = delete;

  bool IsRestricted() const { return restricted; }
  bool IsPickerBorrowed() const { return borrowed != nullptr; }
  // The picker the tool uses (own or borrowed), null when it picks through the pick widget.
  xPicker* GetPicker() const;

  // Picks at (x, y): the picked world point into `world` and the picked actor (null when none).
  // False without a picker and without a standing pick widget.
  bool Pick(int x, int y, xViewWidget* view, double world[3], vtkActor** actor) const;
  // The label under the cursor after Pick: restricted, the picker's object when it is a mesh
  // label; else the first selected, unlocked crown or abutment of the document owning `actor`.
  xMeshLabel* PickedLabel(vtkActor* actor) const;

  // Kinds 2 (crown), 23 (crown created) and 24 (abutment created).
  static bool IsEditableKind(int kind);
  // Whether the document's selection holds the label.
  static bool IsSelected(const xMeshLabel* label);
  // Whether the label is still one of the document's objects (an undo may have taken it away).
  static bool InDocument(const xMeshLabel* label);
  // Whether the tool may still edit the label: one of the document's objects, or a label the
  // creator's borrowed picker stands for (a tool's private result, which that creator keeps).
  bool IsLive(const xMeshLabel* label) const;
  // Whether the document's selection is empty (true without a document).
  static bool SelectionEmpty();

 private:
  bool restricted = false;
  std::unique_ptr<xPicker> own;
  xPicker* borrowed = nullptr;
};
