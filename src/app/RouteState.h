#pragma once
// The route in use and the control panel's entry state: what the reset set
// up and stepping moves through. Kept here for the whole run; the control
// panel writes it, display clear and the tape read it.
#include <QString>
#include <cstdint>

namespace q58::route {

// The route digits as entered at the last reset, leading zeros kept
// ("00012"); empty at start.
const QString& CurrentRoute();
void setCurrentRoute(const QString& digits);

// The section of the last reset (1..300): the first fare slot stepping
// writes. 0 at start.
int16_t StartSection();
void setStartSection(int16_t section);

// The fare table row shown, 1-based; 1 at start.
int16_t CurrentRow();
void setCurrentRow(int16_t row);

// How many rows of the fare table hold the data of a file read: the count
// of the last reset that went through (0 before any). Stepping stays
// within these rows.
int16_t LoadedRows();
void setLoadedRows(int16_t rows);

// The date text taken at the last reset (MM-DD-YYYY or the fixed date).
const QString& RouteSetDate();
void setRouteSetDate(const QString& date);

// True: keypad digits go to the route display; false (at start): to the
// section display.
bool KeypadTarget();
void setKeypadTarget(bool route);

// The entry frame last sent behind: 0 means the keypad is in front, 1 the
// digit lists. 0 at start.
int16_t EntryPanel();
void setEntryPanel(int16_t index);

// The stop-name display's "次は" mode held while a text without the prefix
// is shown.
int16_t SavedTsugiwaMode();
void setSavedTsugiwaMode(int16_t mode);

// Everything back to its start value (a new run, for tests).
void resetRouteState();

} // namespace q58::route
