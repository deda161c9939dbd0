/*
 * Routes colour questions to one replaceable function kept in a static, falling back to Qt's modal
 * colour dialog while that function is empty.
 */
#include "ColourChooser.h"

#include <QColorDialog>

namespace vl::kit {

namespace {

ColourChooserFn& Current() {
  static ColourChooserFn chooser;
  return chooser;
}

}  // namespace

ColourChooserFn SetColourChooser(ColourChooserFn chooser) {
  ColourChooserFn previous = std::move(Current());
  Current() = std::move(chooser);
  return previous;
}

QColor ChooseColour(const QColor& initial) {
  if (Current()) return Current()(initial);
  return QColorDialog::getColor(initial, nullptr, QString());
}

}  // namespace vl::kit
