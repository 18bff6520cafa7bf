/*
 * Keeps the route state of the run in one shared object, which the getters read and the setters
 * overwrite. The setters check no range, so a caller must pass valid rows and sections.
 */
#include "app/RouteState.h"

namespace q58::route {
namespace {

struct State
{
    QString currentRoute;
    int16_t startSection = 0;
    int16_t currentRow = 1;
    int16_t loadedRows = 0;
    QString routeSetDate;
    bool keypadTarget = false;
    int16_t entryPanel = 0;
    int16_t savedTsugiwaMode = 0;
};

State& state()
{
    // Built on the first call, so code running during static initialisation still finds it
    // constructed.
    static State s;
    return s;
}

} // namespace

// The reference looks into the shared state: after setCurrentRoute or resetRouteState it reads the
// new text, so copy it to keep the old.
const QString& CurrentRoute()
{
    return state().currentRoute;
}
void setCurrentRoute(const QString& digits)
{
    state().currentRoute = digits;
}

int16_t StartSection()
{
    return state().startSection;
}
void setStartSection(int16_t section)
{
    state().startSection = section;
}

int16_t CurrentRow()
{
    return state().currentRow;
}
void setCurrentRow(int16_t row)
{
    state().currentRow = row;
}

int16_t LoadedRows()
{
    return state().loadedRows;
}
void setLoadedRows(int16_t rows)
{
    state().loadedRows = rows;
}

const QString& RouteSetDate()
{
    return state().routeSetDate;
}
void setRouteSetDate(const QString& date)
{
    state().routeSetDate = date;
}

bool KeypadTarget()
{
    return state().keypadTarget;
}
void setKeypadTarget(bool route)
{
    state().keypadTarget = route;
}

int16_t EntryPanel()
{
    return state().entryPanel;
}
void setEntryPanel(int16_t index)
{
    state().entryPanel = index;
}

int16_t SavedTsugiwaMode()
{
    return state().savedTsugiwaMode;
}
void setSavedTsugiwaMode(int16_t mode)
{
    state().savedTsugiwaMode = mode;
}

void resetRouteState()
{
    state() = State{};
}

} // namespace q58::route
