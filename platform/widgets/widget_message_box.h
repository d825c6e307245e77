#pragma once
// SPDX-License-Identifier: MIT
// The QMessageBox handler for showMessage(); GUI programs install it at start-up.

namespace qz {
void installWidgetMessageHandler();
} // namespace qz
