#include "StepPanelKit.h"

#include "TVLButton.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace vl::cad {

TVLButton* MakeKitButton(QWidget* parent, const char* objectName, const QString& text, bool checkable) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setText(text);
  button->setCheckable(checkable);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

QFrame* MakeHeaderFrame(QWidget* parent, const char* frameName, const char* layoutName, const char* labelName,
                        const QString& text) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(frameName));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setProperty("frameHeader", true);
  frame->setProperty("bottomBorder", true);
  auto* box = new QVBoxLayout(frame);
  box->setObjectName(QString::fromLatin1(layoutName));
  box->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(text, frame);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setProperty("mainFrameTitle", true);
  box->addWidget(label);
  return frame;
}

}  // namespace vl::cad
