/*
 * Supplies the run-dependent ticket date of new options and maps sound box numbers to file names.
 */
#include "settings/core/Options.h"

namespace q58 {

Options Options::firstStart(const QDate& created)
{
    Options o;
    o.preview.fixedDate = fixedDateText(created);
    return o;
}

QString fixedDateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString soundFileOf(const Options::Sounds& sounds, int index)
{
    switch (index) {
    case 0:
        return sounds.routeSet;
    case 1:
        return sounds.reset;
    case 3:
        return sounds.preAnnouncement;
    case 4:
    case 5:
    case 6:
        // Flags count from 1, the array from 0: box 5, for flag 2, reads preByFlag[1].
        return sounds.preByFlag[std::size_t(index - 4)];
    case 7:
        return sounds.step;
    case 8:
    case 9:
    case 10:
        return sounds.stepByColumnValue[std::size_t(index - 8)];
    // Box 2 also ends here.
    default:
        return {};
    }
}

} // namespace q58
