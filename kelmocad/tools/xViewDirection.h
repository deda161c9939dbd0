#pragma once
// The direction a CAD view looks along, for tools that pick along the cursor's view line.

class xViewWidget;

// The projection direction of a parallel camera, else the unit vector from the eye to the focal
// point; zero without a camera.
void ViewDirection(xViewWidget* view, float out[3]);
