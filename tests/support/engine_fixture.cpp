// The fixture is header-only; this file keeps the support library in the build.
#include "support/engine_fixture.h"
