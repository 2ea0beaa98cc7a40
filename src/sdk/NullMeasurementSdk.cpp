/*
 * Notes that a start was asked for; IsReady does not depend on it.
 */
#include "sdk/NullMeasurementSdk.h"

namespace sdk {

void NullMeasurementSdk::Initialize() { initialized.store(true); }

}  // namespace sdk
