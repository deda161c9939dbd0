/*
 * Hands the registration on to the scene's and then the reconstructions' own function.
 */
#include "xCADProjectRecords.h"

#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

void RegisterCADProjectRecords() {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
}
