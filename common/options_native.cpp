#include "common/options.h"

// Native builds have no registry: the path forms keep the defaults.
int Options::LoadGroupA(const char*) { return 0; }
int Options::LoadGroupB(const char*) { return 0; }
int Options::SaveGroupA(const char*) const { return 0; }
int Options::SaveGroupB(const char*) const { return 0; }
