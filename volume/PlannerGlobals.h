#pragma once
// The planner's process-wide values that the volume model reads or writes.  They live here
// rather than in the planner because the volume library sits below it.

class TRawData;
class T3DEngine;

// The planner's current volume; null while no planner runs.
extern TRawData* xRawDataGlobal;

// The planner's 3D engine record; null until the 3D view has made one.
extern T3DEngine* x3DEngineGlobal;

// How the planner's create entry was asked to load its volume; set before the volume is built.
// kPlannerLoadProject means a saved planning project, whose voxels are already ordered and
// oriented: the volume then skips slice ordering and reorientation.
extern int PlannerLoadMode;
constexpr int kPlannerLoadProject = 4;

// The setting (no group) by which the host tells the planner that the volume it hands over is a
// saved planning project's: 1 for a project, 0 for a series.  The study browser's loader writes it
// before every planner start; the volume also keeps a project's x/y offset by it.
constexpr const char* kOpenedFromProjectKey = "Opened_From_Project";
// The load mode that setting asks for: kPlannerLoadProject or 0.
int LoadModeFromSettings();

// How the planner was started as far as the volume display is concerned; kVolumeModeNoVolume
// when it was started without a volume (the 3D views then add no volume to their renderers).
// Not the load mode above: a saved project shows its volume like any other.
extern int VolumeMode;
constexpr int kVolumeModeNoVolume = 4;

// 2 while a volume filter runs, 0 otherwise.
extern int PlannerProcessingState;
