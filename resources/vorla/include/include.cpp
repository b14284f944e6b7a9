// The library's compiled part, built once into include.o and linked into every mini plugin of
// this folder, whatever its kind or build. Heavy standard headers belong here, never in a
// header that a project includes, so that each Build stays quick.

#include "vorla/Vorla.cpp"
