#pragma once
// The options in force. The options dialog edits them; every other reader
// takes them from here. Two moments are told apart: the options changing,
// and the display taking them. A load refused halfway keeps the options it
// took before the refusal, for every reader, without the display taking
// them; only the next apply shows them.
#include "settings/core/Options.h"

#include <QObject>

namespace q58 {

class OptionsStore : public QObject
{
    Q_OBJECT
public:
    explicit OptionsStore(Options initial, QObject* parent = nullptr);

    const Options& options() const { return m_options; }
    // Replaces the options; changed() follows when they differ.
    void set(const Options& options);
    // The display takes the options in force: applied() follows.
    void apply();

Q_SIGNALS:
    void changed(const q58::Options& now);
    void applied(const q58::Options& now);

private:
    Options m_options;
};

} // namespace q58
