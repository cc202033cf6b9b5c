/*
 * Keeps the one registered hub in a file-local pointer, null until Register sets it.
 */
#include "Data/RecordHub.h"

namespace {

RecordHub* gRecordHub = nullptr;

}  // namespace

RecordHub* RecordHub::Get() {
    return gRecordHub;
}

void RecordHub::Register(RecordHub* hub) {
    gRecordHub = hub;
}
