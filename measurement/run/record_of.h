#pragma once
#include "measurement/record/run_record.h"
#include "measurement/run/measurement_run.h"

namespace vesk {

// The record of a run: the settings it goes by and its account.
RunRecord RecordOf(const MeasurementRun& run);

} // namespace vesk
