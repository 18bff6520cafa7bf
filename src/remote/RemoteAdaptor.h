/*
 * Exposes the service on D-Bus through Qt's adaptor mechanism, holding no state of its own beyond
 * a reference to that service. Property reads go through the getters to the service's current
 * state, while the slots build commands and pass them on. Since the properties have no setters, a
 * client changes something by calling a slot and sees the effect by reading the property again.
 */
#pragma once
// The bus face of the remote service: its methods, read-only properties
// and argument checks. Every method's reply is delayed until its command
// has been carried out or refused.
#include "remote/RemoteService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QStringList>

namespace q58 {

// The property and slot names, capitals included, are what clients use on the bus, so renaming one
// breaks them.
class RemoteAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.q58.Emulator")
    Q_PROPERTY(QString Route READ route)
    Q_PROPERTY(int Section READ section)
    Q_PROPERTY(int Row READ row)
    Q_PROPERTY(QString StopName READ stopName)
    Q_PROPERTY(QStringList Fares READ fares)
    Q_PROPERTY(QString Backlight READ backlight)
    Q_PROPERTY(bool LateNight READ lateNight)
    Q_PROPERTY(bool DisplayCleared READ displayCleared)
    Q_PROPERTY(bool PreviewShown READ previewShown)
    Q_PROPERTY(bool TapeAvailable READ tapeAvailable)
    Q_PROPERTY(int TapeIndex READ tapeIndex)
    Q_PROPERTY(int TapeCount READ tapeCount)
    Q_PROPERTY(QString Follow READ follow)

public:
    explicit RemoteAdaptor(RemoteService& service);

    // Each getter asks the service afresh and caches nothing, so two reads in a row may reflect
    // different states.
    QString route() const { return m_service.state().route; }
    int section() const { return m_service.state().section; }
    int row() const { return m_service.state().row; }
    QString stopName() const { return m_service.state().stopName; }
    QStringList fares() const;
    // Sent as a name rather than the enum's number, matching the text form SetBacklight takes.
    QString backlight() const { return backlightName(m_service.state().backlight); }
    bool lateNight() const { return m_service.state().lateNight; }
    bool displayCleared() const { return m_service.state().displayCleared; }
    bool previewShown() const { return m_service.state().previewShown; }
    bool tapeAvailable() const { return m_service.state().tape.available; }
    int tapeIndex() const { return m_service.state().tape.index; }
    int tapeCount() const { return m_service.state().tape.count; }
    QString follow() const { return m_service.state().follow; }

public Q_SLOTS:
    // Qt fills in the trailing QDBusMessage itself; it is not an argument of the bus method, so
    // clients send just route and section.
    void Reset(int route, int section, const QDBusMessage& message);
    void Forward(const QDBusMessage& message);
    void Back(const QDBusMessage& message);
    void SetDisplayCleared(bool cleared, const QDBusMessage& message);
    void SetBacklight(const QString& state, const QDBusMessage& message);
    void SetLateNight(bool on, const QDBusMessage& message);
    void TapeNext(const QDBusMessage& message);
    void TapeBack(const QDBusMessage& message);
    void TapeStop(const QDBusMessage& message);
    void SetPreviewShown(bool shown, const QDBusMessage& message);
    void SetFollow(const QString& mode, double speed, const QDBusMessage& message);
    void Raise();

private:
    // Kept out of the slots section, so this helper and runSwitch are not offered as bus methods.
    void run(RemoteVerb verb, const QDBusMessage& message);
    void runSwitch(RemoteVerb verb, bool on, const QDBusMessage& message);

    // Not owned: the service is this object's parent and must outlive it.
    RemoteService& m_service;
};

} // namespace q58
