# occt-draw -b -f sections.tcl (in this folder) writes the bar cross-section outlines the panel tests read:
# a 6 x 3 rectangle (four edges) and a circle of 4 mm (one closed edge) as STEP and IGES, and a
# STEP file holding one point and no edge.
pload MODELING DATAEXCHANGE
polyline r 0 0 0 6 0 0 6 3 0 0 3 0 0 0 0
stepwrite a r ./rectangle-6x3.step
brepiges r ./rectangle-6x3.igs
circle c 10 10 0 2
mkedge ce c
wire cw ce
stepwrite a cw ./circle-4mm.step
brepiges cw ./circle-4mm.igs
vertex v 1 1 1
stepwrite a v ./point-only.step
exit
