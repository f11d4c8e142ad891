/*
 * Looks up the shell's texts in one table that is built on the first call and kept. StatusPrompt
 * goes through LoadString and cuts the result at the first newline.
 */
#include "app/string_table.h"

#include "common/app_identity.h"
#include "app/command_ids.h"

#include <QHash>

namespace vesk {

QString LoadString(int id)
{
    // Keys from str and cmd share one number space, so a new id must differ from those of both.
    static const QHash<int, QString> table = {
        {str::DocTemplate, QStringLiteral("Vesk\n\nVesk\n\n\nVesk.Document\nVesk Document")},
        {str::AppName, QLatin1String(kAppName)},
        {str::Ready, QStringLiteral("Ready")},
        {cmd::AppAbout, QStringLiteral("Display program information, version number and copyright\nAbout")},
        {cmd::AppExit, QStringLiteral("Quit the application; prompts to save documents\nExit")},
        {cmd::IndicatorCaps, QStringLiteral("CAP")},
        {cmd::IndicatorNum, QStringLiteral("NUM")},
        {cmd::IndicatorScroll, QStringLiteral("SCRL")},
        {cmd::ViewToolbar, QStringLiteral("Show or hide the toolbar\nToggle ToolBar")},
        {cmd::ViewStatusBar, QStringLiteral("Show or hide the status bar\nToggle StatusBar")},
        {cmd::MeasurementAddNote, QStringLiteral("Note on the run's timeline what happened now\nAdd Note")},
        {cmd::ViewWholeRun, QStringLiteral("Chart every sample of the run's log in a window of its own\nWhole Run")},
        {str::Untitled, QStringLiteral("Untitled")},
    };
    return table.value(id);
}

QString StatusPrompt(int commandId)
{
    // A text without a newline comes back whole, as "Ready" does; an unknown id stays empty.
    return LoadString(commandId).section(QLatin1Char('\n'), 0, 0);
}

} // namespace vesk
