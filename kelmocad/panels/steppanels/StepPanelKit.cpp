#include "StepPanelKit.h"

#include "TVLButton.h"

#include <QAbstractButton>
#include <QFontMetrics>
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

namespace {

// Room on either side of a caption (the button's frame and its padding).
constexpr int kRoom = 8;

}  // namespace

bool PlaceButtons(const ButtonGrid& buttons, int width) {
  // The grid's spacing is the style's until the layout is set up; the panels use 6.
  constexpr int kSpacing = 6;
  // A grid column is as wide as its widest caption needs; the columns share what is left.
  std::vector<int> need(size_t(buttons.columns), 0);
  for (const GridCell& cell : buttons.cells)
    if (cell.column >= 0 && cell.column < buttons.columns)
      need[size_t(cell.column)] = std::max(need[size_t(cell.column)],
                                           cell.button->fontMetrics().horizontalAdvance(cell.button->text()) + kRoom);
  const bool fit = std::accumulate(need.begin(), need.end(), (buttons.columns - 1) * kSpacing) <= width;
  std::vector<std::pair<int, int>> cells;
  for (const GridCell& cell : buttons.cells)
    cells.emplace_back(fit ? cell.row : int(cells.size()), fit ? cell.column : 0);
  bool placed = true;
  for (size_t i = 0; i < cells.size() && placed; ++i) {
    const int index = buttons.grid->indexOf(buttons.cells[i].button);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    if (index >= 0) buttons.grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    placed = index >= 0 && std::pair(row, column) == cells[i];
  }
  if (placed) return fit;
  for (size_t i = 0; i < cells.size(); ++i) {
    buttons.grid->removeWidget(buttons.cells[i].button);
    buttons.grid->addWidget(buttons.cells[i].button, cells[i].first, cells[i].second);
  }
  return fit;
}

void FitCaption(QAbstractButton* button, int width) {
  // The size the caption had before any fitting, kept on the button: each fit starts from it, and
  // the font is set only when it changes, so a resize the smaller font causes settles at once.
  const char* const kBaseSize = "vlCaptionBaseSize";
  const bool pixels = button->font().pixelSize() > 0;
  if (!button->property(kBaseSize).isValid())
    button->setProperty(kBaseSize, pixels ? double(button->font().pixelSize()) : button->font().pointSizeF());
  const double smallest = pixels ? 9.0 : 7.0;
  QFont font = button->font();
  const auto setSize = [&font, pixels](double size) {
    if (pixels)
      font.setPixelSize(int(size));
    else
      font.setPointSizeF(size);
  };
  double size = button->property(kBaseSize).toDouble();
  setSize(size);
  const QString text = button->text();
  const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(text) + kRoom <= width; };
  const bool shrunk = !fits() && size > smallest;
  while (!fits() && size > smallest) setSize(size = std::max(smallest, size - 0.5));
  if (font != button->font()) button->setFont(font);
  // The caption's tooltip is the fitting's own; one the panel set (why a button is disabled, say)
  // is left as it is.
  const char* const kCaptionTip = "vlCaptionTip";
  const bool ownTip = button->property(kCaptionTip).toBool() && button->toolTip() == text;
  if (!ownTip && !button->toolTip().isEmpty()) return;
  if (button->toolTip() != (shrunk ? text : QString())) button->setToolTip(shrunk ? text : QString());
  button->setProperty(kCaptionTip, shrunk);
}

}  // namespace vl::cad
