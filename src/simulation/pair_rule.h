// The pair rule: two equal taons of opposite parity that come close both disappear.
#pragma once

#include "model/model.h"

// For j in increasing order (outer) and i in increasing order (inner), taons i and j, both
// present at that moment, of opposite parity (i mod 2 differs from j mod 2), with equal A and
// equal B, and closer than PairRemovalDistance along each axis, are both made absent. So a taon
// goes with the first partner the loops find. A floating-point fault of a distance throws
// FloatingPointFault with the presences as far as the loops got.
void ApplyPairRule(Model& m);
