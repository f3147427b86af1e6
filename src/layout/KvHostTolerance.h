// The host's distance tolerance, which the editor's attribute comparisons, the text's grips and property
// sheet and the tolerance texts share.
#pragma once

// The distance tolerance of the host's mathematical constants (asked of the host's factory once for each
// factory it installs), else the host mathematics library's own.
double KvHostDistanceTolerance();
