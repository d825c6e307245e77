// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_manager.h"

#include "util/cmod_string.h"

namespace qz {

} // namespace qz
