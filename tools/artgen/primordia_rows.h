// primordia's rows of the art pack.
#pragma once

#include <vector>

#include "pack.h"

namespace artgen {

std::vector<Row> primordia_rows();

}  // namespace artgen
