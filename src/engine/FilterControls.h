#pragma once

// Enables or disables, in one call, the filter and per-run option controls. The date fields
// follow their mode, the compression settings follow "Use Compression", and the two archive
// view panels change only while a run walks its pairs.
void EnableFilterControls(bool enabled);
