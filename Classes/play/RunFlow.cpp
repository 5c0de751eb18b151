#include "play/RunFlow.h"

namespace {
RunFlow* g_flow = nullptr;
}

RunFlow* RunFlow::get() { return g_flow; }

void RunFlow::install(RunFlow* flow) { g_flow = flow; }
