#pragma once
// The kit pieces the multi-tool step panels build their forms from: the kit button of a tool or
// an action, and the header of a group of controls.  The CAD panels' style sheet selects on the
// properties they carry.

#include <QString>

class QFrame;
class QWidget;
class TVLButton;

namespace vl::cad {

// A TVLButton with the text, stretching horizontally at a fixed height.
TVLButton* MakeKitButton(QWidget* parent, const char* objectName, const QString& text, bool checkable);
// A borderless frame ("frameHeader", "bottomBorder") whose vertical layout without margins holds
// the group's title label ("mainFrameTitle").
QFrame* MakeHeaderFrame(QWidget* parent, const char* frameName, const char* layoutName, const char* labelName,
                        const QString& text);

}  // namespace vl::cad
