#pragma once
// TCADSectionalViewWidget: the sectional-view panel over the CAD 3D view in the reconstruction
// layouts.  So far an empty panel that keeps its place; its controls come with the CAD slice
// views.  Owned by its parent.
//
// @warning GUI thread only.

#include <QWidget>

class TCADSectionalViewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TCADSectionalViewWidget(QWidget* parent);
};
