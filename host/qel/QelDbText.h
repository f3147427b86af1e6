// The text wrappers of the host's run-time extension library (QelDb): QelDbText and its derived
// QelDbAttribute and QelDbAttributeDefinition, and QelDbCurveText. Data and class ids as in QelObject.h.
#pragma once

#include "host/qel/QelDbObject.h"

PRAVEL_QEL_WRAPPER(QelDbText, QelDbEntity, "{88E8AA8C-301C-4475-BD27-BA4A2D455696}");
PRAVEL_QEL_WRAPPER(QelDbAttribute, QelDbText, "{1C7E61D9-C732-40F6-9155-A182B46B91D2}");
PRAVEL_QEL_WRAPPER(QelDbAttributeDefinition, QelDbText, "{FBD8BEA9-CBB5-4260-B82A-D350B55C94AF}");
PRAVEL_QEL_WRAPPER(QelDbCurveText, QelDbEntity, "{DC64D977-1ABA-49BC-925D-D94BC16D4238}");
