#pragma once
// Why a remote command is refused where the control panel would simply not
// let the press through (a disabled control, a step past the last stop).
// A reset's refusals are the panel's own message boxes, not these.
#include <QString>

namespace q58 {

inline const QString kRemoteNotReset = QStringLiteral("系統が設定されていません。リセットしてください。");
inline const QString kRemoteDisplayCleared =
    QStringLiteral("表示消去中です。表示消去を解除してから操作してください。");
inline const QString kRemoteLastStop = QStringLiteral("最後の停留所です。これ以上データ送りできません。");
inline const QString kRemoteFirstStop = QStringLiteral("最初の停留所です。これ以上データ戻しできません。");
inline const QString kRemoteTapeUnavailable =
    QStringLiteral("放送テープは使用できません（放送用データがないか、音声が使えません）。");
inline const QString kRemoteFollowingAbsent = QStringLiteral("この実行では位置連動を使用できません。");
inline const QString kRemoteDialogOpen =
    QStringLiteral("ダイアログが開いているため操作できません。ダイアログを閉じてください。");

} // namespace q58
