#pragma once
// Widget builders the guide and block-out forms share: the kit buttons, the one-pixel rules and
// the placeholders the main window appends its slider rows to.
//
// The surgical-guide and block-out panels (TfrmMainForm::PrepareGuidePanels, OnCADToolChanged)
// and the guide and tray wizard entries: both forms whole on hosts under
// pnlParent with their eleven slider rows (the sleeve offset and sleeve supports written at
// once, the two diameters only when absent; the other rows store the wizard values under
// MainSettings), buttons re-wired, enabled and checked by the tool id alone (0, 31, 32, 35, 36,
// 42; the colour-distance button off and unchecked under the block-out; only region drawing
// needs a wizard step), the rows bound both ways to the tool's parameter objects
// (xVolumeUndercutParams, xDrawSurgicalGuideParams in kelmocad/xToolParams.h;
// xKelmoCAD::GetToolParameters hands none while the module does not run, so the rows only write
// the defaults), Apply under the drawing tool refusing fewer than 3 outline points; the CAD
// module, which every guide and tray step starts, runs the steps' tools (42 the scan pick, 31/32
// the block-out with "Direction from view" and Apply, 35/36 the outline); the entries ask before
// replacing an earlier guide or tray (the kit's chooser, "(finished)" names) and return to where
// they were started; the 3D views' services
// (mainwindow/TfrmMainFormCadViewServices.cpp): visible imported scans clipped to the 3D
// window's thin slab (ClipScansToSlab, TPolyObjectVTK::SetSlabClipping, mapper planes of their
// own beside the CAD module's), marker and measurement labels placed at each render start
// (UpdateScreenLabels); the sculpting panel's queries IsScanBrushMode and IsSculptingByClick
// read TSculptingWidget; not built: the block-out display (xUndercut), the scan-choice and
// drawing tool widgets' callbacks (they wait on the CAD module).

#include "MainFormWidgets.h"
#include "TVLButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace vl::form {

// A kit button of the panel: Expanding x Fixed, 32 high, the form font.
inline TVLButton* KitButton(QWidget* parent, const char* name, const QFont& font) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumSize(0, 32);
  button->setMaximumSize(kNoLimit, 32);
  button->setFont(font);
  return button;
}

// An empty label one pixel high whose style sheet draws the rule.
inline QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  rule->setStyleSheet(QString::fromLatin1(style));
  return rule;
}

// A placeholder for a slider row; with `nested`, its own layout holds one empty nested layout,
// after which the main window appends the row.
inline QWidget* Placeholder(QWidget* parent, const char* name, int minimumHeight = 10, bool nested = true) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setMinimumSize(0, minimumHeight);
  auto* layout = new QHBoxLayout(panel);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  if (nested) layout->addLayout(new QHBoxLayout());
  return panel;
}

}  // namespace vl::form
