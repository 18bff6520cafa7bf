#pragma once
// The persisted property set of a custom control: what the host window
// stores with its layout and gives back when it creates the control.
// Names are matched without regard to case; a property equal to its default
// is not written; a missing one reads as its default.
#include <QList>
#include <QString>
#include <QVariant>

namespace q58 {

class PropertyBag
{
public:
    // Stores value under name, or removes the entry when value equals def.
    void write(const QString& name, const QVariant& value, const QVariant& def);
    // The stored value, or def when none is stored.
    QVariant read(const QString& name, const QVariant& def) const;
    bool contains(const QString& name) const;
    // Stored names, in the order they were first written, in lower case as
    // host layouts keep them.
    QStringList names() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    struct Entry
    {
        QString name; // lower case
        QVariant value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    QList<Entry> m_entries;
    qsizetype find(const QString& name) const;
};

} // namespace q58
