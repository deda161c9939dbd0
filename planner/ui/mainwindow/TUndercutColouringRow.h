#pragma once
// TUndercutColouringRow: the colourings of the CAD undercut volume on the guide panels - its
// thickness against the model it was computed on ("Show Thickness", the lowest and highest
// thickness shown beside it) and, where asked for, the tray undercut's offset regions ("Show Tray
// Regions") - as toggle buttons over the CAD module.  A toggle that finds nothing to colour goes
// back off and says why; both go off when the module stops, which takes the colourings along.
//
// @warning GUI thread only.

#include "IxKelmoCADEvents.h"

#include <QWidget>

class QLabel;
class TVLButton;

class TUndercutColouringRow : public QWidget, public IxKelmoCADModulEvent {
  Q_OBJECT

 public:
  explicit TUndercutColouringRow(QWidget* parent, bool withTrayRegions = true);
  ~TUndercutColouringRow() override;
  TUndercutColouringRow(const TUndercutColouringRow&) = delete;
  TUndercutColouringRow& operator=(const TUndercutColouringRow&) = delete;

  TVLButton* GetThicknessButton() const { return thickness; }
  TVLButton* GetTrayRegionsButton() const { return trayRegions; }
  QLabel* GetRangeLabel() const { return range; }
  // The captions again in the current language.
  void Retranslate();
  // "Show Tray Regions" is offered on a tray's block-out only (a surgical guide has no tray
  // regions); taken away, its colouring goes off.
  void OfferTrayRegions(bool offered);

  void OnCADModulStart() override {}
  void OnCADModulEnd() override;

 private:
  void OnThickness(bool on);
  void OnTrayRegions(bool on);

  TVLButton* thickness = nullptr;
  TVLButton* trayRegions = nullptr;
  QLabel* range = nullptr;
};
