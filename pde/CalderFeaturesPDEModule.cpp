// The module's code lives in the engine library (see CMakeLists.txt beside this file); this file
// only gives the module target a translation unit of its own.
