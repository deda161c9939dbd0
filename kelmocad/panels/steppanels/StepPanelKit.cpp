#include "StepPanelKit.h"

#include "TVLButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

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

void PlaceButtons(const ButtonGrid& buttons, int width) {
  // The grid's spacing is the style's until the layout is set up; the panels use 6.
  constexpr int kSpacing = 6;
  // Room on either side of a caption (the button's frame and its padding).
  constexpr int kRoom = 8;
  // A grid column is as wide as its widest caption needs; the columns share what is left.
  std::vector<int> need(size_t(buttons.columns), 0);
  for (const GridCell& cell : buttons.cells)
    if (cell.column >= 0 && cell.column < buttons.columns)
      need[size_t(cell.column)] = std::max(need[size_t(cell.column)],
                                           cell.button->fontMetrics().horizontalAdvance(cell.button->text()) + kRoom);
  const bool fit = std::accumulate(need.begin(), need.end(), (buttons.columns - 1) * kSpacing) <= width;
  int row = 0;
  for (const GridCell& cell : buttons.cells) {
    buttons.grid->removeWidget(cell.button);
    if (fit)
      buttons.grid->addWidget(cell.button, cell.row, cell.column);
    else
      buttons.grid->addWidget(cell.button, row++, 0);
  }
}

}  // namespace vl::cad
