#pragma once
// A remote target with a small trip of its own, for the bus tests: route 12
// of five stops, a reset whose lamp test lasts a few milliseconds of the
// event loop, and the refusals the emulator gives.
#include "remote/RemoteTarget.h"

#include <QList>

namespace q58 {

class FakeTarget final : public RemoteTarget
{
    Q_OBJECT
public:
    static constexpr int kStops = 5;
    static inline const QString kNoRoute = QStringLiteral("指定した系統のデータがありません...");
    static inline const QString kSectionTooLarge = QStringLiteral("区間が大きすぎます");
    static inline const QString kNotReset = QStringLiteral("リセットしてください");
    static inline const QString kAtEnd = QStringLiteral("これ以上送れません");
    static inline const QString kTapeOff = QStringLiteral("音合使用不可");

    void run(const RemoteCommand& command, Done done) override;
    RemoteState state() const override { return m_state; }
    void raiseWindows() override { ++raised; }

    // Shows the same state again: a frame with nothing new.
    void repeatFrame() { Q_EMIT frameChanged(); }

    QList<RemoteCommand> received;
    int raised = 0;
    int lampTestMs = 20;

private:
    void show(int row);
    void reset(const RemoteCommand& command, Done done);
    void step(int by, const Done& done);

    RemoteState m_state;
};

} // namespace q58
