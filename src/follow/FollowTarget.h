#pragma once
// What following drives: the trip, seen only as far as following needs it.
#include <QObject>

namespace q58::follow {

class FollowTarget : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The fare table row the trip shows, and how many rows the route has.
    virtual int row() const = 0;
    virtual int rows() const = 0;
    // Steps the trip one row on with its announcement (the tape's step when
    // the route has one, else data forward). Never dropped: a step asked
    // for while a command runs waits its turn.
    virtual void stepOn() = 0;

Q_SIGNALS:
    // The row changed, by whatever command (following's own steps too).
    void rowChanged(int row);
};

} // namespace q58::follow
