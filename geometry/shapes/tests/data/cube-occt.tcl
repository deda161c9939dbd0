# occt-draw -b -f cube-occt.tcl (in this folder) writes the unit cube as STEP, IGES and BREP.
pload MODELING DATAEXCHANGE
box b 1 1 1
stepwrite a b ./cube-occt.step
brepiges b ./cube-occt.igs
save b ./cube-occt.brep
exit
