// The host's distance tolerance, which the editor's attribute comparisons, the text's grips and property
// sheet and the tolerance texts share.
#pragma once

// The tolerance object of the host's mathematical constants (fetched on every call from the host's factory),
// else the host mathematics library's own.
double KvHostDistanceTolerance();
