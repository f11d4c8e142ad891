#pragma once

namespace vesk::cmd {

// Command identifiers, kept as the menu, accelerator and string tables know them.
enum : int {
    Channel1 = 32773, // .. Channel4 = 32776
    Channel4 = 32776,
    MeasurementStart = 32777,
    MeasurementStop = 32778,
    ViewWholeRun = 32779,
    MeasurementLimits = 32780,
    MeasurementAddNote = 32781,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    AppAbout = 57664,
    AppExit = 57665,
    NextPane = 57680,
    PrevPane = 57681,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};

// Status bar indicators.
enum : int {
    IndicatorCaps = 59137,
    IndicatorNum = 59138,
    IndicatorScroll = 59139,
};

} // namespace vesk::cmd
