#include "PlannerGlobals.h"

TRawData* xRawDataGlobal = nullptr;
T3DEngine* x3DEngineGlobal = nullptr;
int PlannerLoadMode = 0;
int VolumeMode = 0;
int PlannerProcessingState = 0;
