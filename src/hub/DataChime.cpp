/*
 * Keeps one process-wide chime pointer without owning it; with none installed, requests do
 * nothing.
 */
#include "hub/DataChime.h"

namespace ulvar {

namespace {
DataChime* g_chime = nullptr;
}

void DataChime::install(DataChime* chime) {
    g_chime = chime;
}

DataChime* DataChime::installed() {
    return g_chime;
}

void DataChime::request() {
    if (g_chime) g_chime->playSound();
}

}  // namespace ulvar
