#pragma once
// The fly camera on the panoramic curve: in a layout that shows the panorama, switching the fly
// camera on puts it on the current curve at the cross-section cursor at once, looking along the
// arch, instead of waiting for two clicks.

class TfrmMainForm;

// Adds the fly camera and places it on the curve; false, with nothing changed, when the layout
// shows no panorama or there is no curve of two samples to stand on (the caller then lets two
// clicks place the camera).
bool PlaceFlyCameraOnPanorama(TfrmMainForm& window);
