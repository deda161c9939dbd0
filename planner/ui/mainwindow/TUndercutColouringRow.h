#pragma once
// TUndercutColouringRow: the block-out panel's two colourings of the CAD undercut volume - its
// thickness against the model it was computed on ("Show Thickness", the lowest and highest
// thickness shown beside it) and the tray undercut's offset regions ("Show Tray Regions") - as
// toggle buttons over the CAD module.  A toggle that finds nothing to colour goes back off and
// says why.
//
// @warning GUI thread only.

#include <QWidget>

class QLabel;
class TVLButton;

class TUndercutColouringRow : public QWidget {
  Q_OBJECT

 public:
  explicit TUndercutColouringRow(QWidget* parent);

  TVLButton* GetThicknessButton() const { return thickness; }
  TVLButton* GetTrayRegionsButton() const { return trayRegions; }
  QLabel* GetRangeLabel() const { return range; }
  // The captions again in the current language.
  void Retranslate();

 private:
  void OnThickness(bool on);
  void OnTrayRegions(bool on);

  TVLButton* thickness = nullptr;
  TVLButton* trayRegions = nullptr;
  QLabel* range = nullptr;
};
