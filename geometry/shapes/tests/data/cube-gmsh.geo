SetFactory("OpenCASCADE");
// gmsh -0 cube-gmsh.geo -o cube-gmsh.step; gmsh -0 cube-gmsh.geo -o cube-gmsh.brep;
// gmsh -2 -bin -clmax 1 cube-gmsh.geo -o cube-gmsh.stl
Box(1) = {0, 0, 0, 1, 1, 1};
