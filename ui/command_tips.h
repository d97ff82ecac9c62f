// The string-table text of each tool bar command's tool tip, one mapping for
// the viewer's and the browser's tool bars (commands doing the same job, such
// as the two Delete buttons, share a text).
#pragma once

// The string id of command's tool tip; 0 when it has none.
int ToolTipStringId(int command);
