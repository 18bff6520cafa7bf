#pragma once
// The user's options as the settings file stores them: the values the
// options dialog edits and the rest of the program reads. Values keep their
// stored forms (check boxes and list positions as 16-bit numbers, option
// buttons as kOptionSelected/kOptionCleared, colours as 0xBBGGRR) so that a
// file loads and saves back byte for byte. Member initialisers are the
// first-start values, except the fixed ticket date, which is the day the
// options were created (Options::firstStart).
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

namespace q58 {

inline constexpr qint16 kOptionSelected = -1; // option button selected
inline constexpr qint16 kOptionCleared = 0;
inline constexpr qint16 kNoSelection = -1; // list without selected item

constexpr qint16 checkValue(bool checked)
{
    return checked ? 1 : 0;
}
constexpr qint16 optionValue(bool selected)
{
    return selected ? kOptionSelected : kOptionCleared;
}
// Any non-zero stored option value selects the button.
constexpr bool isSelected(qint16 stored)
{
    return stored != 0;
}

// Two option buttons of one set. The dialog holds at most one selected;
// both may be cleared.
struct OptionPair
{
    qint16 first = kOptionSelected;
    qint16 second = kOptionCleared;
    bool firstSelected() const { return isSelected(first); }
    bool secondSelected() const { return isSelected(second); }
    friend bool operator==(const OptionPair&, const OptionPair&) = default;
};

struct Options
{
    struct Folders
    {
        QString fares;
        QString announcements;
        friend bool operator==(const Folders&, const Folders&) = default;
    };

    // The ticket-number labels above the fare slots.
    struct TicketLabels
    {
        qint16 shown = 1;
        std::array<qint32, 3> colourByBacklight = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0}; // OFF, ON1, ON2
        qint16 scheme = 0;      // numbering scheme, list position 0..11
        qint16 leadingZero = 0; // a leading 0 for one-digit numbers
        friend bool operator==(const TicketLabels&, const TicketLabels&) = default;
    };

    struct PanelPictures
    {
        OptionPair mode; // first: built-in pictures for every state; second: one by one
        // OFF, ON1, ON2: first the built-in picture, second the user's file.
        std::array<OptionPair, 3> byBacklight;
        std::array<QString, 3> userFiles; // OFF, ON1, ON2
        friend bool operator==(const PanelPictures&, const PanelPictures&) = default;
    };

    struct DigitColours
    {
        qint32 back = 0x808080;
        qint32 unlit = 0x969696;
        qint32 lit = 0x72D2F8;
        friend bool operator==(const DigitColours&, const DigitColours&) = default;
    };

    // One information digit: whether it is shown, and the fare slot it
    // takes as a list position (0 is slot 1; -1 none).
    struct InfoDigit
    {
        qint16 shown = 0;
        qint16 slot = 0;
        friend bool operator==(const InfoDigit&, const InfoDigit&) = default;
    };

    struct InfoDigits
    {
        InfoDigit stopPosition;
        InfoDigit ticketNumber;
        InfoDigit routeNumber;
        InfoDigit dataColumn;
        qint16 column = 0;        // the data column shown, list position 0..149
        qint16 countFromZero = 0; // the stop position counts the first stop as 0
        friend bool operator==(const InfoDigits&, const InfoDigits&) = default;
    };

    // The stop-name display and its "次は" prefix.
    struct StopNameLook
    {
        qint32 back = 0x808080;
        qint32 dots = 0x00FFFF;
        qint16 font = kNoSelection; // font option, 0..4
        qint16 bold = 0;
        qint16 prefixMode = kNoSelection; // 0..2
        qint32 prefixColour = 0x00FFFF;
        qint16 prefixFont = kNoSelection; // 0..3
        qint16 prefixBold = 0;
        friend bool operator==(const StopNameLook&, const StopNameLook&) = default;
    };

    struct Sounds
    {
        QString routeSet;
        QString reset;
        OptionPair stepChoice; // first: the one step sound; second: by data column
        OptionPair stepPlay{kOptionCleared, kOptionSelected}; // first: to the end; second: while changing
        QString step;
        qint16 stepColumn = 0;                    // the column choosing the step sound, 0..149
        std::array<QString, 3> stepByColumnValue; // for the column values 1..3
        OptionPair prePlay;                       // first: to the end; second: while speaking
        OptionPair preChoice;                     // first: the one pre-announcement sound; second: by flag
        QString preAnnouncement;
        std::array<QString, 3> preByFlag; // for the flags 1..3
        friend bool operator==(const Sounds&, const Sounds&) = default;
    };

    // The three ticket-date buttons of the ticket preview.
    struct TicketDate
    {
        qint16 eachDrawing = kOptionSelected;
        qint16 atRouteSet = kOptionCleared;
        qint16 fixed = kOptionCleared;
        friend bool operator==(const TicketDate&, const TicketDate&) = default;
    };

    struct TicketPreview
    {
        qint16 enabled = 0;
        QString plugin;
        TicketDate date;
        QString fixedDate; // "yyyy/MM/dd"
        friend bool operator==(const TicketPreview&, const TicketPreview&) = default;
    };

    Folders folders;
    TicketLabels ticketLabels;
    PanelPictures panelPictures;
    DigitColours digitColours;
    InfoDigits infoDigits;
    StopNameLook stopName;
    Sounds sounds;
    TicketPreview preview;

    // The options of a start without a settings file, created on that day.
    static Options firstStart(const QDate& created);

    friend bool operator==(const Options&, const Options&) = default;
};

// "yyyy/MM/dd", the form of the fixed ticket date.
QString fixedDateText(const QDate& date);

// The sound file of sound box index as the fare data and the tape number
// them: 0 route set, 1 reset, 3 pre-announcement, 4..6 by flag, 7 step,
// 8..10 by column value. Other numbers have none.
QString soundFileOf(const Options::Sounds& sounds, int index);

} // namespace q58
