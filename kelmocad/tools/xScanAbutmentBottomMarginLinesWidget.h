#pragma once
// xScanAbutmentBottomMarginLinesWidget: the tool that draws the bottom margin lines of scan
// abutments (tool id 74).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xScanAbutmentBottomMarginLinesParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xScanAbutmentBottomMarginLinesWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xScanAbutmentBottomMarginLinesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Scan Abutment Bottom Margin Lines"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override {
    return {{GetTitle(), scanAbutmentBottomMarginLinesParams.get()},
            {GetTitle(), crownBridgeCrownBottomsBorderParams.get()},
            {GetTitle(), crownBridgeCrownBottomMinimalThicknessParams.get()}};
  }

 private:
  std::unique_ptr<xScanAbutmentBottomMarginLinesParams> scanAbutmentBottomMarginLinesParams =
      std::make_unique<xScanAbutmentBottomMarginLinesParams>();
  std::unique_ptr<xCrownBridgeCrownBottomsBorderParams> crownBridgeCrownBottomsBorderParams =
      std::make_unique<xCrownBridgeCrownBottomsBorderParams>();
  std::unique_ptr<xCrownBridgeCrownBottomMinimalThicknessParams> crownBridgeCrownBottomMinimalThicknessParams =
      std::make_unique<xCrownBridgeCrownBottomMinimalThicknessParams>();
};
