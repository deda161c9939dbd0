#pragma once
// DialogLayers: the two layers a modal planner question puts over the main window while it runs:
// a half-transparent black cover over the whole window and a nearly opaque band across its
// middle, over which the frameless dialog stands.  Both go when the object goes.
//
// GUI thread only.

#include <QRect>
#include <QString>

#include <memory>

class QWidget;

class DialogLayers {
 public:
  // Layers over the window (none without one): the cover in coverStyle, the band over the
  // window's full width from bandTop, bandHeight high, in bandStyle.
  DialogLayers(QWidget* window, int bandTop, int bandHeight, const QString& coverStyle, const QString& bandStyle);
  ~DialogLayers();
  DialogLayers(const DialogLayers&) = delete;
  DialogLayers& operator=(const DialogLayers&) = delete;

  QWidget* Cover() const { return cover_.get(); }
  QWidget* Band() const { return band_.get(); }

 private:
  std::unique_ptr<QWidget> cover_;
  std::unique_ptr<QWidget> band_;
};
