#pragma once
// The QMessageBox handler for showMessage(); GUI programs install it at start-up.

namespace qz {
void installWidgetMessageHandler();
} // namespace qz
