#include "host/dorrin/PID.h"

#include "host/dorrin/CPIDManager.h"

PID::~PID() {
    CPIDManager::Unregister(this);
}
