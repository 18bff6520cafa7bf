#pragma once
// The web server's line on the options dialog: on or off and where it
// listens, kept in Q58.ini and taken at the next start.
#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace q58 {

class WebChoiceRow final : public QWidget
{
    Q_OBJECT
public:
    explicit WebChoiceRow(QWidget* parent = nullptr);

    // Shows what the file holds, dropping unapplied edits.
    void reload();
    // Writes the line to the file. False (after telling the operator) when
    // the address cannot be read or the file not written; nothing is kept then.
    bool apply();

    QCheckBox* enabledBox = nullptr;
    QLineEdit* listenEdit = nullptr;
};

} // namespace q58
