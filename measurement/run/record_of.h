#pragma once
#include "measurement/record/run_record.h"
#include "measurement/run/measurement_run.h"

namespace vesk {

// Everything the record says of a run, taken from the run.
RunRecord RecordOf(const MeasurementRun& run);

} // namespace vesk
