#pragma once
// xVolumeAddTextWidget: the tool that writes a line of text onto a model (tool id 39).  Over a
// mesh or volume object in the 3D view the letters follow the pointer as a preview, laid along the
// object's contour in the view's horizontal plane (xTextEngravingSettings); a left click or drag
// fixes them, and the release makes them the new mesh object "Text" (kind 44) whose property
// "operation" says engrave (2) or emboss (0), one undo step "Add Text", and ends the tool.  The
// tool itself cuts nothing: the boolean is the model's later business.  A host can take the
// letters through the text consumer instead.
//
// With a property bag holding "VolumeLabel" the tool writes only on that object, selected or not;
// otherwise on the selected, unlocked object under the pointer.  Letters that came out empty
// (the plane missed the object) add nothing and the tool stays.
//
// @warning GUI thread only.

#include "xTextEngravingSettings.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>

#include <functional>
#include <memory>

class vtkPolyData;
class x3DMeshRepresentation;
class xObject;
class xPicker;
class xVisualObject;

class xVolumeAddTextWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // Engrave (true) or emboss, for every text tool of the process.
  static inline bool engrave = true;

  xVolumeAddTextWidget(xObject* params, bool undo);
  explicit xVolumeAddTextWidget(bool undo) : xVolumeAddTextWidget(nullptr, undo) {}
  ~xVolumeAddTextWidget() override;

  QString GetTitle() const override { return QObject::tr("Add Text"); }
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  xTextEngravingSettings& GetSettings() { return settings; }
  vtkPolyData* GetLettersMesh() const { return letters; }
  bool IsPreviewShown() const { return previewShown; }
  // Takes the letters instead of a new object (letters mesh, engrave flag).
  std::function<void(vtkPolyData*, bool)> textConsumer;
  // Runs after the "Text" object was added.
  std::function<void()> afterAdd;

 private:
  void ShowPreview(bool on);
  // The object under the pointer that may be written on, or null.
  xVisualObject* FindTarget(vtkProp* actor) const;
  bool TargetStillValid() const;
  void AddTextObject();

  xTextEngravingSettings settings;
  vtkSmartPointer<vtkPolyData> letters;
  std::unique_ptr<x3DMeshRepresentation> preview;
  std::unique_ptr<xPicker> picker;
  xVisualObject* bagObject = nullptr;
  xVisualObject* target = nullptr;
  int targetIndex = -1;
  bool placed = false;
  bool previewShown = false;
};
