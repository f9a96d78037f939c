#include "tower_fixture.h"
