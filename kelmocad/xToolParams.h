#pragma once
// The CAD tools' parameter objects as the planner meets them: the active tool's (title, object)
// pairs of xKelmoCAD::GetToolParameters, among them the block-out tool's xVolumeUndercutParams
// and the outline-drawing tool's xDrawSurgicalGuideParams, whose rows the main window binds.
// Every parameter object is a plain QObject (kelmocad/params, xParamFlags.h tells its members).
//
// @warning GUI thread only.

#include "xDrawSurgicalGuideParams.h"
#include "xVolumeUndercutParams.h"

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

// A tool parameter object: a QObject whose class is one of the x*Params of kelmocad/params.
using xToolParams = QObject;

// The active tool's parameter objects with their titles (not owned).
using xToolParameterList = std::vector<std::pair<QString, xToolParams*>>;
