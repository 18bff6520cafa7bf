/*
 * Keeps named values in a small list that a linear, case-insensitive search goes through for
 * reading and writing alike. Only values that differ from their default stay in it, so a reader
 * must pass the same default the writer used.
 */
#include "controls/core/PropertyBag.h"

namespace q58 {

qsizetype PropertyBag::find(const QString& name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

namespace {
// A text "0" is not the number 0: Qt compares them numerically, the stored
// layout must not.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    return aText == bText && a == b;
}
} // namespace

void PropertyBag::write(const QString& name, const QVariant& value, const QVariant& def)
{
    const qsizetype i = find(name);
    if (sameValue(value, def)) {
        if (i >= 0) m_entries.removeAt(i);
        return;
    }
    // Overwriting keeps the entry's place in the order, whereas one that was removed and is
    // written again goes to the end.
    if (i >= 0)
        m_entries[i].value = value;
    else
        m_entries.append(Entry{name.toLower(), value});
}

QVariant PropertyBag::read(const QString& name, const QVariant& def) const
{
    const qsizetype i = find(name);
    return i >= 0 ? m_entries[i].value : def;
}

bool PropertyBag::contains(const QString& name) const
{
    return find(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.name;
    return out;
}

} // namespace q58
