/*
 * Defines the planner's shared values and derives the load mode from a stored setting, where 1
 * alone means a project.
 */
#include "PlannerGlobals.h"

#include "GlobalSettings.h"

TRawData* xRawDataGlobal = nullptr;
T3DEngine* x3DEngineGlobal = nullptr;
int PlannerLoadMode = 0;
int VolumeMode = 0;
int PlannerProcessingState = 0;

int LoadModeFromSettings() {
  return ReadSettingInt(QString(), QString::fromLatin1(kOpenedFromProjectKey), 0) == 1 ? kPlannerLoadProject : 0;
}
