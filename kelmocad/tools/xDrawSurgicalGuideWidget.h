#pragma once
// xDrawSurgicalGuideWidget: the tool that draws the outline of a surgical guide or tray on an
// undercut (tool ids 35 and 36).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xDrawSurgicalGuideParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xDrawSurgicalGuideWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xDrawSurgicalGuideWidget() : xWidget(false), source(sourceUndercutKind), guide(guideKind) {}
  int GetSourceUndercutKind() const { return source; }
  int GetGuideKind() const { return guide; }

  // The class-wide kinds: the undercut it draws on and the guide it makes (25 and 27 for the
  // surgical guide, 26 and 28 for the tray), set by the factory just before it builds the tool.
  static inline int sourceUndercutKind = 25;
  static inline int guideKind = 27;

  QString GetTitle() const override { return QObject::tr("Draw Surgical Guide"); }
 private:
  int source;
  int guide;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), drawSurgicalGuideParams.get()}}; }

 private:
  std::unique_ptr<xDrawSurgicalGuideParams> drawSurgicalGuideParams = std::make_unique<xDrawSurgicalGuideParams>();
};
