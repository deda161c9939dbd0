/*
 * Provides the common part of tool boxes that work on a window of voxel values: a shade editor,
 * two spin boxes and the highlight in the slice views. The editor holds the window, and the boxes
 * are a second view of it. A change on either side goes through SyncSpinBoxes, which makes both
 * agree, and then to the host as a new highlight. Derived classes add their controls to the grid
 * layout and decide when the window is saved.
 */
#include "TValueWindowToolBox.h"

#include "GlobalSettings.h"
#include "ShadeWidget.h"
#include "TVolumeToolHost.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Outer bound of both boxes; the inner bound of each is the other end of the window.
constexpr int kSpinLimit = 1000000;

}  // namespace

// A null host is replaced by a plain TVolumeToolHost, so the rest of the class uses host without
// testing it.
TValueWindowToolBox::TValueWindowToolBox(const QString& title, const QString& group,
                                         std::unique_ptr<TVolumeToolHost> host_, QWidget* parent)
    : TToolBox(parent), settingsGroup(group), host(host_ ? std::move(host_) : std::make_unique<TVolumeToolHost>()) {
  setWindowTitle(title);
  setObjectName(title);
  verticalLayout_2 = new QVBoxLayout(content);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(4);
  verticalLayout_2->setContentsMargins(2, 2, 2, 2);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(2);
  verticalLayout_2->addLayout(verticalLayout);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(6);
  label = new QLabel(tr("Left"), content);
  label->setObjectName("label");
  edtLeft = new QSpinBox(content);
  edtLeft->setObjectName("edtLeft");
  label_2 = new QLabel(tr("Right"), content);
  label_2->setObjectName("label_2");
  edtRight = new QSpinBox(content);
  edtRight->setObjectName("edtRight");
  horizontalLayout->addWidget(label);
  horizontalLayout->addWidget(edtLeft);
  horizontalLayout->addWidget(label_2);
  horizontalLayout->addWidget(edtRight);
  verticalLayout_2->addLayout(horizontalLayout);

  line = new QFrame(content);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  verticalLayout_2->addWidget(line);

  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(6);
  verticalLayout_2->addLayout(gridLayout);

  editor = new ShadeWidget(0, content);
  editor->setObjectName("shadeWidget");
  verticalLayout->addWidget(editor);
  editor->setWindowMode();
  editor->show();
  int low = 0, high = 0;
  host->GetHistogramRange(low, high);
  editor->setValueRange(low, high);

  // Opened wide at first; SyncSpinBoxes narrows them once the stored window is in the editor.
  edtLeft->setRange(-kSpinLimit, kSpinLimit);
  edtRight->setRange(-kSpinLimit, kSpinLimit);
  const int right = ReadSettingInt(settingsGroup, "Right", 1000);
  const int left = ReadSettingInt(settingsGroup, "Left", 0);
  editor->setWindow(left, right);
  editor->invalidateShade();
  SyncSpinBoxes();
  host->ShowWindowHighlight(WindowLow(), WindowHigh());

  // Connected last, so that filling the controls above does not run the slots while the box is
  // still being built.
  connect(editor, &ShadeWidget::colorsChanged, this, &TValueWindowToolBox::optionsChangedSmall);
  connect(edtLeft, qOverload<int>(&QSpinBox::valueChanged), this, &TValueWindowToolBox::editBoxChange);
  connect(edtRight, qOverload<int>(&QSpinBox::valueChanged), this, &TValueWindowToolBox::editBoxChange);
}

TValueWindowToolBox::~TValueWindowToolBox() = default;

int TValueWindowToolBox::WindowLow() const { return editor->pointValue(0); }
int TValueWindowToolBox::WindowHigh() const { return editor->pointValue(1); }

// Copies the editor's window into the boxes and limits each by the other. For a window of 200 to
// 800, Left accepts up to 800 and Right starts at 200, so the two cannot cross.
void TValueWindowToolBox::SyncSpinBoxes() {
  // Without the blockers, setting a range or value would emit valueChanged, and editBoxChange
  // would call this method again.
  const QSignalBlocker blockLeft(edtLeft);
  const QSignalBlocker blockRight(edtRight);
  const int low = WindowLow();
  const int high = WindowHigh();
  edtLeft->setRange(-kSpinLimit, high);
  edtRight->setRange(low, kSpinLimit);
  edtLeft->setValue(low);
  edtRight->setValue(high);
  // The boxes may have clamped a value to their range, so what they ended up with is written back
  // to the editor.
  editor->setWindow(edtLeft->value(), edtRight->value());
}

// Handles both boxes, and therefore reads both values instead of the argument.
void TValueWindowToolBox::editBoxChange(int /*value*/) {
  editor->setWindow(edtLeft->value(), edtRight->value());
  editor->invalidateShade();
  // The ranges keep Left <= Right after a typed value too.
  SyncSpinBoxes();
  host->ShowWindowHighlight(WindowLow(), WindowHigh());
}

// The opposite direction to editBoxChange: the editor has already changed, so the boxes follow it.
void TValueWindowToolBox::optionsChangedSmall() {
  editor->invalidateShade();
  SyncSpinBoxes();
  host->ShowWindowHighlight(WindowLow(), WindowHigh());
}

// Called by the derived class at a moment of its choosing; closing the box does not save the
// window.
void TValueWindowToolBox::WriteWindowSettings() {
  WriteSettingInt(settingsGroup, "Left", edtLeft->value());
  WriteSettingInt(settingsGroup, "Right", edtRight->value());
}

void TValueWindowToolBox::closeEvent(QCloseEvent* event) {
  closing = true;
  // Takes the highlight out of the slice views before the base class handles the close.
  host->ClearWindowHighlight();
  TToolBox::closeEvent(event);
}
