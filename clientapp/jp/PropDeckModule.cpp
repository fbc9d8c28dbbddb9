// The module's code lives in its layer libraries (see CMakeLists.txt beside this file); this file
// only gives the module target a translation unit of its own.
