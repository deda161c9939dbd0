#pragma once
// TBackColorPickerToolbox: the floating "BACKGROUND COLOR" tool box in which the user picks the
// background of the 3D views: six presets (four plain colours, two vertical gradients) or a
// colour of their own.  A choice shows at once in the planner's 3D view and the CAD view;
// "Apply" stores the pending pair (settings group "Volume", keys "Background_Color" for the
// bottom and "Background_Color_2" for the top colour), "Cancel" puts the stored colours back.
//
// A background is a bottom and a top colour (equal for a plain one); the render window shows the
// bottom as its first and the top as its second background colour.  The pending pair starts as
// the stored colours, so "Apply" before any choice keeps what is stored; a colour of one's own
// becomes the pending pair (plain), and a cancelled colour dialog changes nothing.
//
// Created by the main window on request and deleted with its frame when it closes; the main
// window's reference is cleared on close and on destruction.  GUI thread only.

#include "TVLToolBoxWidget.h"

#include <QColor>
#include <QString>

class QGridLayout;
class QLabel;
class TVLButton;
class TfrmMainForm;

class TBackColorPickerToolbox : public TVLToolBoxWidget {
  Q_OBJECT
 public:
  explicit TBackColorPickerToolbox(TfrmMainForm* window);
  ~TBackColorPickerToolbox() override;

  // The pending pair (what "Apply" stores) and the pair stored by the last "Apply".
  QString PendingTop() const { return pendingTop; }
  QString PendingBottom() const { return pendingBottom; }
  QString AppliedTop() const { return appliedTop; }
  QString AppliedBottom() const { return appliedBottom; }
  // The preset buttons colorButton1 .. colorButton6 (index 0 .. 5), and the text buttons.
  TVLButton* PresetButton(int index) const;
  TVLButton* CreateButton() const { return createBackgroundBtn; }
  TVLButton* CancelButton() const { return cancelBtn; }
  TVLButton* ApplyButton() const { return applyBtn; }
  // The preset pairs (top, bottom) in button order.
  struct Preset {
    const char* top;
    const char* bottom;
  };
  static const Preset kPresets[6];

 public slots:
  void cancel();
  void closeWidget() override;
  void setCustomBackgroundColor();
  void confirmColorChange();
  void colorButtonClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  // Shows a pair in the 3D view and the CAD view, without storing it.
  void ShowBackground(const QColor& bottom, const QColor& top);
  void ForgetPanel();

  TfrmMainForm* window_;
  QString pendingTop;
  QString pendingBottom;
  QString appliedTop = QStringLiteral("#000000");
  QString appliedBottom = QStringLiteral("#000000");
  TVLButton* colorButtons[6] = {};
  TVLButton* createBackgroundBtn = nullptr;
  TVLButton* cancelBtn = nullptr;
  TVLButton* applyBtn = nullptr;
  QLabel* label = nullptr;
  QLabel* label_2 = nullptr;
};
